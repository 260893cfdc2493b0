/*
 * Drives the cash desk forms as a user would and checks what they leave on paper, in the database
 * and in the status of the services. A test puts services on the fixture's visit, opens a form on
 * that visit, fills it in and presses F9; a second station or a failing printer comes in between.
 * Messages and dialogs are announced before the click or key that raises them.
 */
#include "billing.h"
#include "commercial/forms/cash_desk/patient_bill.h"
#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/forms/cash_desk/receipt.h"
#include "commercial/forms/cash_desk/refund.h"
#include "commercial/forms/services/service_history.h"
#include "commercial/logic/fiscal/posnet_printer.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "support/devices/posnet_simulator.h"
#include "support/expectations.h"
#include "support/paper/paper.h"
#include "support/screens/logged_on.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::HasSubstr;

namespace {

class CashDesk : public DemoTest {
protected:
    CashDesk() { WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0"); }

    template <class Document>
    DrivenForm<Document> OpenNew() const
    {
        return OpenForm<Document>(
            {.keys = {{}, visit.visit, visit.patient}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    }

    // Gives the visit's payments as one string, ordered by their id. concat_ws leaves out nulls,
    // so a payment without a printer number reads "KP/1/2026 G" and one without a number of its
    // own reads "XXX00000000 G".
    QString Payments() const
    {
        return db::Scalar<QString>("SELECT string_agg(concat_ws(' ', numer, nr_drukarki, sposob_zaplaty), '; ' "
                                   "ORDER BY id_platnosci) FROM opieka_platnosci WHERE id_opi = :0",
                                   visit.visit);
    }

    // A job that was never printed gives an empty text, so a comparison fails instead of reading
    // past the end of the list.
    std::string Printed(std::size_t job) const { return job < printers.jobs.size() ? TextOf(printers.jobs[job].printout) : ""; }

    LoggedOnUser user{{TPF_Komercja}};
    FakePrinters printers;
    const CommercialVisit visit{1};
};

/// Prints like the virtual printer, after the desk's connection has been lost.
class PrinterThatOutlivesTheConnection : public TFiscal_Virtual {
public:
    void PrintReceipt(TBill& bill) override
    {
        // The cut falls between printing and saving. The number is held by the bill in memory,
        // where the lost connection can't touch it.
        ++receipts;
        TestDatabase::Current().CutConnection();
        bill.number = "20261228101500";
    }
    int receipts = 0;
};

/// Closes the receipt and then gives no answer to the question about its number.
class PrinterThatForgetsTheNumber : public TFiscal_Virtual {
public:
    // Unlike a jam, this exception means the paper is already out, so the sale must be recorded
    // though no number was set in the bill.
    void PrintReceipt(TBill&) override { throw EReceiptNumberUnread("Brak odpowiedzi urządzenia."); }
};

} // namespace

// Follows one service of 150,00 through the desk: the payment KP/1 turns its status to Z, the
// refund KW/1 turns it to U, and the history screen then shows the reason typed at the refund.
TEST_F(CashDesk, APaymentIsConfirmedOnPaperAndThenRefundedWithItsReason)
{
    const int service = visit.AddService("KONS-KARD");
    {
        auto form = OpenNew<TfKomPotwierdzenieZaplaty>();
        EXPECT_EQ(form.Read("Nr wpłaty:"), "KP/1/" + ThisYear());
        EXPECT_FALSE(form.IsEditable("Pacjent"));
        form.Tick("Drukuj pokwitowanie");
        EXPECT_TRUE(form.IsTicked("Pacjent"));
        form.Press("F9");
        EXPECT_FALSE(form.IsOpen());
    }
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(Printed(0), AllOf(HasSubstr("Potwierdzenie wpłaty nr KP/1/" + ThisYear().toStdString()),
                                  HasSubstr("Pokwitowanie"), HasSubstr("Razem: 150,00")));
    EXPECT_EQ(Payments(), "KP/1/" + ThisYear() + " G");
    EXPECT_EQ(visit.Status(service), "Z");
    EXPECT_EQ(ReadSetting("ORGANIZACJA.ROZL\\DOM_DRUK_KP", "U"), "1");

    {
        auto form = OpenNew<TfKomZwrotPlatnosci>();
        EXPECT_EQ(form.Read("Numer wypłaty:"), "KW/1/" + ThisYear());
        form.Fill("Przyczyna zwrotu:", "Wizyta odwołana przez lekarza")
            .Tick("Drukuj protokół anulowania sprzedaży")
            .Tick("Drukuj potwierdzenie wypłaty (KW)");
        EXPECT_EQ(form.Read("Odbierający:"), db::Scalar<QString>("SELECT concat_ws(' ', nazwisko, imiona) FROM pacjent "
                                                                 "WHERE id_pac = :0",
                                                                 visit.patient));
        form.Press("F9");
    }
    // One job is left from the payment and the refund adds two, the cancellation protocol first
    // and the payout slip second, so jobs 1 and 2 are read below.
    ASSERT_EQ(printers.jobs.size(), 3u);
    EXPECT_THAT(Printed(1), AllOf(HasSubstr("Protokół anulowania sprzedaży"), HasSubstr("Wizyta odwołana przez lekarza"),
                                  HasSubstr("KP/1/" + ThisYear().toStdString())));
    EXPECT_THAT(Printed(2), AllOf(HasSubstr("Potwierdzenie wypłaty nr KW/1/" + ThisYear().toStdString()),
                                  HasSubstr("Razem: 150,00")));
    EXPECT_EQ(visit.Status(service), "U");

    auto history = OpenForm<TfTerHistoriaUslug>({.keys = {visit.patient}, .start = Op::Refresh, .allow = Op::Refresh});
    GridDriver services = GridWithColumn(history, "Przyczyna");
    EXPECT_EQ(services.Cell("Przyczyna zwrotu"), "Wizyta odwołana przez lekarza");
    EXPECT_EQ(services.Cell("Status płatności"), "Zwrot");
}

TEST_F(CashDesk, AnInvoiceGoesToAContractorAddedOnTheWayAndIsPaidByTransfer)
{
    // Must be written before the form opens: with this setting the number field is labelled "Nr
    // faktury:", without it the same form shows "Nr rachunku:", as in the next test.
    WriteSetting("SYSTEM.ROZL\\CZY_FAKTURA", 'X', "1");
    const int service = visit.AddService("KONS-KARD");
    auto form = OpenNew<TfKomRachunekPac>();
    EXPECT_EQ(form.Read("Nr faktury:"), "1/" + ThisYear());
    form.Click("Kontrahent");
    // Two windows open one over the other. The inner handler is registered from inside the outer
    // one, before F7 opens the contractor's form, so the new contractor is already saved when
    // Wybierz takes it.
    ExpectDialog([](FormDriver& chooser) {
        ExpectDialog([](FormDriver& contractor) {
            contractor.Fill("Nazwa:", "Biuro Rachunkowe Saldo")
                .Fill("Ulica i nr domu:", "Długa 5")
                .Fill("Kod pocztowy:", "00950")
                .Fill("Miejscowość:", "Warszawa")
                .Fill("NIP:", "5260001246")
                .Press("F9");
        });
        chooser.Press("F7").Click("Wybierz");
    });
    form.Click(". . .");
    EXPECT_THAT(form.Read("strona"), HasText("Biuro Rachunkowe Saldo"));
    form.Click("Przelew");
    EXPECT_EQ(form.Read("Termin zapłaty (w dniach):"), "7");
    form.Fill("Termin zapłaty (w dniach):", "14").Click("Drukuj");
    EXPECT_FALSE(form.IsOpen());

    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].settings.copies, 2);
    EXPECT_THAT(Printed(0), AllOf(HasSubstr("Faktura VAT nr 1/" + ThisYear().toStdString()),
                                  HasSubstr("Biuro Rachunkowe Saldo"), HasSubstr("00-950 Warszawa"),
                                  HasSubstr("sto pięćdziesiąt złotych"),
                                  HasSubstr(Today().addDays(14).toString(Qt::ISODate).toStdString())));
    // With a transfer no money has come in yet, so the bill owes 150.00 and shows 0.00 paid, and
    // the service is tied to the bill while its status stays N.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', k.nazwa, r.sposob_zaplaty, r.termin_zaplaty, "
                                  "r.kwota_naleznosci, r.kwota_zaplacona) FROM opieka_rachunki r "
                                  "JOIN kom_kontrahenci k USING (id_kontr) WHERE r.id_opi = :0",
                                  visit.visit),
              "Biuro Rachunkowe Saldo P 14 150.00 0.00");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka_wyk_uslugi WHERE id_rachunku_pac IS NOT NULL "
                              "AND id_wyk_uslugi = :0 AND status_platnosci_pac = 'N'",
                              service),
              1);
}

