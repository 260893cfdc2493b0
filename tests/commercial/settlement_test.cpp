/*
 * Tests the settlement of a visit: choosing services, pricing them by contract or price list,
 * discounting, paying, and marking for refund. The settlement form holds two grids, one with the
 * services on offer and one with those of the visit; a double-click moves a service from the first
 * to the second, and F9 stores it. The tests check both what the form shows and what the rows in
 * the database hold. Several of them change a row from another desk between an edit and its save,
 * to prove that the save notices it. The last two cover the choice panel on its own and the
 * patient's history of services.
 */
#include "billing.h"
#include "commercial/forms/services/service_choice.h"
#include "commercial/forms/services/service_history.h"
#include "commercial/forms/services/visit_settlement.h"
#include "commercial/logic/chosen_service.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "support/screens/logged_on.h"

namespace {

class Settlement : public DemoTest {
protected:
    DrivenForm<TfTerRozliczenieWizytyKom> Open(const CommercialVisit& of, int param = 0) const
    {
        // The form is opened for reading with editing allowed. The param selects its mode; zero is
        // the ordinary one.
        return OpenForm<TfTerRozliczenieWizytyKom>(
            {.keys = {of.booking}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit, .param = param});
    }

    // Both grids sit on the same form, so each is found by a column that tells it from the other.
    static GridDriver Services(const FormDriver& form) { return GridWithColumn(form, "Status"); }
    static GridDriver Offered(const FormDriver& form) { return GridWithColumn(form, "Cena kontr."); }

    static QString Stored(int visit, const QString& columns)
    {
        // One entry for each service, in the order of codes. concat_ws leaves nulls out
        // altogether, so a missing value shortens the text instead of leaving a gap; the expected
        // strings below depend on it.
        return db::Scalar<QString>("SELECT string_agg(concat_ws(' ', " + columns +
                                       "), '; ' ORDER BY u.kod) FROM opieka_wyk_uslugi w "
                                       "JOIN kom_uslugi u USING (id_uslugi) WHERE w.id_opi = :0",
                                   visit);
    }

    LoggedOnUser user{{TPF_Komercja}};
    FakePrinters printers;
};

} // namespace

TEST_F(Settlement, AServiceIsDiscountedAndThenPaidByCardOnTheFiscalPrinter)
{
    const WithFiscalPrinter printer;
    const CommercialVisit visit(1);
    auto form = Open(visit);
    EXPECT_FALSE(form.CanClick("Potwierdzenie zapłaty"));

    Offered(form).Select("Porada lekarza rodzinnego").DoubleClick();
    GridDriver services = Services(form);
    // The discount is a percent unless the unit is changed: 2 x 100,00 less 10 % gives 180,00.
    services.Fill("Krotność", "2").Fill("Wartość", "10");
    EXPECT_EQ(services.Cell("Jedn."), "%");
    EXPECT_EQ(services.Cell("Opłata pac."), "180,00");
    form.Press("F9");
    // The row keeps the amounts for one unit, so the payment is 90.00 here while the grid shows
    // 180,00 for both. The final N is an unpaid service.
    EXPECT_EQ(Stored(visit.visit, "w.rodzaj, w.krotnosc, w.rabat_pac_pr, w.rabat_pac_zl, w.oplata_pac, "
                                  "w.stawka_ptu, w.status_platnosci_pac"),
              "P 2 10.00 10.00 90.00 E N");

    // The receipt's dialog is answered from here, and inside it F9 raises a summary that has to be
    // expected first.
    ExpectDialog([](FormDriver& receipt) {
        receipt.Click("Karta");
        // The percent goes with the amount that it came to, which decides the value.
        ExpectMessage("PORADA LEKARSKA \t2 x 100,00 zł \tE\tR: 10,00% = 10,00 zł\r\n" + QString(35, '-') +
                      "\r\nRazem: \t180,00 zł\r\nSposób zapłaty: \tkarta");
        receipt.Press("F9");
    });
    form.Click("Paragon");
    // One payment covers the whole quantity. K is the payment by card chosen in the dialog, and
    // the number is checked only for its length.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', count(*), min(sposob_zaplaty), min(nr_drukarki), "
                                  "bool_and(czy_paragon), min(length(numer))) FROM opieka_platnosci WHERE id_opi = :0",
                                  visit.visit),
              "1 K XXX00000000 t 14");
    // Z marks the service as paid, and the row now points to its payment.
    EXPECT_EQ(Stored(visit.visit, "w.status_platnosci_pac, w.id_platnosci IS NOT NULL"), "Z t");

    GridDriver paid = Services(form);
    EXPECT_EQ(paid.Cell("Status płatności"), "Zapłacona");
    EXPECT_FALSE(form.CanClick("Usuń usługę"));
    // A paid row is locked for editing too, not just for deletion, so the driver cannot fill the
    // cell.
    EXPECT_THROW(paid.Fill("Krotność", "3"), Error);
    // A service already on the visit's list is not added a second time.
    ExpectMessage("już znajduje się na liście");
    Offered(form).Select("Porada lekarza rodzinnego").DoubleClick();
}

