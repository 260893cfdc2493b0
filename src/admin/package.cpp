#include "admin/package.h"

#include "admin/forms/settings_list.h"
#include "shell/program.h"

void TPF_SysAdmin(Program& program)
{
    // Everybody has settings of their own; the dialog guards those of the installation.
    program.Add({
        {.id = 1024,
         .start = StartEntry{Section::Administration, "Konfiguracja"},
         .opens = {Main<TfKonfiguracja>({}, Op::Refresh, Op::Refresh | Op::Edit)},
         .callables = {{call::kEdit, "Zmień"}}},
    });
}
