/*
 * Sells a visit's unpaid services on the fiscal printer and records the sale as a payment marked
 * czy_paragon. The receipt takes its number from the device, so the form claims none: the payment
 * is stored first, the receipt printed next, and StorePrinted then adds the numbers of the device
 * and the receipt. These pass between the steps in the form's fields. A receipt whose number could
 * not be read still counts as sold, and the cashier is warned after the commit.
 */
#include "commercial/forms/cash_desk/receipt.h"

#include "commercial/logic/codes.h"
#include "commercial/logic/fiscal/device.h"
#include "core/message_box.h"
#include "data/db.h"
#include "platform/ui/layout.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

TBillItem ItemOf(const DataRow& row)
{
    // The granted amount decides, not the percent: 1% of 0.30 is 0.003, which rounds to 0.00, so
    // such an item goes to the device with a discount of 0 percent.
    const Decimal discount = row["rabat_pac_zl"].AsDecimal();
    return {
        .name = row["nazwa_paragon"].AsString(),
        .quantity = row["krotnosc"].AsDecimal(),
        .unitPrice = row["cena_jedn_pac"].AsDecimal(),
        .vatLetter = row["stawka_ptu"].AsString(),
        .unit = "szt.",
        // A percent too small to make a grosz was not granted, so the device must not take it off.
        .discountPercent = discount > 0 ? row["rabat_pac_pr"].AsDecimal() : 0,
        .discountAmount = discount,
    };
}

} // namespace

void TfKomParagon::Build()
{
    SetCaption("Paragon");
    SetPreferredSize(860, 380);
    Query(R"sql(
        SELECT id_platnosci, id_opi, czy_paragon, sposob_zaplaty FROM opieka_platnosci WHERE id_platnosci = :id)sql")
        .Link("id", Key{0})
        .Id("id_platnosci", "platnosc_seq");
    QueryPositions("id_platnosci", "w.status_platnosci_pac = 'N'");
    SetContent(Column{Form{{"Sposób zapłaty:", CashOrCard()}}, PositionsGrid()});
}

void TfKomParagon::InitNewRecord()
{
    // The visit is set here by hand because this form has no number series, and so no
    // StartDocument to fill it in.
    Master().Set({{"czy_paragon", true}, {"id_opi", GetKeyValue(1)}, {"sposob_zaplaty", PaymentMethod::kCash}});
}

void TfKomParagon::Validate()
{
    // The base class skips the fiscal step at a desk without a printer, so without this check the
    // payment would be stored with no receipt behind it.
    Refuse(!FiscalPrinter(), "Brak zainicjowanego połączenia z urządzeniem fiskalnym.");
    RequireTicked();
    // Checked before the save starts, so a missing name stops the sale while nothing is stored or
    // printed yet.
    for (const DataRow& row : Ticked())
        Refuse(row["nazwa_paragon"].IsBlank(), "pozycje",
               Format("Usługa \"%s\" nie ma określonej nazwy na paragonie.", row["nazwa"]));
}

void TfKomParagon::SettleServices()
{
    MarkPaid(TickedServices(), Field("id_platnosci").AsInt());
}

void TfKomParagon::PrintFiscal(IFiscal& printer)
{
    TBill bill{.cardPayment = Field("sposob_zaplaty") == PaymentMethod::kCard};
    for (const DataRow& row : Ticked())
        bill.items.push_back(ItemOf(row));
    // By the time this exception comes the receipt is out, so it must not stop the save: the
    // number stays empty and the reason is kept for AfterIssue. Other exceptions pass through and
    // end the save.
    try {
        printer.PrintReceipt(bill);
        receiptNumber_ = bill.number;
    } catch (const EReceiptNumberUnread& error) {
        numberError_ = error.Message();
    }
    deviceNumber_ = printer.GetUniqueNumber();
}

void TfKomParagon::StorePrinted()
{
    // A separate update, because the payment's row is stored before the printing and these values
    // are known only after it.
    db::Execute(R"sql(UPDATE opieka_platnosci SET nr_drukarki = :1, numer = :2 WHERE id_platnosci = :0)sql",
                Field("id_platnosci").Value(), deviceNumber_, receiptNumber_);
}

void TfKomParagon::AfterIssue()
{
    if (numberError_)
        TMessageBox::Warning("Paragon został wydrukowany i zapisany, ale nie udało się odczytać jego numeru.\r\n" +
                                 *numberError_,
                             kFiscalDeviceCaption);
}

std::optional<CashDocumentForm::StoredDocument> TfKomParagon::FindStored()
{
    // An empty number is what a receipt with an unread number leaves behind, so it is told as
    // plain "Paragon".
    return StoredById(
        "id_platnosci", R"sql(SELECT numer FROM opieka_platnosci WHERE id_platnosci = :0)sql",
        [](const QString& number) { return number.isEmpty() ? QString("Paragon") : "Paragon nr " + number; },
        Gender::Masculine);
}
