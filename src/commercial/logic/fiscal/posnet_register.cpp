/*
 * Runs a byte-level dialogue with the cash register to program departments and goods and to fetch
 * its reports. StartTask opens each task with ENQ and a start packet. When the system sends,
 * SendPacket carries the data and EndSend closes; when the register sends, TurnAround swaps the
 * roles, ReadPacket takes the data and EndReceive closes. These steps must keep their order, since
 * both sides wait for particular control bytes. A refusal arrives in WaitAck, which fetches the
 * register's error report and raises it as an exception.
 */
#include "commercial/logic/fiscal/posnet_register.h"

#include "core/message_box.h"
#include "platform/values/code_page.h"
#include "platform/values/scoped.h"

#include <QRegularExpression>

namespace {

constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEtb = 0x17;
constexpr char kEot = 0x04;
constexpr char kWait = 0x09;
constexpr char kErrorMark = '@';
constexpr int kMaxPacket = 1024;

[[noreturn]] void Fail(const QString& text)
{
    throw EFiscalException(text);
}

QByteArray Field18(const QString& text)
{
    // Cut and padded before encoding: code page 852 has one byte for each character, so the field
    // comes out 18 bytes wide.
    return Encode(TFiscal::FieldText(text).left(18).leftJustified(18, ' '), CodePage::Dos852);
}

QByteArray TwoDigits(int number)
{
    // Pads but does not cut: 7 becomes "07", while 123 would stay three digits and shift the rest
    // of a record. The range checks in ProgramDepartments and ProgramGoods prevent that.
    return QByteArray::number(number).rightJustified(2, '0');
}

Decimal Amount(const QByteArray& digits)
{
    // The register sends grosze without a separator, so "0000001250" is 12.50.
    return Decimal::FromUnits(digits.trimmed().toLongLong(), 2);
}

bool IsUniqueNumber(const QString& text)
{
    static const QRegularExpression kForm("^[A-Z]{3}[0-9]{8}$");
    return kForm.match(text).hasMatch();
}


} // namespace

// Each byte is shifted left by its position modulo 9 and XORed in. The largest shift is 8, so a
// byte always fits in 16 bits. For "D" and ETX, 0x44 and 0x03 shifted by one (0x06) give 0x42,
// written "0042".
QByteArray TFiscal_PosnetKasa::Checksum(const QByteArray& packet)
{
    quint16 sum = 0;
    for (qsizetype i = 0; i < packet.size(); ++i)
        sum ^= quint16(static_cast<unsigned char>(packet[i]) << (i % 9));
    return WordToHex(sum).toLatin1();
}

QByteArray TFiscal_PosnetKasa::DepartmentRecord(const TDaneDzialu& department)
{
    return "H1" + TwoDigits(department.number) + Field18(department.name) + QByteArray(17, ' ');
}

QByteArray TFiscal_PosnetKasa::ClearedDepartmentRecord(int number)
{
    // The 35 spaces stand in for the name and the filler of DepartmentRecord, so both records are
    // 39 bytes long.
    return "H0" + TwoDigits(number) + QByteArray(35, ' ');
}

QByteArray TFiscal_PosnetKasa::GoodsRecord(const TDaneTowaru& goods)
{
    // Number 42 becomes "00042" behind 13 spaces. All fields have a fixed width, so a value that
    // is too long would move everything after it.
    const QByteArray number = QByteArray::number(goods.goodsNumber).rightJustified(5, '0').rightJustified(18, ' ');
    // The price goes in grosze, zero-padded to ten digits: 12.50 is "0000001250".
    const QByteArray price = QByteArray::number((goods.price * 100).ToInt64()).rightJustified(10, '0');
    return "I1" + number + Field18(goods.name) + price + goods.vatLetter.toLatin1() + '0' +
           (goods.freePrice ? '1' : '0') + "1000" + TwoDigits(goods.departmentNumber) + "00" + QByteArray(18, ' ');
}

QString TFiscal_PosnetKasa::ErrorOfReport(const QByteArray& report)
{
    static const std::map<int, QString> kErrors = {
        {0x01, "Typ zadania niezgodny z typem pakietu startowego"},
        {0x02, "Błędny typ transmisji"},
        {0x03, "Błędny numer początkowy lub końcowy"},
        {0x04, "Napotkano znak nie reprezentujący cyfry"},
        {0x05, "Napotkano niedozwolony znak"},
        {0x06, "Urządzenie w trybie fiskalnym"},
        {0x2a, "Numer wydruku jest mniejszy od najmniejszego bądź większy od największego numeru wydruku w buforze "
               "online"},
        {0x2b, "Bufor online pusty"},
        {0x2c, "Bufor online pełny"},
        {0x2d, "Wymagane logowanie"},
        {0x2e, "Błędna próba logowania"},
        {0x2f, "Bufor listy towarowej pełny"},
        {0x30, "Bufor kodów dowiązanych pełny"},
        {0x31, "Nie znaleziono listy towarowej"},
    };
    bool ok = false;
    // ReadPacket has already removed the packet type. One more character is skipped and the next
    // two are read as a hexadecimal number, so "x2B" finds 0x2b.
    const int number = report.mid(1, 2).toInt(&ok, 16);
    const auto found = ok ? kErrors.find(number) : kErrors.end();
    return found != kErrors.end() ? found->second : "Nieznany błąd kasy";
}

