/*
 * Prints receipts, invoices and cash documents on a printer driven by ESC-framed commands. Frame
 * builds the bytes, SendFrame drops old input and writes them, and Execute also reads the answer,
 * splits it with Segments and lets ErrorOfStatus turn the status in the last segment into an
 * exception. A bill goes out in a fixed order: a resetting "$e", the "$h" header, one "$l" for
 * each item, then the closing frame from CloseDocument. The constructor already runs Open, which
 * has to end with a unique number known. Cash documents, VAT rates and the daily report use
 * SendFrame alone, so their answers are not read here.
 */
#include "commercial/logic/fiscal/posnet_printer.h"

#include "core/message_box.h"
#include "platform/values/clock.h"
#include "platform/values/code_page.h"

#include <QRegularExpression>

#include <map>
#include <set>

namespace {

constexpr char kEsc = 0x1b;
constexpr char kDle = 0x10;
const QByteArray kFrameStart = QByteArray(1, kEsc) + 'P';
const QByteArray kFrameEnd = QByteArray(1, kEsc) + '\\';

// The codes that the printer reports as errors, and the text of those that say more than their number.
const std::set<int> kErrorCodes = [] {
    std::set<int> codes{1,  2,  3,  4,  5,  6,  7,  8,  9,   11,  12,  13,  16,  17, 18, 19,
                        20, 21, 22, 23, 25, 26, 27, 28, 29,  30,  82,  83,  84,  85, 90, 91,
                        92, 93, 94, 95, 96, 97, 98, 99, 110, 111, 112, 113, 150, 255};
    for (int code = 33; code <= 51; ++code)
        codes.insert(code);
    return codes;
}();

const std::map<int, QString> kErrorTexts = {
    {1, "Nie zainicjalizowany zegar RTC."},
    {2, "Błąd bajtu kontrolnego."},
    {3, "Zła ilość parametrów."},
    {4, "Błąd danych (parametrów) komendy."},
    {16, "Błędna nazwa (pusta lub za długa)."},
    {18, "Błędne oznaczenie stawki PTU (lub brak), próba sprzedaży w stawce nieaktywnej\rlub próba sprzedaży "
         "towaru zablokowanego."},
    {23, "Zakończenie transakcji bez sprzedaży."},
    {25, "Błędny kod terminala/kasjera (zła długość lub format) lub błędna treść dodatkowych linii."},
    {27, "Błędna suma całkowita TOTAL lub błędna kwota RABAT."},
    {85, "Nie zaprogramowano stawek VAT."},
    {95, "Próba ponownego rozpoczęcia transakcji (drukarka w trybie transakcji)."},
    {96, "Przekroczony limit czasu na wydruk paragonu (20 minut)."},
    {112, "Drukarka nie jest gotowa, spróbuj ponownie."},
    {255, "Nierozpoznana komenda."},
};

// Codes that mean something only after one command, and nothing after the others.
const std::map<std::pair<int, QByteArray>, QString> kCommandErrorTexts = {
    {{6, "$h"}, "Błąd operacji z pamięcią fiskalną."},
    {{6, "$p"}, "Przekroczona liczba zmian stawek."},
    {{26, "$e"}, "Błąd kwoty \"WPŁATA\""},
    {{82, "$h"}, "Minął czas pracy kasy, sprzedaż zablokowana."},
    {{91, "$l"}, "Była wysłana forma płatności - nie można wysłać towarów."},
    {{113, "$h"}, "Blokada sprzedaży z powodu nieudanej próby automatycznej zmiany waluty."},
};

QString GenericError(int code)
{
    return QString("Błąd drukarki fiskalnej nr %1.").arg(code);
}

// The frames that make up a fiscal document: a status that is not 0 there means that the printer did not take it,
// whatever the status is.
bool IsDocumentFrame(const QByteArray& command, const TFiscal_Posnet::Parameters& parameters)
{
    if (command == "$h" || command == "$l" || command == "$x")
        return true;
    // Only the {1, 0} form, with which CloseDocument ends an invoice, belongs to a document. The
    // {0} form that PrintReceipt sends around a document does not, so an unlisted status after it,
    // such as 10, is ignored.
    return command == "$e" && parameters == TFiscal_Posnet::Parameters{1, 0};
}

// A code found in kCommandErrorTexts is judged by that table alone, even where kErrorCodes holds
// it too; the other codes go through kErrorCodes. What neither settles is an error only for a
// document frame. Code 6 after "$h" gives the fiscal memory text, after "$l" the general text with
// the number, and after "#v" nothing.
std::optional<QString> ErrorOfStatus(int code, const QByteArray& command, const TFiscal_Posnet::Parameters& parameters)
{
    if (code == 0)
        return std::nullopt;
    const bool commandBound = std::any_of(kCommandErrorTexts.begin(), kCommandErrorTexts.end(),
                                          [&](const auto& entry) { return entry.first.first == code; });
    if (commandBound) {
        if (const auto text = kCommandErrorTexts.find({code, command}); text != kCommandErrorTexts.end())
            return text->second;
    } else if (kErrorCodes.contains(code)) {
        const auto text = kErrorTexts.find(code);
        return text != kErrorTexts.end() ? text->second : GenericError(code);
    }
    if (IsDocumentFrame(command, parameters))
        return GenericError(code);
    return std::nullopt;
}

// Returns the contents between the frame marks, without the marks. Bytes outside a frame are
// dropped, and so is a last frame whose end mark has not come.
QList<QByteArray> Segments(const QByteArray& answer)
{
    QList<QByteArray> segments;
    for (qsizetype from = answer.indexOf(kFrameStart); from >= 0; from = answer.indexOf(kFrameStart, from)) {
        const qsizetype to = answer.indexOf(kFrameEnd, from + 2);
        if (to < 0)
            break;
        segments << answer.mid(from + 2, to - from - 2);
        from = to + 2;
    }
    return segments;
}

int StatusCode(QByteArray status)
{
    // The "#Z" mark goes together with the two characters after it, because toInt accepts nothing
    // but a number: "12#Zab" becomes 12.
    if (const qsizetype z = status.indexOf("#Z"); z >= 0)
        status.remove(z, 4);
    bool ok = false;
    const int code = status.toInt(&ok);
    // Text that is not a number counts as 0, which is no error to ErrorOfStatus. This lets an
    // answer made of a single data segment pass through Execute.
    return ok ? code : 0;
}

TFiscal_Posnet::Parameters Today3()
{
    const QDate today = Today();
    // Frame keeps only the low byte of a parameter, so a full year would be cut; counted from 2000
    // it fits.
    return {today.year() - 2000, today.month(), today.day()};
}

QByteArray Latin(const QString& text)
{
    return Encode(TFiscal::FieldText(text), CodePage::Windows1250);
}

// The discount of an item and its kind as the printer takes them: 2 for a percent, 1 for an amount off the line.
// An amount charged beside a percent decides; the percent is sent only where the printer, taking it, arrives at
// the same grosze.
std::pair<int, Decimal> Discount(const TBillItem& item)
{
    // The item's discount amount is per unit, so it is multiplied by the quantity before it is
    // compared with the line or sent.
    const Decimal line = item.unitPrice * item.quantity;
    const Decimal amount = item.discountAmount * item.quantity;
    if (item.discountPercent > 0) {
        if (item.discountAmount.IsZero())
            return {2, item.discountPercent};
        // The two may differ by less than half a grosz. For one piece at 9.99 with 10 percent, the
        // percent gives 0.999: a charged amount of 1.00 is 0.001 away and the percent is sent,
        // while 0.99 is 0.009 away and goes out as an amount.
        if ((line * item.discountPercent / 100 - amount).Abs() * 100 < Decimal::FromUnits(5, 1))
            return {2, item.discountPercent};
        return {1, amount};
    }
    if (item.discountAmount > 0)
        return {1, amount};
    return {0, {}};
}

} // namespace

