/*
 * Shows the range choice for completing ICD-9 procedures, and on accept turns the chosen visits
 * into a statement, runs the completion over it and reports the two counts it returns.
 */
#include "settlement/forms/tools/dental_procedures_dialog.h"

#include "dictionaries/controls/words.h"
#include "settlement/logic/tools/dental_procedures.h"

using namespace ui;

void TfUzupelnijICD9::Build()
{
    SetCaption("Uzupełnienie procedur ICD9");
    SetContent(Column{RangeGroup("Zakres uzupełniania")});
    SetButtons(AcceptButtons());
}

void TfUzupelnijICD9::Accept()
{
    // Without a choice the run takes every visit of the browse.
    const std::optional<db::Statement> visits =
        ChosenRows("id_opi", ChosenRange() == Range::Selected ? Range::Selected : Range::All);
    // An empty result ends the accept here, before RunAndClose, so nothing is completed.
    if (!visits)
        return;
    RunAndClose([&] {
        const auto [added, notFound] = TPF_RozlNfz_FunDod::CompleteDentalProcedures(*visits);
        return QString("Podsumowanie\r\n\r\nLiczba dodanych procedur ICD9: %1\n\rLiczba rozliczeń, dla których nie "
                       "znaleziono procedur: %2")
            .arg(added)
            .arg(notFound);
    });
}
