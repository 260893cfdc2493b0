/*
 * Searches the BAZYL drug list and takes packages from it into the office's own drugs. The fixture
 * writes a small dBase file into the scratch folder and points the settings at it, so a chooser
 * opened afterwards reads that file; one test switches to the buffered copy in the bazyl table
 * instead. Drug rows are recognised by their BAZYL code, which keeps repeated choices from piling
 * up.
 */
#include "dbase_file.h"
#include "drug_fixture.h"

#include "data/dictionaries/registry.h"
#include "platform/values/code_page.h"
#include "prescriptions/forms/drugs/bazyl_chooser.h"
#include "prescriptions/forms/drugs/drug_dictionary.h"

#include <QFile>

class BazylDrugs : public DrugTest {
protected:
    void SetUp() override
    {
        DrugTest::SetUp();
        WriteSetting("SYSTEM.BAZYL", 'S', ScratchFolder());
        WriteSetting("SYSTEM.BAZYL_WLACZ", 'S', "1");
        // The records are deliberately out of alphabetical order, and ZELDOX differs from the ŻEL
        // entries only by the plain Z, so both sorting and the distinction between Z and Ż show in
        // the results.
        WriteDbase(ScratchFolder() + "/PODSTAW.DBF",
                   {{"BAZYL", 6}, {"NAZWA", 120}, {"POSTAC", 32}, {"DAWKA", 42}, {"OPAKOWANIE", 42}},
                   {{"000101", "ŻELAZO", "TABL.", "80 MG", "30 TABL."},
                    {"000102", "ZELDOX", "KAPS.", "40 MG", "30 KAPS."},
                    {"000103", "ŻEL DO RAN", "ŻEL", "", "1 TUBA"},
                    {"000104", "ADRENALINA", "ROZTWÓR", "1 MG/ML", "5 AMP. 1 ML"}});
    }
};

TEST_F(BazylDrugs, TypingFindsByTheBeginningWhateverTheCase)
{
    auto chooser = OpenForm<TfLekiBazyl>({.allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(chooser.Grid().RowCount(), 4) << "with no minimum the whole file";
    // With the file gone, the search below can succeed only on rows already held in memory.
    QFile::remove(ScratchFolder() + "/PODSTAW.DBF");
    chooser.Focus("Szukaj:").Type("że").Press("Enter");
    EXPECT_EQ(chooser.Grid().Column("nazwa"), (QStringList{"ŻEL DO RAN ŻEL", "ŻELAZO TABL. 80 MG"}))
        << "the file is read once";
    chooser.Type("l'").Press("Enter");
    EXPECT_EQ(chooser.Grid().RowCount(), 0) << "a quote is only a character";
}

TEST_F(BazylDrugs, AChosenPackageIsKeptOnceAsADrug)
{
    int first = 0;
    // The first round creates the drug and remembers its key; the second must come back with the
    // same key instead of a second row.
    for (int time = 0; time < 2; ++time) {
        ExpectDialog([](FormDriver& window) {
            window.Click("Baza leków BAZYL");
            window.Focus("Szukaj:").Type("że").Press("Enter");
            window.Grid().Select("ŻELAZO TABL. 80 MG").DoubleClick();
        });
        const std::optional<TDictItem> chosen = Slu().ChooseItem("QOLT&LEKI");
        ASSERT_TRUE(chosen);
        if (time == 0)
            first = chosen->code.toInt();
        EXPECT_EQ(chosen->code.toInt(), first);
        EXPECT_EQ(chosen->name, "ŻELAZO");
    }
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM lek WHERE id_bazyl = '000101'"), 1);
}

TEST_F(BazylDrugs, WithoutTheFileTheChooserSaysWhy)
{
    WriteSetting("SYSTEM.BAZYL", 'S', ScratchFolder() + "/nie-ma");
    auto missing = OpenForm<TfLekiBazyl>({.allow = Op::Refresh | Op::Edit});
    EXPECT_TRUE(missing.Shows("Nie można otworzyć słownika."));
    // An empty path gives a different message from a path that leads nowhere.
    WriteSetting("SYSTEM.BAZYL", 'S', "");
    auto unset = OpenForm<TfLekiBazyl>({.allow = Op::Refresh | Op::Edit});
    EXPECT_TRUE(unset.Shows("Nie określono ścieżki do słownika w Konfiguratorze."));
}

TEST_F(BazylDrugs, TheUnitAndSizeComeFromThePackageText)
{
    struct Case {
        const char* form;
        const char* package;
        const char* unit;
        int size;
    };
    // The leading number is the size and the word after it the unit: "5 AMP. 1 ML" gives amp. and
    // 5, ignoring the volume. "X TABL." still yields the unit but size 0, while "1 FIOLKA" and a
    // bare "TABL." yield neither.
    const Case cases[] = {
        {"TABL. POWL.", "30 TABL.", "tabl.", 30}, {"KAPS.", "14 KAPS.", "kaps.", 14},
        {"ROZTWÓR", "5 AMP. 1 ML", "amp.", 5},    {"ROZTWÓR", "1 FIOLKA", "", 0},
        {"TABL.", "X TABL.", "tabl.", 0},         {"TABL.", "TABL.", "", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.package);
        TLek drug;
        drug.postac = test.form;
        drug.opakowanie = test.package;
        TfLekiBazyl::TakeUnitFromPackage(drug);
        EXPECT_EQ(drug.jednostka, test.unit);
        EXPECT_EQ(drug.pojemnosc_opak, test.size);
    }
}

TEST_F(BazylDrugs, ABufferedCopyIsSearchedInTheDatabase)
{
    // The dBase file is still in place with two entries that begin with "że", so finding only the
    // table's row shows which source was searched.
    WriteSetting("SYSTEM.BAZYL\\BUFOROWANIE", 'S', "1");
    db::Execute("INSERT INTO bazyl VALUES ('000201', 'ŻELAZO FORTE', 'TABL.', '100 MG', '50 TABL.'), "
                "('000202', 'ZYRTEC', 'TABL.', '10 MG', '20 TABL.')");
    auto chooser = OpenForm<TfLekiBazyl>({.allow = Op::Refresh | Op::Edit});
    chooser.Focus("Szukaj:").Type("że").Press("Enter");
    EXPECT_EQ(chooser.Grid().Column("nazwa"), QStringList{"ŻELAZO FORTE TABL. 100 MG"}) << "not the file's";
    Handed handed;
    // The listener has to be attached before the double click, which is what hands the drug over.
    handed.Listen(*chooser);
    chooser.Grid().SelectRow(0).DoubleClick();
    ASSERT_EQ(handed.drugs.size(), 1u);
    EXPECT_EQ(handed.drugs[0].id_bazyl, "000201");
    EXPECT_EQ(handed.drugs[0].pojemnosc_opak, 50);
}
