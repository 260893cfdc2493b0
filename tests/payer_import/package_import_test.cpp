/*
 * Runs ImportDictionaryPackageFile against a fake package library and a trial package kind that
 * copies records into the table tekst. The fixture hands the records to the fake and the version
 * to the trial kind; the version the kind returns should end up in dane_dod1 of the dictionary's
 * row in wart_kodowa. The tests follow the result code, the error text, the written rows and the
 * log through success, refusal, a stop by the user, an unknown kind and a header with absurd
 * counts.
 */
#include "payer_import/logic/import_formats.h"
#include "payer_import/logic/xsp_package.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/fake_xsp_library.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QTemporaryDir>

#include <limits>

namespace {

/// Writes each record's text into `tekst`; "ZLE" refuses the package, "STOP" asks whether to stop.
class TrialPackage : public DictionaryPackageImport {
public:
    // Static because the registered factory creates the object itself, so a test never holds one
    // to set; the fixture assigns it before each import.
    static inline QString version;

    QString Import(TXSPPaczka& package, const QString&, const Progress& progress) override
    {
        package.SelectSectionReset(0, 0, false);
        while (package.ReadRecord(0, 0, false) == kXspOk) {
            const QString text = package.CurrentRecord.value(0);
            // The row is written before the text is examined, so "ZLE" and "STOP" are in the table
            // themselves when the exception leaves, and an empty table afterwards proves the
            // rollback.
            db::Execute("INSERT INTO tekst (tresc) VALUES (:0)", text);
            if (text == u"ZLE")
                throw Error("Plik: paczka.xsp zawiera błędną liczbę sekcji.");
            // A true answer from the callback means stop. The fixture's callback answers true to
            // every call, but the answer is used only here.
            if (text == u"STOP" && progress(ProgressKind::Percent, {}, 50))
                throw Abort();
        }
        progress(ProgressKind::Information, "Słownik próbny wczytany.", 0);
        return version;
    }
};

// Runs during static initialisation, before any test. The name must equal library.package.name for
// the import to find this kind.
const PackageKindRegistration trial{"PROBA_SL", [] { return std::make_unique<TrialPackage>(); }};

class PackageImport : public DatabaseTest {
protected:
    PackageImport()
    {
        SetPayerInstallation();
        library.package.name = "PROBA_SL";
        library.fields = {{"TRESC", "C", 10}};
        // The dictionary starts at version 3, so a test can tell a version that was stored (7)
        // from one that was left alone.
        db::Execute(
            "INSERT INTO wart_kodowa (slownik, kod, nazwa, dane_dod1) VALUES ('POZ_FTP_SYGN', 'SLOW1', 'Próbny', '3')");
    }

    int Import(const std::vector<QStringList>& records, const QString& version = "7")
    {
        library.records = records;
        TrialPackage::version = version;
        // This local error hides the member of the same name, which is set from it after the call.
        QString file = FakePackageFile(QDir(folder.path()).filePath("paczka.xsp")), error;
        const int result = ImportDictionaryPackageFile(
            file, error, [](ProgressKind, const QString&, int) { return true; }, "SLOW1");
        this->error = error;
        return result;
    }

