// Recalculating open settlement positions and correcting closed ones in bulk: each position of the list is updated as
// its status and its contract's model decide (the status-aware update of the position row), inside one transaction
// that the user commits or rolls back at the end. Every line of the run's log is also stored in serwis_log.
#pragma once

#include "core/log.h"
#include "platform/postgres/statement.h"

#include <QStringList>

#include <functional>

namespace TPF_RozlNfz_FunDod {

/// What the log of this tool is stored under.
inline constexpr const char* kRecalculationLogContext = "ROZLDODAJUSUN";

/// Keeps the lines of a log in serwis_log, by the batch: those written inside the run's transaction go with it.
class ServiceLogWriter {
public:
    explicit ServiceLogWriter(TLog& log);
    ~ServiceLogWriter();
    /// Stores the lines waiting; call it before a commit, and at the end. Lines whose statement is lost are not
    /// sent again: the server may have stored them.
    void Flush();
    /// Stores the lines waiting and `line`, which the log is to write once the open transaction has committed: so
    /// it is stored exactly when the transaction's changes are, and the log's own line is not stored again.
    void StoreAhead(const QString& line);
    /// After a rollback: the lines written inside the transaction went with it.
    void Discard()
    {
        pending_.clear();
        ahead_.clear();
    }

private:
    TLog& log_;
    QStringList pending_;
    QString ahead_;
};

struct RecalculationOutcome {
    /// The user stopped the run and confirmed it: nothing was kept.
    bool interrupted = false;
    /// The run was stopped by an error: nothing was kept.
    bool failed = false;
    /// The reply to the commit was lost and the server could not be asked: the changes may be kept or not.
    bool unconfirmed = false;
};

struct RecalculationRun {
    /// The positions in the order of the list (a statement of one column "id", browse_rows.h).
    db::Statement positions;
    /// The statuses that the run may touch, such as {"N", "Z", "B"}.
    QStringList statuses;
    /// Called after each position: lets the window repaint and hear "Przerwij". True stops the run.
    std::function<bool()> askStop = [] { return false; };
    /// Asked when the run has ended: commit or not.
    std::function<bool(bool warnings)> askCommit = [](bool) { return true; };
    /// How many positions the window counted when it opened, for the closing line.
    int counted = 0;
};

/// The run, writing into `log` (which it starts and finishes). A position that fails is undone alone and becomes a
/// warning; the others go on.
RecalculationOutcome RecalculatePositions(const RecalculationRun& run, TLog& log);

/// The stored log of every past run: "[user] [time] line", joined by CR LF.
QString LoadRecalculationLog();

} // namespace TPF_RozlNfz_FunDod
