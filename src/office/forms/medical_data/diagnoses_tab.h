// Every disease that the patient has had, as a final visit diagnosis or a chronic disease, and the history of the
// chosen codes on a timeline: a marker for each visit, a bar for each chronic period. Only shows.
#pragma once

#include "forms/controls/timeline.h"
#include "office/forms/medical_data/medical_data_tabs.h"

#include <QStringList>

class DataGrid;

class TfDaneMedRozpoznania : public TfDaneMedBase {
public:
    /// The colour of the code at this place among the chosen ones.
    static QColor CodeColour(int place);
    /// How the timeline divides a range of whole years.
    static TtvTimeline::Range RangeOf(QDate first, QDate last);

    const QStringList& SelectedCodes() const { return selected_; }
    QString HistoryCaption() const;
    const TtvTimeline& Timeline() const { return *timeline_; }
    int Rebuilds() const { return rebuilds_; }

protected:
    void Build() override;
    void dsMainDataChange(::Field* field) override;

private:
    void Select(const QString& code, bool selected);
    void PostRebuild();
    void RebuildTimeline();

    Detail history_{"dsetHistoria"};
    QStringList selected_;
    DataGrid* grid_ = nullptr;
    TtvTimeline* timeline_ = nullptr;
    int rebuilds_ = 0;
};
