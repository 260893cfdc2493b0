/*
 * Keeps a patient's membership of groups in gr_dysppac and works out from an ICD-10 code which
 * group a disease falls into. The ranges of codes are fixed in a table here, while the group names
 * come from a dictionary.
 */
#include "office/logic/dispensary_groups.h"

#include "core/text/characters.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"

namespace TGrupaDyspanseryjna {

namespace {

// The diseases are ranges separated by single blanks, both ends included, each written with
// three-character categories.
struct Group {
    const char* code;
    const char* diseases;
};

constexpr Group kGroups[] = {
    {"10.01", "A15-A19"},
    {"10.02", "C00-C26 C30-C41 C43-C58 C60-C97 D00-D48"},
    {"10.03", "E00-E07"},
    {"10.04", "E10-E14"},
    {"10.05", "D50-D53 D55-D64"},
    {"10.06", "G00-G13 G20-G26 G30-G32 G35-G37 G40-G47 G80-G83 G90-G96 I60-I69"},
    {"10.08", "J41-J47"},
    {"10.09", "K25-K28"},
    {"10.10", "K20-K23 K40-K46 K50-K52 K55-K63 K80-K87"},
    {"10.11", "N00-N08 N10-N23 N25-N29"},
    {"10.12", "M00-M03 M05-M25 M30-M36 M40-M43 M45-M54 M60-M63 M65-M68 M70-M99"},
};

} // namespace

bool HasGroup(int patient, const QString& group)
{
    return db::Exists(R"sql(SELECT 1 FROM gr_dysppac WHERE id_pac = :0 AND kod = :1)sql", patient, group);
}

void AddGroup(int patient, const QString& group)
{
    db::Execute(R"sql(INSERT INTO gr_dysppac (id_pac, kod) VALUES (:0, :1) ON CONFLICT DO NOTHING)sql", patient, group);
}

void RemoveGroup(int patient, const QString& group)
{
    db::Execute(R"sql(DELETE FROM gr_dysppac WHERE id_pac = :0 AND kod = :1)sql", patient, group);
}

QString GroupForIcd10(const QString& code)
{
    constexpr int kCategoryLength = 3;
    const QString category = code.left(kCategoryLength);
    // Codes that are too short, or whose second and third characters are not digits, belong to no
    // group.
    if (category.size() < kCategoryLength || !IsDigitsOnly(category.mid(1)))
        return {};
    for (const Group& group : kGroups) {
        for (const QString& range : QString(group.diseases).split(u' ')) {
            // Categories are one letter and two digits, so comparing them as text gives the right
            // order. "E11.9" is cut to "E11", which lies within "E10-E14" and gives "10.04". The
            // first group that matches wins.
            if (category >= range.left(kCategoryLength) && category <= range.right(kCategoryLength))
                return group.code;
        }
    }
    return {};
}

QString GroupName(const QString& group)
{
    return Slu().GetItemName("QOLT&GRUPY_DYSPAN", group);
}

} // namespace TGrupaDyspanseryjna
