/*
 * Imports small drug dictionary distributions and compares the tables, foreign keys, installed
 * number and log rows afterwards. Distribution wraps a body of tables in a message header, with
 * kind C for a complete set and A for an update, and the fixture's queries turn the database state
 * into short strings that one comparison can check. Order matters: an update is taken only as the
 * direct successor of the installed number, as 8 is after 7, while a complete distribution may
 * jump ahead, as from 0 to 3.
 */
#include "dictionary_fixture.h"
#include "support/messages.h"

namespace {

QString Distribution(const QString& kind, int number, const QString& body, const QString& version = "1.2")
{
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="UBM" wersja="%4" rodzaj="%1" nr-gen="%2" czas-gen="2011-03-05T14:07:09">
%3
</komunikat>)")
        .arg(kind)
        .arg(number)
        .arg(body, version);
}

// The ampersand in the company name is escaped twice, so one round of XML parsing still leaves a
// character reference; the table must end up with a plain &. The bracketed list must become an
// array of two elements. The drugs row is marked U although the distribution is complete, and must
// be stored all the same.
const QString kComplete = R"(
<table name="company" keys="company_id"><elem company_id="1" company_name="Polfa &amp;#38; syn" www=""/></table>
<table name="producer" keys="producer_id"><elem producer_id="10" company_id="1" producer_name="Polfa"/></table>
<table name="description" keys="productline_id">
 <elem productline_id="100" productline_name="Apap" producer_id="10" atc_code="N02" colour="biały"/>
</table>
<table name="drugs" keys="product_id"><elem oper="U" product_id="1000" productline_id="100" product_name="Apap 500"/></table>
<table name="package" keys="package_id">
 <elem package_id="5000" product_id="1000" package="12 tabl." price_full="1250"/>
 <elem package_id="5001" product_id="1000" package="24 tabl." price_full="2100"/>
</table>
<table name="atc" keys="atc_code"><elem atc_code="N02" atc_code_2="N02B" atc_desc="Przeciwbólowe"/></table>
<table name="drug_atc" keys="productline_id,atc_code"><elem productline_id="100" atc_code="N02"/></table>
<table name="drug_active_sub" keys="productline_id,active_sub_id"/>
<table name="illness_icd" keys="id_illness"><elem id_illness="1" icd_code="[M05%,M06%]"/></table>
<table name="colours" keys="id"><elem id="1" name="biały"/></table>
)";

// The U row for package 5000 gives just its key and a price, so the name "12 tabl." must survive
// while the price goes from 1250 to 1399. Package 5001 is deleted and 5002 is added.
const QString kUpdate = R"(
<table name="package" keys="package_id">
 <elem oper="U" package_id="5000" price_full="1399"/>
 <elem oper="D" package_id="5001" package="24 tabl."/>
 <elem oper="I" package_id="5002" product_id="1000" package="6 tabl." price_full="700"/>
</table>
<table name="atc" keys="atc_code"><elem oper="U" atc_code="N02" atc_code_2="N02BE"/></table>
)";

class DrugDictionary : public DictionaryImport<DemoTest> {
protected:
    // The company, atc and illness queries have no ORDER BY, so they give a stable text only while
    // those tables hold one row, as they do after kComplete.
    static QString Drugs()
    {
        return RowsText("SELECT package_id, package, price_full FROM pharm_package ORDER BY 1") + " / " +
               RowsText("SELECT company_name, www FROM pharm_company") + " / " +
               RowsText("SELECT atc_code, atc_code_2 FROM pharm_atc") + " / " +
               RowsText("SELECT array_to_string(icd_code, ';') FROM pharm_illness_icd");
    }
    static QString Installed()
    {
        return RowsText("SELECT wer_sys, dt_inst FROM zainstal_skladnik WHERE kod_systemu = 'UBM' AND "
                        "kod_skladn_inst = 'BD_PHR'");
    }
    // The doubled backslash reaches SQL as one and makes the underscore literal, where LIKE would
    // otherwise match any character.
    static int Keys() { return db::Scalar<int>("SELECT count(*) FROM pg_constraint WHERE conname LIKE 'fk\\_pharm%'"); }
};

