/*
 * Merges two patient cards into one after showing who stays and who is removed. Each side has a
 * lookup and a description that follows it, and the two sides can be swapped. Merging goes from
 * the obstacle check, through the effect on declarations and the user's confirmation, to a
 * withdrawal date if one is needed; until MergePatients is called the user can still back out.
 */
#include "patients/forms/merge/merge_dialog.h"

#include "core/message_box.h"
#include "data/db.h"
#include "declarations/logic/declarations.h"
#include "dictionaries/controls/words.h"
#include "patients/forms/withdrawal_date.h"
#include "patients/logic/address.h"
#include "patients/logic/patient_facts.h"
#include "platform/ui/leaving.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Pacjent_FunDod;
using TPF_Dekl_FunDod::DeclarationImpact;

namespace {

// An id without a patient gives an empty text. The address is escaped because the label is markup,
// in which a character such as < would be read as a tag.
QString Describe(int patient)
{
    const auto row = db::FirstRow(R"sql(
        SELECT ulica, nr_domu, nr_lokalu, kod_poczt, miasto,
               (SELECT count(*) FROM opieka o WHERE o.id_pac = p.id_pac) AS wizyty
          FROM pacjent p WHERE id_pac = :0)sql",
                                  patient);
    if (!row)
        return {};
    return Format("%s<BR>%s<BR>Wizyty: <B>%d</B>, aktywne deklaracje: <B>%d</B>", BuildPatientHeaderHtml(patient),
                  EscapeMarkup(FormatAddress(Address::Of(*row))), (*row)["wizyty"],
                  TPF_Dekl_FunDod::CountDeclarationsWithStatus(patient, DeclarationStatus::kActive));
}

// An impact that matches none of the branches adds no sentence about declarations, so only the
// general warning and the question remain.
QString Warning(DeclarationImpact impact)
{
    QString text = "Scalenia pacjentów nie można cofnąć.\n";
    if (impact == DeclarationImpact::Corrected)
        text += "Niewyeksportowane deklaracje usuwanego pacjenta otrzymają dane pacjenta, który pozostaje.\n";
    else if (impact == DeclarationImpact::ReplacedForPesel)
        text += "Aktywne deklaracje usuwanego pacjenta zostaną wycofane z datą ich podpisania.\n";
    else if (impact == DeclarationImpact::ReplacedForGood)
        text += "Aktywne deklaracje usuwanego pacjenta zostaną wycofane z datą, którą należy podać.\n";
    return text + "Czy scalić pacjentów?";
}

} // namespace

TfScalaniePacjentow::TfScalaniePacjentow(const Variant& kept, const Variant& duplicate)
    : kept_{kept}, duplicate_{duplicate}
{
}

// Reads the control, not the initial value, so it follows a swap or another choice. It needs Build
// to have run, since the pointer is null before that.
int TfScalaniePacjentow::KeptPatient() const
{
    return kept_.patient->Value().AsInt();
}

void TfScalaniePacjentow::Build()
{
    SetCaption("Scalanie pacjentów");
    SetContent(Column{
        Card("Pacjent, który pozostaje", kept_),
        Card("Pacjent usuwany", duplicate_),
        Label{"Wizyty, rezerwacje, dokumenty i dane medyczne usuwanego pacjenta zostaną przeniesione."}.Muted(),
    });
    SetButtons(Row{
        AddAction("Zamień", [this] { Swap(); }),
        Spacer{},
        Button{AddAction("Scal", [this] { Merge(); }).Shortcut("F9")}.Primary(),
        Button{"Anuluj", ModalResult::Cancel},
    });
}

// The lambdas keep a reference to the side, so it must outlive the content; kept_ and duplicate_
// are members for that reason.
Element TfScalaniePacjentow::Card(const QString& title, Side& side)
{
    // OnChange covers later choices; the patient given at the start is described here.
    side.description = Describe(side.initial.AsInt());
    const auto describe = [&side] { side.description = Describe(side.patient->Value().AsInt()); };
    const Form fields{
        {"Pacjent:", Lookup{{}, "QOLT&PACJENCI"}.Required().Initial(side.initial).As(side.patient).OnChange(describe)},
        Label{[&side] { return side.description; }}.Height(3),
    };
    return Group{title, fields};
}

void TfScalaniePacjentow::Swap()
{
    // The value is saved before it is overwritten. With 5 kept and 8 removed, the first side
    // becomes 8 and the second gets the saved 5.
    const Variant kept = kept_.patient->Value();
    kept_.patient->SetValue(duplicate_.patient->Value());
    duplicate_.patient->SetValue(kept);
}

void TfScalaniePacjentow::Merge()
{
    // A value still being typed has to reach its control before the two patients are read.
    LeaveFocusedEditor();
    const MergedPair pair{KeptPatient(), duplicate_.patient->Value().AsInt()};
    if (const QString obstacle = FindMergeObstacle(pair); !obstacle.isEmpty())
        throw Error(obstacle);

    const DeclarationImpact impact = CheckMergedDeclarations(pair);
    if (!TMessageBox::ConfirmWarning(Warning(impact)))
        return;
    // Three outcomes are kept apart: an empty optional means the user gave up the date dialog, a
    // null date means that no date is needed, and a valid date is the one chosen. Testing the
    // optional, not the date, lets the second case go on.
    const std::optional<QDate> withdrawal =
        impact == DeclarationImpact::ReplacedForGood ? TfDataWycofDekl::Execute(pair.duplicate) : QDate();
    if (!withdrawal)
        return;
    // The dialog closes after the merge, so if that throws it stays open.
    MergePatients(pair, *withdrawal);
    Close(ModalResult::Ok);
}
