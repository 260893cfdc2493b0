#include "settlement/logic/tools/bulk_recalculation.h"

#include "data/db.h"
#include "settlement/logic/positions/contract_terms.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/positions/position_sets.h"

#include <QHash>

namespace TPF_RozlNfz_FunDod {

namespace {

/// Positions are read and written by the batch, as one set under one savepoint, so that memory holds one batch
/// whatever the size of the list.
constexpr std::size_t kBatch = 1000;

/// The key is the first of a position's columns.
constexpr std::size_t kIdAt = 0;

/// The batch's positions as read, and where the row's columns are among their columns.
struct Batch {
    db::Result rows;
    ps_rozliczenia::ResultColumns columns;

    Variant Value(int row, std::size_t column) const { return rows.Value(row, columns[column]); }
    /// The place of each position among the rows.
    QHash<int, int> Places() const
    {
        QHash<int, int> places;
        for (int row = 0; row < rows.RowCount(); ++row)
            places.insert(Value(row, kIdAt).AsInt(), row);
        return places;
    }
};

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
    log_.onLogEvent = [this](const QString& line) {
        if (!ahead_.isEmpty() && line == ahead_)
            ahead_.clear();
        else
            pending_.push_back(line);
    };
}

ServiceLogWriter::~ServiceLogWriter()
{
    log_.onLogEvent = {};
}

void ServiceLogWriter::Flush()
{
    if (pending_.isEmpty())
        return;
    const QStringList lines = std::exchange(pending_, {});
    // One statement for the batch; clock_timestamp keeps the lines in their order.
    db::Execute(
        R"sql(INSERT INTO serwis_log (message, context) SELECT line, :1 FROM unnest(CAST(:0 AS text[])) AS line)sql",
        Variant(Variant::List(lines.begin(), lines.end())), kRecalculationLogContext);
}

void ServiceLogWriter::StoreAhead(const QString& line)
{
    pending_.push_back(line);
    Flush();
    ahead_ = line;
}

namespace {

/// What became of one position, to be written into the log once its batch has held.
struct PositionNote {
    bool warning = false;
    QString text;
};

/// Updates the position of the batch's row `at`; raises what the update raises.
PositionNote UpdateOne(ps_rozliczenia& row, const Batch& batch, int at, const QStringList& statuses, TLog& log)
{
    static const qsizetype statusAt = ps_rozliczenia::Columns().indexOf("status_potw");
    const QString id = batch.Value(at, kIdAt).AsString();
    if (!statuses.contains(batch.Value(at, statusAt).AsString().trimmed()))
        log.Error("Pozycja ma niepoprawny status potwierdzenia");
    // The batch is only read: what the row decides goes into the set.
    row.LoadRead(batch.rows, at, batch.columns);
    PositionNote note;
    if (!row.LoadContractTerms())
        note = {true, "Pozycja " + id + " dotycząca nieaktualnego produktu została ominięta."};
    else {
        UpdateLoadedPosition(row, Variant::Null());
        note = {false, "Pozycja " + id + " uaktualniona."};
    }
    return note;
}

} // namespace

RecalculationOutcome RecalculatePositions(const RecalculationRun& run, TLog& log)
{
    ServiceLogWriter stored(log);
    // A position of a status that the run may not touch ends the run.
    log.abortOnError = true;
    log.Start();
    log.Info("Rozpoczęcie");
    log.SetPosition(0);

    RecalculationOutcome outcome;
    QString current;
    std::optional<db::Transaction> transaction;
    const QString committed = "Zatwierdzono zmiany na pozycji: " + QString::number(run.counted);
    // Only a commit asked for may have kept the changes when the connection is lost.
    bool committing = false;
    try {
        stored.Flush();
        transaction.emplace();
        const std::vector<int> ids = IdsOf(run.positions);
        // The contract terms of a plan key and the marks of a visit's events are read and made once a run.
        const PositionReads reads;
        ps_rozliczenia row;
        Batch batch;
        for (std::size_t first = 0; first < ids.size() && !outcome.interrupted; first += kBatch) {
            const std::vector<int> part(ids.begin() + first, ids.begin() + std::min(ids.size(), first + kBatch));
            // Locked as they are read: what another desk saved before is recalculated, and another desk that saves
            // one of them afterwards waits for the run to end instead of being overwritten by it.
            // In the order of the list, so that the batch is walked once.
            // Found once a batch, so that no position looks its columns up by name.
            batch.rows = db::Rows(R"sql(
                SELECT p.* FROM unnest(CAST(:0 AS integer[])) WITH ORDINALITY AS listed (id, place)
                  JOIN ps_rozliczenia p ON p.id_rozliczenia = listed.id
                 ORDER BY listed.place FOR UPDATE OF p)sql",
                                  Variant(part));
            batch.columns = ps_rozliczenia::ColumnsOf(batch.rows);
            ReadContractTermsOfAll(batch.rows);
            // The batch is decided position by position and written as one set under one savepoint; when it fails,
            // it is undone and each of its positions tried again under a savepoint of its own, so that only the
            // failing one is left out.
            std::vector<std::pair<int, std::optional<PositionNote>>> notes;
            try {
                db::UnderSavepoint([&] {
                    notes.clear();
                    PositionSet set;
                    int at = 0;
                    for (const int position : part) {
                        current = QString::number(position);
                        // A position gone since the list was read is passed over.
                        const bool found = at < batch.rows.RowCount() && batch.Value(at, kIdAt).AsInt() == position;
                        notes.emplace_back(position, found ? std::optional(UpdateOne(row, batch, at, run.statuses, log))
                                                           : std::nullopt);
                        if (found)
                            ++at;
                    }
                    set.Write();
                });
            } catch (const Abort&) {
                throw;
            } catch (const db::ConnectionError&) {
                // No position's fault: the transaction is gone with the session.
                throw;
            } catch (const std::exception&) {
                notes.clear();
                const QHash<int, int> places = batch.Places();
                for (const int position : part) {
                    current = QString::number(position);
                    const int at = places.value(position, -1);
                    if (at < 0) {
                        notes.emplace_back(position, std::nullopt);
                        continue;
                    }
                    try {
                        std::optional<PositionNote> note;
                        db::UnderSavepoint([&] { note = UpdateOne(row, batch, at, run.statuses, log); });
                        notes.emplace_back(position, note);
                    } catch (const Abort&) {
                        throw;
                    } catch (const db::ConnectionError&) {
                        throw;
                    } catch (const std::exception& failure) {
                        notes.emplace_back(position, PositionNote{true, "Wystąpił błąd w rozliczeniu " + current +
                                                                            " ( " + ErrorText(failure) + " ) "});
                    }
                }
            }
            for (const auto& [id, note] : notes) {
                if (note) {
                    if (note->warning) {
                        log.Warning(note->text);
                        log.Resume();
                    } else {
                        log.Info(note->text);
                    }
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
            // The stored log says "Zatwierdzono" exactly when the changes are kept, however the connection goes.
            stored.StoreAhead(committed);
            committing = true;
            transaction->Commit();
            transaction.reset();
            log.Info(committed);
        } else {
            transaction.reset();
            stored.Discard();
            log.Info("Nie zatwierdzono zmian.");
        }
    } catch (const Abort&) {
        transaction.reset();
        stored.Discard();
        outcome.failed = true;
    } catch (const db::ConnectionError& lost) {
        transaction.reset();
        stored.Discard();
        log.Resume();
        QString text;
        if (committing && lost.IsUnconfirmed()) {
            outcome.unconfirmed = true;
            text = "Utracono połączenie z serwerem bazy danych w chwili zatwierdzania zmian i nie wiadomo, czy zmiany "
                   "zostały zatwierdzone. Po ponownym otwarciu okna sprawdź w zapisanym raporcie (Wczytaj raport), "
                   "czy ten przebieg ma wiersz „" + committed + "”. Przeliczenie można też powtórzyć: pozycji już "
                   "przeliczonych nie zmieni.";
        } else {
            outcome.failed = true;
            text = "Utracono połączenie z serwerem bazy danych. Nie zatwierdzono zmian; przeliczenie można powtórzyć.";
        }
        try {
            log.Error(text);
        } catch (const Abort&) {
        }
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
    try {
        stored.Flush();
    } catch (const db::ConnectionError&) {
        // The window tells the run's outcome whole; only the stored log lacks its last lines.
        log.Warning("Nie zapisano w bazie ostatnich wierszy raportu: utracono połączenie z serwerem bazy danych.");
    }
    return outcome;
}

QString LoadRecalculationLog()
{
    QStringList lines;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT log_user, log_date, message FROM serwis_log WHERE context = :0 ORDER BY log_date)sql",
                                       kRecalculationLogContext))
        lines << "[" + row["log_user"].AsString() + "] [" +
                     row["log_date"].AsDateTime().toString("yyyy-MM-dd hh:mm:ss") + "] " + row["message"].AsString();
    return lines.join("\r\n");
}

} // namespace TPF_RozlNfz_FunDod
