// A data form's life: what it is opened with, how it starts, and how it closes.
#include "core/activities/activity_data.h"
#include "core/message_box.h"
#include "forms/base/data_form_internals.h"
#include "forms/grids/grid_helpers.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/layout.h"
#include "platform/ui/markup.h"
#include "platform/values/class_name.h"

namespace {

// Buttons are counted from 0, so the default is Cancel and the form stays open unless the user
// picks Ok.
bool AskToCloseAnyway(const std::exception& error)
{
    const QString text =
        QString("W trakcie sprawdzania czy dane zostały zmodyfikowane wystąpił błąd:\r\r%1 [%2]\r\r"
                "Czy zamknąć bezwzględnie okno?\r(ew. dokonane modyfikacje danych nie zostaną zapisane)")
            .arg(ErrorText(error), ClassNameOf(typeid(error)));
    return ShowMessage({text, "Błąd", Message::Icon::Error, {Answer::Ok, Answer::Cancel}, 1}) == Answer::Ok;
}

// Too many values throw before anything is copied, so the slots keep what they had. Too few leave
// the rest unassigned: the single value 7 in three slots gives 7 and two unassigned ones, with
// nothing left over from an earlier call.
template <size_t count>
void Assign(std::array<Variant, count>& slots, const std::vector<Variant>& values, const char* tooMany)
{
    if (values.size() > count)
        throw Error(tooMany);
    std::fill(std::copy(values.begin(), values.end(), slots.begin()), slots.end(), Variant());
}

} // namespace

TfBFDSets::TfBFDSets()
    : ActExit(actlistCommon.Add("Wyjście (Alt-F4)")),
      ActRefresh(actlistCommon.Add("Odśwież (F3)")),
      ActNew(actlistCommon.Add("Nowy (F7)")),
      ActEdit(actlistCommon.Add("Edycja (F6)")),
      ActAccept(actlistCommon.Add("Zatwierdź (F9)")),
      ActAcceptEx(actlistCommon.Add("Zatwierdź z akcją")),
      ActCancel(actlistCommon.Add("Anuluj")),
      ActDelete(actlistCommon.Add("Usuń (F8)")),
      ActChoice(actlistCommon.Add("Wybierz")),
      d_(std::make_unique<Internals>())
{
    SetUpActions();
    SetUpData();
}

TfBFDSets::~TfBFDSets() = default;

// The opener's values are stored before the form is built, so Build can already read the keys and
// ask Allows. The permissions are put into force only after it, when the joined forms are known
// and the form has hidden the actions that it does not want.
void TfBFDSets::Prepare(const Opening& opening)
{
    SetKeys(opening.keys);
    SetExtraValues(opening.extras);
    resultValue = opening.result;
    d_->start = opening.start;
    d_->operations = opening.allow;
    d_->param = opening.param;
    if (opening.dataset) {
        // Handlers must not take the change of dataset for a change of state or of row. The state
        // is therefore noted by hand, as the starting point for the next real change.
        const Suspend quiet(dsMain.onStateChange, dsMain.onDataChange);
        dsMain.SetDataset(opening.dataset);
        d_->previousState = dsMain.State();
        datamgrMain.masterExternal = true;
        datamgrMain.applyDeferred = true;
    }
    EnsureBuilt();
    SetOperations(d_->operations);
}

// The start operation is read when the form is initiated, so a later call changes only the
// parameter and the permissions.
void TfBFDSets::InitEmbedded(Op start, Operations allow, int param)
{
    d_->start = start;
    d_->param = param;
    SetOperations(allow);
}

void TfBFDSets::InitiateOnly()
{
    EnsureBuilt();
    // Raised before the hooks run, so an Initiate reached from one of them returns at once.
    d_->initiated = true;
    AfterBuild();
    IntActInitiateExecute();
    PrepareFormGrids(*this);
    // The opener's dataset is already open, so only the details remain to be opened. Its state
    // events were held back in Prepare, so the form's mode has to be brought up to date here.
    if (datamgrMain.masterExternal && Master().Active()) {
        datamgrMain.OpenDetails();
        UpdateFormMode();
    }
}

void TfBFDSets::Initiate()
{
    if (d_->initiated)
        return;
    InitiateOnly();
    // The operation is posted before the block of PostStarted, so AfterStart finds it done. This
    // order must be kept.
    StartOperation(d_->start);
    PostStarted();
}

