// Opens, edits, accepts, cancels and deletes a form's master row together with its detail datasets.
#pragma once

#include "data/datasets/accept_errors.h"
#include "platform/dataset/data_source.h"

#include <array>

/// One of the form's ten key values.
struct Key {
    int index = 0;
};

/// The master's end of a link: a field of the master, or one of the form's keys.
struct MasterValue {
    MasterValue(Key formKey) : key(formKey.index) {}
    MasterValue(const QString& fieldName) : field(fieldName) {}
    MasterValue(const char* fieldName) : field(fieldName) {}

    QString field;
    std::optional<int> key;
};

///     manager.AddLink({.param = "id", .field = "id_pac", .master = Key{0}, .fieldReverse = true});
///     manager.AddLink({.dataset = &phones, .param = "id", .field = "id_pac", .master = "id_pac"});
struct TDSetLink {
    /// None: the link concerns the master itself.
    Dataset* dataset = nullptr;
    /// The parameter that gets the master value when the dataset opens.
    QString param = {};
    /// The field that gets the master value when the data are accepted.
    QString field = {};
    MasterValue master = "";
    /// The value flows the other way: from `field` into the master's field or the key.
    bool fieldReverse = false;
    /// The linked dataset is the parent: inserted before the master and deleted after it.
    bool keyReverse = false;
    /// The rows whose `field` gets it; every row where unset. A row that this form shares with others and never
    /// writes keeps its own.
    std::function<bool(Dataset&)> fillsRow = {};
};

/// Each operation runs the form's handler when one is set, else its default `Do...`, which the handler may call.
class TDSetsMgr {
public:
    enum class Mode { None, Editing, Reediting, Inserting, Accepting, Cancelling, Opening, Closing, Deleting };
    enum class CheckPhase { None, Validating, Correcting };
    enum class NewRow { AtEnd, AtCursor };
    enum class Position { Reset, Keep };
    static constexpr int kKeyCount = 10;

    explicit TDSetsMgr(DataSource& masterSource) : masterSource_(masterSource) {}

    /// Raises for a key outside 0 to 9.
    void AddLink(const TDSetLink& link);
    const std::vector<TDSetLink>& Links() const { return links_; }
    /// The linked datasets other than the master, each once.
    std::vector<Dataset*> Details() const;
    Dataset* GetMasterDataSet() const { return masterSource_.GetDataset(); }
    /// The operation under way.
    Mode GetMode() const { return mode_; }
    CheckPhase GetCheckPhase() const { return checkPhase_; }

    void OpenData();
    void CloseData();
    void ReopenData();
    void RefreshData(Position position = Position::Keep);
    void OpenDetails();
    void CloseDetails();
    void EditData();
    void NewData(NewRow where = NewRow::AtCursor);
    /// Validates, fills the link fields, posts, applies and refreshes. A refusal is shown and ends in `EAcceptAbort`.
    void AcceptData();
    void CancelData();
    void DeleteData();
    void ApplyData();
    void ApplyDataSet(Dataset& dataset);
    void Validate();
    void Correct();
    bool IsModified();
    void ModeChanged();

    void DoOpenData();
    void DoCloseData();
    void DoNewData(NewRow where = NewRow::AtCursor);
    void DoAcceptData();
    void DoCancelData();
    void DoDeleteData();
    /// Applies the master and the linked datasets in the order of their keys, `Atomically`.
    void DoApplyData();
    void DoApplyDSet(Dataset& dataset);
    void DoValidate();
    void DoCorrect();
    bool DoCheckModified() const;
    void AssignMasterParams();
    void AssignDetailParams();
    /// A detail whose link parameters are all empty belongs to no master row yet: it opens empty, unasked.
    bool HasMasterValues(const Dataset& detail) const;
    /// The detail is open, unchanged, on the link values that it would be read with now.
    bool ShowsRowsFor(Dataset& detail) const;

    /// Runs `work` in one transaction, joining an open one. If it fails, the master and the linked datasets have
    /// their pending changes back, so the accept can be repeated. For `onApplyData` handlers with writes of their own.
    void Atomically(const std::function<void()>& work);
    /// For the master, its current row; for any other dataset, every row, keeping the position.
    void ForEachRecord(Dataset& dataset, const std::function<void(Dataset&)>& action);
    void ForEachRecordUnfiltered(Dataset& dataset, const std::function<void(Dataset&)>& action);

    /// The form's keys.
    std::array<Variant, kKeyCount> dataParams;
    /// The master belongs to another form, so it is never opened, closed or reverted wholesale here.
    bool masterExternal = false;
    /// Accept and delete only post; the datasets' owner applies them later.
    bool applyDeferred = false;
    bool refreshAfterAccept = true;
    /// An accept reads the master and the details again once they are stored.
    bool RereadsAfterAccept() const { return refreshAfterAccept && !applyDeferred; }
    /// After a failed accept the master may go back into edit.
    bool canReedit = true;
    /// The accept under way began inside another save's transaction, which decides whether any of it is kept.
    bool AcceptsWithinAnotherSave() const { return withinAnotherSave_; }

    Event<void()> onModeChanged;
    Event<void()> onOpenData, onCloseData, onAcceptData, onApplyData, onCancelData, onDeleteData, onValidate, onCorrect;
    /// Only after an accept that has succeeded, before its last `onModeChanged`.
    Event<void()> afterAccept;
    Event<void(NewRow)> onNewData;
    Event<void(Dataset&)> onApplyDSet;
    Event<bool()> onCheckModified;
    /// Set by the form: makes the focused editor write its value.
    Event<void()> onFlushEditor;
    /// Set by the form: focuses the control that a refusal names. A refusal that names a field needs no help.
    Event<void(QWidget*)> onFocusControl;

private:
    Dataset& Master() const;
    Variant ValueOf(const MasterValue& source) const;
    std::vector<Dataset*> WalkedDatasets() const;
    void CopyLinkFields(Dataset& dataset, const std::vector<TDSetLink>& links);
    void CopyIntoMaster(const TDSetLink& link);
    void CopyKeysBack();
    void PostAndApply();
    std::vector<Dataset*> Linked(bool keyReverse) const;
    void ApplyLinked(Dataset& dataset);
    void ApplyParent(Dataset& parent);
    void ApplyMaster();
    void Refuse(const EValidateError& error);
    void Reedit();

    DataSource& masterSource_;
    std::vector<TDSetLink> links_;
    Mode mode_ = Mode::None;
    CheckPhase checkPhase_ = CheckPhase::None;
    /// The accept under way has committed its changes.
    bool committed_ = false;
    bool withinAnotherSave_ = false;
};
