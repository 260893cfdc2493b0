// What the payer's dictionary messages (the product catalogue, ICD-9, the grouper's parameters, the negative card
// list, the drug dictionary) share on the import engine: they register at their root, name no sender or recipient to
// check, carry the installation's own branch and provider in their log row, and may be loaded again.
#pragma once

#include "payer_import/logic/importer.h"

#include <QString>

#include <vector>

namespace dictionary_message {

/// Where the log row's year comes from.
enum class LogYear {
    /// The working year.
    Working,
    /// The year of the root's `czas-gen`.
    Generated,
    /// The year of the header's `year`, which the message's own attributes fill (ICD-9's `czas-pub`).
    Header,
};

/// The description of such a message; `header` adds to the root's standard attributes.
MessageDescription Described(LogYear year, std::vector<HeaderAttribute> header = {});

/// The whole number of a text, or 0.
int WholeNumber(const QString& text);

/// A number as XML writes it ("." before the decimals); null for an empty text, and for one that is no number where
/// `strict` is off. With `strict` such a text raises "Błąd konwersji (<text>)".
Variant Number(const QString& text, bool strict);

} // namespace dictionary_message
