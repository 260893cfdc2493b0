#include "forms/base/dialog_form.h"

#include "core/message_box.h"
#include "data/db.h"

TfABFDSetsDlg::TfABFDSetsDlg()
{
    constexpr int kUsualWidth = 630;
    SetPreferredSize(kUsualWidth, 0);
    dsMain.autoEdit = true;
    ActRefresh.Shortcut({});
    ActEdit.Shortcut({});
}

void TfABFDSetsDlg::OpenData()
{
    if (!dsetMain.CommandText().isEmpty())
        datamgrMain.OpenData();
}

void TfABFDSetsDlg::AfterBuild()
{
    std::vector<Dataset*> datasets = datamgrMain.Details();
    datasets.push_back(&dsetMain);
    for (Dataset* dataset : datasets)
        if (!dataset->provider.onUpdateError)
            dataset->provider.onUpdateError = [this](const Error& error, UpdateKind kind) {
                dsetProvMainUpdateError(error, kind);
            };
}

void TfABFDSetsDlg::dsetProvMainUpdateError(const Error& error, UpdateKind kind)
{
    if (!dynamic_cast<const RecordChangedError*>(&error) || kind == UpdateKind::Insert)
        throw;
    // The message waits for the rollback: a box left open must not keep rows locked.
    conflict_ = kind == UpdateKind::Delete ? "Dane zostały już usunięte przez innego użytkownika."
                                           : "Nie można zatwierdzić zmian, gdyż dane zostały już\r\n"
                                             "zmodyfikowane lub usunięte przez innego użytkownika.";
    Post(&conflict_, [this] { ReportConflict(); });
    throw EAcceptAbort(keepTypedOnConflict ? EAcceptAbort::Then::Stay : EAcceptAbort::Then::Refresh);
}

void TfABFDSetsDlg::ReportConflict()
{
    if (!conflict_.isEmpty() && !db::IsTransactionOpen())
        TMessageBox::Error(std::exchange(conflict_, {}), "Błąd");
}

void TfABFDSetsDlg::ActDeleteExecute()
{
    TfBFDSets::ActDeleteExecute();
    if (!conflict_.isEmpty()) {
        ReportConflict();
        RefreshData();
    }
}

void TfABFDSetsDlg::datamgrMainModeChanged()
{
    ReportConflict();
    TfBFDSets::datamgrMainModeChanged();
}
