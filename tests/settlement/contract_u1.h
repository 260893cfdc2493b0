// The contract of the settlement tests: year 2010, branch "07", provider "123", an old-model contract U1 whose plan
// position P1 (product 02.1100.001.02, distinguisher 1, schema PLNR, period R) has 10 units at 10,00 in every month,
// package 15 and settlement unit "02".
#pragma once

#include <QString>

struct ContractU1 {
    ContractU1();

    /// A position of P1 served in `month`, with its state as the report sees it.
    struct Position {
        int month;
        QString status = "P";
        /// 0 for one not marked into a report month.
        int markedInto = 0;
        double quantity = 1;
        /// Set for a position already reported.
        int correction = -1;
        QString contract = "U1";
    };
    int Add(const Position& position) const;
    /// A correcting row of `corrected`.
    int AddCorrection(int corrected, int month, const QString& status = "N") const;
    /// A second plan position, P3, of the same product and months as P1, so that a month is marked in two parts.
    static void AddPlanPositionP3();

    int visit = 0;
};
