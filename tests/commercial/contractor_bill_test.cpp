#include "billing.h"
#include "commercial/forms/bills/contractor_bill.h"
#include "commercial/package.h"
#include "commercial/prints/contractor_bill.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "support/messages.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::HasSubstr;

namespace {

/// The demo's first base contract, with three services charged to its contractor at 80,00, which the contractor
/// calls "Badanie A", of a visit on the 10th of the contract's first whole month. The demo's contract began a year
/// ago, so the month lies in the past and in the years that the bill offers, whatever the day.
class ContractorBill : public DemoTest {
protected:
    ContractorBill()
    {
        WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0");
        db::Execute("UPDATE opieka SET dt_od = CAST(:1 AS timestamp), dt_do = CAST(:2 AS timestamp) WHERE id_opi = :0",
                    visit.visit, Day(10) + " 09:00", Day(10) + " 09:30");
        for (const int service : services)
            Charge(service, 80);
        db::Execute(R"(INSERT INTO kom_kontrahent_kody_uslug (id_kontr, id_uslugi, kod, nazwa)
                       SELECT u.id_kontr, w.id_uslugi, 'A1', 'Badanie A' FROM opieka_wyk_uslugi w
                         JOIN kom_umowy u ON u.id_umowy = w.id_umowy_podst WHERE w.id_wyk_uslugi = :0)",
                    services[0]);
    }

    void Charge(int service, int price) const
    {
        db::Execute("UPDATE opieka_wyk_uslugi SET rodzaj = 'K', id_umowy_podst = :1, id_umowy = :1, oplata_kontr = :2 "
                    "WHERE id_wyk_uslugi = :0",
                    service, contract, price);
    }

    int Billed() const
    {
        return db::Scalar<int>("SELECT count(*) FROM opieka_wyk_uslugi WHERE id_rachunku_kontr IS NOT NULL");
    }

    /// A day of the billed month, or of the months after it, as it is typed.
    QString Day(int day, int monthsLater = 0) const
    {
        return month.addMonths(monthsLater).addDays(day - 1).toString(Qt::ISODate);
    }
    QString LastDay(int monthsLater = 0) const
    {
        return month.addMonths(monthsLater + 1).addDays(-1).toString(Qt::ISODate);
    }
    QString Year() const { return QString::number(month.year()); }
    /// As the list of months names it.
    QString MonthName() const
    {
        return db::Scalar<QString>("SELECT nazwa FROM wart_kodowa WHERE slownik = 'MIESIACE' AND kod = :0",
                                   QString::number(month.month()));
    }

    /// The billed month, a bill issued on `issued` and paid by the end of the next month.
    void FillMonth(FormDriver& bill, const QString& issued) const
    {
        bill.Fill("Miesiąc:", MonthName()).Fill("Rok:", Year());
        bill.Fill("Data wystawienia:", issued).Fill("Termin zapłaty:", LastDay(1));
    }

    FakePrinters printers;
    CommercialVisit visit;
    const int contract = db::Scalar<int>("SELECT min(id_umowy) FROM kom_umowy WHERE id_umowy = id_umowy_podst");
    const QDate month = db::Scalar<QDate>(
        "SELECT CAST(date_trunc('month', data_pocz) + interval '1 month' AS date) FROM kom_umowy WHERE id_umowy = :0",
        contract);
    const std::vector<int> services{visit.AddService("EKG"), visit.AddService("EKG"), visit.AddService("EKG")};
};

} // namespace

TEST_F(ContractorBill, ANewBillGathersTheMonthsServicesUnderTheContractorsNameAndPrintsTheSumInWords)
{
    RunningShell shell({TPF_Komercja});
    shell.Start(4106, {{"id_umowy_podst", contract}});
    EXPECT_EQ(shell.MainForm<TfKomRachunekKontr>().GetFormTitle(), "Nowy rachunek");
    FillMonth(shell, Day(1, 1));
    EXPECT_EQ(shell.Grid().Rows(), QStringList({"1 | A1 | Badanie A | 3 | 80,00 | 240,00"}));
    EXPECT_FALSE(shell.Shows("brak przekodowania"));
    shell.Click("Zapisz");

    const int bill = db::Scalar<int>("SELECT id_rachunku FROM kom_rachunki");
    EXPECT_EQ(Billed(), 3);
    EXPECT_EQ(db::Scalar<QString>("SELECT numer FROM kom_rachunki"), "1/" + Year());
    EXPECT_EQ(shell.MainForm<TfKomRachunekKontr>().GetFormTitle(), "Rachunek nr <B>1/" + Year() + "</B>");

    const std::string text = TextOf(TrKomRachunekKontr(bill).Prepare());
    const std::string number = ("1/" + Year()).toStdString();
    EXPECT_THAT(text, AllOf(HasSubstr("Rachunek nr " + number),
                            HasSubstr(("za " + MonthName().toLower() + " " + Year()).toStdString()),
                            HasSubstr("Badanie A"),
                            HasSubstr("Kwota należności: 240,00"), HasSubstr("dwieście czterdzieści złotych 00/100"),
                            HasSubstr("przelew")));
    const std::string invoice = TextOf(TrKomFakturaKontr(bill).Prepare());
    EXPECT_THAT(invoice, AllOf(HasSubstr("Faktura VAT nr " + number), HasSubstr("Kwota należności według stawek VAT"),
                               HasSubstr("zw.")));

    // Approved, it can no longer be changed or deleted.
    ExpectMessage("Po zatwierdzeniu rachunku nie będzie możliwa jego modyfikacja ani usunięcie.", Answer::Yes);
    shell.Click("Zatwierdź");
    EXPECT_TRUE(db::Scalar<bool>("SELECT czy_zatwierdzony FROM kom_rachunki"));
    EXPECT_FALSE(shell.CanClick("Usuń"));
}

