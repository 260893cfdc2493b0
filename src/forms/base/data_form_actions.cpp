// The standard actions of a data form, and the questions that they ask.
#include "core/activities/callable.h"
#include "core/message_box.h"
#include "forms/base/data_form_internals.h"
#include "platform/ui/leaving.h"

void TfBFDSets::SetUpActions()
{
    const auto browsing = [this] { return Master().State() == DatasetState::Browse; };
    const auto editing = [this] { return Master().Editing(); };
    const auto onRow = [this, browsing](Op operation) {
        return [this, browsing, operation] { return browsing() && HasRow() && Allows(operation); };
    };
    // The handlers are virtual and called through a member pointer, so an override in a derived
    // form runs although the actions are set up in the base constructor.
    const auto define = [this](Action& action, const char* name, void (TfBFDSets::*handler)()) -> Action& {
        action.onExecute = [this, handler] { (this->*handler)(); };
        return action.Named(name);
    };

    define(ActExit, "ActExit", &TfBFDSets::ActExitExecute).Hint("Wyjście");
    define(ActRefresh, "ActRefresh", &TfBFDSets::ActRefreshExecute).Hint("Odśwież").Icon("view-refresh").Shortcut("F3");
    define(ActNew, "ActNew", &TfBFDSets::ActNewExecute).Hint("Nowy").Icon("list-add").Shortcut("F7");
    define(ActEdit, "ActEdit", &TfBFDSets::ActEditExecute).Hint("Edycja").Icon("document-edit").Shortcut("F6");
    define(ActDelete, "ActDelete", &TfBFDSets::ActDeleteExecute).Hint("Usuń").Icon("edit-delete").Shortcut("F8");
    define(ActAccept, "ActAccept", &TfBFDSets::ActAcceptExecute).Hint("Zapisz zmiany").Shortcut("F9");
    define(ActAcceptEx, "ActAcceptEx", &TfBFDSets::ActAcceptExExecute).Hint("Zapisz zmiany").Shortcut("Shift+F9");
    define(ActCancel, "ActCancel", &TfBFDSets::ActCancelExecute).Hint("Anuluj zmiany");
    define(ActChoice, "ActChoice", &TfBFDSets::ActChoiceExecute).Hint("Wybierz bieżący").Shortcut("F4");

    // Asks only that no edit is going on, not that the data are being browsed, so it also works on
    // closed data and can open them. New, Edit, Delete and Choice need open data.
    ActRefresh.EnabledWhen([this, editing] { return !editing() && Allows(Op::Refresh); });
    ActNew.EnabledWhen([this, browsing] { return browsing() && Allows(Op::New); });
    ActNew.CheckedWhen([this] { return IsInserting(); });
    ActEdit.EnabledWhen(onRow(Op::Edit)).CheckedWhen([this, editing] { return editing() && !IsInserting(); });
    ActDelete.EnabledWhen(onRow(Op::Delete));
    ActChoice.EnabledWhen(onRow(Op::Choice));
    ActAccept.EnabledWhen(editing);
    ActAcceptEx.EnabledWhen(editing).visible = false;
    ActCancel.EnabledWhen(editing);
}

Operations TfBFDSets::GetOperations() const
{
    return d_->operations;
}

// Shows again what the last mask hid, then hides by the new one. An action that the form hid
// itself is not visible here, so it is not noted and never comes back by mistake. Going from
// Refresh to Refresh and Edit, for example, brings back ActEdit, ActAccept and ActCancel, while
// ActAcceptEx, hidden at setup, stays hidden.
void TfBFDSets::SetOperations(Operations allow)
{
    d_->operations = allow;
    for (Action* action : std::exchange(d_->hiddenByMask, {}))
        action->visible = true;

    // The accept and cancel actions need either right, since both a new row and an edited one end
    // in them.
    const Operations changing = Op::New | Op::Edit;
    const std::pair<Action*, Operations> needs[] = {
        {&ActRefresh, Op::Refresh}, {&ActNew, Op::New},     {&ActEdit, Op::Edit},     {&ActDelete, Op::Delete},
        {&ActChoice, Op::Choice},   {&ActAccept, changing}, {&ActAcceptEx, changing}, {&ActCancel, changing},
    };
    for (const auto& [action, operations] : needs) {
        if (action->visible && !allow.HasAny(operations)) {
            action->visible = false;
            d_->hiddenByMask.push_back(action);
        }
    }

    // A joined form may have been destroyed since, which empties its pointer.
    for (const QPointer<TfBFDSets>& inner : d_->joined)
        if (inner)
            inner->SetOperations(allow | Op::Refresh);
    if (Master().Active())
        UpdateFormMode();
}

Action* TfBFDSets::ActionOfCall(int code) const
{
    if (call::IsTagged(code)) {
        // Untagged actions all have tag 0, so that one is looked for among the form's own.
        const int tag = code - call::Tagged(0);
        Action* standard = tag != 0 ? actlistCommon.FindByTag(tag) : nullptr;
        return standard ? standard : actlistAux.FindByTag(tag);
    }
    const std::pair<int, Action*> standard[] = {
        {call::kAccept, &ActAccept}, {call::kCancel, &ActCancel},   {call::kNew, &ActNew},
        {call::kEdit, &ActEdit},     {call::kDelete, &ActDelete},   {call::kChoice, &ActChoice},
        {call::kExit, &ActExit},     {call::kRefresh, &ActRefresh},
    };
    for (const auto& [known, action] : standard)
        if (known == code)
            return action;
    // A standard code absent from the table is a mistake in the program and throws; another
    // unknown code gives null, so that the caller can look elsewhere.
    if (call::IsStandard(code))
        throw Error(QString("Nie obsłużona akcja standardowa %1 na formatce %2").arg(code).arg(ClassName()));
    return nullptr;
}

