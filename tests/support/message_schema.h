// The payer's schemas are not supplied: tests and benchmarks check messages against small ones of their own.
#pragma once

#include <QString>

/// Writes to `path` a schema of a message in the message namespace of a new installation: the komunikat header as it
/// comes, then any number of `unit` elements with the attribute declarations `attributes` (XSD text) and any content.
void WriteMessageSchema(const QString& path, const QString& unit, const QString& attributes);

/// A schema of the declarations message that wants the declarations of a list inside `deklaracje` and `personel-dekl`;
/// `reportAttributes` are declarations of attributes of the report element.
void WriteDeclarationSchema(const QString& path, const QString& reportAttributes = {});
