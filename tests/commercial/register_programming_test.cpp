/*
 * Tests the window that programs a cash register, sending ranges of services as departments and
 * services as goods to a simulated Posnet device. The user gives each row a number and a name for
 * the register, saves with F9 and only then sends, after which the Status column holds the outcome
 * of each row sent. Checks stand in the way at both steps: the save refuses bad numbers, names and
 * missing prices, and the sending refuses an empty selection. The fixture prepares the desk and
 * the price list, and Open creates the device before it starts the window.
 */
#include "billing.h"
#include "commercial/forms/cash_register/activities.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "commercial/logic/fiscal/posnet_register.h"
#include "commercial/logic/fiscal/register_programming.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "support/database.h"
#include "support/devices/posnet_register_simulator.h"
#include "support/messages.h"
#include "support/screens/shell.h"

namespace {

/// A desk with a Posnet register, and a price list that prices only the ultrasound of a new range.
class RegisterProgramming : public DemoTest {
protected:
    RegisterProgramming()
    {
        ConnectFiscalDevice(fiscal::kCashRegister, fiscal::kPosnet, simulator.Device(), "500");
        // Ends every existing price list yesterday, so that the list inserted next, valid from
        // today, does not overlap with them.
        db::Execute("UPDATE kom_cenniki SET data_do = current_date - 1");
        list = db::Scalar<int>("INSERT INTO kom_cenniki (nazwa, data_od) VALUES ('Cennik USG', current_date) "
                               "RETURNING id_cennika");
        db::Execute("INSERT INTO kom_zakresy_uslug (kod, nazwa) VALUES ('USG', 'Ultrasonografia')");
        db::Execute("INSERT INTO kom_uslugi (id_zakresu, kod, nazwa) SELECT id_zakresu, 'USG01', 'USG jamy brzusznej' "
                    "FROM kom_zakresy_uslug WHERE kod = 'USG'");
        // The only position of the new list. Every other service is therefore without a price,
        // which the tests use both for the initial selection and for the refusal of an unpriced
        // service.
        db::Execute("INSERT INTO kom_cennik_pozycje (id_cennika, id_uslugi, cena, stawka_ptu) "
                    "SELECT :0, id_uslugi, 120, 'A' FROM kom_uslugi WHERE kod = 'USG01'", list);
        // Cuts the receipt names to 18 characters, the same length that the window allows for the
        // name of a range.
        db::Execute("UPDATE kom_uslugi SET nazwa_paragon = left(nazwa_paragon, 18)");
    }
    // The device is released in the destructor's body, while the simulator it talks to still
    // exists; members are destroyed only afterwards.
    ~RegisterProgramming() override { ReleaseFiscalDevice(); }

    RunningShell& Open()
    {
        // Must come before the start, since the window does not open at a desk without a cash
        // register.
        CreateFiscalDevice();
        shell.Start(activity::kCashRegisterProgramming, {{"id_cennika", list}});
        return shell;
    }
    GridDriver Ranges() { return shell.Grid(0); }
    GridDriver Services() { return shell.Grid(1); }

    // Declared before the shell, so it is destroyed after it and outlives the window that uses the
    // device.
    PosnetRegisterSimulator simulator;
    RunningShell shell{{TPF_Komercja}};
    int list = 0;
};

} // namespace

TEST_F(RegisterProgramming, SendsTheRangeAsADepartmentAndTheServiceAsAGood)
{
    Open();
    // The first cell tells whether the range is selected. Only USG starts with "Tak", because only
    // it has a service priced in the chosen list. The three empty cells are the number, the name
    // and the status.
    EXPECT_EQ(Ranges().Rows(), QStringList({"Nie | BADANIA | Badania i zabiegi |  |  | ",
                                            "Nie | PORADY | Porady lekarskie |  |  | ",
                                            "Tak | USG | Ultrasonografia |  |  | "}));
    Services().Select("USG01");
    // The column with the empty heading is the selection mark.
    EXPECT_EQ(Services().Cell(""), "Tak");
    EXPECT_EQ(Services().Column("Kod").size(), 7) << "the current services come too";
    EXPECT_TRUE(shell.CanClick("Programuj kasę"));

    Ranges().Select("USG").Fill("Nr na kasie", "1").Fill("Nazwa na kasie", "usg");
    Services().Select("USG01").Fill("Nr na kasie", "5").Fill("Nazwa na kasie", "USG JAMY");
    EXPECT_FALSE(shell.CanClick("Programuj kasę")) << "not with edits unsaved";
    shell.Press("F9");
    // The name was typed as "usg" and is stored in capitals.
    EXPECT_EQ(db::Scalar<QString>("SELECT nr_kasa || nazwa_kasa FROM kom_zakresy_uslug WHERE kod = 'USG'"), "1USG");
    EXPECT_EQ(db::Scalar<QString>("SELECT nr_kasa || nazwa_paragon FROM kom_uslugi WHERE kod = 'USG01'"), "5USG JAMY");

    shell.Click("Programuj kasę");
    EXPECT_EQ(simulator.Departments().size(), 1u);
    ASSERT_EQ(simulator.Goods().size(), 1u);
    // Goods are kept by their number on the register, here 5. The ten digits are the price in
    // grosze: 120 zł is 12000, padded with zeros on the left.
    EXPECT_EQ(simulator.Goods().at(5).mid(38, 10), "0000012000");
    Ranges().Select("USG");
    EXPECT_EQ(Ranges().Cell("Status"), "OK");
    Services().Select("USG01");
    EXPECT_EQ(Services().Cell("Status"), "OK");
    EXPECT_EQ(Services().Cell(""), "Nie") << "a stored good is no longer selected";
    EXPECT_TRUE(shell.CanClick("Programuj kasę"));
}