TFiscal_Posnet::TFiscal_Posnet()
{
    // In a constructor this call reaches the Open of this class, even when a derived object is
    // being built. If it throws, no object comes into being.
    Open();
}

// The body is the parameters joined by semicolons, the command and the arguments; the checksum
// covers the body but not the ESC marks. It starts from 0xff: for "#v" alone, 0xff with 0x23 gives
// 0xdc, and that with 0x76 gives 0xaa.
QByteArray TFiscal_Posnet::Frame(const QByteArray& command, const Parameters& parameters, const QByteArray& arguments)
{
    if (command.size() != 2)
        return {};
    QByteArrayList numbers;
    for (int parameter : parameters)
        numbers << QByteArray::number(parameter & 0xff);
    const QByteArray body = numbers.join(';') + command + arguments;
    unsigned char sum = 0xff;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return kFrameStart + body + ByteToHex(sum).toLatin1() + kFrameEnd;
}

QByteArray TFiscal_Posnet::AmountText(const Decimal& amount)
{
    QByteArray text = amount.Rounded(2).ToPlainString().toLatin1();
    if (text.endsWith(".00"))
        text.chop(3);
    // A small negative amount can round to zero and keep its sign, so the sign is removed here.
    return text == "-0" ? "0" : text;
}

// Translates from Windows-1250, byte by byte in one pass. Some codes are both a source and a
// result: 0xa3 becomes 0x9c, while an original 0x9c becomes 0x9e. Replacing one letter after
// another over the whole text would change such bytes twice.
QByteArray TFiscal_Posnet::PrinterText(const QString& text)
{
    static const std::map<unsigned char, unsigned char> kMazovia = {
        {0xa5, 0x8f}, {0xb9, 0x86}, {0xc6, 0x95}, {0xe6, 0x8d}, {0xca, 0x90}, {0xea, 0x91},
        {0xa3, 0x9c}, {0xb3, 0x92}, {0xd1, 0xa5}, {0xf1, 0xa4}, {0xd3, 0xa3}, {0xf3, 0xa2},
        {0x8c, 0x98}, {0x9c, 0x9e}, {0x8f, 0xa0}, {0x9f, 0xa6}, {0xaf, 0xa1}, {0xbf, 0xa7},
    };
    QByteArray bytes = Latin(text);
    for (char& c : bytes)
        if (const auto found = kMazovia.find(static_cast<unsigned char>(c)); found != kMazovia.end())
            c = static_cast<char>(found->second);
    return bytes;
}

