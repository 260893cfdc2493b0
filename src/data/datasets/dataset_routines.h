// Small routines over datasets and their fields that many modules share.
#pragma once

#include "platform/dataset/dataset.h"

/// For provider hooks: the value that the row will have, with null as "".
Variant GetFieldNewOrOldValue(const Field& field);

/// All rows as one text: fields separated by ";" and rows ended by "¦".
QString MemTableToText(Dataset& table);
/// Opens and empties the table, then loads a text written by `MemTableToText`.
void MemTableFromText(Dataset& table, const QString& text);

/// Turns "12345" in the field into "12-345".
void FormatPostalCodeField(Field& field);
