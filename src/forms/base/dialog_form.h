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

    /// A save refused because another desk changed the row keeps what the user typed on screen; otherwise the row is
    /// read again and shows the other desk's version.
    bool conflictKeepsTyping = false;

private:
    void ReportConflict();

    QString conflict_;
};
