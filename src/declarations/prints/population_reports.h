// The population report (P305) and the personnel report (P304) of a contract month: the declarations that the payer's
// bill lines pay for, per unit product, and the active ones per staff member.
#pragma once

#include "forms/reports/report_base.h"

/// What the bill lines of the month are chosen by.
struct BillLineChoice {
    QString contract;
    QString product;
    int month = 0;
    int year = 0;
    int distinguisher = 0;
};

class TqrDeklRapP305 : public TqrRapBase {
public:
    explicit TqrDeklRapP305(const BillLineChoice& choice);

protected:
    void Build(report::Document& page) override;

    BillLineChoice choice_;
    /// The active declarations of the lines' products per staff member, in place of the lines.
    bool byStaff_ = false;
};

class TqrDeklRapP304 : public TqrDeklRapP305 {
public:
    explicit TqrDeklRapP304(const BillLineChoice& choice);
};

/// "marzec 2010"; nothing for a month outside the year.
QString ReportMonthText(int year, int month);

namespace TDeklRapMainFun {

void PrintP305(const BillLineChoice& choice);
void PrintP304(const BillLineChoice& choice);

} // namespace TDeklRapMainFun
