/*
 * Asks for a visit type, a staff resource, possibly a place, and a period, then deletes the
 * matching schedule after a confirmation. The base dialog supplies the period controls and their
 * checks. A place counts only for the resource kOfficeResource: the form, the validation and the
 * clearing of the input all follow that one rule and must change together.
 */
#include "scheduling/forms/schedules/deletion.h"

#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/leaving.h"
#include "scheduling/logic/schedules.h"

using namespace ui;

void TfTerm_HarmonogramUsun::Build()
{
    SetCaption("Usuwanie harmonogramu");
    // Switching to a staff resource other than kOfficeResource clears the place. Its editor is
    // disabled from then on, and a value left behind would still be passed to the deletion.
    SetContent(Column{
        Form{
            {"Komórka org.:", Lookup{"id_r_wyd", "QOLT&TER_R_WYDARZ"}},
            {"Personel:", Lookup{"idk_zas", "QOLT&ZASOB^OSO"}.OnChange([this] {
                 if (Input("idk_zas") != kOfficeResource)
                     Input("idk_zas_miejsca").Clear();
             })},
            {"Miejsce:", Lookup{"idk_zas_miejsca", "QOLT&ZASOB^MIE"}.EnabledWhen(
                             [this] { return Input("idk_zas") == kOfficeResource; })},
        }
            .Source(Inputs()),
        PeriodControls(),
    });
    SetButtons(Row{Spacer{}, Button{"Usuń", [this] { Delete(); }}.Icon("edit-delete").Default(),
                   Button{"Wyjście", ModalResult::Cancel}});
    // Gives the dialog its initial period, from today for one month.
    StartPeriod();
}

void TfTerm_HarmonogramUsun::ValidateInput()
{
    CheckPeriod({"Brak daty początku okresu usuwania harmonogramu.", "Brak daty końca okresu usuwania harmonogramu.",
                 "Data końca okresu usuwania harmonogramu nie może być mniejsza od daty początku."});
    Require(Input("id_r_wyd"), "Brak komórki organizacyjnej.");
    Require(Input("idk_zas"), "Brak zasobu personelu.");
    // For other staff the place stays empty and is passed on as such.
    if (Input("idk_zas") == kOfficeResource)
        Require(Input("idk_zas_miejsca"), "Brak zasobu miejsca.");
}

void TfTerm_HarmonogramUsun::Delete()
{
    // An editor that still has the focus may hold text not yet stored in the inputs, so it is
    // flushed before they are validated and read.
    FlushFocusedEditor();
    ValidateInput();
    if (!TMessageBox::Question("Zostanie usunięty harmonogram pracy w podanym okresie.\r\nZaplanowane wizyty nie "
                              "zostaną usunięte.\r\n\r\nKontynuować?"))
        return;
    {
        // The inner block ends the progress display before the closing message appears, and also
        // if the deletion throws.
        const ScopedProgress progress("Usuwanie harmonogramu...");
        TPF_Rezerwacje_FunDod::DeleteSchedulePeriod(
            {Input("idk_zas").AsString(), Input("id_r_wyd").AsString(), Input("idk_zas_miejsca").AsString()},
            Period::Days(First(), Last()));
    }
    TMessageBox::Info("Harmonogram został usunięty.");
}
