// Programming a cash register: the departments and goods that the catalogue gives it, checked against the register's
// limits, and sent from a thread of their own while the screen stays painted.
#pragma once

#include "commercial/logic/fiscal/cash_register.h"
#include "platform/values/variant.h"

#include <functional>

/// A service range as the register's department, or a service as its good, with what the user has chosen.
struct ProgrammedItem {
    int id = 0;
    bool selected = false;
    Variant number;
    QString name;
};

struct ProgrammedGood : ProgrammedItem {
    Variant price;
    Variant lowest;
    Variant highest;
    QString vatLetter;
};

/// Which row and column are wrong, and why.
struct ProgrammingRefusal {
    int row = 0;
    QString field;
    QString message;
};

/// The first refusal in row order, checking numbers and names among the rows in one pass.
std::optional<ProgrammingRefusal> CheckDepartments(const std::vector<ProgrammedItem>& ranges, const IFiscalKasa& limits);
std::optional<ProgrammingRefusal> CheckGoods(const std::vector<ProgrammedGood>& services, const IFiscalKasa& limits);

struct ProgrammingJob {
    TListaDzialow departments;
    TListaTowarow goods;
    bool clearGoods = true;
};

/// Runs the job on a thread of its own; `status` hears each stage on the thread that called, which handles its
/// events until the end. The register is closed again whatever happened, and the first error is raised.
void ProgramCashRegister(IFiscalKasa& cashRegister, ProgrammingJob& job, const std::function<void(QString)>& status);
