// The printout 741 of the report of performed services: its positions grouped by performing user, unit, contract
// month and product, or those groups' totals alone.
#pragma once

#include "core/structured_data.h"
#include "forms/reports/report_base.h"

class TqrRozlRap741 : public TqrRapBase {
public:
    /// The parameter record of the list, with its statement.
    TqrRozlRap741(TStructuredData params, bool summaryOnly);

    QString GetReportTitle() const override { return "Raport z wykonanych świadczeń"; }

    /// Adds "label: value" and the break when the value is not empty.
    static void AddFilterLine(QString& text, const QString& label, const QString& value, const QString& separator,
                              const QString& lineBreak);
    /// The lines under the title that say what was chosen.
    static QString FilterDescription(const TStructuredData& params);

private:
    void Build(report::Document& page) override;

    TStructuredData params_;
    bool summaryOnly_;
};

namespace TRozlRapMain {

void Print741(const TStructuredData& params, bool summaryOnly);

} // namespace TRozlRapMain
