// A Posnet printer on a pseudo-terminal, for the tests of its driver: it checks the checksum of every frame, keeps
// what it was sent and answers as the printer does, with the statuses that a test asks for.
#pragma once

#include "support/devices/simulated_line.h"

#include <map>
#include <mutex>
#include <vector>

class PosnetSimulator : public SimulatedLine {
public:
    struct Frame {
        QByteArray command;
        std::vector<int> parameters;
        QByteArray arguments;
        /// As it came, between its escape sequences.
        QByteArray body;
    };

    explicit PosnetSimulator(QString uniqueNumber = "ABC12345678");
    ~PosnetSimulator() override { Stop(); }

    std::vector<Frame> Frames() const;
    /// The commands of the frames, in their order.
    QByteArrayList Commands() const;
    int BadChecksums() const { return badChecksums_; }
    void ClearFrames();

    /// The status with which the printer answers the next frame of `command`.
    void FailNext(const QByteArray& command, int status);
    /// The printer answers nothing from the frame of `command` on, as when its cable is pulled out.
    void UnplugAt(const QByteArray& command);
    /// The byte that answers DLE.
    void SetStatusByte(unsigned char status) { statusByte_ = status; }

    int lastReceipt = 0;

private:
    void Serve();
    void Take(QByteArray& input);
    QByteArray Answer(const Frame& frame);

    QString uniqueNumber_;
    std::atomic<unsigned char> statusByte_ = 0x04;
    std::atomic<int> badChecksums_ = 0;
    mutable std::mutex mutex_;
    std::vector<Frame> frames_;
    std::map<QByteArray, int> failures_;
    QByteArray unplugAt_;
    bool unplugged_ = false;
};
