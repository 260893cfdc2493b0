/*
 * The simulator's thread gathers bytes in a buffer, from which Take cuts whole frames, and Answer
 * records each frame and chooses its reply. The test's thread reads copies of the frames and sets
 * failures under mutex_, while unplugged_ is touched by the serving thread alone. A frame is
 * recorded before its reply is written, so a driver that has its reply can already find the frame
 * in Frames.
 */
#include "support/devices/posnet_simulator.h"

namespace {

const QByteArray kStart("\x1bP");
const QByteArray kEnd("\x1b\\");

QByteArray Status(int status)
{
    return kStart + QByteArray::number(status) + kEnd;
}

} // namespace

PosnetSimulator::PosnetSimulator(QString uniqueNumber) : uniqueNumber_(std::move(uniqueNumber))
{
    Start([this] { Serve(); });
}

std::vector<PosnetSimulator::Frame> PosnetSimulator::Frames() const
{
    const std::lock_guard lock(mutex_);
    return frames_;
}

QByteArrayList PosnetSimulator::Commands() const
{
    QByteArrayList commands;
    for (const Frame& frame : Frames())
        commands << frame.command;
    return commands;
}

void PosnetSimulator::ClearFrames()
{
    const std::lock_guard lock(mutex_);
    frames_.clear();
}

void PosnetSimulator::FailNext(const QByteArray& command, int status)
{
    const std::lock_guard lock(mutex_);
    failures_[command] = status;
}

void PosnetSimulator::UnplugAt(const QByteArray& command)
{
    const std::lock_guard lock(mutex_);
    unplugAt_ = command;
}

void PosnetSimulator::Serve()
{
    QByteArray input;
    while (!Stopping()) {
        input += ReadSome();
        Take(input);
    }
}

void PosnetSimulator::Take(QByteArray& input)
{
    for (;;) {
        // DLE is answered only at the front of the buffer, so one that comes behind a frame waits
        // until that frame has been answered.
        if (input.startsWith('\x10')) {
            input.remove(0, 1);
            if (!unplugged_)
                Write(QByteArray(1, char(statusByte_.load())));
            continue;
        }
        const qsizetype start = input.indexOf(kStart);
        const qsizetype end = start < 0 ? -1 : input.indexOf(kEnd, start);
        // An unfinished frame stays in the buffer, and the next bytes are appended to it.
        if (end < 0)
            return;
        const QByteArray body = input.mid(start + 2, end - start - 2);
        input.remove(0, end + 2);

        // The body is the parameters, the command, the arguments and two hexadecimal digits of the checksum.
        unsigned char sum = 0xff;
        // For the body "#v" and its checksum, 0xff with 0x23 gives 0xdc, and that with 0x76 gives
        // 0xaa, so the digits must be "AA".
        for (char c : body.chopped(2))
            sum ^= static_cast<unsigned char>(c);
        if (body.right(2) != QByteArray::number(sum, 16).rightJustified(2, '0').toUpper())
            ++badChecksums_;
        Frame frame{.body = body};
        qsizetype i = 0;
        QByteArray number;
        // "1;2$hABC/" and two checksum digits give the parameters 1 and 2, the command "$h" and
        // the arguments "ABC/". A semicolon closes a number, so the last one is added after the
        // loop.
        while (i < body.size() && (std::isdigit(static_cast<unsigned char>(body[i])) || body[i] == ';')) {
            if (body[i] == ';') {
                frame.parameters.push_back(number.toInt());
                number.clear();
            } else {
                number += body[i];
            }
            ++i;
        }
        if (!number.isEmpty())
            frame.parameters.push_back(number.toInt());
        frame.command = body.mid(i, 2);
        frame.arguments = body.mid(i + 2, body.size() - i - 4);
        const QByteArray answer = Answer(frame);
        Write(answer);
    }
}

QByteArray PosnetSimulator::Answer(const Frame& frame)
{
    const std::lock_guard lock(mutex_);
    frames_.push_back(frame);
    // The frame that unplugs the printer is itself recorded but not answered, and nothing plugs
    // the printer in again.
    if (!unplugAt_.isEmpty() && frame.command == unplugAt_)
        unplugged_ = true;
    if (unplugged_)
        return {};
    int status = 0;
    // A failure is used up by the first frame of its command, even where the reply carries no
    // status.
    if (const auto failure = failures_.find(frame.command); failure != failures_.end()) {
        status = failure->second;
        failures_.erase(failure);
    }
    const QByteArray& command = frame.command;
    if (command == "#s" && frame.parameters == std::vector<int>{23})
        return kStart + "1#X0/" + uniqueNumber_.toLatin1() + kEnd;
    if (command == "#s" && frame.parameters == std::vector<int>{50})
        return kStart + "1#X" + QByteArray::number(lastReceipt) + "/0/" + kEnd + Status(status);
    if (command == "#v")
        return kStart + "1#vPOSNET THERMAL 5.01" + kEnd + Status(status);
    // A "$x" told to fail leaves the receipt number as it was, so a later "#s" with parameter 50
    // shows the driver that no receipt was added.
    if (command == "$x" && status == 0)
        ++lastReceipt;
    // Reports, rates and cash documents are printed without a word.
    if (command == "#r" || command == "$d" || command == "#i" || command == "#d")
        return {};
    return Status(status);
}