TEST_F(DrugDictionary, ACompleteDistributionReplacesItsTablesAndAnUpdateChangesRows)
{
    // The count must be above zero, or the later check that the table kept its rows would prove
    // nothing.
    const int payments = db::Scalar<int>("SELECT count(*) FROM pharm_payments");
    ASSERT_GT(payments, 0);

    ASSERT_TRUE(Import(Distribution("C", 7, kComplete))) << Report().toStdString();
    EXPECT_EQ(Drugs(), "5000|12 tabl.|1250; 5001|24 tabl.|2100 / Polfa & syn| / N02|N02B / M05%;M06%");
    EXPECT_EQ(RowsText("SELECT product_id, productline_id FROM pharm_drugs"), "1000|100");
    // A table that the distribution does not carry keeps its rows.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pharm_payments"), payments);
    // The date comes from the header's czas-gen, with the T replaced by a space.
    EXPECT_EQ(Installed(), "7|2011-03-05 14:07:09");
    // The seven keys must exist again once the tables have been replaced.
    EXPECT_EQ(Keys(), 7);
    EXPECT_THAT(Report(), HasText("Typ importu: całościowy"));
    EXPECT_THAT(Report(), HasText("Data i czas publikacji: 2011-03-05 14:07:09"));

    ASSERT_TRUE(Import(Distribution("A", 8, kUpdate))) << Report().toStdString();
    EXPECT_EQ(Drugs(), "5000|12 tabl.|1399; 5002|6 tabl.|700 / Polfa & syn| / N02|N02BE / M05%;M06%");
    EXPECT_EQ(Installed(), "8|2011-03-05 14:07:09");
    EXPECT_EQ(Keys(), 7);
    // One row for each import, with status O and no error text.
    EXPECT_EQ(Log(), "O|; O|");
}