TEST_F(ContractorBill, ChargesSplitThePositionsAndTheIssueDateMayNotPrecedeAVisitOfTheBill)
{
    Charge(services[2], 95);
    // A visit at the end of the month that goes on into the next is still billed, and dates the bill.
    CommercialVisit late(102);
    db::Execute("UPDATE opieka SET dt_od = CAST(:1 AS timestamp), dt_do = NULL WHERE id_opi = :0", late.visit,
                LastDay() + " 23:00");
    Charge(late.AddService("PORADA"), 95);

    auto bill = OpenForm<TfKomRachunekKontr>(
        {.keys = {Variant(), contract}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    FillMonth(bill, month.addMonths(1).addDays(-2).toString(Qt::ISODate));
    // Without a code of the contractor's, the catalogue's comes first.
    EXPECT_EQ(bill.Grid().Column("Kod usługi"), QStringList({"PORADA", "A1", "A1"}));
    EXPECT_EQ(bill.Grid().Column("Cena"), QStringList({"95,00", "80,00", "95,00"}));
    EXPECT_EQ(bill.Grid().Column("Ilość"), QStringList({"1", "2", "1"}));
    EXPECT_TRUE(bill.Shows("Uwaga: brak przekodowania dla co najmniej jednej pozycji na rachunku."));

    ExpectMessage("Data wystawienia nie może być wcześniejsza niż " + LastDay() + ".");
    bill.Press("F9");
    bill.Fill("Data wystawienia:", LastDay()).Press("F9");
    EXPECT_EQ(Billed(), 4);
}

TEST_F(ContractorBill, AServiceBilledMeanwhileUndoesTheWholeSaving)
{
    auto bill = OpenForm<TfKomRachunekKontr>(
        {.keys = {Variant(), contract}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    FillMonth(bill, Day(1, 1));
    // Another desk bills one of the services first.
    const int other = db::Scalar<int>(R"(
        INSERT INTO kom_rachunki (id_umowy_podst, rok, miesiac, nr_w_roku, numer) VALUES (:0, :1, :2, 9, :3)
        RETURNING id_rachunku)",
                                      contract, month.year(), month.month(), "9/" + Year());
    db::Execute("UPDATE opieka_wyk_uslugi SET id_rachunku_kontr = :0 WHERE id_wyk_uslugi = :1", other, services[1]);

    ExpectMessage("W systemie istnieje już rachunek dla podanej umowy, roku i miesiąca.", Answer::Yes);
    ExpectMessage("Usługi zostały w międzyczasie zmienione lub rozliczone na innym stanowisku.");
    bill.Press("F9");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_rachunki"), 1);
    EXPECT_EQ(Billed(), 1);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_rachunek_pozycje"), 0);
}

TEST_F(ContractorBill, ANewBillThatIsCancelledLeavesNothingAndEndsItsActivity)
{
    RunningShell shell({TPF_Komercja});
    shell.Start(4210);
    shell.Click("Nowy rachunek");
    EXPECT_EQ(shell.ActivityId(), 4106);
    shell.Click("Anuluj");
    EXPECT_EQ(shell.ActivityId(), 4210);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_rachunki"), 0);
}

// Opened for a contract, a new bill holds this month's services at once, read in one statement.
TEST_F(ContractorBill, ANewBillForAContractReadsThisMonthsServicesOnce)
{
    const QDate today = Today();
    db::Execute("UPDATE opieka SET dt_od = CAST(:1 AS timestamp) + interval '9 hours', dt_do = NULL WHERE id_opi = :0",
                visit.visit, QDate(today.year(), today.month(), 1));
    StatementCounter counter;
    auto bill = OpenForm<TfKomRachunekKontr>(
        {.keys = {Variant(), contract}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(bill.Grid().Column("Ilość"), QStringList({"3"}));
    EXPECT_EQ(bill.Grid().Column("Kod usługi"), QStringList({"A1"}));
    int reads = 0;
    for (const db::Statement& statement : counter.Statements())
        reads += statement.text.contains("w.id_rachunku_kontr IS NULL");
    EXPECT_EQ(reads, 1) << counter.Listing().toStdString();
}
