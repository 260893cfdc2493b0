// The grouper's requests to the payer (JGP): the stored phase-0 copies of the sets that the local grouper prepared,
// not sent yet or, on request, not answered yet, one `zestaw-swiadczen` each under the grouper's own `komunikat`. A
// set is a unit of the export engine, marked as sent only once its copy is in the file.
#pragma once

#include "payer_export/logic/framework/exporter.h"

class TRN_Eksp_JGP : public TRN_Eksporty {
public:
    explicit TRN_Eksp_JGP(int exportId);

    static const ExportFormat& Format();

protected:
    QString AdjustHeader(AttributeValues& values) override;
    std::optional<db::Statement> SelectUnits(const ExportParameters& parameters) override;
    QString WriteUnit(int unit) override;
    void ReportSelection(int count) override;

private:
    /// Which care episodes' sets the filters leave; empty when no filter is set.
    db::Statement Restriction() const;
};