/// Whatever refuses or fails a distribution, the drugs, their keys and the installed number stay as they were.
TEST_F(DrugDictionary, ARefusedOrBrokenDistributionChangesNothing)
{
    // Installs 7 and then 8, so that the numbers in the cases below are judged against 8.
    ASSERT_TRUE(Import(Distribution("C", 7, kComplete)));
    ASSERT_TRUE(Import(Distribution("A", 8, kUpdate)));
    const QString drugs = Drugs();

    struct Case {
        QString kind;
        int number;
        QString body, version, text;
    };
    // An update numbered 9 passes the number check, so its rows are what fails it. Update 10
    // leaves out 9, and complete 6 is older than 8. Complete 12 carries a second drugs table with
    // a bad key after a full set of good tables, so tables already replaced must come back too.
    const Case cases[] = {
        {"A", 9,
         R"(<table name="package" keys="package_id"><elem oper="U" package_id="5000" price_full="dużo"/></table>)",
         "1.2", ""},
        {"A", 9, R"(<table name="package" keys="package_id"><elem oper="U" price_full="1"/></table>)", "1.2",
         "Wiersz tabeli pharm_package bez kolumny klucza (linia 3)"},
        {"A", 9, R"(<table name="package" keys="package_id"><elem oper="D" package="12 tabl."/></table>)", "1.2",
         "Wiersz tabeli pharm_package bez kolumny klucza"},
        {"C", 12, kComplete + R"(<table name="drugs" keys="product_id"><elem product_id="x"/></table>)", "1.2", ""},
        {"A", 10, kUpdate, "1.2", "Nie zaimportowano wcześniejszej wersji słownika numer 9."},
        {"C", 6, kComplete, "1.2", "Importowana wersja slownika jest starsza niż obecnie wczytana w aplikacji."},
        {"C", 9, kComplete, "1.1", "Zła wersja pliku importu: 1.1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        EXPECT_FALSE(Import(Distribution(test.kind, test.number, test.body, test.version)));
        EXPECT_THAT(RowsText("SELECT status_importu, blad_opis FROM ps_importy_log ORDER BY id_importu DESC LIMIT 1"),
                    HasText("B|"));
        // A case without a text checks that the import fails, not how the failure is worded.
        if (!test.text.isEmpty()) {
            EXPECT_THAT(Report(), HasText(test.text));
        }
        EXPECT_EQ(Drugs(), drugs);
        EXPECT_EQ(Installed(), "8|2011-03-05 14:07:09");
        EXPECT_EQ(Keys(), 7);
    }
}

TEST_F(DrugDictionary, TheInstalledNumberIsImportedAgainOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(Import(Distribution("C", 7, kComplete)));
    // The price of 1 is a marker: it stays while nothing is loaded and returns to 1250 when the
    // distribution is loaded again.
    db::Execute("UPDATE pharm_package SET price_full = 1 WHERE package_id = 5000");

    // The answer has to be set up before the import that asks the question.
    ExpectMessage("Importowana wersja slownika została już wczytana w aplikacji.", Answer::No);
    EXPECT_FALSE(Import(Distribution("C", 7, kComplete)));
    EXPECT_THAT(Report(), HasText("Czy chcesz wczytać go ponownie? ........... NIE"));
    EXPECT_EQ(db::Scalar<int>("SELECT price_full FROM pharm_package WHERE package_id = 5000"), 1);
    EXPECT_EQ(Keys(), 7);

    ExpectMessage("Czy chcesz wczytać go ponownie?", Answer::Yes);
    ASSERT_TRUE(Import(Distribution("C", 7, kComplete))) << Report().toStdString();
    EXPECT_EQ(db::Scalar<int>("SELECT price_full FROM pharm_package WHERE package_id = 5000"), 1250);
    // The declined import has its own row, failed with the question's first sentence as its error.
    EXPECT_EQ(Log(), "O|; B|Importowana wersja slownika została już wczytana w aplikacji.; O|");
}

/// A distribution whose references do not hold is kept, without the key that it breaks and those after it.
TEST_F(DrugDictionary, ADistributionThatBreaksAKeyIsKeptWithoutIt)
{
    // No description row has productline 999, so the reference from pharm_drugs to it cannot hold.
    QString broken = kComplete;
    broken.replace(R"(product_id="1000" productline_id="100")", R"(product_id="1000" productline_id="999")");
    // The broken reference is reported as an error, yet the import still returns true and its
    // number is installed.
    ASSERT_TRUE(Import(Distribution("C", 7, broken))) << Report().toStdString();
    EXPECT_THAT(Report(), HasText("[Błąd] Błąd spójności danych bazy leków Pharmindex"));
    EXPECT_EQ(RowsText("SELECT conname FROM pg_constraint WHERE conname LIKE 'fk\\_pharm%'"),
              "fk_pharm_producer_pharm_company");
    EXPECT_EQ(RowsText("SELECT productline_id FROM pharm_drugs"), "999");
    EXPECT_EQ(Installed(), "7|2011-03-05 14:07:09");

    // The next good distribution puts them all back.
    ASSERT_TRUE(Import(Distribution("C", 8, kComplete)));
    EXPECT_EQ(Keys(), 7);
}

TEST_F(DrugDictionary, TheStructureIsTheCatalogueOfThirtyTwoTables)
{
    // A further table with the pharm prefix does not stop the import, whereas the missing one
    // below does.
    database.AtAnotherStation([] { db::Execute("CREATE TABLE pharm_extra (id integer)"); });
    EXPECT_TRUE(Import(Distribution("C", 7, kComplete))) << Report().toStdString();

    database.AtAnotherStation([] { db::Execute("DROP TABLE pharm_severity_l"); });
    EXPECT_FALSE(Import(Distribution("C", 8, kComplete)));
    EXPECT_THAT(Report(), HasText("Brak struktury tabel bazy leków Pharmindex. Proszę wywołać opcję \"Napraw\" "
                                  "instalatora aplikacji Tavrel"));
    // No row of the log: the database cannot take the dictionary at all.
    EXPECT_EQ(Log(), "O|");
    EXPECT_EQ(Installed(), "7|2011-03-05 14:07:09");
}

/// Without drugs the installed number counts as 0, whatever is stored.
TEST_F(DrugDictionary, WithoutDrugsNothingCountsAsInstalled)
{
    db::Execute("TRUNCATE pharm_drugs CASCADE");
    db::Execute("UPDATE zainstal_skladnik SET wer_sys = '8' WHERE kod_systemu = 'UBM' AND kod_skladn_inst = 'BD_PHR'");
    // Counting from 0, update 2 lacks number 1, although 8 is what the table stores.
    EXPECT_FALSE(Import(Distribution("A", 2, kUpdate)));
    EXPECT_THAT(Report(), HasText("Nie zaimportowano wcześniejszej wersji słownika numer 1."));
    // Number 0 equals the installed 0, so the question about loading it again is asked.
    ExpectMessage("Importowana wersja slownika została już wczytana w aplikacji.", Answer::No);
    EXPECT_FALSE(Import(Distribution("C", 0, kComplete)));
    // Number 3 would be older than the stored 8, but is newer than 0 and is taken.
    EXPECT_TRUE(Import(Distribution("C", 3, kComplete))) << Report().toStdString();
    EXPECT_EQ(Installed(), "3|2011-03-05 14:07:09");
}

} // namespace
