// A serial line to a device that answers in bursts. A read ends once the line has been quiet for a few milliseconds
// after its first byte, or with nothing when no byte comes within the time-out: a device's answer is read as soon as
// it is complete, without waiting out the time-out.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

class SerialPort {
public:
    enum class Parity { None, Odd, Even, Mark, Space };

    struct Settings {
        /// "/dev/ttyS0", or a pseudo-terminal.
        QString device;
        /// "9600"; a name the line does not know is refused by Open.
        QString baudRate = "9600";
        Parity parity = Parity::Even;
        /// How long a read waits for its first byte.
        int timeoutMs = 3000;
        /// How long the line stays quiet before a read that has bytes ends.
        int quietMs = 5;
    };

    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    /// Closes what was open first. False when the device cannot be opened or set up.
    bool Open(const Settings& settings);
    void Close();
    bool IsOpen() const;

    /// The number of bytes written, which is short only when the line fails.
    qint64 Write(const QByteArray& bytes);
    /// At most `maxBytes`; empty after the time-out.
    QByteArray Read(int maxBytes);
    /// Drops what has arrived and not been read.
    void DiscardInput();

private:
    std::unique_ptr<QSerialPort> port_;
    Settings settings_;
    QByteArray pending_;
};

/// The device of port `number` (1 is the first): the one that `map` names ("1=/dev/ttyUSB0;2=/dev/ttyS1"), else
/// /dev/ttyS of number - 1.
QString SerialDeviceOfPort(int number, const QString& map);
