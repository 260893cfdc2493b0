// The complete drug dictionary made here (some 140,000 rows over seven tables) imported through the engine, beside
// the same rows moved by COPY: rows a second, statements for 100 rows, and the ratio to COPY.
#include "bench/support/bare_libpq.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "payer_import/logic/import_formats.h"
#include "support/database.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// One table of the distribution, described twice: as attributes of an XML element and as a
// tab-separated line of COPY. Both functions must give the same values for the same number, or the
// import and its floor would no longer move the same rows.
struct Table {
    // The name used in the message; the table that kCopies fills has the same name with "pharm_"
    // in front.
    const char* name;
    // The key columns, separated by commas, written as they are into the table's "keys" attribute.
    const char* keys;
    int rows;
    /// The row's attributes for number `n`, and its line of COPY.
    std::function<QByteArray(int n)> attributes, copied;
};

QByteArray N(int n)
{
    return QByteArray::number(n);
}

// The position of a table here must match its statement in kCopies, as the two are paired by
// index. Tables that others refer to come first, and numbers run from 0 to rows - 1, so a
// remainder by the row count of the table referred to always names an existing row.
const std::vector<Table> kTables{
    {"company", "company_id", 2'000,
     [](int n) { return "company_id=\"" + N(n) + "\" company_name=\"Firma " + N(n) + "\" tel=\"22 555 00 00\""; },
     [](int n) { return N(n) + "\tFirma " + N(n) + "\t22 555 00 00\n"; }},
    {"producer", "producer_id", 3'000,
     [](int n) {
         // The 3,000 producers share 2,000 companies: producer 2,500 belongs to company 500.
         return "producer_id=\"" + N(n) + "\" company_id=\"" + N(n % 2000) + "\" producer_name=\"Wytwórca " + N(n) +
                "\"";
     },
     [](int n) { return N(n) + "\t" + N(n % 2000) + "\tWytwórca " + N(n) + "\n"; }},
    {"atc", "atc_code", 5'000, [](int n) { return "atc_code=\"A" + N(n) + "\" atc_desc=\"Grupa " + N(n) + "\""; },
     [](int n) { return "A" + N(n) + "\tGrupa " + N(n) + "\n"; }},
    {"description", "productline_id", 20'000,
     [](int n) {
         return "productline_id=\"" + N(n) + "\" productline_name=\"Lek " + N(n) + "\" producer_id=\"" + N(n % 3000) +
                "\" atc_code=\"A" + N(n % 5000) + "\" wskaz=\"Bóle różnego pochodzenia &#38; gorączka\"";
     },
     [](int n) {
         // COPY takes the ampersand as it is, while the XML above has to write it as a character
         // reference; both stand for the same text.
         return N(n) + "\tLek " + N(n) + "\t" + N(n % 3000) + "\tA" + N(n % 5000) +
                "\tBóle różnego pochodzenia & gorączka\n";
     }},
    {"drugs", "product_id", 30'000,
     [](int n) {
         return "product_id=\"" + N(n) + "\" productline_id=\"" + N(n % 20000) + "\" product_name=\"Lek " + N(n) +
                " 500 mg\" otc=\"1\"";
     },
     [](int n) { return N(n) + "\t" + N(n % 20000) + "\tLek " + N(n) + " 500 mg\t1\n"; }},
    {"drug_atc", "productline_id,atc_code", 20'000,
     [](int n) { return "productline_id=\"" + N(n) + "\" atc_code=\"A" + N(n % 5000) + "\""; },
     [](int n) { return N(n) + "\tA" + N(n % 5000) + "\n"; }},
    {"package", "package_id", 60'000,
     [](int n) {
         // Each product has two packages. Package 45,123 belongs to product 15,123, holds 24
         // tablets (123 % 50 + 1) and has a price_full of 223; the added 1 and 100 keep both
         // values above zero.
         return "package_id=\"" + N(n) + "\" product_id=\"" + N(n % 30000) + "\" package=\"" + N(n % 50 + 1) +
                " tabl.\" price_full=\"" + N(n % 9000 + 100) + "\"";
     },
     [](int n) { return N(n) + "\t" + N(n % 30000) + "\t" + N(n % 50 + 1) + " tabl.\t" + N(n % 9000 + 100) + "\n"; }},
};

/// The columns of each table's COPY, in the order of its lines.
const char* const kCopies[] = {
    "COPY pharm_company (company_id, company_name, tel) FROM STDIN",
    "COPY pharm_producer (producer_id, company_id, producer_name) FROM STDIN",
    "COPY pharm_atc (atc_code, atc_desc) FROM STDIN",
    "COPY pharm_description (productline_id, productline_name, producer_id, atc_code, wskaz) FROM STDIN",
    "COPY pharm_drugs (product_id, productline_id, product_name, otc) FROM STDIN",
    "COPY pharm_drug_atc (productline_id, atc_code) FROM STDIN",
    "COPY pharm_package (package_id, product_id, package, price_full) FROM STDIN",
};

