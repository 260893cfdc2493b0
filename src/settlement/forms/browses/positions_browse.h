// The settlement positions of one contract year (key 0) with their visits and patients, and the archived versions of
// one position (key 0 its id). Extra value 0 of the positions list, when given, is the caller's list of position ids
// ("12,15,40"), and the list then shows only those.
#pragma once

#include "forms/base/browse_form.h"

class DataGrid;

class TfROZLDaneRozliczeniowe : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    TStructuredData GetSelectionData() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;
    bool OffersSearch() const override { return true; }
    void SearchRow(const QString& text) override;

    /// The conditions above the grid: the kind of period, the month and, for visits, the verification.
    TBrySQLQryBuilder& Conditions() { return SecondFilter(); }
    /// The statement that selects the ids of what the list shows, whole, its values written in: the bulk assignment
    /// to an agreement contract works on it.
    QString SummaryFilter();
    /// After the position dialog: the list is read again and stands on the same position.
    void RefreshAndRelocate();

protected:
    void Build() override;
    void ActFilterClearExecute() override;
    void datamgrMainOpenData() override;
    void CloseData() override;

private:
    /// The caller's ids, each a number; empty without a list.
    QStringList ListedIds() const;
    QString MainCondition();
    QString SecondCondition();

    DataGrid* grid_ = nullptr;
};

class TfROZLDaneRozliczeniowe_Arch : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Archiwalne dane rozliczeniowe"; }
    TStructuredData GetSelectionData() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
};
