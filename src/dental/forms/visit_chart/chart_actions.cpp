// The actions of the chart form: its elements, its versions, its printout and file, and the tabs' services.
#include "dental/forms/visit_chart/chart_form.h"

#include "forms/controls/combo_box.h"
#include "platform/values/scoped.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dental/forms/visit_chart/chart_dialogs.h"
#include "dental/prints/chart_printout.h"
#include "forms/base/opening.h"
#include "platform/ui/outside/desktop.h"

namespace {

constexpr auto kCaption = "Diagram zębowy";
constexpr int kPositionDialog = 1538;

enum Keys { kPatient, kVisit, kCell, kAge, kStart, kEnd, kPerformer, kCommercial };

bool Ask(const QString& question)
{
    return TMessageBox::Question(question, kCaption);
}

} // namespace

// The chart is prepared for a change only after the dialog has given a placement, so a cancelled
// dialog leaves the chart and its versions alone.
void TfStomatologia_DiagramZ::AddToothAction()
{
    // The starting result has an empty placement, which the test below takes as nothing chosen.
    const FormResult added = ShowModalEx<TfStomatologia_AddZab_aux>(
        {.start = Op::New, .allow = Op::New, .result = Variant::List{QString(), 0}});
    const Variant::List result = added.value.IsList() ? added.value.AsList() : Variant::List{};
    if (result.empty() || result[0].AsString().isEmpty())
        return;
    if (!PrepareChange())
        return;
    DiagMain->AddTooth(result[0].AsString(), result.size() > 1 && result[1].AsInt() == 1, false);
    // A tooth on which nothing is placed is still a row of the chart.
    DiagMain->NotifyElements(true);
}

// Asks once, then applies the change to the selected teeth; selected containers of other kinds are
// passed over.
void TfStomatologia_DiagramZ::SelectedTeeth(const QString& question,
                                            const std::function<void(TDiag3BaseContainer&)>& change)
{
    if (DiagMain->NoneSelected() || !Ask(question))
        return;
    // Once, before the containers are taken: a new version replaces them all.
    if (!PrepareChange())
        return;
    // The teeth are gathered before the first change, so a change may alter the container list
    // without upsetting the walk. The pointers do not own the teeth: a change must not destroy a
    // tooth that is still waiting its turn.
    std::vector<TDiag3BaseContainer*> teeth;
    for (const std::unique_ptr<TDiag3BaseContainer>& container : DiagMain->Containers)
        if (container->Rodzaj == TKontenerType::Tooth && container->SelState != TDiag3BaseContainer::NotSelected)
            teeth.push_back(container.get());
    for (TDiag3BaseContainer* tooth : teeth)
        change(*tooth);
}

// Turns the selected teeth into milk teeth or permanent ones. Teeth already of the wanted kind,
// and those without a crown or a root, are left out.
void TfStomatologia_DiagramZ::ChangeDentition(const QString& question, bool toMilk)
{
    if (DiagMain->NoneSelected() || !Ask(question))
        return;
    if (!PrepareChange())
        return;
    // A change replaces the container, so the search starts over after each.
    for (;;) {
        TDiag3BaseContainer* next = nullptr;
        for (const std::unique_ptr<TDiag3BaseContainer>& container : DiagMain->Containers)
            if (container->Rodzaj == TKontenerType::Tooth && container->SelState != TDiag3BaseContainer::NotSelected &&
                container->CzyMleczny != toMilk && !container->BrakKorony && !container->BrakKorzenia) {
                next = container.get();
                break;
            }
        if (!next)
            return;
        // After the call next may point to a destroyed container, so it is compared by address and
        // used again only once it is found in the list. An unchanged count with next still present
        // means that nothing was replaced; deselecting the tooth takes it out of the next search,
        // which lets the loop end.
        const std::size_t before = DiagMain->Containers.size();
        DiagMain->ChangeToothType(*next, toMilk ? 1 : 2);
        // A tooth that has no counterpart of the other kind stays as it is; it must not be tried for ever.
        if (DiagMain->Containers.size() == before &&
            std::any_of(DiagMain->Containers.begin(), DiagMain->Containers.end(),
                        [next](const auto& container) { return container.get() == next; }))
            next->Deselect();
    }
}