// PORADA is paid, ZASW is neither paid nor billed, and EKG is on bill 1. The new bill, number 2,
// lists the first two, so it comes to 100 + 50 = 150.00 with 100.00 counted as paid.
TEST_F(CashDesk, ABillCountsWhatIsPaidAlreadyAndOffersNoServiceTwice)
{
    const int paid = visit.AddService("PORADA");
    visit.AddService("ZASW");
    visit.Pay({paid});
    const int billed = visit.AddService("EKG");
    visit.Bill({billed});
    auto form = OpenNew<TfKomRachunekPac>();
    EXPECT_EQ(form.Read("Nr rachunku:"), "2/" + ThisYear());
    EXPECT_EQ(form.Grid().Column("Kod usługi"), QStringList({"PORADA", "ZASW"}));
    // A transfer needs a term, and an empty one stops the printing. Cash needs none: after the
    // switch the term is stored as null, which concat_ws drops, so the expected text ends with the
    // amount paid.
    form.Click("Przelew").Fill("Termin zapłaty (w dniach):", "");
    ExpectMessage("Brak terminu zapłaty.");
    form.Click("Drukuj");
    form.Click("Gotówka").Click("Drukuj");
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', numer, kwota_naleznosci, kwota_zaplacona, termin_zaplaty) "
                                  "FROM opieka_rachunki WHERE nr_w_roku = 2"),
              "2/" + ThisYear() + " 150.00 100.00");
}

