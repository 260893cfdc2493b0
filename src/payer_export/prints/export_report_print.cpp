/*
 * Prints the title in bold 12 pt, then each line of the run's report, wrapped where it exceeds the
 * page width.
 */
#include "payer_export/prints/export_report_print.h"

using namespace report;

TrRN_EksportRaport::TrRN_EksportRaport(const QString& scheme, QStringList lines)
    : TqrRapBaseClear(scheme, {.font = Tahoma(8)}), lines_(std::move(lines))
{
}

void TrRN_EksportRaport::Build(Document& page)
{
    page.Band(8).Text({}, GetReportTitle(), Size(12) | kBold);
    for (const QString& line : lines_)
        page.Band(3.5).Wrapped({}, line);
}
