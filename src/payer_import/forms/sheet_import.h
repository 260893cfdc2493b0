// "Import pacjentów i deklaracji z plików XLS (format Kamsoft)": the patients and their primary-care declarations
// from the sheets that another system exports, one file or every file of its folder, with a report that the user
// can keep.
#pragma once

#include "forms/base/dialog_form.h"

class ReportPane;
class TtvCheckBox;
class TtvCustomEdit;

class TfRN_ImportKamsoftXLS : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return "Import pacjentów i deklaracji z plików XLS (format Kamsoft)"; }
    bool HasOwnAcceptButtons() const override { return true; }
    bool LocksTaskActions() const override { return running_; }
    QString Report() const;

    void ActImportOpenFileExecute();
    void ActImportExecuteExecute();
    void ActCancelImportExecute() { cancelled_ = true; }
    void ActSaveReportExecute();

protected:
    void Build() override;

private:
    void AddReportLine(const QString& text, bool showBox, bool addLine);

    bool running_ = false;
    bool cancelled_ = false;
    TtvCustomEdit* edPlik = nullptr;
    TtvCheckBox* cbImportujInnePliki = nullptr;
    TtvCheckBox* cbImportujTylkoPacjentow = nullptr;
    ReportPane* memRaport = nullptr;
};