TEST_F(CashDesk, TheSecondOfTwoDesksPayingOneServiceIsToldAndRecordsNothing)
{
    const int service = visit.AddService("PORADA");
    auto form = OpenNew<TfKomPotwierdzenieZaplaty>();
    // The form has read PORADA already. The other station then takes numbers 1 and 2, the second
    // with a payment that holds no service, so neither touches what this form is about to pay.
    database.AtAnotherStation([&] {
        visit.Pay({visit.AddService("EKG")});
        visit.Pay({});
    });
    // A number typed by the user is refused when another desk has it.
    form.Fill("Numer w roku:", "2");
    ExpectMessage("Wpłata o podanym numerze już istnieje.");
    form.Press("F9");
    form.Fill("Numer w roku:", "3");
    EXPECT_EQ(form.Read("Nr wpłaty:"), "KP/3/" + ThisYear());

    // Now the service itself is paid elsewhere. The save is refused as a whole: no KP/3 appears
    // among the payments, and the grid, read again, is empty.
    database.AtAnotherStation([&] { visit.PayByReceipt({service}); });
    ExpectMessage("zostały w międzyczasie zmienione lub rozliczone");
    form.Press("F9");
    EXPECT_TRUE(form.IsOpen());
    EXPECT_EQ(Payments(), "KP/1/" + ThisYear() + " G; KP/2/" + ThisYear() + " G; 20261228090000 XXX00000000 G");
    EXPECT_EQ(form.Grid().RowCount(), 0);
}

