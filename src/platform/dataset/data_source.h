// Stands between a dataset and the controls that show it, so that the dataset can be replaced under them.
#pragma once

#include "platform/dataset/dataset.h"

class DataLink;

class DataSource {
public:
    explicit DataSource(Dataset* dataset = nullptr);
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;
    ~DataSource();

    /// Null when none is set or it was destroyed.
    Dataset* GetDataset() const { return dataset_; }
    void SetDataset(Dataset* dataset);
    /// The dataset's state as the controls last heard it.
    DatasetState State() const { return state_; }
    /// Starts an edit if `autoEdit` allows.
    void Edit();

    /// Typing into a control starts the edit.
    bool autoEdit = true;

    /// Only on a real change. The handler may edit, post or raise.
    Event<void()> onStateChange;
    /// With the field that was written, or null when the row as a whole changed.
    Event<void(Field*)> onDataChange;
    /// At the start of a post, when the controls have written what was typed into them.
    Event<void()> onUpdateData;

private:
    friend class DataLink;
    friend class Dataset;
    friend class Field;

    void Notify(Dataset::Notice notice, Field* field);
    void UpdateState();
    void FlushLinks();
    void ForgetDataset();
    bool FocusControl(Field& field);
    void ForEachLink(const std::function<void(DataLink&)>& visit);

    Dataset* dataset_ = nullptr;
    DatasetState state_ = DatasetState::Inactive;
    std::vector<DataLink*> links_;
};
