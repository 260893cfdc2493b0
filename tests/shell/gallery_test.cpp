/*
 * Exhibits the logon dialog and the main window, the latter once with two tasks started and once
 * with an unsaved edit.
 */
#include "sample_package.h"
#include "shell/windows/logon_window.h"
#include "support/screens/shell.h"

GALLERY_DIALOG(TfLogowanie, TfLogowanie({{"TAVREL", {}}}, "rejestracja").Execute())

TEST_F(Gallery, TfMotherForm)
{
    CreateSampleTables();
    RunningShell shell({SamplePackage});
    shell.Click("Księga sal").Press("Alt+Home").Click("Sale");
    Exhibit(shell.window, "form-TfMotherForm");
    shell.Click("Zmień").Type("Aula");
    Exhibit(shell.window, "form-TfMotherForm-edit");
}
