/*
 * Registers one activity and two printouts of the registers package with the gallery.
 */
#include "registers/package.h"
#include "registers/prints/book_print.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Rejestry)

GALLERY_ACTIVITY(3030)
GALLERY_PRINTOUT(TrKsiega, TKsiega::kAdmissionsBook, {}, TrKsiega::Layout::Regulation)
GALLERY_PRINTOUT(TrKsiegaRatMed, TStructuredData())
