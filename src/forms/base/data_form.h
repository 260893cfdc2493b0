// The base of every screen that shows data: a master dataset with its details, the standard actions, and the keys and
// permissions that it was opened with. docs/forms.md tells how to write one.
#pragma once

#include "forms/base/app_form.h"
#include "forms/base/control_modes.h"
#include "forms/base/form_query.h"
#include "forms/base/operations.h"

class TBrySQLQryBuilder;

class TfBFDSets : public Window, public IBryAppForm {
public:
    using Position = TDSetsMgr::Position;

    TfBFDSets();
    ~TfBFDSets() override;

    // --- Opening; the calls of opening.h put these together.

    /// Takes what the opener gives, then builds the form.
    void Prepare(const Opening& opening);
    /// Changes that for a prepared form which its caller places and shows.
    void InitEmbedded(Op start, Operations allow, int param = 0);
    /// Runs IntActInitiateExecute and posts the initial operation.
    void Initiate();
    /// Initiates the form and runs its initial operation, then shows it; an error of either reaches the caller, and
    /// nothing is shown.
    FormResult ExecuteModal(Backdrop backdrop = Backdrop::Grayed);
    /// Refreshes and starts a new record out of sight; the form appears only if that fails.
    FormResult ExecuteNewRecord();
    /// Posts the operation's handler, whatever the state of its action.
    void StartOperation(Op operation);

    /// Unassigned when never set.
    Variant GetKeyValue(int index) const;
    void SetKeyValue(int index, const Variant& value);
    void SetKeys(const std::vector<Variant>& keys);
    Variant ExtraValue(int index) const;
    void SetExtraValue(int index, const Variant& value);
    void SetExtraValues(const std::vector<Variant>& values);
    int Param() const;
    Operations GetOperations() const;
    void SetOperations(Operations allow);
    bool Allows(Op operation) const { return GetOperations().Has(operation); }

    // --- Data

    /// dsetMain, or the caller's dataset when the form was opened on one.
    Dataset& Master() const;
    /// A field of the master. It reads as null while the data are closed.
    ::Field& Field(const QString& name) const;
    bool HasRow() const { return !Master().IsEmpty(); }
    /// The master row is new and not saved yet.
    bool IsInserting() const { return GetFormMode() == fmodeInsert; }
    bool IsModified() { return datamgrMain.IsModified(); }

    void RefreshData(Position position = Position::Keep);
    /// Any number of requests made during one event cost one refresh.
    void PostRefresh(Position position = Position::Keep);
    /// Goes to the row with these values of `keyFields` ("a;b"), ignoring case.
    virtual bool RefreshAndLocate(const QString& keyFields, const std::vector<Variant>& values);

    enum class Asking { WithCancel, Strict };
    /// Saves or drops unsaved changes, as the user answers; Cancel aborts.
    virtual void SaveChangesQuery(Asking asking = Asking::WithCancel);
    /// The data forms embedded directly in this one.
    std::vector<TfBFDSets*> EmbeddedForms() const;

    // --- What the main window asks

    TFormMode GetFormMode() const override;
    void OpenData() override { datamgrMain.OpenData(); }
    void CloseData() override { datamgrMain.CloseData(); }
    Action* ActionOfCall(int code) const override;
    /// The caption, unless overridden.
    QString GetFormTitle() override;
    /// What Selects has named.
    TStructuredData GetSelectionData() override;
    /// Sets the keys that FollowsSelection has named.
    void ApplyParams(const TStructuredData& params) override;
    bool HasOwnAcceptButtons() const override { return HasButtons(); }

    void Adopt(QWidget& widget, const ui::Traits& traits, DataSource* source, std::optional<TCommonMode> mode) override;

    Dataset dsetMain{"dsetMain"};
    DataSource dsMain{&dsetMain};
    TDSetsMgr datamgrMain{dsMain};
    TBryCtrlsMode cmmgrMain;

    /// A further EnabledWhen narrows a standard action.
    ActionList actlistCommon;
    Action& ActExit;
    Action& ActRefresh;
    Action& ActNew;
    Action& ActEdit;
    Action& ActAccept;
    /// Hidden, unless a form has a second way to accept.
    Action& ActAcceptEx;
    Action& ActCancel;
    Action& ActDelete;
    Action& ActChoice;

    Variant resultValue;
    Operations resultMask;
    /// Unsaved changes are saved without a question.
    bool autoSaveChanges = false;

protected:
    // --- For Build