unsigned char TFiscal_PosnetKasa::NextByte()
{
    // The register may send any number of "wait" bytes while it is busy. Only control bytes are
    // read this way; inside a packet the same value would be data.
    for (;;)
        if (const char byte = ReadData(1).at(0); byte != kWait)
            return static_cast<unsigned char>(byte);
}

void TFiscal_PosnetKasa::SendByte(char byte)
{
    WriteData(QByteArray(1, byte));
}

void TFiscal_PosnetKasa::StartTask(char letter, char character, const QString& firstField)
{
    FlushInput();
    SendByte(kEnq);
    if (NextByte() != kAck)
        Fail("Błąd rozpoczęcia komunikacji z kasą.");
    SendPacket('S', QByteArray(1, letter) + character + Field18(firstField) + QByteArray(18, ' '));
    // With these two characters the register is the next to send, so the line is turned around at
    // once. After '1' the system goes on sending.
    if (character == '0' || character == '2')
        TurnAround();
}

void TFiscal_PosnetKasa::SendPacket(char type, const QByteArray& text)
{
    const QByteArray packet = type + text + kEtx;
    // The checksum covers the type through ETX, but not the STX in front.
    WriteData(kStx + packet + Checksum(packet));
    WaitAck();
}

void TFiscal_PosnetKasa::WaitAck()
{
    const unsigned char answer = NextByte();
    if (answer == kAck)
        return;
    if (answer != kErrorMark)
        Fail("Błąd odczytu danych z kasy (błędne potwierdzenie odbioru).");
    // The register holds back the reason until it is given the line. The report is read and the
    // transmission closed before the exception is raised, so that the dialogue does not stop
    // halfway.
    TurnAround();
    const QByteArray report = ReadPacket('E');
    EndReceive();
    Fail("Błąd wykonywania zadania kasy: " + ErrorOfReport(report) + ".");
}

// Gives up the sender's role with EOT; the register must then open its own transmission with ENQ,
// which is acknowledged.
void TFiscal_PosnetKasa::TurnAround()
{
    SendByte(kEot);
    if (NextByte() != kEnq)
        Fail("Błąd rozpoczęcia odczytu danych z kasy.");
    SendByte(kAck);
}

QByteArray TFiscal_PosnetKasa::ReadPacket(char type, char task, int expectedLength)
{
    const unsigned char first = NextByte();
    if (first == kEot) {
        // The register has ended the transmission, and its EOT is answered here. A caller that
        // gets the empty result must therefore not call EndReceive as well.
        SendByte(kEot);
        return {};
    }
    if (first != kStx)
        Fail("Błąd odczytu danych z kasy (brak znaku początku pakietu).");
    QByteArray packet;
    while (packet.isEmpty() || (packet.back() != kEtx && packet.back() != kEtb)) {
        if (packet.size() >= kMaxPacket)
            Fail("Błąd odczytu danych z kasy (za duży pakiet danych).");
        packet += ReadData(1);
    }
    if (ReadData(4) != Checksum(packet))
        Fail("Błąd odczytu danych z kasy (błąd sumy kontrolnej).");
    // The acknowledgement confirms only that the bytes arrived whole. The checks of type, task and
    // length come after it.
    SendByte(kAck);
    if (packet.front() != type)
        Fail("Błąd odczytu danych z kasy (błędny typ pakietu).");
    if (task && (packet.size() < 2 || packet[1] != task))
        Fail("Błąd odczytu danych z kasy (błędny typ zadania).");
    // The expected length counts the data alone; the 3 are the type, the task letter and the end
    // mark. It therefore makes sense only together with a task.
    if (expectedLength > 0 && packet.size() != expectedLength + 3)
        Fail("Błąd odczytu danych z kasy (nieprawidłowa długość pakietu).");
    return packet.mid(task ? 2 : 1).chopped(1);
}

void TFiscal_PosnetKasa::EndSend()
{
    SendByte(kEot);
    if (NextByte() != kEot)
        Fail("Błąd zakończenia odczytu danych z kasy (brak znaku końca).");
}

void TFiscal_PosnetKasa::EndReceive()
{
    if (NextByte() != kEot)
        Fail("Błąd odczytu danych z kasy (brak znaku końca transmisji).");
    SendByte(kEot);
}