    FakeXspLibrary library;
    // Declared after library, so the fake exists when this is built with it and is destroyed later
    // than this.
    Outside<XspLibrary> installed{library};
    QTemporaryDir folder;
    QString error;
};

TEST_F(PackageImport, APackageIsReadInOneTransactionUnderALogRowThatSaysWhatHappened)
{
    // Both packages write "a" and then fail on the second record: a refusal gives 99 with the
    // exception's text, a stop gives -1.
    const std::tuple<std::vector<QStringList>, QString, int, QString> cases[] = {
        {{{"a"}, {"ZLE"}}, "7", 99, "Plik: paczka.xsp zawiera błędną liczbę sekcji."},
        {{{"a"}, {"STOP"}}, "7", -1, "Import przerwany przez użytkownika."},
    };
    for (const auto& [records, version, result, text] : cases) {
        EXPECT_EQ(Import(records, version), result) << text;
        EXPECT_EQ(error, text);
        EXPECT_EQ(RowsText("SELECT count(*) FROM tekst"), "0") << text;
        EXPECT_EQ(RowsText("SELECT status_importu, blad_opis FROM ps_importy_log ORDER BY id_importu DESC LIMIT 1"),
                  "B|" + text);
    }
    EXPECT_EQ(RowsText("SELECT dane_dod1 FROM wart_kodowa WHERE kod = 'SLOW1'"), "3");

    // A version that is no whole number is not held: the download compares them as numbers.
    for (const QString version : {"", "7.1"}) {
        // The import itself succeeds and keeps its record; only the version in wart_kodowa stays
        // at 3.
        EXPECT_EQ(Import({{version}}, version), 0) << error;
        EXPECT_EQ(RowsText("SELECT dane_dod1 FROM wart_kodowa WHERE kod = 'SLOW1'"), "3");
    }
    // The two imports above left a row each, which would spoil the comparison with "a; b".
    db::Execute("DELETE FROM tekst");

    EXPECT_EQ(Import({{"a"}, {"b"}}), 0) << error;
    EXPECT_EQ(RowsText("SELECT tresc FROM tekst ORDER BY tresc"), "a; b");
    EXPECT_EQ(RowsText("SELECT dane_dod1 FROM wart_kodowa WHERE kod = 'SLOW1'"), "7");
    // Two failed imports and two with versions not held came before, so this one has log row 5.
    EXPECT_EQ(RowsText("SELECT komunikat_typ, komunikat_wersja, nr_generacji, oddzial_nfz, status_importu "
                       "FROM ps_importy_log WHERE id_importu = 5"),
              "SLOW1|7|7|07|O");
    EXPECT_THAT(RowsText("SELECT opis FROM ps_importy_log_szcz WHERE id_importu = 5"),
                HasText("[Informacja] Słownik próbny wczytany."));

    library.package.name = "INNY";
    // A package of an unregistered kind is turned away with 1 before a log row is made, so the
    // count stays at 5.
    EXPECT_EQ(Import({{"c"}}), 1);
    EXPECT_EQ(error, "Nie obsługiwany format pliku.");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_importy_log"), "5");
}

TEST_F(PackageImport, AHeaderThatClaimsMoreThanItsFileHoldsIsRefusedInPolishAndNothingIsMadeForIt)
{
    // The first case claims too many documents, the second a single document with too many
    // sections. The first entry names std::tuple so that the type of the list can be deduced.
    for (const auto& [documents, sections, text] : {
             std::tuple{std::numeric_limits<int>::max(), 1, "Format PACZKI w odczytywanym zbiorze jest niepoprawny"},
             {1, std::numeric_limits<int>::max(), "Format DOKUMENTU w odczytywanym zbiorze jest niepoprawny"},
         }) {
        library.package.documentCount = documents;
        library.document.sectionCount = sections;
        EXPECT_EQ(Import({{"a"}}), 99) << text;
        EXPECT_EQ(error, text);
        EXPECT_EQ(RowsText("SELECT status_importu, blad_opis FROM ps_importy_log ORDER BY id_importu DESC LIMIT 1"),
                  QString("B|") + text);
    }
    EXPECT_EQ(RowsText("SELECT count(*) FROM tekst"), "0");
}

TEST(PackageKinds, TwoRegistrationsOfOneKindEndTheProgramAtItsStart)
{
    // The kind is already taken by the registration at the top. EXPECT_DEATH runs the statement in
    // a child process, so the test program itself goes on.
    EXPECT_DEATH(PackageKindRegistration("PROBA_SL", [] { return std::make_unique<TrialPackage>(); }),
                 "Dwa importy zarejestrowane dla jednego rodzaju pakietu: PROBA_SL");
}

} // namespace
