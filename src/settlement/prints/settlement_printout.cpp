/*
 * Gives the numbered settlement printouts their common frame: page setup, code at the top, and
 * time, version and page number at the foot. The code and the version text are read when the top
 * and bottom are built, so a derived constructor can still set them.
 */
#include "settlement/prints/settlement_printout.h"

#include "core/app_context.h"
#include "platform/values/clock.h"

using namespace report;

TqrRozlRapBase::TqrRozlRapBase(const QString& title, const PageSetup& setup) : TqrRapBaseClear(title, setup)
{
    versionLine_.reset();
    versionText_ = TRozlRapMain::GetProgramVersionText();
}

PageSetup TqrRozlRapBase::Landscape()
{
    return {.paper = report::Landscape(kA4), .margins = 8, .font = Tahoma(8)};
}

void TqrRozlRapBase::BuildTop(Document& page)
{
    page.Header(5).Text({}, reportCode_, Tahoma(7));
}

void TqrRozlRapBase::BuildBottom(Document& page)
{
    // A text set blank from outside falls back to the program's version.
    const QString version = versionText_.trimmed().isEmpty() ? "Tavrel wersja " + AppCtxGeneral().GetAppVersion(4)
                                                             : versionText_;
    // Both sides take 80, the version what is left: 120 on a page 280 wide.
    page.Footer(5)
        .Text({0, 1, 80}, Now(), Tahoma(7))
        .Text({80, 1, page.Width() - 160}, version, Tahoma(7) | kCentre)
        .PageNumber({page.Width() - 80, 1, 80}, "Strona %1 z %2", Tahoma(7) | kRight);
}

QString TRozlRapMain::GetProgramVersionText()
{
    const QString version = AppCtxGeneral().GetAppVersion(4);
    return version.isEmpty() ? QString("Tavrel") : "Tavrel wersja " + version;
}