bool TFiscal_PosnetKasa::Open()
{
    const bool opened = TFiscal::Open();
    if (!opened)
        return false;
    StartTask('1', '0');
    const QString number = QString::fromLatin1(ReadPacket('D', '1'));
    EndReceive();
    if (!IsUniqueNumber(number))
        Fail("Błędny format numeru unikatowego kasy.");
    SetUniqueNumber(number);
    return opened;
}

bool TFiscal_PosnetKasa::TestConnection(Report report)
{
    // Set up before Open, so the connection is closed again even when Open throws.
    const Finally close([this] { Close(); });
    Open();
    const bool connected = TFiscal::TestConnection(report);
    if (connected && report == Report::WithMessage)
        TMessageBox::Info("Prawidłowe połączenie z kasą o numerze " + GetUniqueNumber() + ".", kFiscalDeviceCaption);
    return connected;
}

// One record takes a complete task from ENQ to EOT. Its letter must match the first letter of the
// record: 'H' for departments, 'I' for goods.
void TFiscal_PosnetKasa::SendRecord(char letter, const QByteArray& record)
{
    StartTask(letter, '1');
    SendPacket('D', record);
    EndSend();
}

void TFiscal_PosnetKasa::ProgramDepartments(TListaDzialow& departments)
{
    ProgramEachItem(
        departments,
        [](const TDaneDzialu& department) {
            if (department.number < 1 || department.number > 42)
                Fail("Numer działu musi być z zakresu 1 - 42.");
            // Field18 would cut a longer name without a word, so it is refused here.
            if (department.name.size() > 18)
                Fail("Nazwa działu może mieć maksymalnie 18 znaków.");
        },
        [this](const TDaneDzialu& department) { SendRecord('H', DepartmentRecord(department)); });
}

void TFiscal_PosnetKasa::ProgramGoods(TListaTowarow& goods)
{
    ProgramEachItem(
        goods,
        [this](const TDaneTowaru& item) {
            if (item.goodsNumber < 1 || item.goodsNumber > 99999)
                Fail("Numer towaru musi być z zakresu 1 - 99999.");
            if (item.name.size() > 18)
                Fail("Nazwa towaru może mieć maksymalnie 18 znaków.");
            if (item.departmentNumber < 1 || item.departmentNumber > 42)
                Fail("Numer działu musi być z zakresu 1 - 42.");
            // The message repeats the limit as text; a change to MaxPrice has to be made there
            // too.
            if (item.price < Decimal::FromUnits(1, 2) || item.price > MaxPrice())
                Fail("Cena towaru musi być z zakresu 0.01 - 2684354.55.");
            if (item.vatLetter.size() != 1 || item.vatLetter < "A" || item.vatLetter > "G")
                Fail("Stawka PTU musi być z zakresu A - G.");
        },
        [this](const TDaneTowaru& item) { SendRecord('I', GoodsRecord(item)); });
}

std::optional<TRaportKasy> TFiscal_PosnetKasa::GetRegisterReport()
{
    StartTask('R', '0');
    const QByteArray report = ReadPacket('D', 'R', 161);
    EndReceive();
    // The 161 characters are a sign and eight fields of 20 digits. Cash is the first field,
    // cash-ins the seventh from 121 and cash-outs the eighth from 141. The sign belongs to the
    // cash alone.
    const Decimal cash = Amount(report.mid(1, 20));
    return TRaportKasy{.cash = report.startsWith('-') ? -cash : cash,
                       .cashIns = Amount(report.mid(121, 20)),
                       .cashOuts = Amount(report.mid(141, 20))};
}

TListaRaportowKasjera TFiscal_PosnetKasa::GetCashierReports()
{
    StartTask('S', '0');
    TListaRaportowKasjera reports;
    // One packet comes for each cashier until the register sends EOT, which ReadPacket answers
    // itself. Each is one character longer than the register report, as the cashier's digit stands
    // before the sign: "3-" followed by 1250 grosze is cashier 3 with -12.50.
    for (QByteArray report = ReadPacket('D', 'S', 162); !report.isEmpty(); report = ReadPacket('D', 'S', 162)) {
        const Decimal cash = Amount(report.mid(2, 20));
        reports.push_back({.cash = report[1] == '-' ? -cash : cash,
                           .cashierNumber = report.left(1).toInt(),
                           .cashIns = Amount(report.mid(122, 20)),
                           .cashOuts = Amount(report.mid(142, 20))});
    }
    return reports;
}

void TFiscal_PosnetKasa::ClearDepartments()
{
    // Every department is a separate task, so if one is refused, those before it stay cleared and
    // those after it are untouched.
    for (int number = 1; number <= 42; ++number)
        SendRecord('H', ClearedDepartmentRecord(number));
}

void TFiscal_PosnetKasa::ClearGoods()
{
    // The start packet carries the whole order, so the task is closed without any data packet.
    StartTask('i', '1', "6");
    EndSend();
}
