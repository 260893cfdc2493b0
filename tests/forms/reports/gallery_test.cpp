/*
 * Opens sample windows and lays out sample reports as gallery exhibits, the last one built from
 * the rows of dbap_prawa.
 */
#include "forms/reports/dataset_report.h"
#include "forms/reports/print_range_dialog.h"
#include "forms/reports/printer_dialog.h"
#include "sample_reports.h"
#include "support/screens/printouts.h"

GALLERY_DIALOG(TfBryRapPreview, SampleList().Preview())
GALLERY_DIALOG(TdlgRapPrint, TdlgRapPrint(2, "Laserowa").ShowModal())
GALLERY_DIALOG(PrinterDialog, FakePrinters printers; PrinterDialog({}).ShowModal())
GALLERY_PRINTOUT(SampleList)
GALLERY_PRINTOUT(SampleForm)

TEST_F(Gallery, TQRDataSetReport)
{
    Dataset rights;
    rights.Open("SELECT * FROM dbap_prawa");
    TQRDataSetReport report(rights);
    report.title = "Prawa";
    report.description = TqrRapBase::StampRows().join(u'\n');
    ExhibitPrintout(report.Prepare(), "TQRDataSetReport");
}
