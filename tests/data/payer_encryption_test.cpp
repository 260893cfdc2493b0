// The keys of the files exchanged with the payer: who may use them, for how long, and what a failure says.
#include "core/session_events.h"
#include "data/payer_encryption.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/payer_keys.h"

#include <QDir>

namespace {

// One library object lives through a whole test while users change on the connection, as in a
// program that stays open. The temporary folder and the files in it are deleted with the fixture.
class PayerEncryption : public DemoTest {
protected:
    // Returns the full path, ready to be passed to EncodeFile or DecodeFile.
    QString File(const QString& name, const QByteArray& content) const
    {
        const QString path = QDir(folder.path()).filePath(name);
        WriteFile(path, content);
        return path;
    }

    const PayerKeys keys;
    QTemporaryDir folder;
    TDKLib32 library;
};

TEST_F(PayerEncryption, TheKeysOfOneLogonAreGoneAtItsLogoutAndTheNextUserFindsOnlyWhatTheServerShows)
{
    keys.Install();
    const QString plain = File("plik.xml", "<dane/>"), cipher = QDir(folder.path()).filePath("plik.pgp");
    // Nothing loads the keys beforehand: the first file to encode makes the library read them from
    // the database.
    ASSERT_TRUE(library.EncodeFile(plain, cipher)) << library.LastFailure().toStdString();
    ASSERT_TRUE(library.KeysLoaded());

    // A doctor takes the same program over: the rings and their pass phrase went with the last user.
    LoggingOut()();
    // Only the user of the connection changes. Keys kept past the logout would still work for the
    // doctor, since the library object is the same.
    database.ConnectAs("lekarz1");
    EXPECT_FALSE(library.KeysLoaded());
    EXPECT_FALSE(library.EncodeFile(plain, cipher));
    EXPECT_FALSE(library.DecodeFile(cipher, QDir(folder.path()).filePath("z_powrotem.xml")));
    // The key rows are still in the table. The doctor's connection sees none of them, hence 0 of 3
    // and not a message about missing rights.
    EXPECT_EQ(library.LastFailure(), "Nie załadowano kluczy szyfrujących! Znaleziono 0 z 3 części kluczy.");

    LoggingOut()();
    database.ConnectAs("admin");
    // The administrator's keys are read anew and open the file from the first logon. Success also
    // clears the failure left by the doctor's attempts.
    EXPECT_TRUE(library.DecodeFile(cipher, QDir(folder.path()).filePath("z_powrotem.xml")));
    EXPECT_EQ(library.LastFailure(), "");
}

TEST_F(PayerEncryption, AFailureSaysHowManyPartsOfTheKeysWereFoundOrWhatTheLibraryRefused)
{
    const QString plain = File("plik.xml", "<dane/>"), cipher = QDir(folder.path()).filePath("plik.pgp");
    // Replaces the stored parts by one row for each letter. Their content is deliberately no key,
    // so counting the parts and reading them can fail separately.
    const auto rows = [](const QString& kinds) {
        db::Execute("DELETE FROM lib_crypt_config");
        for (const QChar kind : kinds)
            db::Execute("INSERT INTO lib_crypt_config (system, obiekt, wersja_szyfr, typ_b1, b1) "
                        "VALUES ('QOLT', 'QOLT', 1, :0, 'nie klucz')",
                        QString(kind));
    };
    // Too many parts are refused like too few: P, S and R make up the set, and X is one over.
    // Either way EncodeFile returns false and explains itself through LastFailure.
    for (const auto& [kinds, failure] : {
             std::pair{"PS", "Nie załadowano kluczy szyfrujących! Znaleziono 2 z 3 części kluczy."},
             {"PSRX", "Nie załadowano kluczy szyfrujących! Znaleziono 4 części kluczy zamiast 3."},
         }) {
        rows(kinds);
        EXPECT_FALSE(library.EncodeFile(plain, cipher)) << kinds;
        EXPECT_EQ(library.LastFailure(), failure) << kinds;
    }

    // Three rows that are no keys: the library's reason stands under the Polish line, not a bare number.
    rows("PSR");
    // Here the number of parts is right, so loading goes on to the content. That refusal is thrown
    // instead of returned as false, and LastFailure keeps the same text.
    const QString refused = ErrorOf([&] { library.EncodeFile(plain, cipher); });
    EXPECT_THAT(refused, HasText("Nie załadowano kluczy szyfrujących!\nNie można wczytać kluczy szyfrujących ("));
    EXPECT_THAT(refused, testing::Not(HasText("Błąd numer")));
    EXPECT_EQ(library.LastFailure(), refused);
    EXPECT_NE(library.GetLastError(), 0);

    db::Execute("DELETE FROM lib_crypt_config");
    keys.Install();
    // The keys are good again, but the file was never encrypted, so the failure now concerns the
    // file and has a different first line.
    const QString decoding = ErrorOf([&] { library.DecodeFile(plain, QDir(folder.path()).filePath("x.xml")); });
    EXPECT_THAT(decoding, HasText("Błąd podczas deszyfrowania pliku.\nNie można odszyfrować pliku ("));
}

} // namespace