TEST_F(Settlement, ThePatientsContractIsChosenAndPricesItsServices)
{
    const CommercialVisit visit;
    // Makes the consultation available at place '1', so that it can be offered. The insert names
    // no columns and so depends on their order in the table.
    db::Execute("INSERT INTO kom_usluga_komorki SELECT id_uslugi, '1' FROM kom_uslugi WHERE kod = 'KONS-KARD'");
    auto form = Open(visit);
    EXPECT_EQ(form.Read("Umowa:"), "SOSNA/1");
    EXPECT_EQ(form.Read("Pakiet:"), "Pakiet pracowniczy");
    Offered(form).Select("Porada lekarza rodzinnego").DoubleClick();
    Offered(form).Select("Konsultacja kardiologiczna").DoubleClick();
    form.Press("F9");
    // The additional service is the price list's less the package's 10 %, with the price list's VAT letter.
    EXPECT_EQ(Stored(visit.visit, "u.kod, w.rodzaj, w.cena, w.cena_jedn_pac, w.oplata_pac, w.oplata_kontr, "
                                  "w.nr_karty_pac, w.stawka_ptu, w.status_platnosci_pac, w.id_umowy IS NOT NULL"),
              "KONS-KARD D 150.00 135.00 135.00 SOS-101 E N t; "
              "PORADA K 100.00 20.00 20.00 80.00 SOS-101 E N t");
}

TEST_F(Settlement, ABeneficiaryOnlyContractRefusesOthers)
{
    const CommercialVisit visit(1);
    const int package = db::Scalar<int>("SELECT min(id_pakietu) FROM kom_umowa_pakiety");
    const auto chosen = TWybranaUsluga::CreateForService(
        db::Scalar<int>("SELECT id_uslugi FROM kom_uslugi WHERE kod = 'PORADA'"), "K", Today(), package, 1);
    // Ends the test if no service was found, since the lines below dereference the result.
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->czy_zamknieta);
    // The contract's prices are given even without a card number; whether the patient may use them
    // is decided separately by CheckBeneficiary.
    EXPECT_EQ(chosen->nr_karty, "");
    EXPECT_EQ(chosen->cena_jedn_pac, 20);
    EXPECT_EQ(chosen->oplata_kontr, 80);
    // No message is expected for a beneficiary; the other patient below gets both the message and
    // a false result.
    EXPECT_TRUE(CheckBeneficiary(*chosen, 101));
    ExpectMessage("Pacjent nie jest beneficjentem pakietu umowy, z którego wybrano usługę \"Porada lekarza rodzinnego\".");
    EXPECT_FALSE(CheckBeneficiary(*chosen, 1));
}

