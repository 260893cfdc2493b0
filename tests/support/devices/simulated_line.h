// The far end of a serial line for the tests of fiscal devices: a pseudo-terminal whose device the driver opens,
// served by a thread of the simulated device.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

class SimulatedLine {
public:
    SimulatedLine();
    virtual ~SimulatedLine();
    SimulatedLine(const SimulatedLine&) = delete;
    SimulatedLine& operator=(const SimulatedLine&) = delete;

    /// What the driver opens. A pseudo-terminal has no parity, so the line must be set up without.
    QString Device() const { return device_; }

protected:
    /// Runs `serve` on the device's thread until Stop.
    void Start(std::function<void()> serve);
    /// Every simulator stops its thread before its own members go.
    void Stop();
    bool Stopping() const { return stop_; }

    /// Empty when nothing comes within `waitMs` or the line is stopping.
    std::optional<char> ReadByte(int waitMs = 50);
    /// What has come, waiting up to `waitMs` for the first byte.
    QByteArray ReadSome(int waitMs = 10);
    void Write(const QByteArray& bytes);

private:
    QString device_;
    int master_ = -1;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};
