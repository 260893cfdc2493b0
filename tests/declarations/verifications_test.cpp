// The payer's verifications of declarations and their results, through the main window.
#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "declarations/package.h"
#include "declarations/prints/personnel_report.h"
#include "patients/package.h"
#include "platform/values/clock.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

#include <QDate>

namespace {

// Shows the payer's verifications in the main window, passes their results on to bulk withdrawal
// and prints the personnel report from them. The constructor stores three verifications, two in
// the current month and one in another, before it opens the screen. The upper grid lists
// verifications and the lower one their results, so tests select a row above before they read
// below. A separate test without the window checks the age groups of the report on a database of
// its own.
class Verifications : public DemoTest {
protected:
    Verifications()
    {
        const int year = AppCtxGeneral().GetWorkYear();
        const int month = Today().month();
        // The tests use all four by index, so the demo data must hold at least four active
        // declarations.
        declarations_ =
            db::Column<int>("SELECT lid_dekl FROM poz_deklaracja WHERE st_deklar = '0' ORDER BY lid_dekl LIMIT 4");
        header_ = Verify(year, month, "07/POZ", {declarations_[0], declarations_[1], declarations_[2]}, 'N');
        Verify(year, month, "07/POZ", {declarations_[3]}, 'Z');
        // In December this takes January of the same year, which is still a different month, so
        // the screen must not show it.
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
        // The parameter "second" applies to index 1 alone. A verification of a single declaration
        // therefore passes whatever is given, and a problem code and description are stored only
        // with N.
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
    // Declared before the shell, so the fake printers exist before the window starts and outlive
    // it.
    FakePrinters printers;
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Verifications, TheResultsFollowTheVerificationOrTheWholeMonth)
{
    ASSERT_EQ(shell.Grid().RowCount(), 2) << "the verifications of the current month";
    shell.Grid().SelectRow(0);
    EXPECT_EQ(shell.Grid(1).RowCount(), 3);
    EXPECT_TRUE(shell.Grid(1).Column("Opis problemu").contains("Deklaracja u innego świadczeniodawcy"));

    // Grouping empties the upper grid and shows the results of the whole month below: 3 from the
    // first verification and 1 from the second.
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
    // Narrows the three results to the rejected declaration.
    shell.LowerForm().Fill("Id deklaracji:", QString::number(declarations_[1])).Click("Filtruj");
    ASSERT_EQ(shell.Grid(1).RowCount(), 1);
    // The handler is set before the click that opens the dialog. The label carries the number of
    // items handed over, so it would read 3 if the filter were ignored. Escape leaves without
    // confirming a withdrawal.
    ExpectDialog([&](FormDriver& dialog) {
        dialog.Tick("wszystkie pozycje (1)");
        dialog.Press("Escape");
    });
    shell.Click("Zbiorcze wycofanie deklaracji");
}

TEST_F(Verifications, ThePersonnelReportCountsTheAcceptedByStaffAndAgeGroup)
{
    const auto doctor = db::FirstRow("SELECT id_lekarza, nazwisko FROM lekarz ORDER BY id_lekarza LIMIT 1");
    ASSERT_TRUE(doctor);
    // Leaves only the verification with two accepted declarations and one rejected, so the
    // expected total is 2.
    db::Execute("DELETE FROM poz_weryf_wyniki WHERE lid_pozycji <> :0", header_);
    // Puts all three on one list, with one carer and one date of birth. Whoever is counted then
    // falls into the same group, 20 to 65 years.
    db::Execute(R"sql(
        UPDATE poz_deklaracja SET typ_dekl = 'L', id_pers = :1, d_urodz = '1980-05-05', typ_podopiecz = NULL
         WHERE lid_dekl = ANY(:0))sql",
                Variant(Variant::List{declarations_[0], declarations_[1], declarations_[2]}), (*doctor)["id_lekarza"]);
    // With the preview off the report goes straight to the fake printer, from which its text is
    // read.
    WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0");
    shell.Click("Raport personalny");
    const std::string text = TextOf(printers.Last());
    EXPECT_NE(text.find("Liczba osób zadeklarowanych w miesiącu: 2"), std::string::npos) << text;
    EXPECT_NE(text.find("2 - UBEZPIECZENI 20-65 RŻ"), std::string::npos) << "the rejected one is left out";
    EXPECT_NE(text.find((*doctor)["nazwisko"].AsString().toStdString()), std::string::npos) << text;
    EXPECT_NE(text.find("Razem personel: "), std::string::npos);
}

/// A birthday plus a whole number of months lands a day apart from intervals that count a month as 30 days when the
/// month before the report's has 31: the first of August for the years, of September for two months.
TEST(PersonnelReport, AnAgeIsReachedOnTheDayOfTheBirthdayAndNotADayEarlier)
{
    TestDatabase database{TestDatabase::Contents::DemoClinic, "admin"};
    const int declaration = db::Scalar<int>("SELECT min(lid_dekl) FROM poz_deklaracja WHERE st_deklar = '0'");
    // The first insert returns the numbers of two verifications, for August and September 2010,
    // and the second accepts the same declaration in each. Either month's report thus has that one
    // person to count.
    db::Execute(R"sql(
        WITH n AS (INSERT INTO poz_weryf_nagl (id_weryfikacji, umowa_nr, rok_weryf, miesiac_weryf, m_weryf, nazwa_pliku)
                   SELECT 1, '07/POZ', 2010, m, now(), 'Z_WDP.xml' FROM generate_series(8, 9) m RETURNING lid_pozycji)
        INSERT INTO poz_weryf_wyniki (lid_pozycji, lid_dekl, nr_wersji, st_weryf) SELECT lid_pozycji, :0, 1, 'Z' FROM n)sql",
                declaration);
    struct Case {
        int month;
        const char* list;
        const char* born;
        const char* group;
    };
    // Most rows come in pairs born a day apart, around a limit reached on the first of the month.
    // Born on 2010-07-01, a child is two months old on 2010-09-01 and leaves the youngest group;
    // born on 2010-07-02, it stays. An upper limit ends on the birthday itself: someone born on
    // 2004-08-01 turns 6 on 2010-08-01 and already counts in the group from 7.
    const Case cases[] = {
        {9, "P", "2010-07-01", "UBEZPIECZENI OD 2 MSC Ż DO 6 RŻ"},
        {9, "P", "2010-07-02", "UBEZPIECZENI 0-2 MSC Ż"},
        {9, "O", "2010-07-01", "POZOSTAŁE KOBIETY WPISANE NA LISTĘ AKTYWNĄ"},
        {9, "O", "2010-07-02", "UBEZPIECZENI 0-2 MSC Ż"},
        {8, "P", "2004-08-01", "UBEZPIECZENI 7-65 RŻ"},
        {8, "P", "2004-08-02", "UBEZPIECZENI OD 2 MSC Ż DO 6 RŻ"},
        {8, "L", "2004-08-01", "UBEZPIECZENI 7-19 RŻ"},
        {8, "L", "2004-08-02", "UBEZPIECZENI 0-6 RŻ"},
        {8, "O", "1995-08-01", "UBEZPIECZENI 16-40 RŻ"},
        {8, "O", "1995-08-02", "POZOSTAŁE KOBIETY WPISANE NA LISTĘ AKTYWNĄ"},
        {8, "L", "1991-08-01", "UBEZPIECZENI 20-65 RŻ"},
        {8, "L", "1991-08-02", "UBEZPIECZENI 7-19 RŻ"},
        {8, "O", "1970-08-02", "UBEZPIECZENI 16-40 RŻ"},
        {8, "O", "1970-08-01", "POZOSTAŁE KOBIETY WPISANE NA LISTĘ AKTYWNĄ"},
        {8, "P", "1945-08-01", "UBEZPIECZENI POWYŻEJ 65 RŻ"},
        {8, "P", "1945-08-02", "UBEZPIECZENI 7-65 RŻ"},
        {8, "L", "1945-08-01", "UBEZPIECZENI POWYŻEJ 65 RŻ"},
        {8, "L", "1945-08-02", "UBEZPIECZENI 20-65 RŻ"},
    };
    for (const Case& c : cases) {
        // The same declaration is rewritten for each case, so no case adds a second person to the
        // report.
        db::Execute("UPDATE poz_deklaracja SET typ_dekl = :1, d_urodz = :2, typ_podopiecz = NULL WHERE lid_dekl = :0",
                    declaration, c.list, c.born);
        // Without the division by staff and by list, the group can be looked for directly as "1 -
        // " and its name.
        const std::string text =
            TextOf(TqrDeklRapPersonalny({.year = 2010, .month = c.month, .byStaff = false, .byList = false}).Prepare());
        EXPECT_NE(text.find(std::string("1 - ") + c.group), std::string::npos)
            << c.list << " " << c.born << " on the first of month " << c.month << "\n"
            << text;
    }
}

} // namespace

