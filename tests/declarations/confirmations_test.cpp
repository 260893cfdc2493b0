// The payer's remarks on declarations, through the main window.
#include "data/db.h"
#include "declarations/forms/confirmations/confirmations.h"
#include "declarations/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"

namespace {

class Confirmations : public DemoTest {
protected:
    // The shell member starts before this body runs, so the remarks are inserted with the program
    // already up, and the closing click opens the list once they exist.
    Confirmations()
    {
        declaration_ = db::Scalar<int>("SELECT min(lid_dekl) FROM poz_deklaracja WHERE typ_dekl = 'L'");
        surname_ = db::Scalar<QString>("SELECT nazwisko FROM poz_deklaracja WHERE lid_dekl = :0", declaration_);
        // Three remarks of kind D and one of kind W carry the same id_obiektu. The W row shows
        // that the list matches on r_obiektu too: matched by id alone, the counts below would be 4
        // instead of 3.
        db::Execute(R"sql(
            INSERT INTO ps_imp_tekst (r_obiektu, id_obiektu, kod, opis)
            VALUES ('D', :0, 'DEK-01', 'Świadczeniobiorca posiada aktywną deklarację u innego świadczeniodawcy'),
                   ('D', :0, 'DEK-02', 'Niezgodna data urodzenia'), ('D', :0, 'DEK-03', 'Brak numeru PESEL'),
                   ('W', :0, 'WIZ-01', 'Uwaga do wizyty'))sql",
                    declaration_);
        shell.Click("Potwierdzenia deklaracji POZ");
    }

    int declaration_ = 0;
    QString surname_;
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Confirmations, ADeclarationStandsOnceForEachRemarkWithAllItsRemarksBelow)
{
    ASSERT_EQ(shell.Grid().RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        shell.Grid().SelectRow(row);
        // Whichever of the three rows is selected, the lower grid holds the same three codes,
        // because it follows the declaration and not the single remark.
        EXPECT_EQ(shell.Grid(1).Column("Kod błędu"), QStringList({"DEK-01", "DEK-02", "DEK-03"}));
    }
    EXPECT_EQ(shell.Grid(1).Column("Opis błędu").value(1), "Niezgodna data urodzenia");
}

TEST_F(Confirmations, SearchesByTheBeginningOfTheNameOrOfThePesel)
{
    auto& list = shell.MainForm<TfDEKLPotwierdzeniaPOZ>();
    ASSERT_TRUE(list.OffersSearch());
    // Three letters in lower case must still find the surname, so the search ignores case.
    list.SearchRow(surname_.left(3).toLower());
    EXPECT_EQ(shell.Grid().RowCount(), 3);
    // The apostrophe and the percent sign must neither break the query nor widen the match.
    list.SearchRow("Z'%");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    const QString pesel = db::Scalar<QString>("SELECT pesel FROM poz_deklaracja WHERE lid_dekl = :0", declaration_);
    list.SearchRow(pesel.left(6));
    EXPECT_EQ(shell.Grid().RowCount(), 3);
    list.SearchRow("");
    EXPECT_EQ(shell.Grid().RowCount(), 3);
}

} // namespace
