// A cash register sells on its own: the system programs its departments (the service ranges) and goods (the
// services), clears them, and reads the register's and the cashiers' reports.
#pragma once

#include "commercial/logic/fiscal/device.h"

#include <optional>
#include <vector>

struct TDaneDzialu {
    /// Set by the driver once the register has taken it.
    bool stored = false;
    QString name;
    int number = 0;
    /// The driver's error for this department; empty when stored.
    QString status;
};

struct TDaneTowaru {
    Decimal price;
    bool stored = false;
    /// The service has both a least and a greatest price, so the cashier types it.
    bool freePrice = false;
    /// The service's name on the receipt.
    QString name;
    int departmentNumber = 0;
    int goodsNumber = 0;
    QString status;
    /// "A" to "G".
    QString vatLetter;
};

struct TRaportKasjera {
    Decimal cash;
    int cashierNumber = 0;
    Decimal cashIns;
    Decimal cashOuts;
};

struct TRaportKasy {
    Decimal cash;
    Decimal cashIns;
    Decimal cashOuts;
};

using TListaDzialow = std::vector<TDaneDzialu>;
using TListaTowarow = std::vector<TDaneTowaru>;
using TListaRaportowKasjera = std::vector<TRaportKasjera>;

class IFiscalKasa : public virtual IFiscal {
public:
    virtual int MaxDepartmentNameLength() const = 0;
    virtual int MaxGoodsNameLength() const = 0;
    virtual int AuxiliaryLimit() const = 0;
    virtual Decimal MaxPrice() const = 0;
    virtual int MaxDepartmentNumber() const = 0;
    virtual int MaxGoodsNumber() const = 0;

    /// Marks each item stored, or gives it the register's refusal; raises the first refusal after the last item.
    virtual void ProgramDepartments(TListaDzialow& departments) = 0;
    virtual void ProgramGoods(TListaTowarow& goods) = 0;
    /// None where the register gives no such report.
    virtual std::optional<TRaportKasy> GetRegisterReport() = 0;
    virtual TListaRaportowKasjera GetCashierReports() = 0;
    virtual void ClearDepartments() = 0;
    virtual void ClearGoods() = 0;
};

/// Programs the items one by one: a refusal stays with its item and the others go on, and the first is raised after
/// the last item. `check` and `program` raise EFiscalException for an item that the register cannot take.
template <class Item, class Check, class Program>
void ProgramEachItem(std::vector<Item>& items, Check check, Program program)
{
    std::optional<QString> firstFailure;
    for (Item& item : items) {
        item.stored = false;
        item.status.clear();
        try {
            check(item);
            program(item);
            item.stored = true;
        } catch (const EFiscalException& error) {
            item.status = error.Message();
            if (!firstFailure)
                firstFailure = error.Message();
        }
    }
    if (firstFailure)
        throw EFiscalException(*firstFailure);
}

/// The workstation's cash register; null when its device is none or a printer.
IFiscalKasa* FiscalCashRegister();
/// The same, or the refusal that a register's work gives without one.
IFiscalKasa& RequireFiscalCashRegister();