// Without a patient, or when no row is found, the chart is still printed, with the name and number
// empty.
void TfStomatologia_DiagramZ::PrintChart()
{
    QString surname, pesel;
    if (!GetKeyValue(kPatient).IsBlank())
        if (const std::optional<db::Row> patient =
                db::FirstRow(R"sql(SELECT nazwisko, pesel FROM pacjent WHERE id_pac = :0)sql", GetKeyValue(kPatient))) {
            surname = (*patient)["nazwisko"].AsString();
            pesel = (*patient)["pesel"].AsString();
        }
    TDiagramZebRep::PrintChart(surname, pesel, "Wersja " + cbDiagram->currentText(), DiagMain->PaintToBitmap());
}

// The same caption gives the proposed file name and goes into the bitmap call. Closing the file
// dialog gives no path, which ends the action without an error.
void TfStomatologia_DiagramZ::SaveChart()
{
    QString text;
    if (const std::optional<db::Row> patient = db::FirstRow(
            R"sql(SELECT nazwisko, imiona, pesel FROM pacjent WHERE id_pac = :0)sql", GetKeyValue(kPatient)))
        text = (*patient)["nazwisko"].AsString() + " " + (*patient)["imiona"].AsString() + " " +
               (*patient)["pesel"].AsString() + " ";
    const QString caption = text + " z dnia " + GetKeyValue(kStart).AsString() + " wersja " + cbDiagram->currentText();
    const std::optional<QString> path = Outside<Desktop>::Get().ChooseFileToSave(
        {.caption = "Zapisz diagram", .path = MakeFileName(caption) + ".bmp", .filters = "Bitmapy (*.bmp)"});
    if (path && !DiagMain->SaveToBitmapFile(*path, caption))
        throw Error("Nie udało się zapisać pliku " + *path + ".");
}

// An edit in progress is saved first.
void TfStomatologia_DiagramZ::NewVersionAction()
{
    if (Master().Editing()) {
        if (!Ask("Przed utworzeniem nowego diagramu obecny zostanie zapiany.\r\nCzy chcesz kontynuować?"))
            return;
        ActAccept.Execute();
        // Still editing after the accept means that the save did not go through, so no new version
        // is started on top of it.
        if (Master().Editing())
            return;
    }
    datamgrMain.EditData();
    if (!NewChartVersion())
        TMessageBox::Error("Nie utworzono nowej wersji diagramu", kCaption);
}

// The version is kept and gets status 1. The form's own flag and the chart are set along with the
// row, so that what is shown agrees with it at once.
void TfStomatologia_DiagramZ::MarkWrongAction()
{
    if (rows_->headers.IsEmpty() || !rows_->headers.Locate("id_diagramu", shownChart_))
        return;
    datamgrMain.EditData();
    rows_->headers.Edit();
    rows_->headers["status"] = 1;
    rows_->headers.Post();
    shownValid_ = false;
    DiagMain->SetValid(false);
}

// The chart is checked before the dialog opens, so the user does not fill it in for a version that
// cannot be changed.
void TfStomatologia_DiagramZ::NewServiceAction()
{
    if (!RequireEditableChart())
        return;
    const FormResult chosen =
        ShowModalEx<TfStomatologia_AddUsluga_aux>({.start = Op::New,
                                                   .allow = Op::New | Op::Edit,
                                                   .extras = {TfStomatologia_AddUsluga_aux::PaletteValue(palette_)}});
    if (!chosen.value.IsList())
        return;
    const Variant::List result = chosen.value.AsList();
    if (result.size() < 4 || !PrepareChange())
        return;
    // The dialog returns attribute, service, placement and surfaces, while this method takes the
    // surfaces before the placement; hence index 3 comes before index 2.
    AddServiceSymbol(result[0].AsInt(), result[1].AsString(), result[3].AsString(), result[2].AsString());
}

// Needs both a running flow and a position to show; otherwise the action does nothing.
void TfStomatologia_DiagramZ::PositionDataAction()
{
    if (HasFlow() && !rows_->positions.IsEmpty())
        Flow().StartFromForm(kPositionDialog, *this);
}
