// The packages of primary care and school medicine (RUMKAT_SL_POZ to RUMKAT_SL_POZ4): declaration types and
// statuses, kinds of persons under care and the declaration types allowed to them, schools, school types and the
// links of schools with their types and with the kinds of pupils they serve.
#include "payer_import/logic/package_sections.h"

namespace {

using namespace package_columns;

/// Document versions main.x, x any number that is not negative.
auto MainVersion(int accepted, std::vector<int> least)
{
    // The closure copies `accepted` and `least`, so it stays valid after this function has
    // returned. The minor number is ignored: with `accepted` 1, versions 1.0 and 1.7 give the same
    // list, while 2.0 gives none.
    return [=](int main, int) -> std::optional<std::vector<int>> {
        return main == accepted ? std::optional(least) : std::nullopt;
    };
}

// The entries of `leastFields` stand for the sections counted from 0, and there are as many as
// `leastSections`. Section 3 therefore has the fourth entry, 5, one more than field 4, the highest
// that its columns read. A new column on a later field needs that entry raised with it.
PackageDescription TRN_ImportSl_FTP_Sl_POZ()
{
    return {
        .kind = "RUMKAT_SL_POZ",
        .leastFields = MainVersion(1, {1, 5, 6, 5}),
        .leastSections = 4,
        .sections =
            [](int, int) {
                return std::vector<SectionMapping>{{
                    .section = 3,
                    .table = "poz_typ_dekl",
                    .columns = {{"kod_listy", Field(1, 2), ColumnUse::Key},
                                {"nazwa", Field(2, 50)},
                                {"st_aktual", Status(3)},
                                {"m_mod", StatusDate(4)}},
                    .required = {1, 2},
                    // The payer's two-letter lists are ours of one letter; another list is not ours.
                    .accept =
                        [](PackageRecord& record) {
                            // "PS" becomes "P" and "MS" becomes "S", a code of one letter stays,
                            // and "AB" keeps its two letters and is refused below. The short code
                            // goes back into field 1, because the key column `kod_listy` is taken
                            // from that field.
                            QString code = record.Text(1, 2);
                            code.replace("PS", "P").replace("MS", "S");
                            record.SetText(1, code);
                            return code.size() <= 1;
                        },
                }};
            },
    };
}

// The conditions in RUMKAT_SL_POZ3 and RUMKAT_SL_POZ4 look up `poz_typ_podop`, which this package
// fills, so a link naming a new kind of person needs this package stored before it.
PackageDescription TRN_ImportSl_FTP_Sl_POZ2()
{
    return {
        .kind = "RUMKAT_SL_POZ2",
        .leastFields = MainVersion(1, {1, 6, 5, 11, 7, 14}),
        .leastSections = 6,
        .sections =
            [](int, int) {
                // The two sections number their fields differently: the name is field 2 in section
                // 1 but field 3 in section 4, and the `required` lists follow that.
                return std::vector<SectionMapping>{
                    {
                        .section = 1,
                        .table = "poz_st_dekl",
                        .columns = {{"kod_st_dekl", Field(1, 4), ColumnUse::Key},
                                    {"nazwa", Field(2, 50)},
                                    {"gdzie_ustaw", Field(3, 1)},
                                    {"st_aktual", Status(4)},
                                    {"m_mod", StatusDate(5)}},
                        .required = {1, 2, 3},
                    },
                    {
                        .section = 4,
                        .table = "poz_typ_podop",
                        .columns = {{"typ_podop", Field(1, 5), ColumnUse::Key},
                                    {"nazwa", Field(3, 100)},
                                    {"st_aktual", Status(5)},
                                    {"m_mod", StatusDate(6)}},
                        .required = {1, 3},
                    },
                };
            },
    };
}

// Both conditions test the incoming row `s` against tables that RUMKAT_SL_POZ and RUMKAT_SL_POZ2
// fill, so those two come first.
PackageDescription TRN_ImportSl_FTP_Sl_POZ3()
{
    return {
        .kind = "RUMKAT_SL_POZ3",
        .leastFields = MainVersion(1, {1, 5}),
        .leastSections = 2,
        .sections =
            [](int, int) {
                // A list without a kind of person is for every kind: stored with none, and found again so.
                return std::vector<SectionMapping>{{
                    .section = 1,
                    .table = "poz_tpodop_tdek",
                    .columns = {{"kod_listy", Field(1, 2), ColumnUse::Key},
                                {"typ_podop", Field(2, 5), ColumnUse::NullableKey},
                                {"st_aktual", Status(3)},
                                {"m_mod", StatusDate(4)}},
                    .required = {1},
                    .conditions = {"EXISTS (SELECT 1 FROM poz_typ_dekl d WHERE d.kod_listy = s.kod_listy)",
                                   "(s.typ_podop IS NULL OR "
                                   "EXISTS (SELECT 1 FROM poz_typ_podop p WHERE p.typ_podop = s.typ_podop))"},
                }};
            },
    };
}

/// The school that a link names by its NIP and REGON, null-safe: a package of version 1 gives no REGON.
constexpr const char* kSchoolOfLink =
    "(SELECT min(z.id_szkoly) FROM ms_szkola z "
    "WHERE z.nip IS NOT DISTINCT FROM s.nip AND z.regon IS NOT DISTINCT FROM s.regon)";

// The links in sections 3 and 4 look up the schools of section 1 and the school types of section
// 2, so the order of the mappings matters. The main version changes nothing but where a link's
// REGON comes from.
std::vector<SectionMapping> SchoolSections(int main)
{
    // From version 2 on, a link carries the REGON as one more field at its end: field 6 in section
    // 3 and field 5 in section 4. This is why the least field counts there grow from 6 to 7 and
    // from 5 to 6.
    const auto regon = [main](int field) { return main == 1 ? Constant(Variant::Null()) : Field(field, 20); };
    // A link's NIP and REGON serve to find `id_szkoly`, which is the key together with the type or
    // kind. Where several schools match, the lowest id is taken; where none does, the id is NULL
    // and the first condition fails. A school itself may lack a NIP, so field 1 is not among its
    // required fields.
    return {
        {
            .section = 1,
            .table = "ms_szkola",
            .columns = {{"nip", Field(1, 13), ColumnUse::NullableKey},
                        {"regon", Field(3, 20), ColumnUse::NullableKey},
                        {"nazwa", Field(2, 240)},
                        {"rodzaj", Field(4, 1)},
                        {"kod_gminy", Field(5, 7)},
                        {"kod_poczt", Field(6, 6)},
                        {"miasto", Field(7, 40)},
                        {"kod_miasta",
                         [](const PackageRecord& record) {
                             // Field 8 is not required; when it is empty, seven zeros are stored
                             // in place of an empty text, as long as the longest code read here.
                             const QString code = record.Text(8, 7);
                             return Variant(code.isEmpty() ? QString("0000000") : code);
                         }},
                        {"ulica", Field(9, 40)},
                        {"nr_domu", Field(10, 10)},
                        {"nr_lokalu", Field(11, 7)},
                        {"telefon", Field(12, 15)},
                        {"fax", Field(13, 15)},
                        {"email", Field(14, 64)},
                        {"st_aktual", Status(15)},
                        {"m_mod", StatusDate(16)}},
            .required = {2, 4, 5, 7, 9},
        },
        {
            .section = 2,
            .table = "ms_typ_szkoly",
            .columns = {{"kod", Field(1, 5), ColumnUse::Key},
                        {"nazwa", Field(2, 128)},
                        {"st_aktual", Status(3)},
                        {"m_mod", StatusDate(4)}},
            .required = {1, 2},
        },
        {
            .section = 3,
            .table = "ms_szk_tszkoly",
            .columns = {{"kod_typu_szkoly", Field(1, 5), ColumnUse::Key},
                        {"nip", Field(2, 13), ColumnUse::KeySource},
                        {"regon", regon(6), ColumnUse::KeySource},
                        {"id_szkoly", {}, ColumnUse::Key, kSchoolOfLink},
                        {"maks_klasa", IntegerOrZero(3)},
                        {"st_aktual", Status(4)},
                        {"m_mod", StatusDate(5)}},
            .required = {1},
            .conditions = {"s.id_szkoly IS NOT NULL",
                           "EXISTS (SELECT 1 FROM ms_typ_szkoly t WHERE t.kod = s.kod_typu_szkoly)"},
        },
        {
            // The kinds of pupils that each school serves: a school's row of a kind, beside other schools' rows.
            .section = 4,
            .table = "ms_szk_tpodop",
            .columns = {{"typ_podop", Field(1, 5), ColumnUse::Key},
                        {"nip", Field(2, 13), ColumnUse::KeySource},
                        {"regon", regon(5), ColumnUse::KeySource},
                        {"id_szkoly", {}, ColumnUse::Key, kSchoolOfLink},
                        {"st_aktual", Status(3)},
                        {"m_mod", StatusDate(4)}},
            .required = {1},
            .conditions = {"s.id_szkoly IS NOT NULL",
                           "EXISTS (SELECT 1 FROM poz_typ_podop p WHERE p.typ_podop = s.typ_podop)"},
        },
    };
}

PackageDescription TRN_ImportSl_FTP_Sl_POZ4()
{
    return {
        .kind = "RUMKAT_SL_POZ4",
        .leastFields = [](int main, int second) -> std::optional<std::vector<int>> {
            // Main version 1 is accepted with second number 0 alone, so 1.1 falls through to no
            // list.
            if (main == 1 && second == 0)
                return std::vector{1, 17, 5, 6, 5};
            // The second number is not looked at here: 2.0 and 3.4 get the same counts.
            if (main == 2 || main == 3)
                return std::vector{1, 17, 5, 7, 6};
            return std::nullopt;
        },
        .leastSections = 5,
        .sections = [](int main, int) { return SchoolSections(main); },
    };
}

// The name stands twice, here and as `.kind` in the description, and the two must agree.
// Descriptions are built inside the lambdas, when an importer is asked for, not when this table is
// initialised.
const PackageKindRegistration kinds[] = {
    {"RUMKAT_SL_POZ", [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl_POZ()); }},
    {"RUMKAT_SL_POZ2", [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl_POZ2()); }},
    {"RUMKAT_SL_POZ3", [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl_POZ3()); }},
    {"RUMKAT_SL_POZ4", [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl_POZ4()); }},
};

} // namespace
