// The register of declarations, or (parameter 1) the declarations of one patient below his settlement screen.
#pragma once

#include "forms/base/browse_form.h"

class DataGrid;
class TBrySQLQryBuilder;

/// Sets into the builder's "WHERE_EXPR" the search of declarations `d` by the beginning of the whole name, or of the
/// PESEL for a text that begins with a digit; an empty text clears it.
void SetNameSearch(TBrySQLQryBuilder& builder, const QString& text);
/// The search box of the main window over a list of declarations: the text and its name search, applied.
void SearchByName(TBrySQLQryBuilder& builder, const QString& text);
/// Sets into "st_weryf_EXPR" the declarations whose verification has the status "st_weryf_VALUE", since the date
/// "dt_weryf_VALUE" when it is given; no status clears it.
void SetVerificationSearch(TBrySQLQryBuilder& builder);

class TfDeklaracje : public TfABFDSetsBrw {
public:
    static constexpr int kPatientMode = 1;
    bool IsPatientMode() const { return Param() == kPatientMode; }

    QString GetFormTitle() override;
    QString GetSelectionTitle() override;
    TStructuredData GetSelectionData() override;
    /// To a started activity also the marked rows and the statement of the whole filter, with its count.
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;
    void ApplyParams(const TStructuredData& params) override;
    bool OffersSearch() const override { return true; }
    void SearchRow(const QString& text) override;

    /// Gives every row of the filter: declaration and installation.
    QString FilterStatement();
    /// After a child activity: reloads when asked, stands on the declaration that it names, unmarks the rows.
    void AfterChild(bool reload, const TStructuredData& output);

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void qbldrMainApply() override;
    void ActFilterClearExecute() override;
    void FilterEdited() override { RestartAutoFilterTimer(); }

private:
    ui::Element SearchPanel();
    ui::Element DetailPanel();
    int MarkedCount() const;
    bool MarkedAllActive() const;

    DataGrid* grid_ = nullptr;
    bool searchFolded_ = false;
    bool detailFolded_ = true;
};
