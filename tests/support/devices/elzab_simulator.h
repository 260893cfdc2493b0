// An Elzab printer on a pseudo-terminal: it knows the length of each command's data, keeps what it was sent and
// answers as the printer does.
#pragma once

#include "support/devices/simulated_line.h"

#include <mutex>
#include <vector>

class ElzabSimulator : public SimulatedLine {
public:
    struct Command {
        /// -1 for the raw document number that follows "M".
        int command;
        QByteArray data;
    };

    explicit ElzabSimulator(QString uniqueNumber = "ELZ00000042");
    ~ElzabSimulator() override { Stop(); }

    std::vector<Command> Commands() const;
    QList<int> CommandBytes() const;
    void ClearCommands();
    void SetStatus(unsigned char status) { status_ = status; }
    /// The printer answers the next `command` with this byte instead of ACK.
    void RefuseNext(int command, char answer = 'x');
    /// It stops answering, as when its cable is out; or starts again.
    void SetUnplugged(bool unplugged) { unplugged_ = unplugged; }

    std::atomic<int> lastReceipt = 12344;

private:
    void Serve();
    void Take(QByteArray& input);
    QByteArray Answer(const Command& command);

    QString uniqueNumber_;
    std::atomic<unsigned char> status_ = 0;
    std::atomic<bool> unplugged_ = false;
    bool afterM_ = false;
    mutable std::mutex mutex_;
    std::vector<Command> commands_;
    int refusedCommand_ = 0;
    char refusal_ = 0;
};
