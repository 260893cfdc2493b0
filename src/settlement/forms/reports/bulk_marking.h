// The plan positions of one monthly report with their limits and realisation, where the whole month is marked at
// once, below the reports. Keys: 0 the contract year, 1 the contract, 2 the month, 3 the report's status, 4 its
// correction number.
#pragma once

#include "forms/base/browse_form.h"
#include "settlement/forms/reports/category_boxes.h"
#include "settlement/logic/reports/month_marking.h"

#include <QHash>

class DataGrid;
class TtvCheckBox;

class TfROZLZbiorczeOznaczaniePozycji : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void datamgrMainOpenData() override;

private:
    bool IsOpenReport() const { return GetKeyValue(3) == "N"; }
    report_marking::Categories Ticked() const;
    void MarkAll();
    void ComputeRealisation();
    /// Hears of the progress of a run; false once the user has asked to stop.
    bool Progress(int done, int total);
    QString Figure(const QString& position, bool limit, int column) const;
    QString Percent(const QString& position, int column) const;

    QHash<QString, report_marking::PlanFigures> figures_;
    QHash<QString, report_marking::Realised> realised_;
    /// Only a computation of the realisation gives the percentages.
    QSet<QString> computed_;
    bool running_ = false;
    bool abort_ = false;
    DataGrid* grid_ = nullptr;
    CategoryBoxes boxes_;
    TtvCheckBox *noOverrun_ = nullptr, *upToLimit_ = nullptr, *all_ = nullptr;
};
