// Small routines over datasets and their fields that many modules share.
#pragma once

#include "platform/dataset/dataset.h"
#include "platform/postgres/connection.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>

/// For provider hooks: the value that the row will have, with null as "".
Variant GetFieldNewOrOldValue(const Field& field);

/// All rows as one text: fields separated by ";" and rows ended by "¦".
QString MemTableToText(Dataset& table);
/// Opens and empties the table, then loads a text written by `MemTableToText`.
void MemTableFromText(Dataset& table, const QString& text);

/// The sums of these columns over every row of the dataset's query as it was last opened, worked out by the server,
/// so that a list that fetches its rows by the packet still shows the sums of all of them. They are sent ahead: the
/// server adds them up while the program goes on (shows the rows it has), and `Wait` has them. Whatever else is asked
/// of the connection meanwhile waits for them first.
class SumsAhead {
public:
    SumsAhead() = default;
    SumsAhead(const Dataset& dataset, const QStringList& columns);

    bool IsEmpty() const { return !row_; }
    /// Zero for no rows; raises what the server raised, each time it is asked.
    const std::map<QString, Decimal>& Wait();

private:
    QStringList columns_;
    std::shared_ptr<std::optional<db::Row>> row_;
    db::Ahead ahead_;
    std::exception_ptr failure_;
    std::optional<std::map<QString, Decimal>> sums_;
};

/// Turns "12345" in the field into "12-345".
void FormatPostalCodeField(Field& field);