void TFiscal_Posnet::SendFrame(const QByteArray& command, const Parameters& parameters, const QByteArray& arguments)
{
    const QByteArray frame = Frame(command, parameters, arguments);
    if (frame.isEmpty())
        return;
    // Frames sent without reading their answer may leave bytes waiting; they must not be taken for
    // the answer to this frame.
    FlushInput();
    WriteText(frame);
}

QByteArray TFiscal_Posnet::Execute(const QByteArray& command, const Parameters& parameters, const QByteArray& arguments)
{
    SendFrame(command, parameters, arguments);
    const QByteArray answer = ReadAnswer();
    if (answer.isEmpty())
        throw Error("Błąd wykonywania rozkazu urządzenia");
    const QList<QByteArray> segments = Segments(answer);
    // An answer with no complete frame has no status to check and is handed back raw.
    if (segments.isEmpty())
        return answer;
    if (const auto error = ErrorOfStatus(StatusCode(segments.back()), command, parameters))
        throw EFiscalException(*error);
    // A lone segment has been checked as the status and is also the result. With more segments the
    // last is left out and each of the others gets a carriage return.
    if (segments.size() == 1)
        return segments.front();
    QByteArray data;
    for (qsizetype i = 0; i + 1 < segments.size(); ++i)
        data += segments[i] + '\r';
    return data;
}

bool TFiscal_Posnet::Open()
{
    const bool opened = TFiscal::Open();
    Execute("#e", {3});
    SendFrame("#s", {23});
    // Read directly, not through Execute, so the search for the number works on the raw bytes and
    // no status is checked. The 11 characters after the last slash are the candidate.
    const QByteArray raw = ReadAnswer();
    const QString number = QString::fromLatin1(raw.mid(raw.lastIndexOf('/') + 1, 11));
    static const QRegularExpression kUniqueNumber("^[A-Z]{3}[0-9]{8}$");
    // The slash is tested as well, since without one the search above would start at the beginning
    // of the answer.
    if (raw.contains('/') && kUniqueNumber.match(number).hasMatch())
        SetUniqueNumber(number);
    if (GetUniqueNumber().isEmpty())
        throw Error("Błąd odczytu numeru unikatowego drukarki.");
    return opened;
}

bool TFiscal_Posnet::TestConnection(Report report)
{
    if (!TFiscal::TestConnection(report))
        return false;
    FlushInput();
    WriteData(QByteArray(1, kDle));
    const auto status = static_cast<unsigned char>(ReadData(1).at(0));
    // Bit 4 must be set, while bits 2 and 1 must be clear, and the first failing test decides the
    // message. A status of 4 passes; 6 and 7 both report paper or battery.
    const char* problem = !(status & 4) ? "Brak komunikacji z drukarką"
                          : status & 2  ? "Brak papieru lub rozładowany akumulator"
                          : status & 1  ? "Błąd mechanizmu lub/i sterownika"
                                        : nullptr;
    if (problem) {
        if (report == Report::WithMessage)
            TMessageBox::Warning(problem, kFiscalDeviceCaption);
        return false;
    }
    if (report == Report::WithMessage)
        TMessageBox::Info("Prawidłowo połączono z urządzeniem (model/wersja): " +
                              QString::fromLatin1(Execute("#v").mid(3)),
                          kFiscalDeviceCaption);
    return true;
}

