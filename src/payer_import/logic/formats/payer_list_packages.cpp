// The smaller packages of the payer: countries with the competent institutions of other EU countries (RUMKAT_SL_UE),
// the payer's short messages (RUMKAT_SMS), the negative list of insurance cards (RUMKAT_LISTA_NEG) and the
// procedures of the waiting queues (PS_SL_KOL).
#include "payer_import/logic/package_sections.h"
#include "platform/postgres/db.h"
#include "platform/values/error.h"

#include <map>

namespace {

using namespace package_columns;

// Countries are mapped for either format, institutions only when the main number is 2. An
// institution is tied to the countries by its condition on rum_sl_kraje, the table that section 1
// fills.
PackageDescription TRN_ImportSl_FTP_Sl_UE()
{
    return {
        .kind = "RUMKAT_SL_UE",
        .leastFields = [](int main, int second) -> std::optional<std::vector<int>> {
            // The list is indexed by section, and each count exceeds the highest field its mapping
            // reads: section 1 reads up to field 4 and has 5 or 6, section 2 reads up to field 15
            // and has 16. A column mapped from a later field needs a higher count. The narrower
            // test stands first: (2, 1) gives 6 for section 1, while (2, 0) and (1, 3) fall
            // through to 5.
            if (main == 2 && second > 0)
                return std::vector{1, 6, 16};
            if (main == 1 || main == 2)
                return std::vector{1, 5, 16};
            return std::nullopt;
        },
        .leastSections = 3,
        .sections =
            [](int main, int) {
                std::vector<SectionMapping> sections{{
                    .section = 1,
                    .table = "rum_sl_kraje",
                    .columns = {{"kod_kraju", Field(1, 2), ColumnUse::Key},
                                {"nazwa", Field(2, 32)},
                                {"status_akt", Status(3)},
                                {"data_mod", StatusDate(4)}},
                    .required = {1, 2},
                }};
                // With main number 1 the second section is still counted in the least fields, but
                // nothing of it is stored.
                if (main == 2)
                    sections.push_back({
                        .section = 2,
                        .table = "rum_sl_inst_wlas",
                        .columns = {{"kod_inst", Field(1, 10), ColumnUse::Key},
                                    {"kod_kraju", Field(2, 2)},
                                    {"nazwa_inst", Field(3, 32)},
                                    {"miasto", Field(4, 64)},
                                    {"ulica", Field(5, 64)},
                                    {"nr_domu", Field(6, 10)},
                                    {"nr_miesz", Field(7, 10)},
                                    {"kod_poczt", Field(8, 6)},
                                    {"poczta", Field(9, 64)},
                                    {"telefon", Field(10, 64)},
                                    {"fax", Field(11, 64)},
                                    {"email", Field(12, 128)},
                                    {"typ_inst",
                                     [](const PackageRecord& record) {
                                         // Only the first character counts: "7x" gives 7 and "12"
                                         // gives 1. An empty text or one that starts with another
                                         // character gives 0, which the condition on s.typ_inst
                                         // below does not let through.
                                         const QString text = record.Text(13);
                                         return Variant(!text.isEmpty() && text[0].isDigit() ? text[0].digitValue()
                                                                                             : 0);
                                     }},
                                    {"status_akt", Status(14)},
                                    {"data_mod", StatusDate(15)},
                                    // Given to new rows, and to old ones that have none.
                                    {"id_inst_wlas",
                                     {},
                                     ColumnUse::Written,
                                     "CAST(nextval('sysdbsequence') AS varchar)",
                                     "COALESCE(t.id_inst_wlas, f.id_inst_wlas)"}},
                        .required = {1, 3},
                        .conditions = {"s.typ_inst <> '0'",
                                       "EXISTS (SELECT 1 FROM rum_sl_kraje k WHERE k.kod_kraju = s.kod_kraju)"},
                    });
                return sections;
            },
    };
}

/// The message's number; raises for a text that is no integer.
qint64 MessageNumber(const PackageRecord& record)
{
    // A number too large for 64 bits fails the conversion too and raises the same error. Zero and
    // negative numbers pass here; the caller decides on them.
    bool number = false;
    const qint64 value = record.Text(1).toLongLong(&number);
    if (!number)
        throw Error(QString("'%1' nie jest poprawną liczbą całkowitą").arg(record.Text(1)));
    return value;
}

/// The field in which the batch's preparation leaves the id of a message's text.
constexpr int kTextId = 50;

/// A message's text lives in `tekst`: updated in place for a message that has one, new for the others.
void WriteMessageTexts(std::vector<PackageRecord>& batch)
{
    // The pointers lead into the batch, so it must not change size in this function. Ids set
    // through them stay in the records, where the mapping of tv_sms reads them. Records with
    // another operation, or without a payer, get no text.
    std::vector<PackageRecord*> kept;
    for (PackageRecord& record : batch)
        if ((record.Operation() == u'M' || record.Operation() == u'D') && !record.Text(3, 5).isEmpty())
            kept.push_back(&record);
    if (kept.empty())
        return;
    // The payer is cut to five characters, as in the key column of tv_sms. Field 1 must hold an
    // integer by now, because the server casts it to bigint.
    Variant::List numbers, payers;
    for (const PackageRecord* record : kept) {
        numbers.push_back(Variant(record->Text(1)));
        payers.push_back(Variant(record->Text(3, 5)));
    }
    // Known messages by number and payer, with the id of their text. Both parts are needed, since
    // the same number may come from two payers.
    std::map<std::pair<QString, QString>, QString> texts;
    for (const db::Row& row : db::Rows(R"sql(SELECT CAST(v.id_sms AS text), v.kod_platnika, CAST(v.tt_tekstu AS text)
                                               FROM tv_sms v
                                               JOIN unnest(CAST(:0 AS bigint[]), CAST(:1 AS text[])) AS u(id, payer)
                                                 ON v.id_sms = u.id AND v.kod_platnika = u.payer)sql",
                                       Variant(numbers), Variant(payers)))
        texts[{row[0].AsString(), row[1].AsString()}] = row[2].AsString();
    std::vector<PackageRecord*> fresh;
    Variant::List updatedIds, updatedTexts;
    for (PackageRecord* record : kept) {
        // The number is parsed and printed again to match the form the database gives: a field
        // "007" becomes "7" and finds the row whose id_sms is cast to "7".
        const auto found = texts.find({QString::number(MessageNumber(*record)), record->Text(3, 5)});
        if (found == texts.end()) {
            fresh.push_back(record);
            continue;
        }
        record->SetText(kTextId, found->second);
        // A message stored without a text id gives NULL, which equals no id_tekstu, so its update
        // changes nothing. The entry is still needed to keep ids and texts aligned, and an empty
        // string could not be cast to integer.
        updatedIds.push_back(found->second.isEmpty() ? Variant::Null() : Variant(found->second));
        updatedTexts.push_back(Variant(record->Text(6, 250)));
    }
    if (!updatedIds.empty())
        db::Execute(R"sql(UPDATE tekst t SET tresc = u.tresc
                            FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS text[])) AS u(id, tresc)
                           WHERE t.id_tekstu = u.id)sql",
                    Variant(updatedIds), Variant(updatedTexts));
    // One id per new message is fetched in a single call, and ids[at] belongs to fresh[at].
    const std::vector<int> ids = package_sql::NewIds(static_cast<int>(fresh.size()));
    Variant::List newIds, newTexts;
    for (size_t at = 0; at < fresh.size(); ++at) {
        // The id goes both into the record and into the insert below, so the tv_sms row will point
        // at the text written here.
        fresh[at]->SetText(kTextId, QString::number(ids[at]));
        newIds.push_back(Variant(ids[at]));
        newTexts.push_back(Variant(fresh[at]->Text(6, 250)));
    }
    if (!newIds.empty())
        db::Execute(R"sql(INSERT INTO tekst (id_tekstu, tresc)
                          SELECT * FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS text[])))sql",
                    Variant(newIds), Variant(newTexts));
}

