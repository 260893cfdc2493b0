/*
 * Chooses the importer for a payer message by its type and version, and runs the import of a
 * dictionary package from its header to its closed log row. For messages, ChooseImporter walks a
 * fixed table and gives either a new importer or the Polish text of a refusal. For packages, the
 * kinds register their factories before the program's main work starts, and
 * ImportDictionaryPackageFile finds the factory by the name in the package's header. The log row
 * is opened before the package's transaction and closed after it has ended, so undoing the rows
 * leaves the record of the run.
 */
#include "payer_import/logic/import_formats.h"

#include "data/settings/installation.h"
#include "data/settings/secret_setting.h"
#include "payer_import/logic/xsp_package.h"
#include "platform/values/clock.h"

#include <map>

namespace {

/// A version, and the sub-versions (`nfz:wersja`) that go with it; none listed means any.
struct Version {
    QString version;
    // An empty text in the list is a value of its own: {"", "1.1"} also takes a message without a
    // sub-version, which {"1.1"} alone refuses.
    QStringList subVersions = {};
};

// A type may stand in several rows, as UMX does, when its versions need different importers.
struct Format {
    QStringList types;
    /// Empty: any version.
    std::vector<Version> versions;
    std::unique_ptr<TRN_Importy> (*importer)();
    /// For a version that is not listed; %1 is the version and %2 the sub-version.
    QString refusal;
};

// The rows of kFormats copy this list and the text below while the static objects are built, so
// both must stay defined above the table.
const std::vector<Version> kDeclarationVersions{{"1"}, {"2", {"1.1"}}, {"3", {"1.2"}}, {"4", {"1.4"}}, {"5", {"1.5"}}};
const QString kSettlementAnswer =
    "Nieobsługiwana wersja potwierdzenia danych o rozliczeniach świadczeniach ambulatoryjnych i szpitalnych: %1";

/// The first row that matches wins.
const std::vector<Format> kFormats{
    {{"UMX"},
     {{"00.01.02"}, {"00.01.05"}, {"00.01.06"}, {"00.01.08"}, {"00.02.01"}, {"00.02.02"}},
     MakeImporter<TRN_ImportUmowy>,
     "Nieobsługiwana wersja pliku umowy: %1"},
    {{"UMX"},
     {{"00.03.00"}, {"3.1"}, {"3.2"}, {"3.3"}},
     MakeImporter<TRN_ImportUmowy_0_3_0>,
     "Nieobsługiwana wersja pliku umowy: %1"},
    {{"P_ODB"},
     {{"1"}},
     MakeImporter<TRN_ImportP_ODB>,
     "Nieobsługiwana wersja potwierdzenia odbioru komunikatu z danymi: %1"},
    {{"P_SWI"},
     {{"1", {"", "1.1"}}, {"2", {"1.2"}}, {"4", {"1.4"}}, {"5", {"1.5", "2.0"}}, {"6", {"3.0", "4.0"}}},
     MakeImporter<TRN_ImportP_SWI>,
     "Nieobsługiwana wersja potwierdzenia danych o świadczeniach ambulatoryjnych i szpitalnych: %1"},
    {{"P_RSW"}, {{"1", {"", "1.1", "1.2", "1.3", "1.4", "1.5"}}}, MakeImporter<TRN_ImportP_RSW>, kSettlementAnswer},
    {{"R_UMX"}, {{"2"}, {"2.1"}}, MakeImporter<TRN_ImportR_UMX>, kSettlementAnswer},
    {{"Z_WDP", "Z_WDP_TV"},
     kDeclarationVersions,
     MakeImporter<TRN_ImportZ_WDP>,
     "Nieobsługiwana wersja komunikatu zwrotnego wyników weryfikacji deklaracji POZ: %1.%2"},
    {{"Z_RDP"},
     kDeclarationVersions,
     MakeImporter<TRN_ImportZ_RDP>,
     "Nieobsługiwana wersja komunikatu zwrotnego rozliczenia deklaracji POZ: %1.%2"},
    {{"P_DEK", "P_DEK_TV"},
     kDeclarationVersions,
     MakeImporter<TRN_ImportP_DEK>,
     "Nieobsługiwana wersja komunikatu potwierdzeń danych o deklaracjach POZ: %1.%2"},
    {{"PRH"}, {}, MakeImporter<TRN_ImportPRH>, {}},
    {{"FZZ"},
     {{"1.01"}, {"1.02"}},
     MakeImporter<TRN_ImportFZZ>,
     "Nieobsługiwana wersja komunikatu potwierdzeń danych o fakturach: %1"},
    {{"CZS"}, {{"1.1"}}, MakeImporter<TRN_ImportCZS>, "Nieobsługiwana wersja komunikatu CZS: %1"},
    {{"INS_UE"}, {{"1.0"}}, MakeImporter<TRN_ImportCZS>, "Nieobsługiwana wersja komunikatu CZS: %1"},
    {{"JGZ"},
     {{"1.0"}, {"1.1"}, {"1.2"}},
     MakeImporter<TRN_ImportJGZ>,
     "Nieobsługiwana wersja komunikatu potwierdzeń JGP: %1"},
    {{"ICD9"}, {{"1.0"}}, MakeImporter<TRN_ImportICD9>, "Nieobsługiwana wersja komunikatu słownika procedur ICD9: %1"},
    {{"PGJ"},
     {{"1.02"}, {"1.03"}, {"1.04"}, {"1.05"}, {"1.06"}, {"1.07"}},
     MakeImporter<TRN_ImportPGJ>,
     "Nieobsługiwana wersja komunikatu pliku parametryzującego PGJ: %1"},
    {{"MAS"},
     {{"1.00"}},
     MakeImporter<TRN_ImportMAS>,
     "Nieobsługiwana wersja komunikatu pliku macierzy sumowań MAS: %1"},
    {{"LKZ"}, {{"1.0"}}, MakeImporter<TRN_ImportLKZ>, "Nieobsługiwana wersja komunikatu pliku listy negatywnej: %1"},
    {{"RECD"},
     {{"1.3"}, {"none"}},
     MakeImporter<TRN_ImportRECD>,
     "Nieobsługiwana wersja komunikatu zamówień recept RECD: %1"},
    {{"R_PRD"},
     {{"4", {"1.4"}}},
     MakeImporter<TRN_ImportR_PRD>,
     "Nieobsługiwana wersja komunikatu rozliczenia świadczeń, rozliczanych pośrednio na podstawie deklaracji "
     "R_PRD: %1.%2"},
    {{"P_LIO"},
     {{"4", {"1.3"}}, {"5", {"1.5"}}},
     MakeImporter<TRN_ImportP_LIO>,
     "Nieobsługiwana wersja komunikatu potwierdzenia danych o listach oczekujących P_LIO: %1.%2"},
    {{"UBM"},
     {{"1.0"}, {"1.1"}, {"1.2"}},
     MakeImporter<TRN_ImportUBM>,
     "Nieobsługiwana wersja komunikatu słownika Pharmindex: %1"},
};

// Versions are compared as exact text, so "1.0" is not "1". For P_SWI, version "2" passes with
// sub-version "1.2" and fails with "1.1".
bool Matches(const Format& format, const QString& version, const QString& subVersion)
{
    if (format.versions.empty())
        return true;
    for (const Version& accepted : format.versions)
        if (accepted.version == version &&
            (accepted.subVersions.isEmpty() || accepted.subVersions.contains(subVersion)))
            return true;
    return false;
}

} // namespace

