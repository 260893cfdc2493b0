// The payer's bill lines for declarations, through the main window.
#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "declarations/package.h"
#include "patients/package.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

#include <QDate>

namespace {

class DeclarationBills : public DemoTest {
protected:
    DeclarationBills()
    {
        const int year = AppCtxGeneral().GetWorkYear();
        const int month = QDate::currentDate().month();
        line_ = db::Scalar<int>(R"sql(
            INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, lb_dekl)
            VALUES (:0, '07/POZ', :1, 0, '01.0010.094.01', 0, '5.01.00.0000001', 120),
                   (:0, '07/POZ', :1, 0, '01.0010.094.01', 0, '5.01.00.0000002', 30)
            RETURNING lid_pozycji)sql",
                                year, month);
        db::Execute(R"sql(
            INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, lb_dekl,
                                           wlasne)
            VALUES (:0, '07/POZ', :1, 0, '01.0010.094.01', 0, '5.01.00.0000003', 99, 'T');
            )sql",
                    year, month);
        db::Execute(R"sql(
            INSERT INTO poz_rach_stat_dekl (lid_pozycji, kryterium, kategoria, lb_dekl)
            SELECT lid_pozycji, 'W', 'Wiek 0-6', lb_dekl FROM poz_rachunek_dekl WHERE prod_jedn = '5.01.00.0000001')sql");
        WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0");
        shell.Click("Rachunki z deklaracjami POZ");
    }

    int line_ = 0;
    FakePrinters printers;
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(DeclarationBills, ListsThePayersLinesAndPrintsThePopulationReport)
{
    ASSERT_EQ(shell.Grid().Column("Liczba deklaracji"), QStringList({"120", "30"})) << "the clinic's own line is not shown";
    shell.Grid().SelectRow(0);
    EXPECT_EQ(shell.Grid(1).Column("Kategoria"), QStringList({"Wiek 0-6"}));

    shell.Click("Raport populacyjny - p305");
    const std::string text = TextOf(printers.Last());
    EXPECT_NE(text.find("120 - 5.01.00.0000001"), std::string::npos) << text;
    EXPECT_NE(text.find("30 - 5.01.00.0000002"), std::string::npos) << text;
    EXPECT_NE(text.find("Liczba osób zadeklarowanych w miesiącu: 150"), std::string::npos) << text;
}

} // namespace