TEST_F(Settlement, ARowSettledAtAnotherDeskMeanwhileIsNeitherChangedNorDeleted)
{
    const CommercialVisit visit(1);
    const int changed = visit.AddService("EKG");
    const int deleted = visit.AddService("PORADA");
    auto form = Open(visit);
    GridDriver services = Services(form);
    services.Select("EKG").Fill("Krotność", "3");
    // The form has already read the row and holds an unsaved change to it when the other desk
    // takes the payment.
    database.AtAnotherStation([&] { visit.Pay({changed}); });
    ExpectMessage("zostały w międzyczasie zmienione lub rozliczone");
    form.Press("F9");
    // The quantity is still 1 and the other desk's payment stands: the refused save wrote nothing
    // over it.
    EXPECT_EQ(Stored(visit.visit, "u.kod, w.krotnosc, w.status_platnosci_pac"), "EKG 1 Z; PORADA 1 N");

    // Drops the refused change, so that the deletion is tried from a clean form.
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    form.Click("Anuluj");
    Services(form).Select("Porada lekarza rodzinnego");
    ExpectMessage("Czy na pewno usunąć usługę \"Porada lekarza rodzinnego\"?", Answer::Yes);
    form.Click("Usuń usługę");
    // The deletion was confirmed but waits for F9, which leaves time for the other desk to bill
    // the service.
    database.AtAnotherStation([&] { visit.Bill({deleted}); });
    ExpectMessage("zostały w międzyczasie zmienione lub rozliczone");
    form.Press("F9");
    // PORADA is still there with its bill. EKG was paid but not billed, hence f.
    EXPECT_EQ(Stored(visit.visit, "u.kod, w.id_rachunku_pac IS NOT NULL"), "EKG f; PORADA t");
}

TEST_F(Settlement, OnlyAPaidServiceIsMarkedForRefundInTheOffice)
{
    const CommercialVisit visit(1);
    const int paid = visit.AddService("EKG");
    const int refunded = visit.AddService("PORADA");
    // Both are paid first, because only a paid service can be marked.
    visit.Pay({paid, refunded});
    auto form = Open(visit, TfTerRozliczenieWizytyKom::kOfficeMode);
    // In the office mode none of the ways of taking payment is available.
    EXPECT_FALSE(form.CanClick("Paragon") || form.CanClick("Potwierdzenie zapłaty") || form.CanClick("Rachunek"));
    Services(form).Select("EKG");
    ExpectMessage("Czy na pewno oznaczyć do zwrotu usługę \"EKG spoczynkowe z opisem\"?", Answer::Yes);
    form.Click("Do zwrotu").Press("F9");
    EXPECT_EQ(visit.Status(paid), "D");
    // A service already marked cannot be marked again.
    EXPECT_FALSE(form.CanClick("Do zwrotu"));

    Services(form).Select("Porada lekarza rodzinnego");
    ExpectMessage("Czy na pewno oznaczyć do zwrotu", Answer::Yes);
    form.Click("Do zwrotu");
    // The refund is made between the marking and its save, so the form's picture of the row is out
    // of date.
    database.AtAnotherStation([&] { visit.Refund({refunded}, "Na prośbę pacjenta"); });
    ExpectMessage("zostały w międzyczasie zmienione lub rozliczone");
    form.Press("F9");
    // The refund's U stays and is not replaced by the D of the mark.
    EXPECT_EQ(visit.Status(refunded), "U");
}