// Unlike a typed number, one that the form proposed may change without a question. KP/1 was on
// screen, another desk took it, and both the stored payment and the printed slip carry KP/2.
TEST_F(CashDesk, AProposedNumberTakenMeanwhileGivesWayToTheNextFreeOne)
{
    const int service = visit.AddService("PORADA");
    auto form = OpenNew<TfKomPotwierdzenieZaplaty>();
    EXPECT_EQ(form.Read("Nr wpłaty:"), "KP/1/" + ThisYear());
    database.AtAnotherStation([&] { visit.Pay({visit.AddService("EKG")}); });
    form.Tick("Drukuj pokwitowanie");
    form.Press("F9");
    EXPECT_FALSE(form.IsOpen());
    EXPECT_EQ(Payments(), "KP/1/" + ThisYear() + " G; KP/2/" + ThisYear() + " G");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(Printed(0), HasSubstr("Potwierdzenie wpłaty nr KP/2/" + ThisYear().toStdString()));
    EXPECT_EQ(visit.Status(service), "Z");
}

TEST_F(CashDesk, AFiscalPrinterThatFailsLeavesNothingPaid)
{
    const WithFiscalPrinter printer(std::make_unique<JammedPrinter>());
    const int service = visit.AddService("PORADA");
    auto receipt = OpenNew<TfKomParagon>();
    ExpectMessage("Brak papieru w drukarce fiskalnej.");
    receipt.Press("F9");
    EXPECT_TRUE(receipt.IsOpen());
    // The form still holds unsaved data, so leaving it raises this question; No closes it and
    // keeps the database as it was.
    ExpectMessage("Czy zapisać zmiany danych?", Answer::No);
    receipt.Click("Wyjście");

    auto confirmation = OpenNew<TfKomPotwierdzenieZaplaty>();
    ExpectMessage("Brak papieru w drukarce fiskalnej.");
    confirmation.Press("F9");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka_platnosci"), 0);
    EXPECT_EQ(visit.Status(service), "N");
}

TEST_F(CashDesk, AReceiptWhoseNumberIsNotReadIsRecordedWithoutIt)
{
    const WithFiscalPrinter printer(std::make_unique<PrinterThatForgetsTheNumber>());
    const int service = visit.AddService("PORADA");
    auto receipt = OpenNew<TfKomParagon>();
    ExpectMessage("Paragon został wydrukowany i zapisany, ale nie udało się odczytać jego numeru.");
    receipt.Press("F9");
    // The number is null and concat_ws skips it, leaving the printer's number and the way of
    // payment. The service still counts as paid, because the receipt was printed.
    EXPECT_EQ(Payments(), "XXX00000000 G");
    EXPECT_EQ(visit.Status(service), "Z");
}

TEST_F(CashDesk, APrinterUnpluggedInTheMiddleOfAReceiptLeavesTheServicesUnpaid)
{
    PosnetSimulator simulator;
    WriteSetting("SYSTEM.FISCAL\\PORTY", 'X', "1=" + simulator.Device());
        WriteSetting("SYSTEM.FISCAL\\PARZYSTOSC", 'X', "0");
    WriteSetting("SYSTEM.FISCAL\\TIMEOUT", 'X', "300");
    const WithFiscalPrinter printer(std::make_unique<TFiscal_Posnet>());
    simulator.UnplugAt("$l");
    const int service = visit.AddService("PORADA");
    auto receipt = OpenNew<TfKomParagon>();
    ExpectMessage("Błąd wykonywania rozkazu urządzenia");
    receipt.Press("F9");
    EXPECT_TRUE(receipt.IsOpen());
    // The first two commands are left out. The list ends with $l, the command at which the plug
    // was pulled, so nothing more was sent after it.
    EXPECT_EQ(simulator.Commands().mid(2), QByteArrayList({"$e", "$h", "$l"}));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka_platnosci"), 0);
    EXPECT_EQ(visit.Status(service), "N");
    ExpectMessage("Czy zapisać zmiany danych?", Answer::No);
    receipt.Click("Wyjście");
}

