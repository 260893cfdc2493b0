#include "office/forms/records/anthropometry.h"
#include "support/screens/gallery.h"

GALLERY_FORM(TfDaneMedAntropometria, .keys = {1, 0, "1"})
GALLERY_FORM(TfWynikAntropometria, .keys = {{}, 1}, .start = Op::New, .allow = Op::Refresh | Op::New)
