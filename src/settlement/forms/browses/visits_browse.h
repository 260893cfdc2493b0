// The settlement office's list of visits of the working year (key 0), filtered by their own data, by their settlement
// positions and by what the payer's verification said of them; below it the positions of the current visit.
#pragma once

#include "forms/base/browse_form.h"

#include <QDate>

class DataGrid;
class TtvSluComboBox;

class TfROZLWizyty : public TfABFDSetsBrw {
public:
    enum class Period { SettledIn, RealisedIn };

    QString GetFormTitle() override;
    QString GetSelectionTitle() override { return "Dane rozliczeniowe wizyty"; }
    /// OPIEKA of the current visit, which the positions below follow.
    TStructuredData GetSelectionData() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;
    bool OffersSearch() const override { return true; }
    void SearchRow(const QString& text) override;

    /// The conditions above the grid: the kind of period, the month and, for visits, the verification.
    TBrySQLQryBuilder& Conditions() { return SecondFilter(); }
    /// Several visits are selected, with a place of service and a month chosen.
    bool CanStartBulkPositions();
    /// The visit form has ended with the visit that it saved.
    void ApplyReturnedVisit(const TStructuredData& output);
    /// Deletes the selected visits (the current one when none is) with their settlement, after a question.
    void DeleteVisits();

    /// The visits' own conditions and those of their positions, with the parameters set on the query.
    QString MainCondition();
    /// The period of the chosen month and the user's data scope.
    QString SecondCondition();

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void qbldrMainApply() override;
    void datamgrMainOpenData() override;
    void ActFilterClearExecute() override;
    void CloseData() override;

private:
    Period ChosenPeriod();
    /// The first day of the chosen month of the working year and the day after its end; the whole year without one.
    std::pair<QDate, QDate> PeriodDays();
    QString VerificationCondition();
    void SettlementBoxClicked();
    std::vector<int> ChosenVisits();

    DataGrid* grid_ = nullptr;
    TtvSluComboBox* cells_ = nullptr;
};

/// The settlement positions of the current visit of the list above: keys 0 visit, 1 its start, 2 patient, 3 cell,
/// 4 its end.
class TfROZLWizyty_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Dane rozliczeniowe"; }
    TStructuredData GetSelectionData() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
};
