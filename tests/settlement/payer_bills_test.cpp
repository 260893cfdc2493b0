/*
 * Tests bills to the payer from the proposed number to the printed page, partly through the shell,
 * partly through the bill's form alone and partly through the PayerBills functions. A bill is a
 * row in ps_rachunek with its positions and, for some kinds, declaration lines, and the tests
 * check that these stay in step with each other and with the last internal number used. Expected
 * screens and messages are announced before the click that brings them up. The later tests add
 * what can go wrong between desks: numbers claimed at once, a bill changed elsewhere, a connection
 * cut in the middle of saving.
 */
#include "contract_u1.h"
#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/report/export.h"
#include "platform/values/clock.h"
#include "settlement/forms/bills/payer_bill_dialog.h"
#include "settlement/logic/bills/payer_bills.h"
#include "settlement/package.h"
#include "settlement/prints/payer_bill.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/paper/paper.h"
#include "support/paper/pdf.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

namespace {

class PayerBills_ : public DemoTest {
protected:
    // The members, the shell among them, are built before this body runs, so the settings are
    // written into a shell that is already open.
    PayerBills_()
    {
        // With 6 as the last internal number used, the pattern gives "R/7/2010": (i) becomes 7,
        // (r) the year, and the letters are raised to capitals. Many expectations below rest on
        // this number.
        WriteSetting("SYSTEM.ROZLNFZ\\RACH_NAZWA", 'X', "r/(i)/(r)");
        WriteSetting("SYSTEM.ROZLNFZ\\RACH_WEW_ID", 'X', 6);
        // Sets the year directly, so the tests need no year dialog before opening the bills.
        AppCtxGeneral().SetWorkYear(2010);
    }

    // Finds the id behind a number shown on the screen. The correction test takes 0 to mean that
    // no such bill was stored.
    int Bill(const QString& number) const
    {
        return db::Scalar<int>("SELECT id_rachunku FROM ps_rachunek WHERE nr_rachunku = :0", number);
    }