// Writes the whole message to `path` and returns the number of rows in it, 140,000 for the tables
// above, by which the test divides its figures.
int WriteDistribution(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="UBM" wersja="1.2" rodzaj="C" nr-gen="7" czas-gen="2011-03-05T14:07:09">
)");
    int rows = 0;
    for (const Table& table : kTables) {
        file.write(QByteArray("<table name=\"") + table.name + "\" keys=\"" + table.keys + "\">\n");
        // `n` starts again from 0 for each table, while `rows` runs on through all of them.
        for (int n = 0; n < table.rows; ++n, ++rows)
            file.write("<elem oper=\"I\" " + table.attributes(n) + "/>\n");
        file.write("</table>\n");
    }
    // The substances of the lines go with the lines they name.
    file.write("<table name=\"drug_active_sub\" keys=\"productline_id,active_sub_id\"/>\n</komunikat>\n");
    // The file is closed as it goes out of scope here, which flushes its buffer, so the import
    // reads a complete message.
    return rows;
}

// The type and version are the ones in the header that WriteDistribution writes. A failed import
// throws, which ends the test instead of letting a partial run be measured as a full one.
void Import(const QString& path)
{
    auto chosen = std::get<ChosenImporter>(ChooseImporter("UBM", "1.2", {}));
    if (!chosen.importer->Import(path, {}))
        throw Error("Słownik leków nie został wczytany.");
}

} // namespace

TEST_F(DemoTest, CompleteDrugDictionary)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the dictionary is the same on both clinics";
    // The distribution, and the COPY after it, take the place of the clinic's catalogue, which comes back at the end
    // exactly as it was. Its tables refer to one another, so they come back with their keys unchecked; the links of
    // drug lines have no key but all that they hold.
    const KeptRows settings = KeptSettings();
    const KeptImportJournal journal;
    const KeptRows installed("zainstal_skladnik", {"kod_systemu", "kod_skladn_inst"}, "true");
    std::vector<std::unique_ptr<KeptRows>> catalogue;
    // The eighth table gets no rows from the distribution, but it is kept too because the reset
    // before COPY truncates it.
    for (const auto& [table, key] : std::initializer_list<std::pair<const char*, QStringList>>{
             {"pharm_company", {"company_id"}},
             {"pharm_producer", {"producer_id"}},
             {"pharm_atc", {"atc_code"}},
             {"pharm_description", {"productline_id"}},
             {"pharm_drugs", {"product_id"}},
             {"pharm_drug_atc", {"productline_id", "atc_code"}},
             {"pharm_package", {"package_id"}},
             {"pharm_drug_active_sub", {"productline_id", "active_sub_id"}}})
        catalogue.push_back(
            std::make_unique<KeptRows>(table, key, "true", std::vector<Variant>{}, KeptRows::Triggers::Skip));
    SetPayerInstallation();
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("ubm.xml");
    const int rows = WriteDistribution(path);
    // Every run imports the same number again: the question is answered for it.
    const auto again = [] {
        db::Execute(
            "UPDATE zainstal_skladnik SET wer_sys = '6' WHERE kod_systemu = 'UBM' AND kod_skladn_inst = 'BD_PHR'");
        db::Execute("DELETE FROM ps_importy_log");
    };
    again();
    const Measurement imported = Measure(QString("payer_import: the complete drug dictionary, %1 rows").arg(rows),
                                         [&] { Import(path); }, {.count = 3, .before = again});
    // At 140,000 rows, 28 seconds would give 5,000 rows a second.
    ReportFigure("payer_import: drug dictionary rows a second (at least 5,000)",
                 rows / (imported.milliseconds / 1000.0));
    ReportFigure("payer_import: drug dictionary statements for 100 rows (at most 1)",
                 imported.statements * 100.0 / rows);
    // For 140,000 rows this allows 1,400 statements, so an import that sent one statement for each
    // row would fail by far.
    EXPECT_LE(imported.statements, rows / 100);

    // The lines are put together before the measurement, so that the floor holds the time of COPY
    // and not of formatting text.
    std::vector<QByteArray> copies;
    for (const Table& table : kTables) {
        QByteArray lines;
        for (int n = 0; n < table.rows; ++n)
            lines += table.copied(n);
        copies.push_back(lines);
    }
    BareLibpq bare;
    // Clears what the import or the previous COPY left, so that each run fills empty tables.
    // Naming all eight in one statement lets them be truncated although they refer to one another.
    const auto empty = [] {
        db::Execute(
            "TRUNCATE pharm_company, pharm_producer, pharm_atc, pharm_description, pharm_drugs, pharm_drug_atc, "
            "pharm_package, pharm_drug_active_sub CASCADE");
    };
    const Measurement floor = Measure(QString("payer_import: the same %1 rows through COPY").arg(rows),
                                      [&] {
                                          // Copies in the order of kTables, so a table is filled
                                          // after the ones it refers to.
                                          for (size_t table = 0; table < copies.size(); ++table)
                                              bare.Copy(kCopies[table], copies[table]);
                                      },
                                      {.count = 3, .before = empty});
    // The ratio compares times for the same rows: 9 seconds of import against 3 seconds of COPY
    // would give exactly 3.
    ReportFigure("payer_import: the complete drug dictionary to the same rows through COPY (aim 3)",
                 imported.milliseconds / floor.milliseconds);
}
