// The Elzab cash register, through its maker's communication library: the driver writes the library's configuration
// and input files in a private work folder and reads its output file. The register sells on its own; the system
// programs its goods groups and goods and reads its cashiers' cash.
#pragma once

#include "commercial/logic/fiscal/cash_register.h"
#include "commercial/logic/fiscal/driver.h"

class CashRegisterLibrary;

class TFiscal_ElzabKasa : public TFiscal, public IFiscalKasa {
public:
    ~TFiscal_ElzabKasa() override;

    bool Open() override;
    void Close() override;
    bool IsConnected() const override { return library_ && !workFolder_.isEmpty(); }
    bool TestConnection(Report report) override;
    bool IsElzab() const override { return true; }
    bool IsCashRegister() const override { return true; }

    int MaxDepartmentNameLength() const override { return 19; }
    int MaxGoodsNameLength() const override { return 18; }
    int AuxiliaryLimit() const override { return 16; }
    Decimal MaxPrice() const override { return Decimal::FromUnits(99999999, 2); }
    int MaxDepartmentNumber() const override { return 99; }
    int MaxGoodsNumber() const override { return 3071; }

    void ProgramDepartments(TListaDzialow& departments) override;
    void ProgramGoods(TListaTowarow& goods) override;
    std::optional<TRaportKasy> GetRegisterReport() override { return std::nullopt; }
    TListaRaportowKasjera GetCashierReports() override;
    void ClearDepartments() override;
    void ClearGoods() override;

    static QString GroupLine(const TDaneDzialu& group);
    static QString GoodsLine(const TDaneTowaru& goods);
    static QString LibraryError(int number);
    /// Where the library's files are; empty while closed.
    QString WorkFolder() const { return workFolder_; }

private:
    enum class OnError { Raise, Return };

    void WriteConfiguration() const;
    int CallLibrary(const char* function, const QStringList& lines, OnError onError, QStringList* output = nullptr);
    void RemoveWorkFolder();

    CashRegisterLibrary* library_ = nullptr;
    QString workFolder_;
};
