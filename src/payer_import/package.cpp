/*
 * Adds the windows for importing the payer's messages, reading the import log and importing
 * patients from spreadsheets to the program. Each entry ties a fixed number to a start title and a
 * main window; the log's entry also names a right and a tagged call.
 */
#include "payer_import/package.h"

#include "payer_import/forms/import_log.h"
#include "payer_import/forms/import_window.h"
#include "payer_import/forms/sheet_import.h"
#include "shell/program.h"

void TPF_Komunikacja_Importy(Program& program)
{
    program.Add({
        {.id = 2801,
         .start = StartEntry{Section::PayerExchange, "Import komunikatów NFZ"},
         .opens = {Main<TfRN_Importy>()}},
        {.id = 2809,
         .rights = {Right::ViewExchangeLogs},
         .start = StartEntry{Section::PayerExchange, "Dziennik importów"},
         .opens = {Main<TfRN_ImportyLog>()},
         .callables = {{call::Tagged(import_log_tag::kImportFolder), "Folder importów"}}},
        {.id = 2817,
         .start = StartEntry{Section::PayerExchange, "Import pacjentów i deklaracji z plików XLS (format Kamsoft)"},
         .opens = {Main<TfRN_ImportKamsoftXLS>()}},
    });
}