    // In February a bill for January is a bill of the month before, so the date of issue proposed
    // below can be told apart from today.
    FixedClock clock{QDateTime({2010, 2, 20}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
};

} // namespace

// Follows one bill through its whole life, each step using the state left by the one before:
// entered, approved, printed, corrected, and then closed to withdrawal.
TEST_F(PayerBills_, ABillOfAMonthIsProposedSavedApprovedAndCorrected)
{
    // Nine confirmed units at the contract price of 10 make the 90,00 that runs through the test.
    contract.Add({.month = 1, .status = "P", .markedInto = 1, .quantity = 9});
    shell.Click("Rachunki");
    EXPECT_TRUE(shell.Shows("Przegląd rachunków 2010"));

    // The steps inside run when "Nowy" is clicked further down; the expected screen has to be set
    // up first.
    shell.ExpectCalledScreen([&] {
        ASSERT_EQ(shell.ActivityId(), 1596);
        shell.Fill("Umowa:", "U1").Fill("Miesiąc:", "Styczeń");
        EXPECT_EQ(shell.Read("Numer rachunku:"), "R/7/2010");
        // The last day of the billed month, not the 20th of February on which the test's clock
        // stands.
        EXPECT_EQ(shell.Read("Data wystawienia:"), "2010-01-31");
        EXPECT_EQ(shell.Grid().Rows(),
                  QStringList{"02.1100.001.02 | Świadczenia w zakresie kardiologii | 1 | "
                              "1,00 jedn | 10,00 zł | 9,0000 | 9,0000 | 90,00 zł | 0,00 zł |  | "});
        EXPECT_TRUE(shell.Shows("Opłata NFZ: 90,00"));
        shell.Press("F9");
        // F9 stores the bill while the screen stays open, so the position can be counted before
        // Esc closes it.
        EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rachunek_poz"), 1);
        shell.Press("Esc");
    });
    shell.Click("Nowy");
    // Storing the bill moved the counter from 6 to 7; the proposal alone is not what this shows,
    // as it is read after the save.
    EXPECT_EQ(ReadSetting("SYSTEM.ROZLNFZ\\RACH_WEW_ID"), "7");
    EXPECT_EQ(shell.Grid().Cell("Status"), "Wprowadzony");
    EXPECT_EQ(shell.Grid().Cell("Opłata NFZ"), "90,00 zł");

    ExpectMessage("Na pewno zatwierdzić?", Answer::Yes);
    shell.Click("Zatwierdź");
    EXPECT_EQ(shell.Grid().Cell("Status"), "Zatwierdzony");
    EXPECT_FALSE(shell.CanClick("Edycja"));
    // Kept because the printout and the correction both refer to this bill by id.
    const int first = Bill("R/7/2010");
    {
        const report::Printout paper = TrepRN_Rachunek(TrepRN_Rachunek::kBill, first).Prepare();
        const std::string text = TextOf(paper);
        // The whole text is added to each failure, since a missing phrase says little about what
        // was printed instead.
        EXPECT_NE(text.find("Rachunek nr R/7/2010 za miesiąc styczeń 2010"), std::string::npos) << text;
        EXPECT_NE(text.find("Do zapłaty: 90,00 zł"), std::string::npos) << text;
        EXPECT_NE(text.find("Słownie: dziewięćdziesiąt złotych 00/100"), std::string::npos) << text;
        ExhibitPrintout(paper, "TrepRN_Rachunek");
        // On paper, the amount stands under the positions and its words under it, on an A4 page.
        const std::vector<PdfWord> words = PdfWords(report::ToPdf(paper));
        // Gives an empty word when the text is not on the page, so the checks below never
        // dereference the end of the list.
        const auto at = [&](const QString& word) {
            const auto found = std::ranges::find_if(words, [&](const PdfWord& w) { return w.text == word; });
            return found == words.end() ? PdfWord{} : *found;
        };
        EXPECT_EQ(at("R/7/2010").page, 1);
        EXPECT_LT(at("Razem:").top, at("Słownie:").top);
        // A4 is 210 by 297 mm, so this and the next line check that the words do not run off the
        // bottom or the right edge.
        EXPECT_LT(at("Słownie:").bottom, 297);
        EXPECT_LT(at("dziewięćdziesiąt").right, 210);
    }

    shell.ExpectCalledScreen([&] {
        ASSERT_EQ(shell.ActivityId(), 1595);
        EXPECT_TRUE(shell.Shows("Korekta rachunku"));
        // Typed in small letters but stored as "K/1", the number under which the correction is
        // looked up below.
        shell.Fill("Numer rachunku:", "k/1").Fill("Data wystawienia:", "2010-02-05");
        // Seven units instead of nine: 7 × 10 = 70 against the earlier 90, a correction of -20,00.
        shell.Grid().Fill("Ma być ilość", "7");
        // Reaches the form behind the screen to compare exact decimals, not formatted text.
        auto& dialog = shell.MainForm<TfROZLRachunek>();
        EXPECT_EQ(dialog.Before(), Decimal(90));
        EXPECT_EQ(dialog.Charge(), Decimal(70));
        EXPECT_TRUE(shell.Shows("Wartość korekty: -20,00"));
        shell.Press("F9");
        shell.Press("Esc");
    });
    shell.Click("Korekta");
    const int correction = Bill("K/1");
    // Stops here if the correction was not stored, because the queries and the printout that
    // follow need its id.
    ASSERT_NE(correction, 0);
    EXPECT_EQ(db::Scalar<int>("SELECT id_rachunku_kor FROM ps_rachunek WHERE id_rachunku = :0", correction), first);
    // The correction holds the new value of the bill, 70, not the difference of 20 that its
    // printout asks to return.
    EXPECT_EQ(PayerBills::BillValue(correction, false), Decimal(70));
    {
        const report::Printout paper = TrepROZLRachunek(correction).Prepare();
        ExhibitPrintout(paper, "TrepROZLRachunek");
        const std::string text = TextOf(paper);
        EXPECT_NE(text.find("Rachunek korygujący"), std::string::npos) << text;
        EXPECT_NE(text.find("Do rachunku nr R/7/2010 z dnia 2010-01-31"), std::string::npos) << text;
        EXPECT_NE(text.find("Kwota należności do zwrotu nabywcy: 20,00 zł"), std::string::npos) << text;
        EXPECT_NE(text.find("Słownie: dwadzieścia złotych 00/100"), std::string::npos) << text;
    }
    // The original is selected again, as the two buttons follow the current row and the correction
    // may now be it.
    shell.Grid().Select("R/7/2010");
    EXPECT_FALSE(shell.CanClick("Wycofaj")) << "the bill has a live correction";
    EXPECT_FALSE(shell.CanClick("Korekta"));
}

// Checks the placeholders of a number pattern one by one, without a screen or a stored bill of the
// number.
TEST_F(PayerBills_, TheNumberFollowsItsPattern)
{
    // Four bills in March 2012 make the next of that month 5. The year differs from the fixture's,
    // so they do not mix with its data.
    db::Execute(R"sql(
        INSERT INTO ps_rachunek (id_rachunku, nr_rachunku, rok, miesiac)
        SELECT n, 'X' || n, 2012, 3 FROM generate_series(1, 4) n)sql");
    // Fills in what the cases share, such as the internal number 42. A missing proposal is turned
    // into "(unchanged)", which keeps it apart from a proposal that is an empty text.
    const auto propose = [](const QString& pattern, int year, const QString& month,
                            std::optional<bool> corrects = std::nullopt) {
        return PayerBills::ProposeNumber({.pattern = pattern,
                                          .nextInternal = 42,
                                          .year = year,
                                          .monthCode = month,
                                          .billsOfMonth = [&] { return PayerBills::NextOfMonth(year, month.toInt()); },
                                          .templateCorrects = corrects})
            .value_or("(unchanged)");
    };
    // (n) stands for the next bill of the month, here 4 + 1, while (i) in the next case takes the
    // internal number and ignores the month's bills.
    EXPECT_EQ(propose("rach-(n)/(r)", 2012, "3"), "RACH-5/2012");
    EXPECT_EQ(propose("(i)/(r)", 2012, "3"), "42/2012");
    EXPECT_EQ(propose("(m)/(r)", 2012, ""), "(unchanged)") << "no month chosen yet";
    EXPECT_EQ(propose("(m)/(r)", 2012, "11"), "11/2012");
    // Without a template (k) is left as it stands, merely raised to capitals with the rest. From a
    // template it becomes K for a correcting bill and F for an ordinary one, as the next two cases
    // show.
    EXPECT_EQ(propose("(k)-(r)", 2012, "3"), "(K)-2012") << "not made from a template";
    EXPECT_EQ(propose("(k)-(r)", 2012, "3", true), "K-2012");
    EXPECT_EQ(propose("(k)-(r)", 2012, "3", false), "F-2012");
    // An empty pattern does give a proposal, an empty one, unlike the case where the month is
    // missing.
    EXPECT_EQ(propose("", 2012, "3"), "");

    // The last internal number used only grows, whoever saves last.
    PayerBills::SaveLastInternalNumber(9);
    PayerBills::SaveLastInternalNumber(7);
    EXPECT_EQ(PayerBills::LastInternalNumber(), 9);
}

// Goes through refusals and permitted changes on three bills prepared by hand. The order of the
// calls matters, as each works on the statuses left by the earlier ones.
TEST_F(PayerBills_, StatusChangesAreRefusedWhereTheyDoNotApply)
{
    // Bill 1 is approved and bill 2, just entered, corrects it; bill 3 is withdrawn and has two
    // positions and three declaration lines. The lines differ in status and wlasne, which decides
    // below whether a line outlives its bill.
    db::Execute(R"sql(
        INSERT INTO ps_rachunek (id_rachunku, nr_rachunku, rok, umowa_nr, miesiac, status, czy_poz)
        VALUES (1, 'A', 2010, 'U1', 1, 'Z', 'N'), (2, 'B', 2010, 'U1', 1, 'W', 'N'), (3, 'C', 2010, 'U1', 1, 'A', 'T');
        UPDATE ps_rachunek SET id_rachunku_kor = 1 WHERE id_rachunku = 2;
        INSERT INTO ps_rachunek_poz (id_rachunku, id_pozycji, kod_prod, kod_pozycji, ilosc, cena)
        VALUES (3, 1, '02.1100.001.02', 'P1', 3, 0.125), (3, 2, '02.1100.001.02', 'P1', 3, 0.125);
        INSERT INTO poz_rachunek_dekl (lid_pozycji, umowa_rok, umowa_nr, miesiac, lb_dekl, status, wlasne, id_rachunku)
        VALUES (10, 2010, 'U1', 1, 5, 'A', NULL, 3), (11, 2010, 'U1', 1, 5, 'N', NULL, 3),
               (12, 2010, 'U1', 1, 5, 'A', 'W', 3);)sql");
    EXPECT_THROW(PayerBills::Approve(1), Error) << "already approved";
    EXPECT_THROW(PayerBills::Withdraw(1), Error) << "it has a correction that counts";
    EXPECT_THROW(PayerBills::Delete(1), Error);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rachunek_poz"), 2) << "a refused delete changes nothing";
    // 3 × 0.125 is 0.375, rounded to 0.38 for each position, which makes 0.76. Rounding the sum of
    // 0.75 instead would lose a grosz.
    EXPECT_EQ(PayerBills::BillValue(3, false), Decimal::FromUnits(76, 2)) << "each position is rounded to the grosz";

    PayerBills::Delete(3);
    EXPECT_EQ(db::Column<int>("SELECT lid_pozycji FROM poz_rachunek_dekl"), std::vector<int>{10});
    EXPECT_TRUE(db::Scalar("SELECT id_rachunku FROM poz_rachunek_dekl").IsNull()) << "the payer's line is freed";

    PayerBills::Approve(2);
    // Approving the correction does not lift the refusal; bill 1 stays tied as long as bill 2
    // counts.
    EXPECT_THROW(PayerBills::Withdraw(1), Error);
    // The correction has to go first. Once it is withdrawn, the original can be withdrawn as well.
    PayerBills::Withdraw(2);
    PayerBills::Withdraw(1);
    // Two rows, since bill 3 was deleted; 'A' is the status a withdrawal leaves.
    EXPECT_EQ(db::Column<QString>("SELECT status FROM ps_rachunek ORDER BY 1"), std::vector<QString>({"A", "A"}));
}

// Makes a bill from a template of two lines and checks that the lines are taken over once, that
// the template can't be used or deleted again, and that the amount reaches the list of bills.
TEST_F(PayerBills_, APozTemplateBecomesABillOfItsLines)
{
    // The template has 100 declarations at 8 and 50 at 2, both with weight 1: 800 + 100 = 900, the
    // value expected below. Two products lead to two positions.
    db::Execute(R"sql(
        INSERT INTO ps_sl_jedn_rozlicz (rok, kod_jedn_rozlicz, nazwa) VALUES (2010, '01', 'Deklaracja');
        INSERT INTO ps_sl_prod_kontr (rok, kod_prod, nazwa, kod_jedn_rozlicz)
        VALUES (2010, 'POZ.A', 'Lekarz POZ', '01'), (2010, 'POZ.B', 'Pielęgniarka POZ', '01');
        INSERT INTO ps_umowy (umowa_rok, umowa_nr, data_od, data_do) VALUES (2010, 'UP', '2010-01-01', '2010-12-31');
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, umowa_liczba, umowa_cena)
        VALUES (2010, 'UP', 'POZ.A1', 'POZ.A', 1, 1, 1000, 8), (2010, 'UP', 'POZ.B1', 'POZ.B', 1, 1, 1000, 2);
        INSERT INTO poz_szablon_rach (id_szablonu, umowa_rok, umowa_nr, miesiac, typ_rach)
        VALUES (500, 2010, 'UP', 1, '1');
        INSERT INTO poz_szablon_rach_poz (id_szablonu, prod_kontr, wyroznik, prod_jedn, lb_dekl, umowa_cena, waga_efekt)
        VALUES (500, 'POZ.A', 1, '5.01.00.0000121', 100, 8, 1), (500, 'POZ.B', 1, '5.01.00.0000122', 50, 2, 1);)sql");
    shell.Click("Szablony rachunków");
    EXPECT_TRUE(shell.Shows("Szablony 2010"));
    // The bill's form opens from the template with its number and positions already there; nothing
    // is filled in before F9.
    shell.ExpectCalledScreen([&] {
        ASSERT_EQ(shell.ActivityId(), 1596);
        EXPECT_EQ(shell.Read("Numer rachunku:"), "R/7/2010");
        EXPECT_EQ(shell.Grid().RowCount(), 2);
        shell.Press("F9");
        shell.Press("Esc");
    });
    shell.Click("Nowy rachunek");
    EXPECT_EQ(shell.Grid().Cell("Numer rachunku"), "R/7/2010");
    EXPECT_FALSE(shell.CanClick("Nowy rachunek")) << "the template has its bill";
    const int bill = Bill("R/7/2010");
    // Joining the lines to the positions without regard to the product would give four rows here
    // instead of two.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_rachunek_dekl WHERE id_rachunku = :0", bill), 2)
        << "each line once, under the position of its own product";
    EXPECT_EQ(PayerBills::BillValue(bill, true), Decimal(900));

