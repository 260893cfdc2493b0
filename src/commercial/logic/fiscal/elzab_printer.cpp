/*
 * Turns receipts, invoices and cash documents into the printer's byte commands and checks the
 * answers. For a receipt or an invoice, PrintReceipt identifies the register and cashier, opens
 * the document, has its parts sent and closed, and for a receipt reads the number back.
 * SendCommand frames the commands and reads the answer that belongs to each. Constructing the
 * object already opens the port and reads the unique number, so a printer that does not answer
 * raises there.
 */
#include "commercial/logic/fiscal/elzab_printer.h"

#include "commercial/logic/amounts.h"
#include "core/message_box.h"
#include "platform/values/code_page.h"

#include <QRegularExpression>

namespace {

constexpr char kEsc = 0x1b;
constexpr char kAck = 0x06;
constexpr char kRefused = 'x';

// Cuts and fills after encoding, so the width counts bytes. Control characters are replaced before
// that, so a name cannot bring in an ESC.
QByteArray Padded(const QString& text, int width)
{
    return Encode(TFiscal::FieldText(text), CodePage::Windows1250).left(width).leftJustified(width, ' ');
}

qint64 Grosze(const Decimal& amount)
{
    return RoundHalfToEven(amount * 100, 0).ToInt64();
}

int RateNumber(const QString& letter)
{
    // The numbers do not follow the alphabet: E is 6, F is 7 and G is 5. Another letter counts as
    // A.
    static const std::map<QString, int> kRates = {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 6}, {"F", 7}, {"G", 5}};
    const auto rate = kRates.find(letter);
    return rate != kRates.end() ? rate->second : 1;
}

// The quantity's digits without the separator and the number of its decimals: 1,5 is 15 and 1.
std::pair<qint64, int> QuantityDigits(const Decimal& quantity)
{
    const QString text = quantity.ToString();
    const int decimals = int(text.section(',', 1).size());
    bool ok = false;
    const qint64 digits = QString(text).remove(',').toLongLong(&ok);
    // The digits must fit the 32 bits that Number sends; otherwise both values are zero.
    if (!ok || digits > std::numeric_limits<qint32>::max() || digits < std::numeric_limits<qint32>::min())
        return {0, 0};
    return {digits, decimals};
}

} // namespace

TFiscal_Elzab::TFiscal_Elzab()
{
    Open();
}

