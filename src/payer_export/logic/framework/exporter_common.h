// What the engine's run (exporter.cpp) and its batches (exporter_batches.cpp) share: the refusals that end a run and
// the pieces of its texts.
#pragma once

#include "payer_export/logic/framework/export_format.h"
#include "platform/values/error.h"

namespace export_engine {

/// A refusal of the whole run, reported as it is.
class RunRefused : public Error {
public:
    using Error::Error;
};

/// What a prologue found wrong: the run fails with it, as it is.
class PrologueRefused : public Error {
public:
    using Error::Error;
};

/// Adds `lines` to `text`, on a line of their own after what it holds.
void AddLines(QString& text, const QString& lines);
QString EndTag(const ElementSpec& element);

} // namespace export_engine
