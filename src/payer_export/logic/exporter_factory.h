// The exporter of each message that the system sends the payer, by its type and version.
#pragma once

#include "payer_export/logic/framework/exporter.h"

#include <memory>

/// `version` is the main version, ";" and the sub-version ("3;1.2"); "DEFAULT" stands for the one chosen in the
/// settings for the type. Raises Error for a message that the system does not write.
std::unique_ptr<IRN_Eksporty> CreateExporter(const QString& type, const QString& version, int exportId);
