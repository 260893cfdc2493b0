// For a benchmark whose forms must commit what they save (a form's posted work waits while a transaction is open): a
// copy of the rows that it may change, put back as they were on each Restore and when the copy ends, so that every
// run, and the benchmarks after it, find the clinic as it was.
//
//     KeptRows positions("ps_rozliczenia", {"id_rozliczenia"}, "id_opi = ANY(CAST(:0 AS integer[]))", visits);
//     Measure("...", [&] { ... }, {.before = [&] { positions.Restore(); }});
#pragma once

#include "platform/values/variant.h"

#include <QStringList>

#include <functional>

class KeptRows {
public:
    enum class Triggers {
        /// Putting the rows back fires the table's triggers, and what they change elsewhere is put back by the
        /// KeptRows of those tables, made before this one.
        Fire,
        /// The rows come back exactly, their stamps included, and nothing else is touched: the copy is kept, and put
        /// back, by the owner of the schema, with the triggers off.
        Skip,
    };

    /// The rows of `table` that `where` (a condition over the table, with its parameters :0, :1, ...) selects.
    KeptRows(const QString& table, const QStringList& key, const QString& where,
             const std::vector<Variant>& values = {}, Triggers triggers = Triggers::Fire);
    ~KeptRows();
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;

    /// Rows added since go, rows changed or deleted come back as they were.
    void Restore();

private:
    /// Runs `work` where the copy lives: on the default connection, or at the owner's station.
    void Where(const std::function<void()>& work) const;

    Triggers triggers_;
    QString table_;
    QString copy_;
    QString where_;
    std::vector<Variant> values_;
    QString matches_;
    QString columns_;
    QString updated_;
};

/// The clinic's settings, which a form writes back as it remembers the last choice of its user.
KeptRows KeptSettings();

/// The rows that are added to `table` from now on, which a sequence numbers by `key`: they go again on each Restore and
/// when the copy ends.
KeptRows KeptAdditions(const QString& table, const QString& key,
                       KeptRows::Triggers triggers = KeptRows::Triggers::Fire);

/// The positions that `where` (a condition over the positions, with its parameters) selects, and what the database
/// keeps beside them as they change: their archive, their visits with their export records and stamps, and the sums of
/// every plan position and settlement month. The positions and their visits come back exactly, their stamps included.
class KeptPositions {
public:
    explicit KeptPositions(const QString& where, const std::vector<Variant>& values = {});

private:
    KeptRows sums_;
    KeptRows confirmedSums_;
    KeptRows versions_;
    KeptRows visits_;
    KeptRows archive_;
    KeptRows positions_;
};

/// The journal of the payer's exports, which each run of an exporter writes as it commits its marks. Made before the
/// KeptRows of the marked tables, so that their marks go before the runs that they name.
class KeptExportJournal {
private:
    KeptRows runs_{"ps_eksporty", {"nr_eksportu"}, "true"};
    KeptRows steps_{"ps_eksporty_przebiegi", {"nr_eksportu"}, "true"};
    KeptRows marks_{"ps_eksporty_znaczniki", {"id"}, "true"};
};

/// The journal of the payer's imports, which each import writes as it commits, and which the benchmarks of imports
/// empty before each run. Its lines have no key: a line is known by all that it holds, and the lines come back after
/// the imports that they belong to.
class KeptImportJournal {
private:
    KeptRows lines_{"ps_importy_log_szcz", {"id_importu", "opis"}, "true"};
    KeptRows imports_{"ps_importy_log", {"id_importu"}, "true"};
};
