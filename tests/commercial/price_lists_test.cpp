/*
 * Tests price lists through their screens and then reads the database to see what was really
 * stored. Messages and dialogs are announced before the action that brings them up, in the order
 * in which they will appear. Between them the tests cover creating a list, the limits of a
 * position, copying a list and importing a workbook. Dates are reckoned from the current day, so
 * the periods keep their distance whenever the tests run.
 */
#include "commercial/forms/pricelists/price_lists.h"
#include "commercial/package.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/logged_on.h"
#include "support/screens/shell.h"
#include "support/workbooks.h"

namespace {

class PriceLists : public DemoTest {
protected:
    // The list with the lowest id is the demo one, also after a test has added another with a
    // higher id.
    static int DemoList() { return db::Scalar<int>("SELECT min(id_cennika) FROM kom_cenniki"); }
    static QString Day(QDate date) { return FormatDate(date, "yyyy-mm-dd"); }
};

} // namespace

TEST_F(PriceLists, ANewListClosesTheOpenOneAndKeepsOnlyThePricesGiven)
{
    RunningShell shell({TPF_Komercja});
    shell.Click("Katalog cenników");
    const QDate from = Today().addDays(30);
    // Handed over before Nowy is clicked, because the steps run when that click opens the dialog.
    ExpectDialog([&](FormDriver& dialog) {
        dialog.Fill("Nazwa:", "Cennik letni").Fill("od", Day(from));
        EXPECT_EQ(dialog.Grid().Column("Kod usługi"),
                  QStringList({"ECHO", "EKG", "INIEKCJA", "KONS-KARD", "PORADA", "ZASW"}));
        EXPECT_EQ(dialog.Grid().Column("PTU"), QStringList(6, "A"));
        dialog.Grid().Select("EKG").Fill("Cena", "45,00");
        // A minimum without a price makes the row incomplete, so the first F9 is refused. Clearing
        // it again, with ECHO still selected, leaves the row empty, and an empty row is no
        // obstacle to saving.
        dialog.Grid().Select("ECHO").Fill("Cena min.", "150,00");
        ExpectMessage("Brak ceny usługi.");
        dialog.Press("F9");
        dialog.Grid().Fill("Cena min.", "");
        // Two questions follow one another: the new list has no end date, and the open list would
        // be closed on the day before the new one starts, that is 29 days from today.
        ExpectMessage("Brak daty końca obowiązywania cennika.\r\n\r\nKontynuować?", Answer::Yes);
        ExpectMessage("W systemie istnieje cennik bez daty końca obowiązywania.\r\nZapis danych spowoduje jej "
                      "ustawienie na " +
                          FormatDate(from.addDays(-1)) + ".\r\n\r\nKontynuować?",
                      Answer::Yes);
        dialog.Press("F9");
    });
    shell.Click("Nowy");

    EXPECT_EQ(db::Scalar<QDate>("SELECT data_do FROM kom_cenniki WHERE id_cennika = :0", DemoList()),
              from.addDays(-1));
    // Six services were offered in the grid, but the join finds the one that was given a price.
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(u.kod || ' ' || p.cena || ' ' || p.stawka_ptu, ', ') "
                                  "FROM kom_cennik_pozycje p JOIN kom_uslugi u USING (id_uslugi) "
                                  "JOIN kom_cenniki c USING (id_cennika) WHERE c.nazwa = 'Cennik letni'"),
              "EKG 45.00 A");
    EXPECT_EQ(shell.Grid().Cell("Nazwa"), "Cennik letni");
    EXPECT_EQ(shell.LowerForm().Grid().Rows(), QStringList({"EKG | EKG spoczynkowe z opisem | 45,00 |  |  | A"}));
}

TEST_F(PriceLists, APositionIsAPriceAloneOrAPriceWithinItsBounds)
{
    LoggedOnUser user{{TPF_Komercja}};
    struct Case {
        const char* price;
        const char* low;
        const char* high;
        const char* refusal;
    };
    // Price, minimum, maximum and the expected refusal. Equal bounds of 20,00 are refused, while a
    // price equal to its minimum, 10,00, is accepted. The accepted case stands last, since it is
    // the one that saves.
    const Case cases[] = {
        {"", "10,00", "", "Brak ceny usługi."},
        {"15,00", "", "20,00", "Brak minimalnej ceny usługi."},
        {"15,00", "10,00", "", "Brak maksymalnej ceny usługi."},
        {"20,00", "20,00", "20,00", "Maksymalna cena usługi musi być większa od ceny minimalnej."},
        {"25,00", "10,00", "20,00", "Cena usługi musi się zawierać między wartością minimalną a maksymalną."},
        {"10,00", "10,00", "20,00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal ? c.refusal : "accepted");
        // Opened anew for each case, so it starts from the stored position and not from the values
        // refused before.
        auto form = OpenForm<TfKomCennik>({.keys = {DemoList()}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit});
        form.Grid().Select("EKG").Fill("Cena", c.price).Fill("Cena min.", c.low).Fill("Cena max.", c.high);
        // An accepted position gets as far as the question about the missing end date.
        if (c.refusal)
            ExpectMessage(c.refusal);
        else
            ExpectMessage("Brak daty końca obowiązywania cennika.\r\n\r\nKontynuować?", Answer::Yes);
        form.Press("F9");
    }
    // concat_ws leaves out nulls, so three values in the result prove that all three columns were
    // stored.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', cena, cena_min, cena_max) FROM kom_cennik_pozycje "
                                  "JOIN kom_uslugi USING (id_uslugi) WHERE kod = 'EKG'"),
              "10.00 10.00 20.00");
}

