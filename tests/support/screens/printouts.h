// Printouts in tests of screens and in the gallery, where each is one line of its folder's gallery_test.cpp:
//
//     GALLERY_PRINTOUT(TrPodsumowanieWizytyA4, kDemoVisit)
#pragma once

#include "forms/reports/report_base.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/screens/gallery.h"

/// What the preview that `show` opens has in it. The preview is closed without printing.
report::Printout PreviewOf(const std::function<void()>& show);

/// Checks that the printout says something, with no text cut off or over another, and writes print-NAME.pdf.
void ExhibitPrintout(const report::Printout& printout, const QString& name);

/// After the class come the arguments of its constructor.
#define GALLERY_PRINTOUT(Report, ...)                                                                                  \
    TEST_F(Gallery, Report)                                                                                            \
    {                                                                                                                  \
        ExhibitPrintout(Report(__VA_ARGS__).Prepare(), #Report);                                                       \
    }