    FormQuery Query(const QString& sql);
    /// A detail: opened, saved and cancelled with the master. Changing it puts the whole form into edit.
    FormQuery Query(Dataset& detail, const QString& sql);
    /// A one-row record for controls that belong to no table; its fields come from them: `.Source(Inputs())`.
    DataSource& Inputs();
    ::Field& Input(const QString& name);
    /// The selection: paths such as "pacjent/id_pac", each with the value of the field that its last step names.
    void Selects(const QStringList& paths);
    /// For a lower form: keys 0, 1... come from these paths, and typing starts an edit only while there is a key 0.
    void FollowsSelection(const QStringList& paths);
    /// An embedded form is edited as a part of this one: it gets the same permissions, its changes count as this
    /// form's, and a cancel reaches it. Saving it is left to this form's apply, and its accept is this form's.
    void JoinEditing(TfBFDSets& inner);

    // --- For Validate. `control` is a control's field or name; it gets the focus, on whatever page it is.

    /// Refuses an empty value as the page shows it: the field of the control of that name or field, wherever it is
    /// bound; without such a control, the master's field or else the input's.
    void Require(const QString& control, const QString& message);
    void Require(::Field& field, const QString& message);
    void Refuse(bool wrong, const QString& message);
    void Refuse(bool wrong, const QString& control, const QString& message);
    void Refuse(bool wrong, ::Field& field, const QString& message);
    /// Asks whether to go on, No being the default; No ends the accept silently.
    void AskIf(bool doubtful, const QString& question);
    void AskIf(bool doubtful, const QString& control, const QString& question);

    // --- Hooks. The events of datamgrMain replace whole operations (onOpenData, onApplyData, onDeleteData...).

    /// After Build, before the form is shown and its data are opened.
    virtual void IntActInitiateExecute() {}
    /// After the initial operation: the form is in sight and its data are open.
    virtual void AfterStart() {}
    /// Gives a new master row its first values, which do not count as changes.
    virtual void InitNewRecord() {}
    /// By default, the validation events of the fields.
    virtual void Validate() { datamgrMain.DoValidate(); }
    /// Whether the form holds changes of its own: by default those of its datasets. The forms joined to its editing
    /// count as well, whatever a form says here.
    virtual bool HoldsChanges() { return datamgrMain.DoCheckModified(); }
    /// Last touches to valid data. New rows have their ids by now; the link fields are filled afterwards.
    virtual void Correct() {}
    /// The data are saved and re-read.
    virtual void AfterAccept() {}
    /// The window's caption, asked again whenever the row changes.
    virtual QString GetFormCaption() { return Caption(); }
    virtual void ConfirmCancel();
    virtual void ConfirmDelete();

    virtual void ActExitExecute();
    virtual void ActRefreshExecute();
    virtual void ActNewExecute();
    virtual void ActEditExecute();
    virtual void ActAcceptExecute();
    virtual void ActAcceptExExecute();
    virtual void ActCancelExecute();
    virtual void ActDeleteExecute();
    /// Override it to set `resultValue` first.
    virtual void ActChoiceExecute();

    virtual void dsMainStateChange();
    /// `field` is null when the row as a whole changed.
    virtual void dsMainDataChange(::Field* field);
    virtual void datamgrMainModeChanged();
    /// Puts the form into edit; for the beforeInsert, beforeEdit and beforeDelete of a dataset.
    void SlaveAutoEdit();

    // --- For the base forms

    /// Between Build and IntActInitiateExecute.
    virtual void AfterBuild() {}
    /// The record takes its fields from the controls bound to it, which the form's mode leaves alone.
    void DeclareByControls(TBrySQLQryBuilder& record);
    bool HasStarted() const;
    /// For a form shown as a window of its own that has set no buttons.
    virtual ui::Element StandardButtons();
    /// Moves the focus to the first control, unless it is in one of this form that takes typing. With `revise`, also
    /// when it is still where the form put it itself, since the controls open to the row may have changed.
    void SettleFocus(bool revise = false);

    ui::BuildContext Context() override;
    void AddWindowParts() override;
    bool FormCloseQuery(ModalResult result) override;
    Action* FindShortcut(const QKeySequence& keys) override;
    bool IsBusy() const override;

private:
    friend class FormQuery;
    struct Internals;

    void SetUpActions();
    void SetUpData();
    void InitiateOnly();
    /// After the initial operation: the form counts as started and takes the focus.
    void PostStarted();
    /// The action of an initial operation; none for none.
    Action* ActionOfStart(Op operation);
    void StartNewRecord(TDSetsMgr::NewRow where);
    void CancelAll();
    void RememberGridLayout();
    void DrawIds();
    void Accepted();
    void CloseIfDone();
    void UpdateFormMode();
    bool IsViewOnly() const;

    std::unique_ptr<Internals> d_;
};
