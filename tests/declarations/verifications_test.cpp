// The payer's verifications of declarations and their results, through the main window.
#include "core/app_context.h"
#include "data/db.h"
#include "declarations/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"

#include <QDate>

namespace {

class Verifications : public DemoTest {
protected:
    Verifications()
    {
        const int year = AppCtxGeneral().GetWorkYear();
        const int month = QDate::currentDate().month();
        declarations_ = db::Column<int>("SELECT lid_dekl FROM poz_deklaracja WHERE st_deklar = '0' ORDER BY lid_dekl LIMIT 4");
        header_ = Verify(year, month, "07/POZ", {declarations_[0], declarations_[1], declarations_[2]}, 'N');
        Verify(year, month, "07/POZ", {declarations_[3]}, 'Z');
        Verify(year, month == 12 ? 1 : month + 1, "07/POZ", {declarations_[3]}, 'Z');
        shell.Click("Weryfikacje deklaracji POZ");
    }

    /// The second declaration fails, the others pass.
    static int Verify(int year, int month, const char* contract, const std::vector<int>& declarations, char second)
    {
        const int header = db::Scalar<int>(R"sql(
            INSERT INTO poz_weryf_nagl (id_weryfikacji, umowa_nr, rok_weryf, miesiac_weryf, m_weryf, nazwa_pliku)
            VALUES (1, :0, :1, :2, now(), 'Z_WDP.xml') RETURNING lid_pozycji)sql",
                                           contract, year, month);
        for (std::size_t i = 0; i < declarations.size(); ++i)
            db::Execute(R"sql(
                INSERT INTO poz_weryf_wyniki (lid_pozycji, lid_dekl, nr_wersji, st_weryf, kod_problemu, opis_problemu)
                VALUES (:0, :1, 1, :2, CASE WHEN :2 = 'N' THEN 'W-01' END,
                        CASE WHEN :2 = 'N' THEN 'Deklaracja u innego świadczeniodawcy' END))sql",
                        header, declarations[i], QString(i == 1 ? second : 'Z'));
        return header;
    }

    std::vector<int> declarations_;
    int header_ = 0;
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Verifications, TheResultsFollowTheVerificationOrTheWholeMonth)
{
    ASSERT_EQ(shell.Grid().RowCount(), 2) << "the verifications of the current month";
    shell.Grid().SelectRow(0);
    EXPECT_EQ(shell.Grid(1).RowCount(), 3);
    EXPECT_TRUE(shell.Grid(1).Column("Opis problemu").contains("Deklaracja u innego świadczeniodawcy"));

    shell.Tick("Grupuj weryfikacje");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    EXPECT_EQ(shell.Grid(1).RowCount(), 4) << "both verifications of the month, a new month's rows not left behind";
    shell.Tick("Grupuj weryfikacje", false);
    shell.Grid().SelectRow(1);
    EXPECT_EQ(shell.Grid(1).RowCount(), 1);
}

TEST_F(Verifications, TheWithdrawalGetsTheResultsThatTheFilterShows)
{
    shell.Grid().SelectRow(0);
    shell.LowerForm().Fill("Id deklaracji:", QString::number(declarations_[1])).Click("Filtruj");
    ASSERT_EQ(shell.Grid(1).RowCount(), 1);
    ExpectDialog([&](FormDriver& dialog) {
        dialog.Tick("wszystkie pozycje (1)");
        dialog.Press("Escape");
    });
    shell.Click("Zbiorcze wycofanie deklaracji");
}

} // namespace
