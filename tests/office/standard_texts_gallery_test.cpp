/*
 * Shows the standard-text window for the gallery twice: as it opens, and again with a folder and a
 * new text just added.
 */
#include "office/forms/standard_texts/pickers.h"
#include "support/screens/gallery.h"

GALLERY_DIALOG(TfTekstyStd, TPF_Gabinet_FunDod::PickStandardText("BADFIZ"))

TEST_F(Gallery, TfTekstyStdWithANewText)
{
    ExpectDialog([](FormDriver& window) {
        window.Click("Foldery").Press("Shift+F7").Type("Gardło").Press("Enter");
        Exhibit(window.Press("F7").Widget(), "form-TfTekstyStd-new");
        window.Press("F9");
    });
    TPF_Gabinet_FunDod::PickStandardText("ROZNE");
}