TEST_F(Settlement, APercentIsChargedInWholeGroszeAndAnAmountMustLeaveSomethingToPay)
{
    const CommercialVisit visit(1);
    // A price range lets the patient's price be typed in; 12,34 used below lies between 10 and 80.
    db::Execute("UPDATE kom_cennik_pozycje SET cena_min = 10, cena_max = 80, cena = 60 "
                "WHERE id_uslugi = (SELECT id_uslugi FROM kom_uslugi WHERE kod = 'ZASW')");
    auto form = Open(visit);
    Offered(form).Select("Zaświadczenie lekarskie na życzenie").DoubleClick();
    GridDriver services = Services(form);
    services.Fill("Krotność", "2").Fill("Cena jedn. pac.", "12,34").Fill("Wartość", "15");
    // 15 % of 12,34 is 1,851, charged as 1,85. That leaves 10,49 for one unit and 20,98 for two.
    EXPECT_EQ(services.Cell("Opłata pac."), "20,98");
    form.Press("F9");
    EXPECT_EQ(Stored(visit.visit, "w.cena_min, w.cena_max, w.cena_jedn_pac, w.rabat_pac_pr, w.rabat_pac_zl, w.oplata_pac"),
              "10.00 80.00 12.34 15.00 1.85 10.49");

    // Only the unit changes, so the 15 now means 15 zł, which is more than the price of 12,34.
    services.Fill("Jedn.", "zł");
    ExpectMessage("Kwota rabatu musi być mniejsza od ceny jednostkowej pacjenta.");
    form.Press("F9");
    services.Fill("Wartość", "");
    // With no discount the patient pays 2 x 12,34.
    EXPECT_EQ(services.Cell("Opłata pac."), "24,68");
    form.Press("F9");
    // Both discount columns are null and drop out of the text, leaving the unit price and the
    // equal payment.
    EXPECT_EQ(Stored(visit.visit, "w.cena_jedn_pac, w.rabat_pac_pr, w.rabat_pac_zl, w.oplata_pac"), "12.34 12.34");
}

TEST_F(Settlement, TheChoicePanelKeepsItsContractAndTellsItsHostOnlyOfTheUsersChanges)
{
    auto choice = OpenForm<TfTerWyborUslugi>({.allow = Op::Refresh | Op::Choice});
    int dateChanges = 0;
    choice->OnDateChange = [&] { ++dateChanges; };
    // An empty date stands for today, as the check below shows.
    choice->SetServiceDate({});
    choice->SetKomorka("1");
    choice->SetPatient(101);
    Settle();
    EXPECT_EQ(choice->GetServiceDate(), Today());
    // The date was set by the program, so the host is not told; only the date typed further down
    // counts.
    EXPECT_EQ(dateChanges, 0);
    EXPECT_EQ(choice.Read("Umowa:"), "SOSNA/1");
    EXPECT_EQ(choice.Read("Pakiet:"), "Pakiet pracowniczy");

    choice.Fill("Data:", Today().addDays(-1).toString(Qt::ISODate));
    Settle();
    EXPECT_EQ(dateChanges, 1);
    // A change of date does not clear the contract that was chosen for the patient.
    EXPECT_EQ(choice.Read("Umowa:"), "SOSNA/1");
    EXPECT_EQ(Offered(choice).RowCount(), 2);

    choice.Fill("Umowa:", "");
    Settle();
    EXPECT_EQ(choice.Read("Pakiet:"), "");
    EXPECT_FALSE(choice.IsEditable("Pakiet:")) << "no contract, no packages to choose from";
    // Two small letters are enough to find EKG, and without a contract it is offered at 40,00.
    choice.Fill("Usługa:", "ek").Press("Enter");
    EXPECT_EQ(Offered(choice).Rows(), QStringList({"EKG\nEKG spoczynkowe z opisem | 40,00"}));
}

TEST_F(Settlement, TheHistoryCountsWhatThePatientPaysAndWhatIsStillUnpaid)
{
    // Four services in different states: one unpaid, one paid, one refunded and one added with X.
    // The history lists them all but does not count them all.
    const CommercialVisit visit(1);
    visit.AddService("PORADA");
    visit.Pay({visit.AddService("EKG")});
    visit.Refund({visit.AddService("ZASW", "Z")}, "Pomyłka");
    visit.AddService("INIEKCJA", "X");
    auto history = OpenForm<TfTerHistoriaUslug>({.keys = {visit.patient}, .start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_EQ(history.Grid().RowCount(), 4);
    // PORADA at 100,00 and EKG at 40,00; the refunded ZASW and the INIEKCJA add nothing.
    EXPECT_TRUE(history.Shows("140,00"));
    // What is still unpaid is PORADA alone.
    EXPECT_TRUE(history.Shows("100,00"));
}
