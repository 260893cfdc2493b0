// The base of the dialogs that change many rows of a browse at once: those selected in it (key 0, a list of ids) or
// every row that its filter gives (key 1, the browse's statement, browse_rows.h), as "Zakres modyfikacji" says. The
// whole run is one transaction; its summary is shown only when it was kept.
#pragma once

#include "core/activities/running_activity.h"
#include "forms/base/dialog_form.h"
#include "platform/postgres/statement.h"

class TfZbiorczaZmianaBase : public TfABFDSetsDlg {
protected:
    enum class Range { None, Selected, All };

    ui::Element RangeGroup(const QString& title = "Zakres modyfikacji");
    Range ChosenRange();
    /// "Zatwierdź" (F9), which calls Accept, and "Anuluj".
    ui::Element AcceptButtons();
    virtual void Accept() = 0;

    /// The rows of the chosen range as a statement of one column "id", taken from the browse's `column`; none when
    /// the browse gave no statement.
    std::optional<db::Statement> ChosenRows(const QString& column);
    std::optional<db::Statement> ChosenRows(const QString& column, Range range);
    /// Runs `work` in one transaction, shows the summary that it returns and closes. A failure undoes the whole run
    /// and is shown in place of the summary.
    void RunAndClose(const std::function<QString()>& work);
};

/// The keys of such a dialog from the calling browse's selection: the field `idField` of its selected records, and the
/// statement that it gave under `record`.
std::vector<Variant> BulkChangeKeys(const TBryRunningActivity& activity, const QString& record, const QString& idField);