void TFiscal_Posnet::ProgramVatRates(const std::vector<Decimal>& rates)
{
    if (rates.empty())
        return;
    QByteArray arguments;
    // The rates -1 and -2 are markers, sent as 100 and 101; any other rate goes out as its own
    // value. Each ends with a slash, and their count goes before the date in the parameters.
    for (const Decimal& rate : rates)
        arguments += (rate == -1 ? QString("100") : rate == -2 ? QString("101") : rate.ToString()).toLatin1() + '/';
    Parameters parameters = Today3();
    parameters.insert(parameters.begin(), int(rates.size()));
    SendFrame("$d", parameters, arguments);
}

void TFiscal_Posnet::DailyReport()
{
    SendFrame("#r", Today3());
}

void TFiscal_Posnet::PrintReceipt(TBill& bill)
{
    // Sent before the header so that a transaction left open does not block the new one.
    Execute("$e", {0});
    const bool invoice = bill.kind == TBill::Kind::Invoice;
    try {
        if (invoice) {
            QStringList buyer = bill.buyer.split(QRegularExpression("\r\n|\r|\n"));
            // The header always has three buyer lines: missing ones are sent empty and further
            // ones are dropped. With the number and the tax number that makes five fields.
            buyer.resize(3);
            QByteArray header = Latin(bill.number) + '\r';
            for (const QString& line : buyer)
                header += PrinterText(line) + '\r';
            header += Latin(bill.taxNumber) + '\r';
            Execute("$h", {1, 0, 1}, header);
        } else {
            Execute("$h", {0});
        }
        PrintItems(bill);
        CloseDocument(bill);
    } catch (const EFiscalException&) {
        // The started document is ended before the error goes on to the caller. If this command
        // raises too, its exception replaces the first.
        Execute("$e", {0});
        throw;
    }
    // This stays outside the try block: the receipt is already closed, so a failure here must not
    // lead to the reset above. An invoice keeps the number it came with.
    if (!invoice)
        bill.number = ReadReceiptNumber();
}

void TFiscal_Posnet::PrintItems(const TBill& bill)
{
    int line = 0;
    for (const TBillItem& item : bill.items) {
        // The kind is the second parameter of the frame and the value closes the text. An item
        // without a discount still sends both, as 0.
        const auto [kind, discount] = Discount(item);
        const QByteArray text = PrinterText(item.name) + '\r' + AmountText(item.quantity) + '\r' +
                                Latin(item.vatLetter) + '/' + AmountText(item.unitPrice) + '/' +
                                AmountText(Decimal::FromUnits(item.ValueGrosze(), 2)) + '/' + AmountText(discount) +
                                '/';
        Execute("$l", {++line, kind}, text);
    }
}

void TFiscal_Posnet::CloseDocument(const TBill& bill)
{
    const QByteArray total = AmountText(bill.Total());
    if (bill.kind == TBill::Kind::Invoice) {
        // IsDocumentFrame recognises exactly these parameters; if they change here, they must
        // change there too.
        Execute("$e", {1, 0}, "001\r0/" + total + '/');
        return;
    }
    // Exactly one of the two payment flags is 1: a card payment sends 0 and 1, any other sends 1
    // and 0.
    const int cash = bill.cardPayment ? 0 : 1;
    const QByteArray block = Latin(GetRegisterCode()) + Latin(GetCashierCode()) + QByteArray(9, '\r') + total + '/' +
                             "0/" + total + '/' + total + "//////";
    Execute("$x", {0, 0, 0, 0, cash, 1 - cash, 0, 0, 0, 0, 0}, block);
}

// The receipt is closed and counts: a number that cannot be read must not lead to printing it again.
QString TFiscal_Posnet::ReadReceiptNumber()
{
    QByteArray answer;
    try {
        answer = Execute("#s", {50});
    } catch (const std::exception& error) {
        throw EReceiptNumberUnread(ErrorText(error));
    }
    const qsizetype slash = answer.indexOf('/');
    const qsizetype mark = answer.indexOf("#X");
    // The number lies between "#X" and the first slash: "#X125/3" gives "125". If either mark is
    // absent or the slash comes first, the result is empty.
    if (mark < 0 || slash < 0 || mark > slash)
        return {};
    return QString::fromLatin1(answer.mid(mark + 2, slash - mark - 2));
}

void TFiscal_Posnet::PrintCashDocument(const TFiscalDocument& document)
{
    const QByteArray command = document.kind == TFiscalDocument::Kind::CashIn ? "#i" : "#d";
    SendFrame(command, {0},
              AmountText(document.amount) + '/' + Latin(GetRegisterCode()) + '\r' + Latin(GetCashierCode()) + '\r');
}