TEST_F(PriceLists, ACopyTakesTheNameAndThePricesButNotTheBoundsNorAnOverlappingPeriod)
{
    LoggedOnUser user{{TPF_Komercja}};
    // Bounds and a rate other than A, to show which of them a copy takes over: rate B is copied,
    // the bounds are not.
    db::Execute("UPDATE kom_cennik_pozycje SET cena_min = 1, cena_max = 1000, stawka_ptu = 'B' "
                "WHERE id_uslugi = (SELECT id_uslugi FROM kom_uslugi WHERE kod = 'ECHO')");
    // Gives the source an end, nine days from today, so that a later period is free for the copy.
    db::Execute("UPDATE kom_cenniki SET data_do = current_date + 9");
    // INIEKCJA stays priced and ZASW loses its price as well, which gives the two kinds of
    // withdrawn service compared below.
    db::Execute("UPDATE kom_uslugi SET czy_aktualna = false WHERE kod IN ('INIEKCJA', 'ZASW')");
    db::Execute("DELETE FROM kom_cennik_pozycje WHERE id_uslugi = (SELECT id_uslugi FROM kom_uslugi WHERE kod = 'ZASW')");
    {
        auto stored = OpenForm<TfKomCennik>({.keys = {DemoList()}, .start = Op::Refresh, .allow = Op::Refresh});
        EXPECT_TRUE(stored.Grid().Column("Kod usługi").contains("INIEKCJA")) << "no longer current, but priced";
        EXPECT_FALSE(stored.Grid().Column("Kod usługi").contains("ZASW")) << "neither current nor priced";
    }

    // A service that is no longer current has no row in a new list, and so no price copied.
    auto form = OpenForm<TfKomCennik>({.keys = {{}, DemoList()}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(form.Read("Nazwa:"), "Cennik podstawowy");
    // The two empty cells are the bounds, which the source does have.
    EXPECT_EQ(form.Grid().Rows().first(), "ECHO | Echo serca | 180,00 |  |  | B");
    EXPECT_EQ(form.Grid().Column("Kod usługi"), QStringList({"ECHO", "EKG", "KONS-KARD", "PORADA"}));

    // Ending on the day that the new one starts is overlapping too.
    form.Fill("od", Day(Today().addDays(9))).Fill("do", Day(Today().addDays(60)));
    ExpectMessage("Istnieje już cennik obowiązujący w podanym okresie.");
    form.Press("F9");
    EXPECT_TRUE(form.HasFocus("od"));
    // With an end date filled in, saving asks no question, hence no expected message.
    form.Fill("od", Day(Today().addDays(10))).Press("F9");
    // The single row with a minimum is ECHO in the source list. The copy holds four positions, one
    // for each service shown in its grid.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_cennik_pozycje WHERE cena_min IS NOT NULL"), 1);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_cennik_pozycje WHERE id_cennika <> :0", DemoList()), 4);
}

TEST_F(PriceLists, AWorkbookFillsTheGridAndIsSavedWithTheList)
{
    LoggedOnUser user{{TPF_Komercja}};
    TestSheet sheet{"Cennik"};
    // The headings stand in row 4 and not at the top, the code is in lower case, and the last row
    // names an unknown service. The import must still find EKG.
    sheet.Row(4, {"Kod usługi", "Cena", "PTU"}).Row(5, {"ekg", "55,50", "B"}).Row(6, {"NIEZNANA", "10", "A"});
    const QString path = WriteWorkbook("cennik.xls", {sheet});

    auto form = OpenForm<TfKomCennik>({.keys = {DemoList()}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit});
    // Again set up before the click that opens the import dialog.
    ExpectDialog([&](FormDriver& import) {
        import.Fill("Ścieżka pliku importu:", path).Click("Importuj").Click("Wyjście");
    });
    form.Click("Import z XLS");
    form.Grid().Select("EKG");
    EXPECT_EQ(form.Grid().Cell("Cena"), "55,50");
    EXPECT_EQ(db::Scalar<QString>("SELECT cena FROM kom_cennik_pozycje JOIN kom_uslugi USING (id_uslugi) WHERE kod = 'EKG'"),
              "40") << "not before the list is saved";
    ExpectMessage("Brak daty końca obowiązywania cennika.\r\n\r\nKontynuować?", Answer::Yes);
    form.Press("F9");
    // Joined to text in SQL, the price keeps two decimals: 55,50 from the sheet reads 55.50,
    // followed by its rate B.
    EXPECT_EQ(db::Scalar<QString>("SELECT cena || stawka_ptu FROM kom_cennik_pozycje JOIN kom_uslugi USING (id_uslugi) "
                                  "WHERE kod = 'EKG'"),
              "55.50B");
}
