/*
 * Names the import package and three activities for the gallery.
 */
#include "payer_import/package.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Komunikacja_Importy)

GALLERY_ACTIVITY(2801)
GALLERY_ACTIVITY(2809)
GALLERY_ACTIVITY(2817)
