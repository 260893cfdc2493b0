// The payer's keys in a throw-away GnuPG home, for the tests of the files exchanged with the payer: installed as the
// clinic's key rings, and used by the gpg command line as the payer would use them.
#pragma once

#include "data/payer_encryption.h"
#include "platform/files/files.h"
#include "platform/postgres/db.h"
#include "platform/values/error.h"

#include <QProcess>
#include <QTemporaryDir>

class PayerKeys {
public:
    PayerKeys() { Gpg({"--quick-gen-key", "Przychodnia <przychodnia@example.com>", "future-default", "default", "never"}); }
    ~PayerKeys() { QProcess::execute("gpgconf", {"--homedir", home.path(), "--kill", "all"}); }

    /// Into lib_crypt_config, with the pass phrase in the installation's settings.
    void Install() const
    {
        const QByteArray open = Gpg({"--armor", "--export"}), secret = Gpg({"--armor", "--export-secret-keys"});
        db::Execute(R"(INSERT INTO lib_crypt_config (system, obiekt, wersja_szyfr, typ_b1, b1, b2)
                       VALUES ('QOLT', 'QOLT', 1, 'P', :0, 0), ('QOLT', 'QOLT', 1, 'S', :1, 0),
                              ('QOLT', 'QOLT', 1, 'R', :0, 0))",
                    QString::fromUtf8(open), QString::fromUtf8(secret));
        kKeyringPassphrase.Save(kPassphrase);
    }

    QByteArray Encrypt(const QByteArray& plain) const
    {
        QTemporaryDir scratch;
        WriteFile(scratch.filePath("in.xml"), plain);
        Gpg({"--armor", "--trust-model", "always", "-r", "przychodnia@example.com", "-o", scratch.filePath("out.pgp"),
             "-e", scratch.filePath("in.xml")});
        return ReadFile(scratch.filePath("out.pgp"));
    }

    /// As the payer reads what it receives.
    QByteArray Decrypt(const QByteArray& encrypted) const
    {
        QTemporaryDir scratch;
        WriteFile(scratch.filePath("in.pgp"), encrypted);
        Gpg({"-o", scratch.filePath("out"), "-d", scratch.filePath("in.pgp")});
        return ReadFile(scratch.filePath("out"));
    }

private:
    static constexpr auto kPassphrase = "haslo kluczy";

    QByteArray Gpg(const QStringList& arguments) const
    {
        QProcess gpg;
        gpg.start("gpg", QStringList{"--homedir", home.path(), "--batch", "--yes", "--pinentry-mode", "loopback",
                                     "--passphrase", kPassphrase} +
                             arguments);
        gpg.closeWriteChannel();
        if (!gpg.waitForFinished(60'000) || gpg.exitCode() != 0)
            throw Error("gpg: " + QString::fromUtf8(gpg.readAllStandardError()));
        return gpg.readAllStandardOutput();
    }

    QTemporaryDir home;
};
