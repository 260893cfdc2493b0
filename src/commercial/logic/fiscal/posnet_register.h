// The Posnet cash register: tasks of packets framed by STX and ETX with a four-digit checksum, begun by ENQ and
// acknowledged byte by byte. It sells on its own; the system programs it and reads its reports.
#pragma once

#include "commercial/logic/fiscal/cash_register.h"
#include "commercial/logic/fiscal/driver.h"

class TFiscal_PosnetKasa : public TFiscal, public IFiscalKasa {
public:
    bool Open() override;
    bool TestConnection(Report report) override;
    bool IsElzab() const override { return false; }
    bool IsCashRegister() const override { return true; }

    int MaxDepartmentNameLength() const override { return 18; }
    int MaxGoodsNameLength() const override { return 18; }
    int AuxiliaryLimit() const override { return 0; }
    Decimal MaxPrice() const override { return Decimal::FromUnits(268435455, 2); }
    int MaxDepartmentNumber() const override { return 42; }
    int MaxGoodsNumber() const override { return 99999; }

    void ProgramDepartments(TListaDzialow& departments) override;
    void ProgramGoods(TListaTowarow& goods) override;
    std::optional<TRaportKasy> GetRegisterReport() override;
    TListaRaportowKasjera GetCashierReports() override;
    void ClearDepartments() override;
    void ClearGoods() override;

    /// Of the bytes from the packet's type through its end mark.
    static QByteArray Checksum(const QByteArray& packet);
    static QByteArray DepartmentRecord(const TDaneDzialu& department);
    static QByteArray ClearedDepartmentRecord(int number);
    static QByteArray GoodsRecord(const TDaneTowaru& goods);
    static QString ErrorOfReport(const QByteArray& report);

private:
    void StartTask(char letter, char character, const QString& firstField = {});
    void SendPacket(char type, const QByteArray& text);
    void WaitAck();
    void TurnAround();
    /// Empty when the register has no more packets.
    QByteArray ReadPacket(char type, char task = 0, int expectedLength = 0);
    void EndSend();
    void EndReceive();
    /// The next byte that is not "wait".
    unsigned char NextByte();
    void SendByte(char byte);
    void SendRecord(char letter, const QByteArray& record);
};
