/*
 * Takes the printout out of a report's preview, and checks a printout before writing it as a PDF.
 */
#include "support/screens/printouts.h"

#include "forms/reports/preview_window.h"
#include "platform/files/files.h"
#include "platform/report/export.h"

report::Printout PreviewOf(const std::function<void()>& show)
{
    const auto shown = std::make_shared<report::Printout>();
    // Must be set before show() opens the preview. The printout is copied before the click closes
    // the window it came from.
    ExpectDialog([shown](FormDriver& window) {
        *shown = dynamic_cast<TfBryRapPreview&>(window.Widget()).Shown();
        window.Click("Zamknij");
    });
    show();
    Settle();
    return *shown;
}

void ExhibitPrintout(const report::Printout& printout, const QString& name)
{
    EXPECT_NE(TextOf(printout), "");
    EXPECT_EQ(LayoutFaults(printout).join("\n").toStdString(), "") << "in " << name.toStdString();
    if (const QString file = GalleryFile("print-" + name + ".pdf"); !file.isEmpty())
        WriteFile(file, report::ToPdf(printout));
}