void TfBFDSets::PostStarted()
{
    // Posted, so that it comes after whatever the start operation has queued before it. An
    // embedded form leaves the focus to the form around it.
    Post([this] {
        d_->started = true;
        UpdateState();
        if (!IsEmbedded())
            SettleFocus(true);
        AfterStart();
    });
}

bool TfBFDSets::HasStarted() const
{
    return d_->started;
}

Action* TfBFDSets::ActionOfStart(Op operation)
{
    if (operation == Op::None)
        return nullptr;
    if (operation == Op::Choice)
        throw Error("Nie obsługiwana przez kolejkę operacja formatki");
    // Whatever is not named before ends as a delete, so a new Op needs a branch of its own here.
    return operation == Op::Refresh ? &ActRefresh
           : operation == Op::New   ? &ActNew
           : operation == Op::Edit  ? &ActEdit
                                    : &ActDelete;
}

void TfBFDSets::StartOperation(Op operation)
{
    if (Action* action = ActionOfStart(operation))
        Post([action] { action->onExecute(); });
}

FormResult TfBFDSets::ExecuteModal(Backdrop backdrop)
{
    // A dialog reads its data before it shows: when they cannot be read, the error reaches the opener, which tells
    // it, and nothing opens, rather than a dialog without its data.
    if (!d_->initiated) {
        InitiateOnly();
        // Run directly, not through StartOperation: a posted handler could not pass its error to
        // the caller.
        if (Action* action = ActionOfStart(d_->start))
            action->onExecute();
        PostStarted();
    }
    const ModalResult modal = ShowModal(backdrop);
    return {modal, resultMask, resultValue};
}

// The form is marked as started at once, since no event loop runs for it here. An error in
// InitiateOnly goes to the caller; one in the two actions brings up the form, which ExecuteModal
// then only shows, because it is already initiated. Without an error, an empty resultMask means
// that nothing was done and gives Cancel.
FormResult TfBFDSets::ExecuteNewRecord()
{
    InitiateOnly();
    d_->started = true;
    try {
        ActRefresh.onExecute();
        ActNew.onExecute();
    } catch (const std::exception&) {
        return ExecuteModal(Backdrop::Plain);
    }
    return {resultMask.IsEmpty() ? ModalResult::Cancel : ModalResult::Ok, resultMask, resultValue};
}

/// The main window does this for the forms that it shows, under the number of their activity.
void TfBFDSets::RememberGridLayout()
{
    // The section comes from the class name: TfBFDSets gives "0_BFDSets". Loading and saving must
    // use the same one, and renaming a class leaves its saved layouts behind.
    const QString section = "0_" + (ClassName().startsWith("Tf") ? ClassName().mid(2) : ClassName());
    PrepareFormGrids(*this, section);
    d_->subscriptions.push_back(closed.Subscribe([this, section] { SaveGridLayout(section, *this); }));
}

void TfBFDSets::AddWindowParts()
{
    RememberGridLayout();
    if (!HasButtons())
        SetButtons(StandardButtons());
}

ui::Element TfBFDSets::StandardButtons()
{
    using namespace ui;
    // Exit gives way to Cancel in a form opened for one operation. With only Op::New allowed, it
    // stays hidden during the edit and appears once Cancel is disabled. HasStarted keeps it from
    // showing before the first operation, when Cancel is disabled too.
    return Row{
        Button{ActEdit}.VisibleWhen([this] { return !dsMain.autoEdit && Allows(Op::Refresh); }),
        Spacer{},
        Button{ActAcceptEx},
        Button{ActAccept}.Primary(),
        Button{ActCancel}.Cancels(),
        Button{ActExit}.Cancels().VisibleWhen(
            [this] { return Allows(Op::Refresh) || !ActCancel.visible || (HasStarted() && !ActCancel.enabled); }),
    };
}

bool TfBFDSets::FormCloseQuery(ModalResult result)
{
    try {
        SaveChangesQuery();
    } catch (const Abort&) {
        // The user's Cancel arrives as an Abort and must reach the caller as it is; in the handler
        // below it would be shown as an error, with an offer to close anyway.
        throw;
    } catch (const std::exception& error) {
        return AskToCloseAnyway(error);
    }
    // An inner form that works on a dataset handed to it is not asked, as its changes belong to
    // the owner of that dataset. The first refusal ends the round and keeps this form open.
    for (TfBFDSets* inner : EmbeddedForms())
        if (!inner->datamgrMain.masterExternal && !inner->FormCloseQuery(result))
            return false;
    return true;
}