TEST_F(RegisterProgramming, RefusesWhatTheRegisterCannotHold)
{
    // Takes number 2 and the name PORADY, so that the last two cases below collide with them.
    db::Execute("UPDATE kom_zakresy_uslug SET nr_kasa = 2, nazwa_kasa = 'PORADY' WHERE kod = 'PORADY'");
    // Gives the service a valid number and name, so that only the range can be refused.
    db::Execute("UPDATE kom_uslugi SET nr_kasa = 5, nazwa_paragon = 'USG' WHERE kod = 'USG01'");
    Open();
    // Each case breaks one rule and keeps the other field valid. 43 is one above the highest
    // number, "ULTRASONOGRAFIA USG" has 19 characters against the 18 allowed, and "porady" shows
    // that the case of letters does not make a name different.
    const struct {
        const char* number;
        const char* name;
        const char* refusal;
    } cases[] = {
        {"", "USG", "Brak numeru zakresu na kasie."},
        {"43", "USG", "Kod zakresu na kasie musi się zawierać w przedziale 1 - 42."},
        {"1", "", "Brak nazwy zakresu na kasie."},
        {"1", "ULTRASONOGRAFIA USG", "Nazwa zakresu na kasie nie może być dłuższa niż 18 znaków."},
        {"2", "USG", "Numer zakresu na kasie jest już wykorzystany."},
        {"1", "porady", "Nazwa zakresu na kasie jest już wykorzystana."},
    };
    for (const auto& [number, name, refusal] : cases) {
        SCOPED_TRACE(refusal);
        // A refused save leaves the edits in the grid, so each case overwrites both cells.
        Ranges().Select("USG").Fill("Nr na kasie", number).Fill("Nazwa na kasie", name);
        ExpectMessage(refusal);
        shell.Press("F9");
    }

    // The ranges follow their services, and a service chosen without a price cannot go.
    Ranges().Select("USG").Fill("Nr na kasie", "1").Fill("Nazwa na kasie", "USG");
    shell.Press("F9");
    // Selecting everything brings in BADANIA, the one range that still has no number, and the save
    // is refused because of it.
    shell.Click("Wybierz wszystkie");
    EXPECT_EQ(Ranges().Column(""), QStringList({"Tak", "Tak", "Tak"}));
    ExpectMessage("Brak numeru zakresu na kasie.");
    shell.Press("F9");
    shell.Click("Usuń wybór");
    EXPECT_EQ(Ranges().Column(""), QStringList({"Nie", "Nie", "Nie"}));
    // PORADA gets a number and a name, and its range already has both from the start of the test,
    // so the missing price is all that is left to refuse.
    Services().Select("PORADA").ClickCell("").Fill("Nr na kasie", "7").Fill("Nazwa na kasie", "PORADA");
    EXPECT_EQ(Ranges().Column(""), QStringList({"Nie", "Tak", "Nie"}));
    ExpectMessage("Brak ceny usługi.");
    shell.Press("F9");
    Services().ClickCell("");
    EXPECT_EQ(Ranges().Column(""), QStringList({"Nie", "Nie", "Nie"})) << "the last service of its range is gone";
    shell.Press("F9");
    // Saving with nothing selected was accepted just above; it is the sending that demands a
    // selection.
    ExpectMessage("Brak wybranych usług.");
    shell.Click("Programuj kasę");
    EXPECT_TRUE(simulator.Goods().empty());
}

TEST_F(RegisterProgramming, ARefusedDepartmentKeepsTheGoodsBackAndTellsWhy)
{
    db::Execute("UPDATE kom_zakresy_uslug SET nr_kasa = 1, nazwa_kasa = 'USG' WHERE kod = 'USG'");
    db::Execute("UPDATE kom_uslugi SET nr_kasa = 5, nazwa_paragon = 'USG' WHERE kod = 'USG01'");
    Open();
    // Without the clearing, the refusal prepared next falls on the department.
    shell.Tick("Wyczyść bazę towarów przed zaprogramowaniem", false);
    simulator.RefuseNextData(0x2f);
    const QString refusal = "Błąd wykonywania zadania kasy: Bufor listy towarowej pełny.";
    ExpectMessage(refusal);
    shell.Click("Programuj kasę");
    EXPECT_TRUE(simulator.Goods().empty());
    EXPECT_EQ(Ranges().Select("USG").Cell("Status"), refusal);
    Services().Select("USG01");
    // Empty, not an error: the good was never sent, because its department had been refused.
    EXPECT_EQ(Services().Cell("Status"), "");
}

TEST_F(DemoTest, TheRegisterIsNotProgrammedAtADeskWithAPrinter)
{
    RunningShell shell({TPF_Komercja});
    const WithFiscalPrinter printer;
    ExpectMessage("Czynność niedostępna - brak kasy fiskalnej podłączonej do stanowiska.");
    shell.Start(activity::kCashRegisterProgramming, {{"id_cennika", 1}});
    // Zero means that no activity was opened.
    EXPECT_EQ(shell.ActivityId(), 0);
}
