/*
 * Plays a printer at the far end of a serial line. The constructor starts Serve, which gathers the
 * incoming bytes; Take cuts complete commands out of them, and Answer records each one and makes
 * up the reply. The mutex guards the recorded commands and the pending refusal, which a test reads
 * or sets while Serve is at work.
 */
#include "support/devices/elzab_simulator.h"

namespace {

constexpr char kEsc = 0x1b;
constexpr char kAck = 0x06;

/// The data that follows each command byte; -1 for the cash document, which ends with ESC "Q".
int DataLength(int command)
{
    switch (command) {
    case 'C': return 4;
    case 'N': return 240;
    case 'O': return 13;
    case 5: return 61;
    case 24: return 5;
    case 7: return 4;
    case 129: return 18;
    case 's': return -1;
    // A code not listed counts as having no data. If it did have some, Take would skip those bytes
    // one by one until the next ESC.
    default: return 0;
    }
}

} // namespace

ElzabSimulator::ElzabSimulator(QString uniqueNumber) : uniqueNumber_(std::move(uniqueNumber))
{
    Start([this] { Serve(); });
}

std::vector<ElzabSimulator::Command> ElzabSimulator::Commands() const
{
    const std::lock_guard lock(mutex_);
    return commands_;
}

QList<int> ElzabSimulator::CommandBytes() const
{
    QList<int> bytes;
    // Commands() locks and returns a copy; locking here as well would block, as the mutex is not
    // recursive.
    for (const Command& command : Commands())
        bytes << command.command;
    return bytes;
}

void ElzabSimulator::ClearCommands()
{
    const std::lock_guard lock(mutex_);
    commands_.clear();
}

void ElzabSimulator::RefuseNext(int command, char answer)
{
    // Only one refusal can be pending, so a second call replaces the first.
    const std::lock_guard lock(mutex_);
    refusedCommand_ = command;
    refusal_ = answer;
}

void ElzabSimulator::Serve()
{
    QByteArray input;
    while (!Stopping()) {
        // The buffer outlives each round because a command may arrive in pieces.
        input += ReadSome();
        Take(input);
    }
}

void ElzabSimulator::Take(QByteArray& input)
{
    while (!input.isEmpty()) {
        if (unplugged_) {
            // Bytes sent while unplugged are lost, so they are not answered later.
            input.clear();
            return;
        }
        // Checked before the search for ESC, because the 20 bytes after "M" come without ESC or a
        // command byte.
        if (afterM_) {
            if (input.size() < 20)
                return;
            afterM_ = false;
            const Command raw{-1, input.left(20)};
            input.remove(0, 20);
            Write(Answer(raw));
            continue;
        }
        if (input.size() < 2)
            return;
        if (input[0] != kEsc) {
            input.remove(0, 1);
            continue;
        }
        // Without the cast, codes above 127 such as 129 and 245 could turn negative and match no
        // case.
        const int command = static_cast<unsigned char>(input[1]);
        int length = DataLength(command);
        if (length < 0) {
            const qsizetype end = input.indexOf(QByteArray(1, kEsc) + 'Q', 2);
            if (end < 0)
                return;
            // The closing ESC "Q" counts as data: found at 10, it gives a length of 10, and 12
            // bytes are taken in all.
            length = int(end + 2 - 2);
        }
        if (input.size() < 2 + length)
            return;
        const Command received{command, input.mid(2, length)};
        input.remove(0, 2 + length);
        afterM_ = command == 'M';
        Write(Answer(received));
    }
}

QByteArray ElzabSimulator::Answer(const Command& command)
{
    const std::lock_guard lock(mutex_);
    commands_.push_back(command);
    QByteArray ack(1, kAck);
    if (refusedCommand_ == command.command) {
        ack = QByteArray(1, refusal_);
        // The refusal holds for one command, after which ACK returns.
        refusedCommand_ = 0;
    }
    switch (command.command) {
    case 'q': return ack + uniqueNumber_.toLatin1();
    case 245: return ack + char(status_.load());
    // The low byte goes first: 12344 is 0x3038 and is sent as 0x38, 0x30.
    case 'f': return ack + char(lastReceipt & 0xff) + char((lastReceipt >> 8) & 0xff);
    case '$': ++lastReceipt; return ack;
    case 5:
    case 7:
    // These three are recorded but get no reply, not even ACK.
    case 129: return {};
    default: return ack;
    }
}
