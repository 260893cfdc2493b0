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

/// The import of one of the payer's dictionary packages, which is not an XML message: 0 when it was read, -1 when it
/// was stopped, another code with `error` filled. `progress` gets a text, a position and a maximum, and answers
/// whether to stop.
using PackageProgress = std::function<bool(const QString& text, int position, int maximum)>;
using DictionaryPackageImport =
    std::function<int(const QString& file, QString& error, const PackageProgress& progress, const QString& kind)>;
/// The dictionary module registers it, as a format registers its importer.
struct DictionaryPackageRegistration {
    explicit DictionaryPackageRegistration(DictionaryPackageImport import);
};
int ImportDictionaryPackageFile(const QString& file, QString& error, const PackageProgress& progress,
                                const QString& kind);
