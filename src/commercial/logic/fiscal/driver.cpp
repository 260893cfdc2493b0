/*
 * Runs the serial line under the drivers: it opens the line from settings read once in the
 * constructor and moves bytes, raising an Error for a closed line, a short write or a counted read
 * that ends early. Open must have succeeded before anything is read or written. The text helpers
 * fit codes and texts to device fields and need no open line.
 */
#include "commercial/logic/fiscal/driver.h"

#include "commercial/logic/fiscal/fiscal_settings.h"
#include "core/message_box.h"
#include "data/db.h"

#include <QCoreApplication>

namespace {

constexpr int kInputBuffer = 256;

// Both fills and cuts: "7" becomes "7 " and "123" becomes "12".
QString TwoCharacters(const QString& code)
{
    return code.leftJustified(2, ' ', true);
}

} // namespace

TFiscal::TFiscal()
    : portSettings_{fiscal::PortNumber(), fiscal::BaudRate(), fiscal::TimeoutMs(),
                    TPortSettings::Parity(fiscal::PortParity())}
{
}

bool TFiscal::Open()
{
    Close();
    if (portSettings_.portNumber < 1)
        return false;
    QCoreApplication::processEvents();
    // Parity is cast by number here and in the constructor, so the stored setting, TPortSettings
    // and SerialPort must keep their values in the same order.
    const SerialPort::Settings settings{.device = SerialDeviceOfPort(portSettings_.portNumber, fiscal::PortDevices()),
                                        .baudRate = portSettings_.baudRate,
                                        .parity = SerialPort::Parity(portSettings_.parity),
                                        .timeoutMs = portSettings_.timeoutMs};
    if (!port_.Open(settings))
        throw Error("Błąd inicjalizacji portu urządzenia fiskalnego.");
    return IsConnected();
}

void TFiscal::Close()
{
    port_.Close();
}

bool TFiscal::TestConnection(Report report)
{
    if (!IsConnected() && report == Report::WithMessage)
        TMessageBox::Warning("Port szeregowy nie został zainicjowany.", kFiscalDeviceCaption);
    return IsConnected();
}

QString TFiscal::GetCashierCode()
{
    return TwoCharacters(
        db::Scalar<QString>(R"sql(SELECT kod_kasjera FROM dbap_uzytkownicy WHERE kod = get_dbap_user())sql"));
}

QString TFiscal::GetRegisterCode()
{
    return TwoCharacters(fiscal::RegisterCode());
}

QString TFiscal::FieldText(const QString& text)
{
    QString field = text;
    // Replaced one for one, so the text keeps its length.
    for (QChar& c : field)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = ' ';
    return field;
}

QString TFiscal::WordToHex(int value)
{
    // The mask keeps the low 16 bits: -1 gives FFFF and 65546 gives 000A.
    return QString("%1").arg(value & 0xffff, 4, 16, QChar('0')).toUpper();
}

QString TFiscal::ByteToHex(int value)
{
    // 300 is 012C as a word, hence 2C.
    return WordToHex(value).right(2);
}

void TFiscal::RequireConnected() const
{
    if (!IsConnected())
        throw Error("Port szeregowy nie został zainicjowany.");
}

QByteArray TFiscal::ReadData(int count)
{
    RequireConnected();
    QByteArray bytes;
    // One read may bring fewer bytes than asked for, so the rest is read again; an empty read ends
    // the wait, and the bytes gathered so far are dropped.
    while (bytes.size() < count) {
        const QByteArray part = port_.Read(count - int(bytes.size()));
        if (part.isEmpty())
            throw Error("Błąd odczytu danych z urządzenia");
        bytes += part;
    }
    return bytes;
}

void TFiscal::WriteData(const QByteArray& bytes)
{
    RequireConnected();
    if (port_.Write(bytes) < bytes.size())
        throw Error("Błąd zapisu danych do urządzenia");
}

void TFiscal::WriteText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    WriteData(bytes);
}

QByteArray TFiscal::ReadAnswer()
{
    RequireConnected();
    return port_.Read(kInputBuffer);
}

void TFiscal::FlushInput()
{
    port_.DiscardInput();
}

void TFiscal::Unsupported()
{
    throw Error("Funkcja nie obsługiwana.");
}