// A message is known by its number together with its payer. Its text is not a column of tv_sms:
// WriteMessageTexts stores it first and leaves the id in field kTextId. That column is InsertOnly,
// so a message already stored keeps its link while the text behind it changes.
PackageDescription TRN_ImportSl_FTP_Sl_SMS()
{
    return {
        .kind = "RUMKAT_SMS",
        .leastFields = [](int main, int) -> std::optional<std::vector<int>> {
            // Seven covers field 6, the message's text, which no column maps and only
            // WriteMessageTexts reads. Field kTextId is filled by the program and does not count.
            return main == 1 ? std::optional(std::vector{1, 7}) : std::nullopt;
        },
        .leastSections = 2,
        .sections =
            [](int, int) {
                // Field 4 supplies both dates. Field 1 is missing from the required ones because
                // accept judges it: "0" or "-5" turns the record down, while "abc" raises an
                // error.
                return std::vector<SectionMapping>{{
                    .section = 1,
                    .table = "tv_sms",
                    .columns = {{"id_sms", Field(1), ColumnUse::Key},
                                {"kod_platnika", Field(3, 5), ColumnUse::Key},
                                {"grupa_uzyt", Field(2, 8)},
                                {"d_wyslania", DotDate(4)},
                                {"m_odbioru", DotDate(4)},
                                {"typ", Field(5, 1)},
                                {"tt_tekstu", Field(kTextId), ColumnUse::InsertOnly}},
                    .required = {3},
                    .accept = [](PackageRecord& record) { return MessageNumber(record) > 0; },
                    .prepare = WriteMessageTexts,
                }};
            },
    };
}

