/*
 * Adds to the patient bill form a page on which the visit's earlier bills that still hold unpaid
 * services can be looked through and printed again. The base class builds the form and saves the
 * new bill; passing Offered::Unpaid to it narrows the services on offer and makes it ask
 * EarlierBills for the second page. Scrolling the list of bills refills the list of services below
 * it, and the duplicate button and its date apply to the bill that is current in the upper list.
 */
#include "commercial/forms/cash_desk/overdue_bill.h"

#include "commercial/logic/amounts.h"
#include "commercial/prints/patient_bill.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/date_time_picker.h"

#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"
#include <QTabWidget>

using namespace ui;

TfKomRachunekZaleglyPac::TfKomRachunekZaleglyPac() : TfKomRachunekPac(Offered::Unpaid) {}

Element TfKomRachunekZaleglyPac::EarlierBills()
{
    // The handler is set before bills_ is opened, so a scroll raised by the opening already finds
    // it. With no bill there is no row to take an id from, so an empty value is bound in its
    // place.
    bills_.afterScroll = [this](Dataset&) {
        billServices_.Close();
        billServices_.OpenWith(R"sql(
            SELECT u.kod, u.nazwa, w.cena_jedn_pac, w.krotnosc, w.rabat_pac_pr, w.rabat_pac_zl, w.status_platnosci_pac,
                   w.stawka_ptu, w.krotnosc * w.oplata_pac AS sum_oplata_pac
              FROM opieka_wyk_uslugi w JOIN kom_uslugi u USING (id_uslugi)
             WHERE w.id_rachunku_pac = :0 ORDER BY u.kod)sql",
                               {bills_.IsEmpty() ? Variant() : bills_["id_rachunku"].Value()});
    };
    // EXISTS rather than a join lists a bill once, however many of its services are unpaid: one
    // with three such services gives one row, not three.
    bills_.OpenWith(R"sql(
        SELECT r.id_rachunku, r.numer, r.data_wpisu::date AS data_wpisu
          FROM opieka_rachunki r
         WHERE r.id_opi = :0
           AND EXISTS (SELECT 1 FROM opieka_wyk_uslugi w
                        WHERE w.id_rachunku_pac = r.id_rachunku AND w.status_platnosci_pac = 'N')
         ORDER BY upper(r.numer))sql",
                    {GetKeyValue(1)});
    // The lower list shows the whole bill, paid services included, so the red text is what tells
    // the unpaid ones apart.
    const auto unpaid = [](const DataRow& row) {
        return CellStyle{.text = row["status_platnosci_pac"] == "N" ? QColor(Qt::red) : QColor()};
    };
    // PrintDuplicate reads the id from the current row of bills_, so the button needs at least one
    // bill.
    Action& duplicate =
        AddAction("Drukuj duplikat", [this] { PrintDuplicate(); }).Icon("document-print").EnabledWhen([this] {
            return !bills_.IsEmpty();
        });
    const QString number = IsInvoice() ? "Nr faktury" : "Nr rachunku";
    return Column{
        Grid{{"numer", 20, number}, {"data_wpisu", 14, "Data wystawienia"}}.On(bills_).WhenEmpty(
            IsInvoice() ? "Brak poprzednich faktur" : "Brak poprzednich rachunków"),
        Grid{{"kod", 11, "Kod usługi"},
             {"nazwa", 24, "Nazwa usługi"},
             Col{"cena_jedn_pac", 12, "Cena~jednostkowa"}.Money(),
             Col{"rabat_pac_zl", 8, "Rabat"}
                 .Text([](const DataRow& row) { return DiscountText(row["rabat_pac_pr"], row["rabat_pac_zl"]); })
                 .Right(),
             {"krotnosc", 5, "Ilość"},
             Col{"sum_oplata_pac", 10, "Wartość~sprzedaży"}.Money(),
             Col{"stawka_ptu", 4, "PTU"}.Center()}
            .On(billServices_)
            .Style(unpaid)
            .Stretch(),
        Row{"Data wystawienia duplikatu:", Date{}.As(duplicateDate_).EnabledWhen([this] { return !bills_.IsEmpty(); }),
            Button{duplicate}, Spacer{}},
    };
}

// A visit whose unpaid services are all on bills already opens on those bills.
void TfKomRachunekZaleglyPac::AfterStart()
{
    TfKomRachunekPac::AfterStart();
    if (Ticked().empty() && !bills_.IsEmpty())
        pages_->setCurrentIndex(1);
}

void TfKomRachunekZaleglyPac::PrintDuplicate()
{
    // One copy with the chosen duplicate date, unlike the two copies without such a date that a
    // new bill gets.
    PrintPatientBill(bills_["id_rachunku"].AsInt(), 1, duplicateDate_->Value().AsDate());
}
