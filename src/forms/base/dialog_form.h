// The base of the edit dialogs: typing starts the edit, and a clash with another user's change is explained.
#pragma once

#include "forms/base/opening.h"

class TfABFDSetsDlg : public TfBFDSets {
public:
    TfABFDSetsDlg();

    /// A dialog without a query has nothing to open.
    void OpenData() override;

protected:
    void AfterBuild() override;
    void ActDeleteExecute() override;
    void datamgrMainModeChanged() override;
    /// The handler of every provider that has none of its own.
    void dsetProvMainUpdateError(const Error& error, UpdateKind kind);

    /// After a clash the dialog shows the row as the other user left it; a dialog whose save writes only what was
    /// changed keeps what the user typed instead, so that nothing typed is lost while he compares.
    bool keepTypedOnConflict = false;

private:
    void ReportConflict();

    QString conflict_;
};