    ExpectMessage("Usunięcie szablonu jest operacją nieodwracalną i powinno wiązać się z identyczną operacją po "
                  "stronie OW NFZ. Czy na pewno skasować szablon?",
                  Answer::Ok);
    // Comes after the question was accepted: the template stays, and the lines of its bill are
    // untouched, as the count below confirms.
    ExpectMessage("Szablonu rachunku za deklaracje POZ nie można usunąć.");
    shell.Click("Usuń szablon");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_rachunek_dekl WHERE id_rachunku = :0", bill), 2);

    // Leaves the templates and opens the list of bills, to see the amount there as well.
    shell.Click("Zamknij").Click("Rachunki");
    shell.Grid().Select("R/7/2010");
    EXPECT_EQ(shell.Grid().Cell("Opłata NFZ"), "900,00 zł");
}

// Lets many desks compete for numbers. It does not matter how many are refused, which depends on
// timing, but no number may be stored twice and no attempt may vanish.
TEST_F(PayerBills_, DesksIssuingBillsOfOnePatternAtOnceNeverStoreANumberTwice)
{
    // Refusals are kept in a table of their own, so that at the end they can be added up with the
    // stored bills.
    database.AtAnotherStation([] { db::Execute("CREATE TABLE test_refusals (station integer, message text)"); });
    // Eight stations with twenty bills each make the 160 attempts counted at the end.
    database.AtManyStations(8, [](int station) {
        for (int bill = 0; bill < 20; ++bill) {
            // Proposed outside the transaction, so two stations may well be offered the same
            // number; settling that is left to the claim. The result can be dereferenced because
            // the pattern and the month are both given.
            const QString number =
                *PayerBills::ProposeNumber({.pattern = "r/(n)/(r)", .year = 2010, .monthCode = "1", .billsOfMonth = [] {
                                                return PayerBills::NextOfMonth(2010, 1);
                                            }});
            try {
                db::InTransaction([&] {
                    // The claim and the insert share one transaction, so a number refused here
                    // leaves no bill behind, and one that is granted is stored before another desk
                    // can take it.
                    PayerBills::ClaimNumber(number, std::nullopt);
                    db::Execute(
                        "INSERT INTO ps_rachunek (nr_rachunku, rok, miesiac, umowa_nr) VALUES (:0, 2010, 1, 'U1')",
                        number);
                });
            } catch (const Error& refusal) {
                // Written after the exception has left the transaction; inside it, the note would
                // be undone together with the bill.
                db::Execute("INSERT INTO test_refusals VALUES (:0, :1)", station, refusal.Message());
            }
        }
    });
    database.AtAnotherStation([] {
        const int stored = db::Scalar<int>("SELECT count(*) FROM ps_rachunek");
        // Equal counts with and without DISTINCT mean that no number occurs twice.
        EXPECT_EQ(stored, db::Scalar<int>("SELECT count(DISTINCT nr_rachunku) FROM ps_rachunek"));
        // Each attempt ended either as a bill or as a refusal; another kind of error or a lost
        // bill would break the sum.
        EXPECT_EQ(stored + db::Scalar<int>("SELECT count(*) FROM test_refusals"), 160);
        // If all 160 were stored, no message is expected; otherwise the refusals must all carry
        // the one text about a unique number.
        EXPECT_EQ(db::Column<QString>("SELECT DISTINCT message FROM test_refusals"),
                  (stored == 160 ? std::vector<QString>{}
                                 : std::vector<QString>{"Pole 'Numer rachunku' powinno być unikalne!"}));
    });
}

// Shows that a new bill offers what was carried out less what an earlier bill of the same month
// has taken.
TEST_F(PayerBills_, ABillOf2007OffersTheRealisationLessWhatEarlierBillsTook)
{
    // The approved bill A/1 has taken 4 units at 5 from position P7.
    db::Execute(R"sql(
        INSERT INTO ps_sl_jedn_rozlicz (rok, kod_jedn_rozlicz, nazwa) VALUES (2007, '02', 'Punkt');
        INSERT INTO ps_sl_prod_kontr (rok, kod_prod, nazwa, kod_jedn_rozlicz) VALUES (2007, 'K7', 'Kardiologia', '02');
        INSERT INTO ps_umowy (umowa_rok, umowa_nr, data_od, data_do) VALUES (2007, 'U7', '2007-01-01', '2007-12-31');
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, umowa_liczba, umowa_cena)
        VALUES (2007, 'U7', 'P7', 'K7', 1, 3, 20, 5);
        INSERT INTO ps_rachunek (id_rachunku, nr_rachunku, rok, umowa_nr, miesiac, status) VALUES (1, 'A/1', 2007, 'U7', 3, 'Z');
        INSERT INTO ps_rachunek_poz (id_rachunku, id_pozycji, kod_prod, kod_pozycji, ilosc, cena)
        VALUES (1, 1, 'K7', 'P7', 4, 5);)sql");
    // Nine confirmed units for the same position: 9 - 4 leaves 5 to bill, and 5 × 5 gives the 25
    // expected below.
    db::Execute(R"sql(
        INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik, krotnosc,
                                    waga_efekt, umowa_cena, status_potw, rok_rozl, miesiac_rozl, data_od, data_do)
        VALUES (:0, 2007, 'U7', 3, 'P7', 'K7', 1, 9, 1, 5, 'P', 2007, 3, '2007-03-05', '2007-03-05'))sql",
                contract.visit);
    // Opens the form without the shell, ready for a new bill. The year is typed as well, since the
    // fixture works in 2010.
    auto form = OpenForm<TfROZLRachunek>({.start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit});
    form.Fill("Rok:", "2007").Fill("Umowa:", "U7").Fill("Miesiąc:", "Marzec");
    EXPECT_EQ(form.Grid().Column("Wykonań"), QStringList{"5,0000"});
    EXPECT_EQ(form->Charge(), Decimal(25));

    // An approved bill opens as it is stored, read-only.
    ExpectMessage("Czy zapisać zmiany danych?", Answer::No);
    // Closing an unsaved bill raises the question answered No above, so nothing is stored and A/1
    // remains as it was.
    form.CloseWindow();
    // The one key is the id of the stored bill. With nothing but refreshing allowed, the form has
    // to show it without offering changes.
    auto stored = OpenForm<TfROZLRachunek>({.keys = {1}, .allow = Op::Refresh});
    EXPECT_EQ(stored.Grid().Titles(),
              QStringList({"Kod produktu", "Nazwa produktu", "Wyr.", "Limit", "Cena", "Ilość", "Opłata NFZ",
                           "Dopłata pacjenta", "Jednostka rozliczeniowa", "Real. umowy.", "Poziom rozlicz."}));
    // The value stored with the bill, 4 × 5, not the 25 still open.
    EXPECT_EQ(stored.Grid().Column("Opłata NFZ"), QStringList{"20,00 zł"});
    EXPECT_FALSE(stored.IsEditable("Numer rachunku:"));
}