QByteArray TFiscal_Elzab::Number(qint64 value)
{
    // 300 goes out as 2C 01 00 00 and -1 as four bytes FF; bits above the 32nd are dropped.
    const auto bits = static_cast<quint32>(value);
    QByteArray bytes(4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    return bytes;
}

QString TFiscal_Elzab::StatusText(int status)
{
    static const QStringList kTexts = {"Można wystawić paragon.",
                                       "Brak wyświetlacza klienta.",
                                       "Skasowana pamięc RAM.",
                                       "Tryb tylko do odczytu.",
                                       "Konieczne wykonanie raportu dobowego.",
                                       "Brak danych użytkownika (nagłówka).",
                                       "Drukarka nie jest gotowa do wydruku.",
                                       "Należy wykonać przejście na EURO.",
                                       "Zwora serwisowa jest w pozycji serwisowej.",
                                       "Brak stawek podatkowych."};
    return status >= 0 && status < kTexts.size() ? kTexts[status]
                                                 : "Brak informacji o możliwości wystawienia paragonu.";
}

QByteArray TFiscal_Elzab::ItemRecord(const TBillItem& item)
{
    const auto [digits, decimals] = QuantityDigits(item.quantity);
    const qint64 price = Grosze(item.unitPrice);
    // For 1,5 at 3.00 the price is 300 and the digits are 15 with 1 decimal: 300 * 15 = 4500,
    // divided by 10 once, is 450 grosze.
    Decimal value = Decimal(price) * Decimal(digits);
    for (int i = 0; i < decimals; ++i)
        value /= 10;
    // The record is 61 bytes long whatever the item. The negative flag changes the first byte
    // alone, not the quantity or the value.
    return QByteArray(1, item.negative ? '-' : ' ') + Padded(item.name, 40) + '0' + Number(digits) + char(decimals) +
           Padded(item.unit, 4) + Number(price) + kEsc + char(RateNumber(item.vatLetter)) +
           Number(value.Rounded(0).ToInt64());
}

QByteArray TFiscal_Elzab::CashDocumentBlock(const TFiscalDocument& document)
{
    // A cash-in of 25.00 starts with the characters 4040, then C4 09 00 00 and a line feed. The
    // text ends with a line feed too, which FieldText keeps out of the text itself.
    QByteArray block = QByteArray(document.kind == TFiscalDocument::Kind::CashOut ? "50" : "40") + "40" +
                       Number(Grosze(document.amount)) + '\n';
    if (!document.text.isEmpty())
        block += "01" + Encode(FieldText(document.text), CodePage::Windows1250) + '\n';
    return block + kEsc + 'Q';
}

QByteArray TFiscal_Elzab::SendCommand(unsigned char command, int answerLength, Ack ack, const QByteArray& data)
{
    // Bytes left over from an earlier command would be taken for the answer to this one.
    FlushInput();
    WriteText(QByteArray(1, kEsc) + char(command) + data);
    if (answerLength <= 0)
        return {};
    // The length includes the ACK: 12 means the ACK and 11 bytes of data.
    const QByteArray answer = ReadData(answerLength);
    if (ack == Ack::Required && answer.at(0) != kAck)
        throw Error("Błąd rozkazu urządzenia");
    return answer;
}

QByteArray TFiscal_Elzab::SendRaw(int answerLength, const QByteArray& data)
{
    // Continues a command that has already begun, so it adds no ESC and discards no input.
    WriteText(data);
    return answerLength > 0 ? ReadData(answerLength) : QByteArray();
}

void TFiscal_Elzab::Identify()
{
    SendCommand('C', 1, Ack::Required, Padded(GetRegisterCode(), 2) + Padded(GetCashierCode(), 2));
}

bool TFiscal_Elzab::Open()
{
    const bool opened = TFiscal::Open();
    // Without a port the base Open returns false without an error, and it is this command that
    // then raises.
    const QByteArray answer = SendCommand('q', 12, Ack::Required);
    static const QRegularExpression kUniqueNumber("^[A-Z]{3}[0-9]{8}$");
    if (const QString number = QString::fromLatin1(answer.mid(1, 11)); kUniqueNumber.match(number).hasMatch())
        SetUniqueNumber(number);
    if (GetUniqueNumber().isEmpty())
        throw Error("Błąd odczytu numeru unikatowego drukarki.");
    return opened;
}

bool TFiscal_Elzab::TestConnection(Report report)
{
    if (!TFiscal::TestConnection(report))
        return false;
    const QByteArray answer = SendCommand(245, 2, Ack::Required);
    if (report == Report::WithMessage)
        TMessageBox::Info("Prawidłowo połączono z urządzeniem.\n\r" +
                              StatusText(static_cast<unsigned char>(answer.at(1))),
                          kFiscalDeviceCaption);
    return true;
}

void TFiscal_Elzab::DailyReport()
{
    SendCommand('%', 1, Ack::Required);
}

void TFiscal_Elzab::SendParameter(unsigned char command, const QByteArray& data)
{
    if (SendCommand(command, 1, Ack::NotRequired, data).at(0) == kRefused)
        throw Error("Parametr zawiera nieprawidłowy znak");
}

void TFiscal_Elzab::SendDocumentParts(const TBill& bill)
{
    if (bill.kind == TBill::Kind::Invoice) {
        // Six lines of 40 bytes go out whatever the buyer holds: missing lines are blanks and a
        // seventh is dropped.
        QStringList lines = bill.buyer.split(QRegularExpression("\r\n|\r|\n"));
        lines.resize(6);
        QByteArray buyer;
        for (const QString& line : lines)
            buyer += Padded(line, 40);
        SendParameter('N', buyer);
        SendParameter('O', Padded(bill.taxNumber, 13));
    }
    for (const TBillItem& item : bill.items) {
        SendCommand(5, 0, Ack::NotRequired, ItemRecord(item));
        // The amount is taken off each unit, so the line loses it as many times as it has units.
        if (item.discountAmount > 0)
            SendCommand(24, 1, Ack::Required, '-' + Number(Grosze(item.discountAmount * item.quantity)));
    }
    const qint64 total = Grosze(bill.Total());
    // The total and the payment carry the same sum and wait for no answer; the closing command
    // after them does.
    SendCommand(7, 0, Ack::NotRequired, Number(total));
    SendCommand(129, 0, Ack::NotRequired, '\x01' + Padded(bill.cardPayment ? "Karta" : "Gotowka", 13) + Number(total));
    SendCommand('$', 1, Ack::Required);
}

void TFiscal_Elzab::PrintReceipt(TBill& bill)
{
    Identify();
    if (bill.kind == TBill::Kind::Invoice) {
        SendCommand('M', 1, Ack::Required);
        if (SendRaw(1, Padded(bill.number, 20)).at(0) == kRefused)
            throw Error("Parametr zawiera nieprawidłowy znak");
    } else {
        SendCommand('!', 1, Ack::Required);
    }
    // The document is open from here on, so a failure in any part sends '#' before raising. If
    // that command fails as well, its own error is raised instead.
    try {
        SendDocumentParts(bill);
    } catch (const std::exception&) {
        SendCommand('#', 1, Ack::Required);
        throw EFiscalException("Błąd podczas wystawiania paragonu");
    }
    if (bill.kind != TBill::Kind::Receipt)
        return;
    // The receipt is closed and counts: a number that cannot be read must not lead to printing it again.
    try {
        const QByteArray answer = SendCommand('f', 3, Ack::Required);
        // Low byte first: 39 and 05 in hex give 57 + 256 * 5 = 1337. Without the casts a byte of
        // 128 or more could count as negative.
        bill.number =
            QString::number(static_cast<unsigned char>(answer[1]) + 256 * static_cast<unsigned char>(answer[2]));
    } catch (const std::exception& error) {
        throw EReceiptNumberUnread(ErrorText(error));
    }
}

void TFiscal_Elzab::PrintCashDocument(const TFiscalDocument& document)
{
    Identify();
    SendCommand('s', 1, Ack::Required, CashDocumentBlock(document));
}
