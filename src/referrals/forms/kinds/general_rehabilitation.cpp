/*
 * Edits the referral to day-centre rehabilitation, which beyond the common part holds only a
 * purpose text and the diagnoses. Build binds the query, makes the template action and lays out
 * the form; the layout fills purpose_, which that action later writes into. A new referral starts
 * with a ready purpose and the visit's main diagnosis, and ValidateKind checks both parts.
 */
#include "referrals/forms/kinds/general_rehabilitation.h"

#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/prints/general_rehabilitation_print.h"

#include <QKeyEvent>

using namespace ui;

TfSkierowanieRehabOgolnoustr::TfSkierowanieRehabOgolnoustr()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("RHOGO"))
{
}

void TfSkierowanieRehabOgolnoustr::Build()
{
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status,
               skier_tekst(s.id_skier, 'CEL') AS cel
          FROM skierowanie s
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    record = {.name = "Skierowanie na rehabilitację ogólnoustrojową w ośrodku dziennym", .texts = {{"cel", "CEL"}}};

    // purpose_ is still null here and is read only when the action runs, after SetContent has
    // filled it.
    Action& templates = AddAction("Szablony tekstów", [this] {
                            TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *purpose_);
                        }).EnabledWhen([this] { return MayWrite(); });
    // With Param 1 the template button is left out as well, so F2 must not offer templates either.
    const auto f2 = [this, &templates](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier || Param() == 1)
            return false;
        templates.Execute();
        return true;
    };
    SetContent(Column{
        GeneralPart(),
        Heading{"Cel wydania"},
        Row{Memo{"cel"}.Lines(4).As(purpose_).OnKey(f2).Named("mlCel").Stretch(),
            Param() == 1 ? Element() : Element(Column{Button{templates}.Hint("Szablony tekstów"), Spacer{}})},
        Heading{"Rozpoznania"},
        DiagnosesPart(),
    });
}

void TfSkierowanieRehabOgolnoustr::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // The ready sentence satisfies the check for a blank purpose unless the user clears it.
    Field("cel") = "Proszę o rehabilitację ogólnoustrojową w ośrodku dziennym.";
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
}

void TfSkierowanieRehabOgolnoustr::ValidateKind()
{
    if (const auto refusal = Diagnoses().ValidateDiagnoses())
        Refuse(true, TfrmSkierRozpoznania::kGridName, *refusal);
    Refuse(Field("cel").IsBlank(), "mlCel", "Brak celu wydania skierowania.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieRehabOgolnoustr::CreatePrintout(PrintFormat format)
{
    return PrintoutOnPaper<TrSkierowanieRehabOgolnoustr>(GetReferralId(), format);
}
