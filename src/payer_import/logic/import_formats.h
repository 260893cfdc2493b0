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

class TXSPPaczka;

/// One kind of the payer's XSP dictionary packages (RUMKAT_SL2, RUMKAT_SL_POZ, ...). The engine has opened the
/// package with its documents, written its log row and begun its transaction; the kind checks and reads the
/// documents, writes its rows and gives the package's version. A refusal raises Error; a stop that `progress` asks
/// for raises Abort.
class DictionaryPackageImport {
public:
    virtual ~DictionaryPackageImport() = default;
    virtual QString Import(TXSPPaczka& package, const QString& signature, const Progress& progress) = 0;
    /// After the package's transaction has committed: work that must not hold its locks. Raises nothing.
    virtual void Committed() {}
};

using PackageFactory = std::function<std::unique_ptr<DictionaryPackageImport>()>;

/// A kind registers itself from its own file, as a format does; a second registration of one kind ends the program
/// at its start.
struct PackageKindRegistration {
    PackageKindRegistration(const char* kind, PackageFactory factory);
};

/// Imports one package file downloaded under `signature` (a code of POZ_FTP_SYGN): 0 imported, -1 stopped, 99
/// refused with `error` filled, or the library's code of a file that is no package of a known kind. The file is
/// replaced by the package that an enciphered container held. Its log row says what happened in every case, and the
/// version is held only when it is a whole number.
int ImportDictionaryPackageFile(QString& file, QString& error, const Progress& progress, const QString& signature);