/// A form opened without the right to refresh is there for one operation.
void TfBFDSets::CloseIfDone()
{
    // The result is taken and cleared first, so it serves for one attempt: if the form stays open
    // now, a later call does not close it on an old result.
    const ModalResult result = std::exchange(d_->done, ModalResult::None);
    if (result != ModalResult::None && !Allows(Op::Refresh) && !Master().Editing())
        Close(result);
}

bool TfBFDSets::IsBusy() const
{
    return Window::IsBusy() || datamgrMain.GetMode() != TDSetsMgr::Mode::None;
}

std::vector<TfBFDSets*> TfBFDSets::EmbeddedForms() const
{
    std::vector<TfBFDSets*> forms;
    // The search goes through all levels, so Outer picks out the forms directly inside this one
    // and drops those nested deeper.
    for (QWidget* widget : findChildren<QWidget*>())
        if (auto* form = dynamic_cast<TfBFDSets*>(widget); form && form->Outer() == this)
            forms.push_back(form);
    return forms;
}

// Has to be called while the outer form is being set up, and passes on later changes too:
// SetOperations repeats the permissions for each joined form.
void TfBFDSets::JoinEditing(TfBFDSets& inner)
{
    d_->joined.emplace_back(&inner);
    // With Refresh always allowed, CloseIfDone never closes the inner form by itself.
    inner.SetOperations(GetOperations() | Op::Refresh);
    // One edit has one accept: F9 in the inner form saves the whole, as the outer form's apply saves the inner one.
    inner.ActAccept.onExecute = [this] { ActAccept.Execute(); };
    d_->subscriptions.push_back(inner.AddModeListener([this, &inner] {
        if (inner.Master().Editing())
            SlaveAutoEdit();
    }));
}

Variant TfBFDSets::GetKeyValue(int index) const
{
    // An index beyond the array throws std::out_of_range; the same holds for setting a key.
    return datamgrMain.dataParams.at(index);
}

void TfBFDSets::SetKeyValue(int index, const Variant& value)
{
    datamgrMain.dataParams.at(index) = value;
}

void TfBFDSets::SetKeys(const std::vector<Variant>& keys)
{
    Assign(datamgrMain.dataParams, keys, "Przekroczony limit liczby składników klucza formatki");
}

Variant TfBFDSets::ExtraValue(int index) const
{
    return d_->extras.at(index);
}

void TfBFDSets::SetExtraValue(int index, const Variant& value)
{
    d_->extras.at(index) = value;
}

void TfBFDSets::SetExtraValues(const std::vector<Variant>& values)
{
    Assign(d_->extras, values, "Za dużo przekazanych wartości dodatkowych");
}

int TfBFDSets::Param() const
{
    return d_->param;
}

QString TfBFDSets::GetFormTitle()
{
    // The title is read as markup, so the caption is escaped, and an empty one still leaves a star
    // to be seen.
    return Caption().isEmpty() ? "*" : EscapeMarkup(Caption());
}

void TfBFDSets::Selects(const QStringList& paths)
{
    d_->selection = paths;
}

TStructuredData TfBFDSets::GetSelectionData()
{
    if (d_->selection.isEmpty())
        return {};
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    for (const QString& path : d_->selection)
        selection.Put(path, Field(path.section('/', -1)).Value());
    return selection;
}

void TfBFDSets::FollowsSelection(const QStringList& paths)
{
    d_->keysFromSelection = paths;
    // Remembers how the form was set up, since ApplyParams switches autoEdit off and on. A form
    // must therefore set autoEdit before this call.
    d_->typingEdits = dsMain.autoEdit;
}

void TfBFDSets::ApplyParams(const TStructuredData& params)
{
    const QStringList& paths = d_->keysFromSelection;
    // Only the first path decides whether the selection concerns this form. Without it, the keys
    // stay as they were.
    if (paths.isEmpty() || !params.FindPath(paths.front()))
        return;
    for (int key = 0; key < paths.size(); ++key)
        SetKeyValue(key, params.ValueAt(paths[key]));
    // A form that never had autoEdit is left alone. For the others, an empty key 0 stops typing
    // from starting an edit with no row behind it.
    if (d_->typingEdits)
        dsMain.autoEdit = GetKeyValue(0).HasValue();
}
