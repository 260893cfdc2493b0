// The register of schools, through the main window.
#include "data/db.h"
#include "declarations/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"

namespace {

// Drives the screen of schools in a running main window and checks both its messages and the rows
// in the database. The window is a member, so it already runs when the constructor adds school 900
// and opens the screen. Expected messages are announced before the key that causes them.
class Schools : public DemoTest {
protected:
    Schools()
    {
        db::Execute(R"(
            INSERT INTO ms_szkola (id_szkoly, nazwa, regon, rodzaj, kod_gminy, kod_miasta, miasto, ulica, nr_domu)
            SELECT 900, 'Szkoła Podstawowa nr 3', '123456785', 'P', kod_gminy, kod_miejsc, nazwa, 'Szkolna', '3'
              FROM miejscowosc LIMIT 1)");
        shell.Click("Słownik szkół");
    }

    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Schools, KeepsTheTypesOfASchoolAndRefusesAWrongOne)
{
    // The school must be the only row, since the tests edit and delete the current one without
    // selecting it.
    ASSERT_EQ(shell.Grid().Column("Nazwa szkoły"), QStringList{"Szkoła Podstawowa nr 3"});
    shell.GoToTab("2. Typ szkoły").Click("Dodaj");
    shell.Grid(1).Fill("Kod typu szkoły", "00003").Fill("Maksymalny numer klasy", "10");
    ExpectMessage("Nieprawidłowa wartość maksymalnego numeru klasy");
    shell.Press("F9");

    // The refused row stays open for editing, so correcting the class is enough before saving
    // again.
    shell.Grid(1).Fill("Maksymalny numer klasy", "6");
    shell.Press("F9");
    EXPECT_EQ(RowsText("SELECT kod_typu_szkoly, maks_klasa, st_aktual FROM ms_szk_tszkoly WHERE id_szkoly = 900"),
              "00003|6|A");
}

TEST_F(Schools, ASchoolNamedByADeclarationStays)
{
    db::Execute("UPDATE poz_deklaracja SET ms_id_szkoly = 900 WHERE lid_dekl = (SELECT min(lid_dekl) FROM poz_deklaracja)");
    ExpectMessage("Nie można skasować pozycji ze słownika szkół (istnieje deklaracja).");
    shell.Press("F8");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM ms_szkola WHERE id_szkoly = 900"));
}

TEST_F(Schools, AWrongRegonIsRefused)
{
    // The last digit is a check digit: the weighted sum of 12345678 is 192, which leaves 5 when
    // divided by 11, so an ending of 6 is wrong.
    shell.Fill("REGON: *", "123456786");
    ExpectMessage("Nieprawidłowy numer REGON");
    shell.Press("F9");
    EXPECT_EQ(db::Scalar<QString>("SELECT regon FROM ms_szkola WHERE id_szkoly = 900"), "123456785");
}

} // namespace
