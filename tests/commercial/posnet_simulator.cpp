/*
 * Plays a Posnet printer at the far end of a pseudo-terminal, whose device path the code under
 * test opens like a serial port. A thread reads the master side, cuts the bytes into frames,
 * records them and writes the answers. Tests meanwhile arrange failures and read the recorded
 * frames from their own thread, so those are shared under the mutex.
 */
#include "posnet_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Both marks are two bytes long, and the offsets of 2 in Take rely on that.
const QByteArray kStart("\x1bP");
const QByteArray kEnd("\x1b\\");

QByteArray Status(int status)
{
    return kStart + QByteArray::number(status) + kEnd;
}

} // namespace

PosnetSimulator::PosnetSimulator(QString uniqueNumber) : uniqueNumber_(std::move(uniqueNumber))
{
    // The terminal must be granted and unlocked before its other side can be opened. O_NOCTTY
    // keeps it from becoming the controlling terminal of the test process.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        ADD_FAILURE() << "no pseudo-terminal";
    device_ = QString::fromLocal8Bit(ptsname(master_));
    // The master side sees the bytes as they were written.
    termios raw{};
    // In the default mode the terminal could echo answers back as input, or turn the \r that
    // separates fields into \n.
    tcgetattr(master_, &raw);
    cfmakeraw(&raw);
    tcsetattr(master_, TCSANOW, &raw);
    // Started last, because Serve reads master_ at once.
    thread_ = std::thread([this] { Serve(); });
}

// The thread must have ended before its descriptor is closed. It looks at stop_ at least after
// each 10 ms poll, so the join is short.
PosnetSimulator::~PosnetSimulator()
{
    stop_ = true;
    thread_.join();
    close(master_);
}

std::vector<PosnetSimulator::Frame> PosnetSimulator::Frames() const
{
    const std::lock_guard lock(mutex_);
    return frames_;
}

QByteArrayList PosnetSimulator::Commands() const
{
    QByteArrayList commands;
    // Frames takes the lock and returns a copy; locking here as well would lock the mutex twice.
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
    // Holds one status per command. A second call for the same command replaces the first, and
    // Answer removes it once used.
    failures_[command] = status;
}

void PosnetSimulator::UnplugAt(const QByteArray& command)
{
    const std::lock_guard lock(mutex_);
    unplugAt_ = command;
}

void PosnetSimulator::Serve()
{
    // Kept between reads, since a frame may arrive in pieces.
    QByteArray input;
    while (!stop_) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 10) <= 0 || !(fd.revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count <= 0)
            continue;
        input.append(buffer, count);
        Take(input);
    }
}

void PosnetSimulator::Take(QByteArray& input)
{
    for (;;) {
        // A status query is a single byte outside any frame, and its answer is a single bare byte
        // too.
        if (input.startsWith('\x10')) {
            input.remove(0, 1);
            const char status = char(statusByte_.load());
            if (!unplugged_)
                write(master_, &status, 1);
            continue;
        }
        const qsizetype start = input.indexOf(kStart);
        const qsizetype end = start < 0 ? -1 : input.indexOf(kEnd, start);
        // An unfinished frame stays in the buffer until more bytes come.
        if (end < 0)
            return;
        const QByteArray body = input.mid(start + 2, end - start - 2);
        input.remove(0, end + 2);

        // The body is the parameters, the command, the arguments and two hexadecimal digits of the checksum.
        unsigned char sum = 0xff;
        // For the body 0$e8E the sum runs over 0$e: ff, cf, eb, 8e, which matches the last two
        // digits. A wrong checksum is counted, and the frame is still answered.
        for (char c : body.chopped(2))
            sum ^= static_cast<unsigned char>(c);
        if (body.right(2) != QByteArray::number(sum, 16).rightJustified(2, '0').toUpper())
            ++badChecksums_;
        Frame frame{.body = body};
        qsizetype i = 0;
        QByteArray number;
        // In 1;0$l the semicolon stores 1, while the 0 ends at the command and is stored after the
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
        // The 4 is the two characters of the command plus the two of the checksum; 0$e8E therefore
        // has no arguments.
        frame.arguments = body.mid(i + 2, body.size() - i - 4);
        const QByteArray answer = Answer(frame);
        if (!answer.isEmpty())
            write(master_, answer.constData(), answer.size());
    }
}

QByteArray PosnetSimulator::Answer(const Frame& frame)
{
    const std::lock_guard lock(mutex_);
    // Recorded before the line goes dead, so a test also sees the frame that unplugged it.
    frames_.push_back(frame);
    if (!unplugAt_.isEmpty() && frame.command == unplugAt_)
        unplugged_ = true;
    if (unplugged_)
        return {};
    int status = 0;
    if (const auto failure = failures_.find(frame.command); failure != failures_.end()) {
        status = failure->second;
        failures_.erase(failure);
    }
    const QByteArray& command = frame.command;
    // The parameter tells the two queries apart: 23 asks for the unique number, 50 for the last
    // receipt.
    if (command == "#s" && frame.parameters == std::vector<int>{23})
        return kStart + "1#X0/" + uniqueNumber_.toLatin1() + kEnd;
    if (command == "#s" && frame.parameters == std::vector<int>{50})
        return kStart + "1#X" + QByteArray::number(lastReceipt) + "/0/" + kEnd + Status(status);
    if (command == "#v")
        return kStart + "1#vPOSNET THERMAL 5.01" + kEnd + Status(status);
    // A refused closing does not use up a receipt number.
    if (command == "$x" && status == 0)
        ++lastReceipt;
    // Reports, rates and cash documents are printed without a word.
    if (command == "#r" || command == "$d" || command == "#i" || command == "#d")
        return {};
    return Status(status);
}
