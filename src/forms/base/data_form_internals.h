// The inside of a data form, shared by the files that implement it.
#pragma once

#include "data/datasets/query_builder.h"
#include "forms/base/data_form.h"

#include <QPointer>

struct TfBFDSets::Internals {
    static constexpr int kExtraCount = 20;

    struct RowId {
        Dataset* dataset;
        QString field;
        QString sequence;
    };

    bool Declares(const DataSource* source) const { return RecordOf(source) != nullptr; }
    TBrySQLQryBuilder* RecordOf(const DataSource* source) const
    {
        const auto found = std::find(records.begin(), records.end(), source);
        return found == records.end() ? nullptr : *found;
    }

    Op start = Op::None;
    Operations operations = kFullAccess;
    int param = 0;
    std::array<Variant, kExtraCount> extras;
    /// The standard actions that only the permissions keep out of sight.
    std::vector<Action*> hiddenByMask;

    bool initiated = false;
    bool started = false;
    DatasetState previousState = DatasetState::Inactive;
    /// Of the posted refresh; its address is that call's key.
    Position refreshPosition = Position::Keep;
    /// What the accept under way is saving.
    Op saving = Op::Edit;
    /// How the last accept, cancel or delete would end a form that is open for just that.
    ModalResult done = ModalResult::None;

    std::vector<RowId> ids;
    std::vector<TBrySQLQryBuilder*> records;
    std::unique_ptr<TBrySQLQryBuilder> inputs;
    QStringList selection;
    QStringList keysFromSelection;
    /// Whenever the selection gives a key.
    bool typingEdits = false;
    std::vector<QPointer<TfBFDSets>> joined;
    std::vector<Subscription> subscriptions;
};
