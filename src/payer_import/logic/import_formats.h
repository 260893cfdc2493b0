// Which importer reads which message. The table of types and versions belongs to the dispatcher; each importer
// registers its factory from its own file, so a new format touches no other file:
//
//     const ImporterRegistration registration{"TRN_ImportP_ODB", [] { return std::make_unique<TRN_ImportP_ODB>(); }};
#pragma once

#include "payer_import/logic/importer.h"

#include <QString>

#include <functional>
#include <memory>
#include <variant>

using ImporterFactory = std::function<std::unique_ptr<TRN_Importy>()>;

struct ImporterRegistration {
    ImporterRegistration(const char* className, ImporterFactory factory);
};

/// Null when no importer of that class is built into the program.
std::unique_ptr<TRN_Importy> CreateImporter(const QString& className);

/// The importer of a message's type and version, or the text of the refusal.
struct ChosenImporter {
    QString className;
    std::unique_ptr<TRN_Importy> importer;
};
std::variant<ChosenImporter, QString> ChooseImporter(const QString& type, const QString& version,
                                                    const QString& subVersion);

/// The right to read a message of that type.
bool IsContractMessage(const QString& type);
