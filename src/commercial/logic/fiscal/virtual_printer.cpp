/*
 * Stands in for a fiscal printer by composing each document as text lines and showing them in a
 * message box. The unique number doubles as the connection state: Open sets it, Close empties it
 * and IsConnected tests it. ItemLine and CodeLines supply the parts of a document, and Show puts
 * it on the screen.
 */
#include "commercial/logic/fiscal/virtual_printer.h"

#include "commercial/logic/amounts.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "core/message_box.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

namespace {

const QString kRule(35, '-');

void Show(const QStringList& lines)
{
    TMessageBox::Info(lines.join("\r\n"), "Wirtualna drukarka fiskalna");
}

QString ItemLine(const TBillItem& item)
{
    const QString line =
        Format("%s \t%s x %s zł \t%s", item.name, item.quantity.ToString(), AmountText(item.unitPrice), item.vatLetter);
    // A percentage discount shows both the rate and the amount; one given only as an amount shows
    // just that, and no discount adds nothing.
    if (item.discountPercent > 0)
        return line + Format("\tR: %s%% = %s zł", AmountText(item.discountPercent), AmountText(item.discountAmount));
    return item.discountAmount > 0 ? line + Format("\tR: %s zł", AmountText(item.discountAmount)) : line;
}

QStringList CodeLines()
{
    QStringList lines;
    // A code of spaces alone counts as not set and gets no line.
    if (const QString code = TFiscal::GetRegisterCode(); !code.trimmed().isEmpty())
        lines << Format("Kod kasy: \t%s", code);
    if (const QString code = TFiscal::GetCashierCode(); !code.trimmed().isEmpty())
        lines << Format("Kod kasjera: \t%s", code);
    return lines;
}

} // namespace

TFiscal_Virtual::TFiscal_Virtual()
{
    // The printer is connected as soon as it is constructed.
    Open();
}

bool TFiscal_Virtual::Open()
{
    SetUniqueNumber("XXX00000000");
    return true;
}

bool TFiscal_Virtual::TestConnection(Report report)
{
    const bool connected = TFiscal::TestConnection(report);
    // Only a successful test is announced here; a failed one is just returned.
    if (connected && report == Report::WithMessage)
        Show({Format("Prawidłowe połączenie z drukarką %s.\r\nNumer unikatowy: %s.",
                     IsElzab() ? "ELZAB" : "POSNET/NOVITUS", GetUniqueNumber())});
    return connected;
}

bool TFiscal_Virtual::IsElzab() const
{
    return fiscal::DeviceModel() == fiscal::kElzab;
}

void TFiscal_Virtual::DailyReport()
{
    Show({Format("Raport dobowy na dzień %s.", Today())});
}

void TFiscal_Virtual::PrintReceipt(TBill& bill)
{
    if (bill.kind != TBill::Kind::Receipt)
        throw EFiscalException("Nieobsługiwany typ dokumentu.");
    // The number is the current time to the second, so 5 March 2024, 14:07:09 gives
    // 20240305140709. It is written into the caller's bill as well as shown.
    bill.number = FormatDateTime(Now(), "yyyymmddhhnnss");

    QStringList lines;
    for (const TBillItem& item : bill.items)
        lines << ItemLine(item);
    lines << kRule << Format("Razem: \t%s zł", AmountText(bill.Total()))
          << Format("Sposób zapłaty: \t%s", bill.cardPayment ? "karta" : "gotówka") << kRule
          << Format("Numer paragonu: \t%s", bill.number) << CodeLines();
    Show(lines);
}

void TFiscal_Virtual::PrintCashDocument(const TFiscalDocument& document)
{
    const bool paidOut = document.kind == TFiscalDocument::Kind::CashOut;
    QStringList lines{Format("Kwota %s: \t%s zł", paidOut ? "wypłaty" : "wpłaty", AmountText(document.amount))};
    // The rule is drawn only when there are codes to stand below it.
    if (const QStringList codes = CodeLines(); !codes.isEmpty())
        lines << kRule << codes;
    Show(lines);
}