// Here the user types declarations, and the quantity of the contract position follows from them
// and from the weights of the services.
TEST_F(PayerBills_, ABillOfDeclarationLinesCountsItsQuantityFromTheLines)
{
    WriteSetting("SYSTEM.ROZLNFZ\\RACH_WSPOLCZ", 'X', "L");
    // The keys go by position: the first is a stored bill and the second a template, both left
    // empty for a new bill, and the year, contract and month close the list.
    auto form = OpenForm<TfROZLRachunek>({.keys = {Variant(), Variant(), "T", "N", 2010, "U1", 1},
                                          .start = Op::New,
                                          .allow = Op::Refresh | Op::New | Op::Edit});
    // Set on the field directly, so the bill does not carry the number proposed from the pattern.
    form->Field("nr_rachunku") = "D/1";
    EXPECT_EQ(form.Grid(1).Column("Świadczenie"), QStringList({"5.01.00.0000121", "5.01.00.0000122"}));
    // The second service weighs 3: three declarations are 9 units of the contract's price, not 3.
    form.Grid(1).SelectRow(1).Fill("Ilość", "3");
    // Going to another row finishes the edit of the one just typed in; the position's quantity is
    // read after that.
    form.Grid(1).SelectRow(0);
    EXPECT_EQ(form.Grid().Cell("Ilość"), "9,0000");
    EXPECT_EQ(form.Grid().Cell("Opłata NFZ"), "90,00 zł");
    form.Press("F9");
    const int bill = Bill("D/1");
    EXPECT_EQ(db::Scalar<QString>("SELECT ilosc FROM ps_rachunek_poz WHERE id_rachunku = :0", bill), "9");
    // Both lines are stored, including the one left at 0, in the order of their services.
    EXPECT_EQ(db::Column<int>("SELECT lb_dekl FROM poz_rachunek_dekl WHERE id_rachunku = :0 ORDER BY prod_jedn", bill),
              std::vector<int>({0, 3}));

    // A plan row priced at nothing that has declaration lines still opens: its quantity is 0.
    db::Execute(R"sql(
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                  umowa_liczba, umowa_cena)
        VALUES (2010, 'U2', 'P0', '02.1100.001.02', 2, 2, 16, 5, 0);
        INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, lb_dekl)
        VALUES (2010, 'U2', 2, 1, '02.1100.001.02', 2, '5.01.00.0000121', 4);)sql");
    form.CloseWindow();
    auto poz =
        OpenForm<TfROZLRachunek>({.keys = {Variant(), Variant(), "T", "T", 2010, "U2", 2, Variant(), Variant(), 1},
                                  .start = Op::New,
                                  .allow = Op::Refresh | Op::New | Op::Edit});
    // The row with distinguisher 2 is the one priced at 0; it appears beside the ordinary row
    // instead of stopping the form from opening.
    EXPECT_EQ(poz.Grid().Column("Wyr."), QStringList({"1", "2"}));
}