// A card is identified by its number and its duplicate number together, so two duplicates of one
// card are separate rows. The date is the only mapped field that is not required. This is the one
// package here that names its own deleting operation, 'U'.
PackageDescription TRN_ImportSl_FTP_Sl_LISTA_NEG()
{
    return {
        .kind = "RUMKAT_LISTA_NEG",
        .leastFields = [](int main, int) -> std::optional<std::vector<int>> {
            return main == 1 ? std::optional(std::vector{1, 6}) : std::nullopt;
        },
        .leastSections = 2,
        .sections =
            [](int, int) {
                return std::vector<SectionMapping>{{
                    .section = 1,
                    .table = "uniew_karty_ub",
                    .columns = {{"nr_karty_ub", Field(1, 10), ColumnUse::Key},
                                {"nr_dupl_karty", Field(2, 2), ColumnUse::Key},
                                {"rodzaj_karty", Field(3, 1)},
                                {"przycz_uniew", Field(4, 1)},
                                {"d_uniew", DotDate(5)}},
                    .required = {1, 2, 3, 4},
                    .deleting = u'U',
                }};
            },
    };
}

PackageDescription TRN_ImportSl_FTP_Sl_Kol()
{
    return {
        .kind = "PS_SL_KOL",
        .leastFields = [](int main, int) -> std::optional<std::vector<int>> {
            // Three sections are expected but only section 1 is mapped, so the count of 6 for
            // section 2 affects no column. Section 1 must have 5 although its mapping reads no
            // further than field 3. Another main number gives no counts.
            return main == 1 ? std::optional(std::vector{1, 5, 6}) : std::nullopt;
        },
        .leastSections = 3,
        .sections =
            [](int, int) {
                return std::vector<SectionMapping>{{
                    .section = 1,
                    .table = "ps_sl_kolejka_proc",
                    .columns = {{"kod_kol_proc", Field(1, 5), ColumnUse::Key},
                                {"nazwa", Field(2, 240)},
                                {"status_akt", Status(3)}},
                    .required = {1, 2},
                }};
            },
    };
}

// Each name stands here and as the kind in its description, and the two must be changed together.
// The functions build a new import with a new description at each call, so two packages of one
// kind share no state.
const PackageKindRegistration kinds[] = {
    {"RUMKAT_SL_UE", [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl_UE()); }},
    {"RUMKAT_SMS", [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl_SMS()); }},
    {"RUMKAT_LISTA_NEG", [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl_LISTA_NEG()); }},
    {"PS_SL_KOL", [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl_Kol()); }},
};

} // namespace
