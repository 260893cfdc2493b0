#include "settlement/logic/tools/bulk_recalculation.h"

#include "data/db.h"
#include "platform/dataset/dataset.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"

namespace TPF_RozlNfz_FunDod {

namespace {

/// Positions are read and written by the batch, so that memory holds one batch whatever the size of the list.
constexpr int kBatch = 500;

std::vector<int> IdsOf(const db::Statement& positions)
{
    std::vector<int> ids;
    for (const Variant& id : db::Column(positions))
        ids.push_back(id.IsBlank() ? 0 : id.AsInt());
    return ids;
}

} // namespace

ServiceLogWriter::ServiceLogWriter(TLog& log) : log_(log)
{
    log_.onLogEvent = [this](const QString& line) { pending_.push_back(line); };
}

ServiceLogWriter::~ServiceLogWriter()
{
    log_.onLogEvent = {};
}

void ServiceLogWriter::Flush()
{
    if (pending_.isEmpty())
        return;
    // One statement for the batch; clock_timestamp keeps the lines in their order.
    db::Execute(R"sql(INSERT INTO serwis_log (message, context) SELECT line, :1 FROM unnest(CAST(:0 AS text[])) AS line)sql",
                Variant(Variant::List(pending_.begin(), pending_.end())), kRecalculationLogContext);
    pending_.clear();
}

RecalculationOutcome RecalculatePositions(const RecalculationRun& run, TLog& log)
{
    ServiceLogWriter stored(log);
    // A position of a status that the run may not touch ends the run.
    log.abortOnError = true;
    log.Start();
    log.Info("Rozpoczęcie");
    log.SetPosition(0);
    stored.Flush();

    RecalculationOutcome outcome;
    QString current;
    std::optional<db::Transaction> transaction;
    try {
        transaction.emplace();
        const std::vector<int> ids = IdsOf(run.positions);
        // One row for the whole run, so that the contract terms of a plan key are read once.
        ps_rozliczenia row;
        Dataset batch{"positions"};
        for (std::size_t first = 0; first < ids.size() && !outcome.interrupted; first += kBatch) {
            const std::vector<int> part(ids.begin() + first, ids.begin() + std::min(ids.size(), first + kBatch));
            batch.Close();
            batch.Open(R"sql(SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = ANY(CAST(:0 AS integer[])))sql",
                       Variant(part));
            for (const int id : part) {
                // A position gone since the list was read is passed over.
                if (batch.Locate("id_rozliczenia", id)) {
                    current = QString::number(id);
                    const QString status = batch["status_potw"].AsString().trimmed();
                    if (!run.statuses.contains(status))
                        log.Error("Pozycja ma niepoprawny status potwierdzenia");
                    try {
                        db::UnderSavepoint([&] {
                            row.LoadFromDataSet(batch);
                            if (!row.LoadContractTerms()) {
                                log.Warning("Pozycja " + current + " dotycząca nieaktualnego produktu została ominięta.");
                                return;
                            }
                            UpdatePositionFromDataset(row, batch, Variant::Null());
                            log.Info("Pozycja " + current + " uaktualniona.");
                        });
                    } catch (const Abort&) {
                        throw;
                    } catch (const std::exception& failure) {
                        // The savepoint has undone this position alone; the transaction goes on.
                        log.Warning("Wystąpił błąd w rozliczeniu " + current + " ( " + ErrorText(failure) + " ) ");
                        log.Resume();
                    }
                    if (batch.Editing())
                        batch.Cancel();
                }
                log.Step();
                if (run.askStop()) {
                    outcome.interrupted = true;
                    break;
                }
            }
            stored.Flush();
        }
        if (outcome.interrupted) {
            transaction.reset();
            stored.Discard();
            log.Info("Nie zatwierdzono zmian.");
        } else if (run.askCommit(log.HasWarnings())) {
            stored.Flush();
            transaction->Commit();
            transaction.reset();
            log.Info("Zatwierdzono zmiany na pozycji: " + QString::number(run.counted));
        } else {
            transaction.reset();
            stored.Discard();
            log.Info("Nie zatwierdzono zmian.");
        }
    } catch (const Abort&) {
        transaction.reset();
        stored.Discard();
        outcome.failed = true;
    } catch (const std::exception& failure) {
        transaction.reset();
        stored.Discard();
        outcome.failed = true;
        log.Resume();
        try {
            log.Error("Wystąpił błąd w rozliczeniu " + current + " ( " + ErrorText(failure) + " ) ");
        } catch (const Abort&) {
        }
    }
    log.Finish();
    stored.Flush();
    return outcome;
}

QString LoadRecalculationLog()
{
    QStringList lines;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT log_user, log_date, message FROM serwis_log WHERE context = :0 ORDER BY log_date)sql",
                                       kRecalculationLogContext))
        lines << "[" + row["log_user"].AsString() + "] [" + row["log_date"].AsDateTime().toString("yyyy-MM-dd hh:mm:ss")
                     + "] " + row["message"].AsString();
    return lines.join("\r\n");
}

} // namespace TPF_RozlNfz_FunDod