namespace {

/// A bill of January as its dialog stores it: a plain one by positions, or one of U1's declaration lines.
struct BillKind {
    // Appears in the trace of a failure, to tell which kind of bill was being saved.
    const char* name;
    // Called for every opening, so each form gets keys of its own.
    std::function<std::vector<Variant>()> keys;
    // Types what the keys do not already give and leaves the form ready to be saved.
    std::function<void(FormDriver&)> fill;
};

// The plain bill gets its contract and month by typing, the one of lines through its keys. The
// second ends on row 0, so the edit in row 1 is finished before saving.
const BillKind kBillKinds[] = {
    {"positions", [] { return std::vector<Variant>{}; },
     [](FormDriver& form) { form.Fill("Umowa:", "U1").Fill("Miesiąc:", "Styczeń"); }},
    {"lines", [] { return std::vector<Variant>{Variant(), Variant(), "T", "N", 2010, "U1", 1}; },
     [](FormDriver& form) { form.Grid(1).SelectRow(1).Fill("Ilość", "3").SelectRow(0); }},
};

} // namespace

// Saves the same bill again and again, cutting the connection before the first statement, then the
// second, and so on until a save runs through uncut. After each cut the bill must be stored in
// full or not at all, and its number counted exactly when it is stored.
TEST_F(PayerBills_, ALostConnectionLeavesABillWholeWithItsNumberCountedOrUndone)
{
    contract.Add({.month = 1, .status = "P", .markedInto = 1, .quantity = 9});
    WriteSetting("SYSTEM.ROZLNFZ\\RACH_WSPOLCZ", 'X', "L");
    AllowMessage("");
    // Puts the bill, its positions, its lines and the last internal number into one text, so a
    // half-stored bill differs from both the earlier and the complete state. The ORDER BY inside
    // string_agg keeps that text the same from run to run.
    const auto stored = [] {
        return RowsText(R"(SELECT r.nr_rachunku, r.opis_dodatkowy,
                                  (SELECT string_agg(concat_ws(' ', p.id_pozycji, p.ilosc), ', ' ORDER BY p.id_pozycji)
                                     FROM ps_rachunek_poz p WHERE p.id_rachunku = r.id_rachunku),
                                  (SELECT string_agg(concat_ws(' ', d.prod_jedn, d.lb_dekl, d.nr_pozycji), ', '
                                                     ORDER BY d.prod_jedn)
                                     FROM poz_rachunek_dekl d WHERE d.id_rachunku = r.id_rachunku)
                             FROM ps_rachunek r)") +
               " / " + ReadSetting("SYSTEM.ROZLNFZ\\RACH_WEW_ID");
    };
    for (const BillKind& kind : kBillKinds) {
        SCOPED_TRACE(kind.name);
        // Taken before the first save of this kind; a save that was undone must lead back to
        // exactly this.
        const QString before = stored();
        QString whole;
        // Has no upper limit, as the number of statements in a save is not fixed here; the round
        // in which nothing was cut ends it.
        for (int statement = 1;; ++statement) {
            SCOPED_TRACE(statement);
            auto form = OpenForm<TfROZLRachunek>(
                {.keys = kind.keys(), .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit});
            kind.fill(form);
            form.Fill("Opis dodatkowy:", "Styczeń");
            // Also shows that the clean-up of the round before worked: a counter left at 7 would
            // propose number 8.
            ASSERT_EQ(form.Read("Numer rachunku:"), "R/7/2010");
            // Messages pile up over the rounds, so this marks where those of the current save
            // begin.
            const std::size_t shown = ShownMessages().size();
            bool cut = false;
            {
                // Confined to this block, so that the cutting is over before the checks below run
                // statements of their own. The outcome is copied into cut while the object still
                // exists.
                const CutBeforeStatement cutting(statement);
                form.Press("F9");
                Settle();
                cut = cutting.HasCut();
            }
            const auto told = [&](const QString& text) {
                return std::any_of(ShownMessages().begin() + std::ptrdiff_t(shown), ShownMessages().end(),
                                   [&](const Message& message) { return message.text.contains(text); });
            };
            // The save needed fewer statements than the number reached, so each cutting point has
            // been tried. The state is kept for the checks after the loop.
            if (!cut) {
                whole = stored();
                break;
            }
            const QString now = stored();
            // The cut came before the bill was made permanent: nothing is stored, the user is
            // told, and a second F9 with the same typing must succeed.
            if (now == before) {
                EXPECT_TRUE(told("połączenie z serwerem"));
                EXPECT_EQ(form.Read("Opis dodatkowy:"), "Styczeń") << "what was typed stays";
                form.Press("F9");
                Settle();
                EXPECT_NE(stored(), before) << "saving again stores the bill";
            } else {
                // The bill was stored although the connection broke. Advice to repeat the save
                // would then lead to a second bill.
                EXPECT_FALSE(told("spróbuj ją powtórzyć")) << "a stored bill is reported as failed";
            }
            // Holds on both paths, after the repeated save and after the one stored at once: bill
            // and counter belong together.
            EXPECT_TRUE(stored().endsWith(" / 7")) << "the bill's number is counted as used: " << stored();
            // Takes the bill away and puts the counter and the additional text back, so the next
            // round starts where this one did.
            db::Execute("DELETE FROM ps_rachunek");
            WriteSetting("SYSTEM.ROZLNFZ\\RACH_WEW_ID", 'X', 6);
            WriteSetting("ORGANIZACJA.RACHUNEK_TEKST_DOD", 'X', "");
        }
        // The complete text starts with the number and the description typed, and ends with the
        // counter at 7.
        EXPECT_TRUE(whole.startsWith("R/7/2010|Styczeń|")) << whole;
        EXPECT_TRUE(whole.endsWith(" / 7")) << whole;
        // The uncut round leaves the loop before its clean-up, so it is done here for the next
        // kind of bill.
        db::Execute("DELETE FROM ps_rachunek");
        WriteSetting("SYSTEM.ROZLNFZ\\RACH_WEW_ID", 'X', 6);
    }
}