Action* TfBFDSets::FindShortcut(const QKeySequence& keys)
{
    // The form's own actions come first, so a form can take over a standard key such as F3.
    Action* own = Window::FindShortcut(keys);
    return own ? own : actlistCommon.FindByShortcut(keys);
}

void TfBFDSets::ActExitExecute()
{
    Close();
}

void TfBFDSets::ActRefreshExecute()
{
    RefreshData();
}

void TfBFDSets::ActNewExecute()
{
    // The action may run as the form's first operation, before anything has opened the data.
    datamgrMain.OpenData();
    datamgrMain.NewData();
}

void TfBFDSets::ActEditExecute()
{
    datamgrMain.OpenData();
    try {
        datamgrMain.EditData();
    } catch (...) {
        // An edit that fails halfway could leave the master in edit state, so it is taken back
        // before the error goes on.
        Master().Cancel();
        throw;
    }
}

void TfBFDSets::ActAcceptExecute()
{
    // A second accept can arrive while the first is still asking the user something. It ends
    // silently and leaves the first one to finish.
    if (datamgrMain.GetMode() == TDSetsMgr::Mode::Accepting)
        throw Abort();
    datamgrMain.AcceptData();
    SetCaption(GetFormCaption());
}

void TfBFDSets::ActAcceptExExecute()
{
    // Goes through the action, not the handler, so an accept replaced by JoinEditing also holds
    // for this one.
    ActAccept.Execute();
}

void TfBFDSets::ActCancelExecute()
{
    // Throws Abort when the user declines, so the changes below are dropped only after a yes or
    // when there are none.
    ConfirmCancel();
    datamgrMain.CancelData();
    SetCaption(GetFormCaption());
}

void TfBFDSets::ActDeleteExecute()
{
    // The rows are opened first, so that the question and the delete concern a loaded row. The
    // result is noted only after the delete has succeeded, for the opener to see, and CloseIfDone
    // then closes a form that was opened for this alone.
    datamgrMain.OpenData();
    ConfirmDelete();
    datamgrMain.DeleteData();
    resultMask |= Op::Delete;
    d_->done = ModalResult::Ok;
    CloseIfDone();
}

void TfBFDSets::ActChoiceExecute()
{
    resultMask |= Op::Choice;
    Close();
}

void TfBFDSets::ConfirmDelete()
{
    // Button 1 is Cancel, so the default answer keeps the row.
    const Message question{"Na pewno skasować?", "Kasowanie", Message::Icon::Error, {Answer::Ok, Answer::Cancel}, 1};
    if (ShowMessage(question) != Answer::Ok)
        throw Abort();
}

void TfBFDSets::ConfirmCancel()
{
    // What is being typed is a change too, even when it could not be stored.
    bool changed = true;
    try {
        FlushFocusedEditor(this);
        changed = IsModified();
    } catch (const std::exception&) {
    }
    if (changed && !TMessageBox::Question("Anulować dokonane zmiany danych?", "Anulowanie", Message::Icon::Error))
        throw Abort();
}

// Returns normally only when the caller may go on: nothing was changed, or the changes were saved
// or dropped. Otherwise it throws, which keeps FormCloseQuery from closing the form unasked.
void TfBFDSets::SaveChangesQuery(Asking asking)
{
    if (!Master().Active())
        return;
    // Text still in the focused editor has to reach its field first, or IsModified would miss it.
    FlushFocusedEditor(this);
    if (!IsModified())
        return;

    Message question{
        "Czy zapisać zmiany danych?", "Zmodyfikowano dane", Message::Icon::Error, {Answer::Yes, Answer::No}};
    // Cancel becomes the third button, index 2, and the default. Strict leaves only Yes and No.
    if (asking == Asking::WithCancel) {
        question.buttons.push_back(Answer::Cancel);
        question.defaultButton = 2;
    }
    const Answer answer = autoSaveChanges ? Answer::Yes : ShowMessage(question);
    if (answer == Answer::No)
        return datamgrMain.CancelData();
    if (answer != Answer::Yes) {
        // The user goes back to the changes, so the master is put in edit, even if they lie only
        // in a detail.
        Master().Edit();
        throw Abort();
    }
    try {
        // Calls the manager directly, so what a form adds in ActAcceptExecute does not run here;
        // such work belongs in the hooks, such as Validate or AfterAccept.
        datamgrMain.AcceptData();
    } catch (const EReeditError& error) {
        // This error alone is shown here and ends in dropping the changes, after which the caller
        // goes on. Other errors pass to the caller.
        TMessageBox::Error(error.Message());
        datamgrMain.CancelData();
    }
    // A rule may end the accept without an error; leaving now would lose what the user has just asked to keep.
    if (Master().Editing() && IsModified())
        throw Abort();
}
