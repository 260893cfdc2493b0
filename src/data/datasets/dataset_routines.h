// Small routines over datasets and their fields that many modules share.
#pragma once

#include "platform/dataset/dataset.h"

#include <map>

/// For provider hooks: the value that the row will have, with null as "".
Variant GetFieldNewOrOldValue(const Field& field);

/// All rows as one text: fields separated by ";" and rows ended by "¦".
QString MemTableToText(Dataset& table);
/// Opens and empties the table, then loads a text written by `MemTableToText`.
void MemTableFromText(Dataset& table, const QString& text);

/// The sums of these columns over every row of the dataset's query as it was last opened, worked out by the server,
/// so that a list that fetches its rows by the packet still shows the sums of all of them. Zero for no rows.
std::map<QString, Decimal> SumOnServer(const Dataset& dataset, const QStringList& columns);

/// Turns "12345" in the field into "12-345".
void FormatPostalCodeField(Field& field);
