/*
 * Asks for a step and a range of visits and passes both to RaiseVisitVersions. Accept requires a
 * chosen range and a confirmation before it takes the statement that yields the id_opi values. The
 * change itself runs in RunAndClose, whose callback returns the summary.
 */
#include "settlement/forms/tools/visit_versions_dialog.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "settlement/logic/tools/visit_versions.h"

using namespace ui;

void TfPodbijWersjeWizyty::Build()
{
    SetCaption("Zbiorcze podwyższenie wersji wizyt");
    SetContent(Column{
        Form{{"Zwiększenie wersji wizyty o:", Number{"krok"}.Range(1, 1000).Spin().NotEmpty().Width(6)}}.Source(Inputs()),
        RangeGroup(),
    });
    SetButtons(AcceptButtons());
    // Starts at the lowest step that the field's range accepts.
    Input("krok") = 1;
}

void TfPodbijWersjeWizyty::Accept()
{
    if (ChosenRange() == Range::None) {
        TMessageBox::Error("Należy wybrać zakres wizyt");
        return;
    }
    if (!TMessageBox::Question("Czy na pewno podwyższyć wersję zaznaczonych wizyt?")) {
        TMessageBox::Error("Podwyższenie anulowane");
        return;
    }
    // Without the browse's statement "all" has nothing to go by, and the dialog stays open.
    const std::optional<db::Statement> visits = ChosenRows("id_opi");
    if (!visits)
        return;
    const int step = Input("krok").AsInt();
    // The lambda borrows visits and step by reference, so it has to run before Accept returns.
    RunAndClose([&] {
        const int count = TPF_RozlNfz_FunDod::RaiseVisitVersions(*visits, step);
        return QString("Podsumowanie\r\n\r\nZmienione pozycje: %1").arg(count);
    });
}
