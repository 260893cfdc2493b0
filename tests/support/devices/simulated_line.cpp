/*
 * Opens the master side of a pseudo-terminal, keeps the name of its device for the driver, and
 * lets a thread started by the derived class read and write the master. Stop raises a flag that
 * the waits and the serving loop check, then joins the thread. It may be called twice, as the
 * derived destructor and this one do.
 */
#include "support/devices/simulated_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

SimulatedLine::SimulatedLine()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        ADD_FAILURE() << "no pseudo-terminal";
    device_ = QString::fromLocal8Bit(ptsname(master_));
    termios raw{};
    tcgetattr(master_, &raw);
    cfmakeraw(&raw);
    // Without raw mode the terminal would echo bytes and treat control bytes such as 0x03 and 0x04
    // as keys instead of passing them on.
    tcsetattr(master_, TCSANOW, &raw);
}

SimulatedLine::~SimulatedLine()
{
    Stop();
    // The master is closed after the join, since the thread reads and writes it until then.
    close(master_);
}

void SimulatedLine::Start(std::function<void()> serve)
{
    thread_ = std::thread(std::move(serve));
}

void SimulatedLine::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

QByteArray SimulatedLine::ReadSome(int waitMs)
{
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, waitMs) <= 0 || !(fd.revents & POLLIN))
        return {};
    char buffer[512];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    return count > 0 ? QByteArray(buffer, count) : QByteArray();
}

std::optional<char> SimulatedLine::ReadByte(int waitMs)
{
    // Waiting in slices of 10 ms lets Stop cut even a wait of two seconds short.
    for (int waited = 0; !stop_ && waited < waitMs; waited += 10) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 10) > 0 && (fd.revents & POLLIN)) {
            char byte = 0;
            if (read(master_, &byte, 1) == 1)
                return byte;
        }
    }
    return std::nullopt;
}

void SimulatedLine::Write(const QByteArray& bytes)
{
    if (!bytes.isEmpty() && write(master_, bytes.constData(), bytes.size()) != bytes.size())
        ADD_FAILURE() << "the simulated line could not write";
}
