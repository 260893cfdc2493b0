/*
 * A thread of the simulator waits for ENQ and runs one task for each. The third character of the
 * start packet sets the direction: with '0' the simulator sends what PacketsOf builds, otherwise
 * it takes data packets into Keep until EOT. A host that stays silent for two seconds ends the
 * task, and the thread waits for ENQ again. The test's thread sets and reads the same records,
 * cash and refusal, so both sides hold mutex_ for them.
 */
#include "support/devices/posnet_register_simulator.h"

namespace {

constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEot = 0x04;

// Each byte from the packet's type through its end, shifted by its place modulo nine, in four hexadecimal digits.
QByteArray Checksum(const QByteArray& packet)
{
    // The largest shift is eight, so a shifted byte still fits in sixteen bits. For the bytes
    // "D1", 0x44 and 0x31 shifted once to 0x62 give 0x26, written as "0026".
    quint16 sum = 0;
    for (qsizetype i = 0; i < packet.size(); ++i)
        sum ^= quint16(static_cast<unsigned char>(packet[i]) << (i % 9));
    return QByteArray::number(sum, 16).rightJustified(4, '0').toUpper();
}

QByteArray Amount(qint64 grosze)
{
    // The sign is dropped here and written by the caller where the field has one: -250 gives
    // seventeen spaces and "250".
    return QByteArray::number(std::abs(grosze)).rightJustified(20, ' ');
}

} // namespace

PosnetRegisterSimulator::PosnetRegisterSimulator(QString uniqueNumber) : uniqueNumber_(std::move(uniqueNumber))
{
    Start([this] { Serve(); });
}

std::map<int, QByteArray> PosnetRegisterSimulator::Departments() const
{
    const std::lock_guard lock(mutex_);
    return departments_;
}

std::map<int, QByteArray> PosnetRegisterSimulator::Goods() const
{
    const std::lock_guard lock(mutex_);
    return goods_;
}

void PosnetRegisterSimulator::SetCashiers(std::vector<Cashier> cashiers)
{
    const std::lock_guard lock(mutex_);
    cashiers_ = std::move(cashiers);
}

void PosnetRegisterSimulator::SetRegisterCash(qint64 cashGrosze, qint64 cashInsGrosze, qint64 cashOutsGrosze)
{
    const std::lock_guard lock(mutex_);
    registerCash_[0] = cashGrosze;
    registerCash_[1] = cashInsGrosze;
    registerCash_[2] = cashOutsGrosze;
}

void PosnetRegisterSimulator::RefuseNextData(int errorNumber)
{
    const std::lock_guard lock(mutex_);
    refusal_ = errorNumber;
}

void PosnetRegisterSimulator::Serve()
{
    while (!Stopping())
        if (ReadByte() == kEnq)
            Task();
}

bool PosnetRegisterSimulator::Expect(char byte)
{
    // Silence and a wrong byte both give false, and the wrong byte is used up.
    return ReadByte(2000) == byte;
}

std::optional<QByteArray> PosnetRegisterSimulator::ReceivePacket()
{
    QByteArray packet;
    while (packet.isEmpty() || packet.back() != kEtx) {
        const auto byte = ReadByte(2000);
        if (!byte)
            return std::nullopt;
        packet += *byte;
    }
    QByteArray checksum;
    while (checksum.size() < 4)
        if (const auto byte = ReadByte(2000))
            checksum += *byte;
        else
            return std::nullopt;
    // A wrong checksum is counted and the packet still goes on, so the exchange runs to its end
    // and the test finds the error in BadChecksums. Lower-case digits count as wrong.
    if (checksum != Checksum(packet))
        ++badChecksums_;
    return packet;
}

bool PosnetRegisterSimulator::SendPacket(const QByteArray& packet)
{
    Write(kStx + packet + Checksum(packet));
    return Expect(kAck);
}

void PosnetRegisterSimulator::Task()
{
    Write(QByteArray(1, kAck));
    if (!Expect(kStx))
        return;
    const auto start = ReceivePacket();
    if (!start || start->size() < 3 || start->front() != 'S')
        return;
    Write(QByteArray(1, kAck));
    const char task = start->at(1);
    if (start->at(2) == '0') {
        if (!Expect(kEot))
            return;
        Write(QByteArray(1, kEnq));
        if (!Expect(kAck))
            return;
        // PacketsOf gives a copy, so the lock is not held while the host's ACKs are awaited. With
        // no packets, EOT follows at once.
        for (const QByteArray& packet : PacketsOf(task))
            if (!SendPacket(packet))
                return;
        Write(QByteArray(1, kEot));
        Expect(kEot);
        return;
    }
    if (task == 'i') {
        const std::lock_guard lock(mutex_);
        goods_.clear();
    }
    // The host sends its data, and EOT when it is done.
    for (;;) {
        const auto byte = ReadByte(2000);
        if (!byte)
            return;
        if (*byte == kEot) {
            Write(QByteArray(1, kEot));
            return;
        }
        if (*byte != kStx)
            continue;
        const auto packet = ReceivePacket();
        if (!packet)
            return;
        int refusal = 0;
        {
            const std::lock_guard lock(mutex_);
            // Taking the number and clearing it under one lock refuses a single packet; zero means
            // that none is refused.
            std::swap(refusal, refusal_);
        }
        if (!refusal) {
            // The type and ETX come off, so "DH107" and ETX leave "H107". The record is stored
            // before the ACK, so a host that has its ACK can already find it in the register.
            Keep(packet->mid(1).chopped(1));
            Write(QByteArray(1, kAck));
            continue;
        }
        Write("@");
        if (!Expect(kEot))
            return;
        Write(QByteArray(1, kEnq));
        if (!Expect(kAck))
            return;
        // The error number takes two hexadecimal digits, so 10 is sent as "E00A".
        SendPacket("E0" + QByteArray::number(refusal, 16).rightJustified(2, '0').toUpper() + kEtx);
        Write(QByteArray(1, kEot));
        Expect(kEot);
        return;
    }
}

void PosnetRegisterSimulator::Keep(const QByteArray& record)
{
    const std::lock_guard lock(mutex_);
    // A department's number is the two characters after the tag, a good's the eighteen after it
    // without their padding. A repeated number replaces the record, and records with other tags
    // are ignored.
    if (record.startsWith("H1"))
        departments_[record.mid(2, 2).toInt()] = record;
    else if (record.startsWith("H0"))
        departments_.erase(record.mid(2, 2).toInt());
    else if (record.startsWith("I1"))
        goods_[record.mid(2, 18).trimmed().toInt()] = record;
}

QList<QByteArray> PosnetRegisterSimulator::PacketsOf(char task) const
{
    const std::lock_guard lock(mutex_);
    if (task == '1')
        return {"D1" + uniqueNumber_.toLatin1() + kEtx};
    if (task == 'R')
        return {"DR" + QByteArray(registerCash_[0] < 0 ? "-" : " ") + Amount(registerCash_[0]) + QByteArray(100, ' ') +
                Amount(registerCash_[1]) + Amount(registerCash_[2]) + kEtx};
    QList<QByteArray> packets;
    for (const Cashier& cashier : cashiers_)
        packets << "DS" + QByteArray::number(cashier.number) + (cashier.cashGrosze < 0 ? "-" : " ") +
                       Amount(cashier.cashGrosze) + QByteArray(100, ' ') + Amount(cashier.cashInsGrosze) +
                       Amount(cashier.cashOutsGrosze) + kEtx;
    return packets;
}
