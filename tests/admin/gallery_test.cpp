/*
 * Takes the gallery's pictures of activity 1024 with one setting selected, and of the dialog that
 * F6 opens.
 */
#include "admin/package.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_SysAdmin)

TEST_F(Gallery, TfUstawienie)
{
    user.reset();
    RunningShell shell(GalleryPackages());
    shell.Start(1024).Grid().Select("Rodzaj autoryzacji świadczeń");
    Exhibit(shell.window, "activity-1024");
    ExhibitDialog("form-TfUstawienie", [&] { shell.Press("F6"); });
}