// Two desks hold the same bill; the one that saves last must not overwrite what the other did in
// the meantime.
TEST_F(PayerBills_, ABillThatAnotherDeskChangedIsRefusedWithTheTypingKept)
{
    contract.Add({.month = 1, .status = "P", .markedInto = 1, .quantity = 9});
    {
        // The block closes this form once the bill is stored, so the one opened below reads it
        // afresh.
        auto form = OpenForm<TfROZLRachunek>({.start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit});
        form.Fill("Umowa:", "U1").Fill("Miesiąc:", "Styczeń").Press("F9");
    }
    const int bill = Bill("R/7/2010");
    // A missing description is shown as '-', so the text "Z|-" proves both the new status and that
    // the typed description was not stored.
    const auto stored = [&] {
        return RowsText("SELECT status, coalesce(opis_dodatkowy, '-') FROM ps_rachunek WHERE id_rachunku = :0", bill);
    };
    // Reads the bill while it is still only entered. The approval must come after this line,
    // otherwise the form would already know of it.
    auto form = OpenForm<TfROZLRachunek>({.keys = {bill}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit});
    form.Fill("Opis dodatkowy:", "Za styczeń");
    database.AtAnotherStation([&] { PayerBills::Approve(bill); });
    // While the message waits for an answer no transaction may be open, or the rows would stay
    // locked for other desks as long as the user takes to read it.
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika", Answer::Ok,
                  [] { EXPECT_FALSE(db::IsTransactionOpen()); });
    form.Press("F9");
    EXPECT_EQ(stored(), "Z|-") << "an approved bill is not changed by a desk that saw it entered";
    // The typing is still in the form after the refusal, so it isn't lost to the user.
    EXPECT_EQ(form.Read("Opis dodatkowy:"), "Za styczeń");
}

