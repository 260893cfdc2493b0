// The bill that a refund bill export sends, as the bill screen hands it over: its id, month, contract and number.
#pragma once

#include "payer_export/logic/framework/exporter.h"

struct RefBill {
    int id = 0;
    int month = 0;
    QString contract;
    QString number;

    /// An empty key gives false; a bill that does not exist leaves the number empty, which CanExport refuses.
    bool Load(const Variant& key);
    /// "Nie podano numeru rachunku." without a bill.
    bool CanExport(const ExportProgress& progress) const;
    /// The bill's month as the run names it; empty without one.
    QString MonthText() const { return month ? QString::number(month) : QString(); }
};