// UMX in version "3.2" fails the first UMX row, passes the second and gets TRN_ImportUmowy_0_3_0.
// The caller owns the importer, which is made anew at each call.
std::variant<ChosenImporter, QString> ChooseImporter(const QString& type, const QString& version,
                                                     const QString& subVersion)
{
    const Format* refusing = nullptr;
    for (const Format& format : kFormats) {
        if (!format.types.contains(type))
            continue;
        if (!Matches(format, version, subVersion)) {
            // The search goes on, since a later row of the type may still accept the version; when
            // none does, the first refusing row supplies the text.
            refusing = refusing ? refusing : &format;
            continue;
        }
        return ChosenImporter{format.importer()};
    }
    // The two-argument arg needs both markers in the text, hence the test. Z_RDP in version 5 with
    // sub-version 1.4 ends its refusal in "5.1.4".
    if (refusing)
        return refusing->refusal.contains("%2") ? refusing->refusal.arg(version, subVersion)
                                                : refusing->refusal.arg(version);
    return "Nieobsługiwany typ komunikatu: " + type;
}

// True for the exact text "UMX" alone; R_UMX gives false.
bool IsContractMessage(const QString& type)
{
    return type == u"UMX";
}

namespace {

// The map is built at the first call, because registrations run from static objects of other
// files, whose order of construction is not fixed. A plain global could be used before it exists.
std::map<QString, PackageFactory>& PackageKinds()
{
    static std::map<QString, PackageFactory> kinds;
    return kinds;
}

/// The installation's pass phrases of an enciphered container.
constexpr SecretSetting kContainerPhrase1{"SYSTEM.NFZExpImp\\HasloXsp1"};
constexpr SecretSetting kContainerPhrase2{"SYSTEM.NFZExpImp\\HasloXsp2"};
constexpr int kContainerBuffer = 1024;

} // namespace

