// A Posnet cash register on a pseudo-terminal: it speaks the register's side of each task, checks every packet's
// checksum, keeps the departments and goods it is given and reports the cash that a test sets.
#pragma once

#include "support/devices/simulated_line.h"

#include <map>
#include <mutex>
#include <vector>

class PosnetRegisterSimulator : public SimulatedLine {
public:
    struct Cashier {
        int number;
        qint64 cashGrosze;
        qint64 cashInsGrosze = 0;
        qint64 cashOutsGrosze = 0;
    };

    explicit PosnetRegisterSimulator(QString uniqueNumber = "ABC12345678");
    ~PosnetRegisterSimulator() override { Stop(); }

    /// The records that the register holds, by number.
    std::map<int, QByteArray> Departments() const;
    std::map<int, QByteArray> Goods() const;
    int BadChecksums() const { return badChecksums_; }

    void SetCashiers(std::vector<Cashier> cashiers);
    void SetRegisterCash(qint64 cashGrosze, qint64 cashInsGrosze, qint64 cashOutsGrosze);
    /// The next data packet is refused with this error number.
    void RefuseNextData(int errorNumber);

private:
    void Serve();
    void Task();
    /// After STX: the packet from its type through ETX, once its checksum has been read.
    std::optional<QByteArray> ReceivePacket();
    bool SendPacket(const QByteArray& packet);
    bool Expect(char byte);
    void Keep(const QByteArray& record);
    QList<QByteArray> PacketsOf(char task) const;

    QString uniqueNumber_;
    std::atomic<int> badChecksums_ = 0;
    mutable std::mutex mutex_;
    std::map<int, QByteArray> departments_;
    std::map<int, QByteArray> goods_;
    std::vector<Cashier> cashiers_;
    qint64 registerCash_[3] = {};
    int refusal_ = 0;
};
