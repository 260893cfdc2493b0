// The settlement message RRSWI: for one contract and one settlement month, each settlement position marked into that
// month is one unit of the export engine, written as one nfz:pozycja with the number of settlement units it claims,
// and marked as sent with the run's number. 1.4 names its sub-version only; 1.5 leaves out the recipient's system id.
#pragma once

#include "payer_export/logic/framework/exporter.h"

class TRN_Eksp_RRSWI_1_1_2 : public TRN_Eksporty {
public:
    explicit TRN_Eksp_RRSWI_1_1_2(int exportId, const ExportFormat& format = Format112());

    static const ExportFormat& Format112();
    /// 1.2 under its later sub-version.
    static const ExportFormat& Format114();
    /// 1.4 without the recipient's system id.
    static const ExportFormat& Format115();

    bool CanExport(const ExportProgress& progress) override;

protected:
    void TakeFilters() override;
    QString CheckExportParams() override;
    void WriteMessageTail() override;
    std::optional<db::Statement> SelectUnits(const ExportParameters& parameters) override;
    QString WriteUnit(int unit) override;
    QString UnitErrors(int unit, const QString& errors) const override;
    void ReportTally(const UnitTally& tally) override;

private:
    /// The run's contract and working year; the run's row keeps neither.
    QString contract_;
    int workYear_ = 0;
};

using TRN_Eksp_RRSWI_1_1_4 = DescribedBy<TRN_Eksp_RRSWI_1_1_2, TRN_Eksp_RRSWI_1_1_2::Format114>;
using TRN_Eksp_RRSWI_1_1_5 = DescribedBy<TRN_Eksp_RRSWI_1_1_2, TRN_Eksp_RRSWI_1_1_2::Format115>;