TEST_F(CashDesk, AReceiptPrintedBeforeTheSaveFailedIsSavedAgainAndNotPrintedTwice)
{
    auto device = std::make_unique<PrinterThatOutlivesTheConnection>();
    // WithFiscalPrinter takes over the device, but moving the unique_ptr leaves the object where
    // it is, so this reference can still read the counter while installed lives.
    const PrinterThatOutlivesTheConnection& printer = *device;
    const WithFiscalPrinter installed(std::move(device));
    const int service = visit.AddService("PORADA");
    auto receipt = OpenNew<TfKomParagon>();
    ExpectMessage("");
    receipt.Press("F9");
    EXPECT_TRUE(receipt.IsOpen());
    EXPECT_EQ(visit.Status(service), "N");

    // The bill kept its number from the first print, so the second F9 saves without printing: the
    // counter stays at 1 and the stored number is the one given before the connection was lost.
    receipt.Press("F9");
    EXPECT_EQ(printer.receipts, 1);
    EXPECT_EQ(Payments(), "20261228101500 XXX00000000 G");
    EXPECT_EQ(visit.Status(service), "Z");
}

TEST_F(CashDesk, AReceiptNeedsTicksAndNamesForThePaperAndTakesOnlyUnpaidServices)
{
    const WithFiscalPrinter printer;
    db::Execute("UPDATE kom_uslugi SET nazwa_paragon = NULL WHERE kod = 'ZASW'");
    visit.Pay({visit.AddService("EKG")});
    visit.AddService("INIEKCJA", "X");
    visit.AddService("PORADA");
    visit.AddService("ZASW");
    auto receipt = OpenNew<TfKomParagon>();
    GridDriver services = receipt.Grid();
    EXPECT_EQ(services.Column("Kod usługi"), QStringList({"PORADA", "ZASW"}));
    ExpectMessage("Usługa \"Zaświadczenie lekarskie na życzenie\" nie ma określonej nazwy na paragonie.");
    receipt.Press("F9");
    // Both boxes start ticked, so these clicks clear them. PORADA stays the selected row, so the
    // single click further down ticks it again without another Select.
    services.Select("ZASW").ClickCell("czy_wybrana");
    services.Select("PORADA").ClickCell("czy_wybrana");
    ExpectMessage("Brak wybranych pozycji.");
    receipt.Press("F9");
    services.ClickCell("czy_wybrana");
    ExpectMessage("PORADA LEKARSKA \t1 x 100,00 zł \tE\r\n");
    receipt.Press("F9");
    // ZASW was unticked when the receipt was printed and is the one service still N.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka_wyk_uslugi WHERE status_platnosci_pac = 'N'"), 1);
}

TEST_F(CashDesk, WhereAFiscalPrinterSellsOnlyWhatItHasPrintedIsInvoiced)
{
    WriteSetting("SYSTEM.ROZL\\CZY_FAKTURA", 'X', "1");
    const WithFiscalPrinter printer;
    // With a fiscal printer the unpaid PORADA is not offered for an invoice, while the paid EKG
    // is. In the test of bills above, without a printer, paid and unpaid services were listed
    // together.
    visit.AddService("PORADA");
    visit.Pay({visit.AddService("EKG")});
    auto invoice = OpenNew<TfKomRachunekPac>();
    EXPECT_EQ(invoice.Grid().Column("Kod usługi"), QStringList({"EKG"}));
}

TEST_F(CashDesk, AConfirmationWithoutPapersNamesNoPayerAndIsRememberedSo)
{
    // 3 ticks both papers when the form opens. While a paper is wanted a payer must be named,
    // hence the refusal when no contractor was chosen; with both papers off, the payer is cleared
    // and id_kontr is stored as null.
    WriteSetting("ORGANIZACJA.ROZL\\DOM_DRUK_KP", 'U', "3");
    visit.AddService("EKG");
    auto form = OpenNew<TfKomPotwierdzenieZaplaty>();
    EXPECT_TRUE(form.IsTicked("Drukuj pokwitowanie") && form.IsTicked("Drukuj polecenie księgowania"));
    form.Click("Kontrahent");
    ExpectMessage("Brak kontrahenta.");
    form.Press("F9");
    form.Tick("Drukuj pokwitowanie", false).Tick("Drukuj polecenie księgowania", false);
    EXPECT_FALSE(form.IsEditable("Pacjent") || form.IsTicked("Kontrahent"));
    form.Press("F9");
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_EQ(ReadSetting("ORGANIZACJA.ROZL\\DOM_DRUK_KP", "U"), "0");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka_platnosci WHERE id_kontr IS NULL"), 1);
}
