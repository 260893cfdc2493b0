// The lists of waiting patients: that of one queue, and that of all queues together.
#pragma once

#include "forms/base/browse_form.h"
#include "platform/ui/grid/grid_column.h"

class QueueEntryList : public TfABFDSetsBrw {
public:
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    /// What differs between the two lists.
    struct Parts {
        ui::Element filters = {};
        std::vector<GridColumn> patientColumns = {};
        QString contactTitle;
        std::vector<GridColumn> queueColumns = {};
    };

    void BuildList(const Parts& parts);
    virtual Variant QueueId() const = 0;

private:
    ui::Element Filters(const ui::Element& further);
    void ShowChosenPatient();
    QString Conditions();
    void ActFilterClearExecute() override;
    void ActDeleteExecute() override;
};

/// Key 0 is the queue.
class TfKol_PrzegladKolejek_aux : public QueueEntryList {
public:
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;

private:
    void Build() override;
    Variant QueueId() const override { return GetKeyValue(0); }
};

class TfKol_PrzegladOczekujacychZbiorczo : public QueueEntryList {
private:
    void Build() override;
    Variant QueueId() const override { return Field("id_kolejki"); }
};