// Adds lines to a bill through the functions the form would use, one of them a line the payer has
// already sent.
TEST_F(PayerBills_, DeclarationLinesAreNumberedWithinTheirProductAndMonthUnderAKey)
{
    const int bill = db::Scalar<int>(
        "INSERT INTO ps_rachunek (nr_rachunku, rok, umowa_nr, miesiac) VALUES ('D/1', 2010, 'U1', 1) RETURNING id_rachunku");
    // Stored without a bill and without a number; its id is handed over below so that this line is
    // taken into the bill.
    const int payers = db::Scalar<int>(R"sql(
        INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, prod_kontr, wyroznik, prod_jedn, lb_dekl)
        VALUES (2010, 'U1', 1, 'POZ.A', 1, 'S3', 7) RETURNING lid_pozycji)sql");
    // Without a second argument the line is a new one; with the id of the payer's line it stands
    // for a row that already exists.
    const auto line = [](const char* service, const Variant& payersLine = Variant::Null()) {
        return PayerBills::BilledLine{.payersLine = payersLine,
                                      .product = "POZ.A",
                                      .distinguisher = 1,
                                      .service = service,
                                      .count = 2,
                                      .weight = 1,
                                      .price = 8};
    };
    db::InTransaction([&] {
        // The number returned is that of the position within the bill, starting at 1, and AddLines
        // needs it to tie the lines to their position.
        const int position = PayerBills::AddPosition(bill, {.product = "POZ.A", .planPosition = "A1", .quantity = 4});
        EXPECT_EQ(position, 1);
        PayerBills::AddLines(bill, position, {2010, "U1", 1}, {line("S1"), line("S2"), line("S3", payers)});
    });
    // Three rows and not four: S3 was updated in place and got number 3 and position 1, while S1
    // and S2 were added before it.
    EXPECT_EQ(RowsText("SELECT prod_jedn, nr_pozycji, id_pozycji FROM poz_rachunek_dekl ORDER BY prod_jedn"),
              "S1|1|1; S2|2|1; S3|3|1");
    // Number 2 already belongs to S2 under the same contract, month, product and distinguisher, so
    // the table itself refuses the row, even when PayerBills is not involved.
    EXPECT_THAT(ErrorOf([] {
                    db::Execute(R"sql(
                        INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, prod_kontr, wyroznik, nr_pozycji)
                        VALUES (2010, 'U1', 1, 'POZ.A', 1, 2))sql");
                }),
                HasText("poz_rachunek_dekl"))
        << "a number is given once in its product's month";
}

// A template may be gone by the time its bill is opened; the user gets a message and no bill comes
// of it.
TEST_F(PayerBills_, ABillOfATemplateThatAnotherDeskDeletedSaysSo)
{
    ExpectMessage("Nie znaleziono szablonu rachunku.");
    // The second key is the template's id, and 999 does not exist. The message comes up during the
    // opening itself, so it is announced before this line.
    auto form = OpenForm<TfROZLRachunek>(
        {.keys = {Variant(), 999}, .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit});
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rachunek"), 0);
}
