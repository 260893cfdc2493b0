// What a cash register does beyond a printer: it is programmed with departments and goods, and reports its takings.
#pragma once

#include "commercial/logic/fiscal/device.h"

/// A range of services.
struct TDaneDzialu {
    int number = 0;
    QString name = {};
    // Written by the driver: it was stored, or else why not.
    bool stored = false;
    QString status = {};
};
using TListaDzialow = std::vector<TDaneDzialu>;

/// A service.
struct TDaneTowaru {
    int number = 0;
    int department = 0;
    QString name = {};
    Decimal price = {};
    /// The cashier may type another price.
    bool freePrice = false;
    QChar vatLetter = {};
    // Written by the driver: it was stored, or else why not.
    bool stored = false;
    QString status = {};
};
using TListaTowarow = std::vector<TDaneTowaru>;

struct TRaportKasy {
    Decimal cash;
    Decimal cashIns;
    Decimal cashOuts;
};

struct TRaportKasjera : TRaportKasy {
    int cashier = 0;
};
using TListaRaportowKasjera = std::vector<TRaportKasjera>;

/// Mixed into the driver of a register: `dynamic_cast<IFiscalKasa*>(FiscalDevice())`.
class IFiscalKasa {
public:
    virtual ~IFiscalKasa() = default;

    virtual int MaxDepartmentNameLength() const = 0;
    virtual int MaxGoodsNameLength() const = 0;
    virtual Decimal MaxPrice() const = 0;
    virtual int MaxDepartmentNumber() const = 0;
    virtual int MaxGoodsNumber() const = 0;

    virtual void ProgramDepartments(TListaDzialow& departments) = 0;
    virtual void ProgramGoods(TListaTowarow& goods) = 0;
    virtual void ClearDepartments() = 0;
    virtual void ClearGoods() = 0;
    virtual std::optional<TRaportKasy> GetRegisterReport() = 0;
    virtual TListaRaportowKasjera GetCashierReports() = 0;
};
