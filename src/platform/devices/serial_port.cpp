/*
 * Wraps a QSerialPort in blocking calls for devices that answer in bursts. Open must succeed
 * before the other calls do anything; on a closed port they return zero or empty at once. Bytes
 * that arrive beyond what a Read asked for wait in `pending_` for the next one, and Close and
 * DiscardInput drop them.
 */
#include "platform/devices/serial_port.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace {

QSerialPort::Parity QtParity(SerialPort::Parity parity)
{
    switch (parity) {
    case SerialPort::Parity::None: return QSerialPort::NoParity;
    case SerialPort::Parity::Odd: return QSerialPort::OddParity;
    case SerialPort::Parity::Even: return QSerialPort::EvenParity;
    case SerialPort::Parity::Mark: return QSerialPort::MarkParity;
    case SerialPort::Parity::Space: return QSerialPort::SpaceParity;
    }
    return QSerialPort::EvenParity;
}

} // namespace

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() = default;

bool SerialPort::Open(const Settings& settings)
{
    // Comes before the checks, so even a refused baud rate leaves the earlier port closed.
    Close();
    bool known = false;
    const int baud = settings.baudRate.toInt(&known);
    if (!known || baud <= 0)
        return false;
    settings_ = settings;
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(settings.device);
    if (!port_->open(QIODevice::ReadWrite)) {
        port_.reset();
        return false;
    }
    const bool set = port_->setBaudRate(baud) && port_->setParity(QtParity(settings.parity)) &&
                     port_->setDataBits(QSerialPort::Data8) && port_->setStopBits(QSerialPort::OneStop) &&
                     port_->setFlowControl(QSerialPort::NoFlowControl);
    // A port that is only partly set up is closed again, which makes the result below false.
    if (!set)
        Close();
    return IsOpen();
}

void SerialPort::Close()
{
    if (port_)
        port_->close();
    port_.reset();
    pending_.clear();
}

bool SerialPort::IsOpen() const
{
    return port_ && port_->isOpen();
}

qint64 SerialPort::Write(const QByteArray& bytes)
{
    if (!IsOpen())
        return 0;
    const qint64 written = port_->write(bytes);
    if (written < 0)
        return 0;
    // A device is told nothing until the bytes are on the line.
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(settings_.timeoutMs))
            return written - port_->bytesToWrite();
    return written;
}

QByteArray SerialPort::Read(int maxBytes)
{
    if (!IsOpen() || maxBytes <= 0)
        return {};
    pending_ += port_->readAll();
    if (pending_.isEmpty()) {
        // One deadline covers the whole wait for the first byte, however often the loop turns.
        const QDeadlineTimer deadline(settings_.timeoutMs);
        while (pending_.isEmpty() && !deadline.hasExpired()) {
            // At least 1 ms, as the deadline may run out between the test and this call.
            if (port_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                pending_ += port_->readAll();
            else if (port_->error() != QSerialPort::TimeoutError && port_->error() != QSerialPort::NoError)
                break;
        }
    }
    // Each arrival starts the quiet time anew. The loop also ends once maxBytes are there, without
    // waiting for quiet.
    while (!pending_.isEmpty() && pending_.size() < maxBytes && port_->waitForReadyRead(settings_.quietMs))
        pending_ += port_->readAll();
    const QByteArray bytes = pending_.left(maxBytes);
    // With 12 bytes pending and maxBytes 8, 8 are returned and 4 stay for the next read.
    pending_.remove(0, bytes.size());
    return bytes;
}

void SerialPort::DiscardInput()
{
    if (!IsOpen())
        return;
    // Lets Qt take in what the system has already received, so that readAll drops that too.
    port_->waitForReadyRead(0);
    port_->readAll();
    pending_.clear();
}

QString SerialDeviceOfPort(int number, const QString& map)
{
    for (const QString& entry : map.split(';', Qt::SkipEmptyParts)) {
        const QString port = entry.section('=', 0, 0).trimmed();
        // The first matching entry wins, and one without "=" is passed over. With "2=/dev/ttyS1",
        // port 2 gives /dev/ttyS1 and port 3 falls through to /dev/ttyS2.
        if (port.toInt() == number && entry.contains('='))
            return entry.section('=', 1).trimmed();
    }
    return QString("/dev/ttyS%1").arg(number - 1);
}