PackageKindRegistration::PackageKindRegistration(const char* kind, PackageFactory factory)
{
    // emplace leaves an existing entry alone and reports false, so a name taken twice is caught
    // here instead of one factory silently hiding the other.
    if (!PackageKinds().emplace(kind, std::move(factory)).second)
        qFatal("Dwa importy zarejestrowane dla jednego rodzaju pakietu: %s", kind);
}

// The log row is opened only once the kind is known; a file refused before that returns its code
// and `error` alone. From then on each refusal caught below goes through `failed`, which closes
// the row.
int ImportDictionaryPackageFile(QString& file, QString& error, const Progress& progress, const QString& signature)
{
    QString kind;
    {
        // The inner block ends this header's life before the same path is extracted or opened
        // again.
        TXSPPaczka header;
        if (const int code = header.OpenInfo(file, false); code != kXspOk) {
            error = XspErrorText(code);
            return code;
        }
        kind = header.PackageName.trimmed();
    }
    // These two names mark a container. After the extraction `file` is the package from inside, so
    // its header is read afresh and its name decides the kind. Only one layer is unwrapped.
    if (kind == u"RUMKAT_CRYPT" || kind == u"CENTRALA") {
        if (!ExtractXspEmbeddedFile(file, kContainerPhrase1(), kContainerPhrase2(), kContainerBuffer, true)) {
            error = "Błąd podczas rozpakowywania lub odszyfrowywania pliku!";
            return 99;
        }
        TXSPPaczka header;
        if (const int code = header.OpenInfo(file, false); code != kXspOk) {
            error = XspErrorText(code);
            return code;
        }
        kind = header.PackageName.trimmed();
    }
    const auto found = PackageKinds().find(kind);
    if (found == PackageKinds().end()) {
        error = "Nie obsługiwany format pliku.";
        return 1;
    }

    // An empty code is logged as "-".
    const auto orUnknown = [](const QString& value) { return value.isEmpty() ? QString("-") : value; };
    const int logId = import_log::Open({.type = signature,
                                        .version = "0",
                                        .branch = orUnknown(GetDepartmentCode()),
                                        .provider = orUnknown(GetServiceProviderCode()),
                                        .generated = Now(),
                                        .file = file,
                                        .year = Today().year()});
    // Stays "0" in the log row when the import fails before it gives a version.
    QString version = "0";
    QString report;
    // Keeps the text lines for the log row and passes everything on. The caller's answer is
    // returned unchanged, so that a request to stop reaches the importer.
    const Progress logged = [&](ProgressKind kindOfLine, const QString& text, int value) {
        if (kindOfLine <= ProgressKind::Plain)
            report += ReportLine(kindOfLine, text) + "\r\n";
        return progress(kindOfLine, text, value);
    };
    const auto failed = [&](int code, const QString& text) {
        error = text;
        import_log::Close(logId, false, {text, 0, -1}, report, version);
        return code;
    };
    // Made outside the try, since Committed() is called on it after the transaction is gone.
    const std::unique_ptr<DictionaryPackageImport> importer = found->second();
    try {
        db::Transaction transaction;
        TXSPPaczka package;
        // Thrown, not returned, so that the open log row gets closed; the caller then receives 99
        // and the library's text.
        if (const int code = package.Open(file, false); code != kXspOk)
            throw Error(XspErrorText(code));
        version = importer->Import(package, signature, logged).trimmed();
        bool whole = false;
        // "17" sets `whole`; "1.7" or an empty text does not.
        version.toLongLong(&whole);
        // The download compares the versions as numbers: another text would fetch the package for ever, or never, so
        // the version held stays as it was.
        if (whole)
            db::Execute(R"sql(UPDATE wart_kodowa SET dane_dod1 = :0 WHERE slownik = :1 AND kod = :2)sql", version,
                        "POZ_FTP_SYGN", signature);
        // The held version commits together with the package's rows, so it cannot name a package
        // whose rows were undone. A failing commit is reported as a refusal below.
        transaction.Commit();
    } catch (const Abort&) {
        return failed(-1, "Import przerwany przez użytkownika.");
    } catch (const std::exception& refusal) {
        return failed(99, ErrorText(refusal));
    }
    // Close also writes the version into the row, and its number as the generation: "17" gives 17,
    // a text that is no integer gives 0.
    import_log::Close(logId, true, {}, report, version);
    importer->Committed();
    return 0;
}
