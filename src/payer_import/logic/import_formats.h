// Which importer reads which message. The table of types and versions belongs to the dispatcher and names each
// importer by its class, as the exporters are named; each format's file makes its own class's importer in one line:
//
//     template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportP_ODB>();
//
// so a class that the table misspells fails the compile, and one whose file makes none fails the link. A new format
// adds its class below and its rows to the table.
#pragma once

#include "payer_import/logic/importer.h"

#include <QString>

#include <functional>
#include <memory>
#include <variant>

/// The importer of a format, made in the format's own file (import_format_file.h), where its class is complete.
template <class Format>
std::unique_ptr<TRN_Importy> MakeImporter();

class TRN_ImportUmowy;
class TRN_ImportUmowy_0_3_0;
class TRN_ImportP_ODB;
class TRN_ImportP_SWI;
class TRN_ImportP_RSW;
class TRN_ImportR_UMX;
class TRN_ImportZ_WDP;
class TRN_ImportZ_RDP;
class TRN_ImportP_DEK;
class TRN_ImportPRH;
class TRN_ImportFZZ;
class TRN_ImportCZS;
class TRN_ImportJGZ;
class TRN_ImportICD9;
class TRN_ImportPGJ;
class TRN_ImportMAS;
class TRN_ImportLKZ;
class TRN_ImportRECD;
class TRN_ImportR_PRD;
class TRN_ImportP_LIO;
class TRN_ImportUBM;


/// The importer of a message's type and version, or the text of the refusal.
struct ChosenImporter {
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

/// A kind registers itself from its own file under the name that its packages give; a second registration of one kind
/// ends the program at its start.
struct PackageKindRegistration {
    PackageKindRegistration(const char* kind, PackageFactory factory);
};

/// Imports one package file downloaded under `signature` (a code of POZ_FTP_SYGN): 0 imported, -1 stopped, 99
/// refused with `error` filled, or the library's code of a file that is no package of a known kind. The file is
/// replaced by the package that an enciphered container held. Its log row says what happened in every case, and the
/// version is held only when it is a whole number.
int ImportDictionaryPackageFile(QString& file, QString& error, const Progress& progress, const QString& signature);
