/*
 * Encrypts and decrypts files with one key store that is filled on demand. Both directions go
 * through Run, which calls LoadKeys when there is no store yet and gives up when the keys are
 * still missing. Logging out drops the store, so the next file makes LoadKeys query the database
 * again, under the rights of whoever is logged on then.
 */
#include "data/payer_encryption.h"

#include "core/session_events.h"
#include "data/db.h"
#include "platform/crypto/openpgp.h"
#include "platform/values/error.h"

namespace {

constexpr int kKeyParts = 3;

} // namespace

// The subscription is the last field, so it begins after the fields that Forget clears and ends
// before they are destroyed.
TDKLib32::TDKLib32() : logout_(LoggingOut().Subscribe([this] { Forget(); })) {}
// Defined here because the header only declares KeyStore, and unique_ptr needs the complete type
// to delete it.
TDKLib32::~TDKLib32() = default;

TDKLib32& DKLib32()
{
    static TDKLib32 library;
    return library;
}

void TDKLib32::Forget()
{
    // The store's own folder, its agent and the pass phrase go with it.
    store_.reset();
    lastError_ = 0;
    lastFailure_.clear();
}

void TDKLib32::LoadKeys(const QString& objectName)
{
    const db::Result rows = db::Rows(R"sql(
        SELECT typ_b1, b1, b2 FROM lib_crypt_config WHERE system = :0 AND obiekt = :1 AND wersja_szyfr = 1)sql",
                                     "QOLT", objectName);
    lastError_ = 0;
    if (rows.RowCount() != kKeyParts) {
        // Rows that the server hides from a user without the rights of the exchange are not found either.
        lastFailure_ = rows.RowCount() < kKeyParts
                           ? QString("Nie załadowano kluczy szyfrujących! Znaleziono %1 z %2 części kluczy.")
                                 .arg(rows.RowCount())
                                 .arg(kKeyParts)
                           : QString("Nie załadowano kluczy szyfrujących! Znaleziono %1 części kluczy zamiast %2.")
                                 .arg(rows.RowCount())
                                 .arg(kKeyParts);
        return;
    }
    // Filled apart from store_, so that a refused key leaves no half-loaded store for Run to use.
    auto store = std::make_unique<openpgp::KeyStore>();
    try {
        for (const db::Row& row : rows)
            if (QStringList{"P", "S", "R"}.contains(row["typ_b1"].AsString()))
                store->ImportKeys(row["b1"].AsString().toUtf8());
    } catch (const Error& failure) {
        // Read before the throw, which destroys the local store.
        lastError_ = store->LastError();
        lastFailure_ = "Nie załadowano kluczy szyfrujących!\n" + failure.Message();
        throw Error(lastFailure_);
    }
    store->SetPassphrase(kKeyringPassphrase());
    store_ = std::move(store);
    lastFailure_.clear();
}

bool TDKLib32::EncodeFile(const QString& source, const QString& target)
{
    return Run(source, target, true);
}

bool TDKLib32::DecodeFile(const QString& source, const QString& target)
{
    return Run(source, target, false);
}

bool TDKLib32::Run(const QString& source, const QString& target, bool encoding)
{
    if (!store_)
        LoadKeys("QOLT");
    // LoadKeys does not raise for a wrong number of rows, so the store can still be missing;
    // LastFailure then holds the reason.
    if (!store_)
        return false;
    try {
        if (encoding)
            store_->EncryptFile(source, target);
        else
            store_->DecryptFile(source, target);
    } catch (const Error& failure) {
        lastError_ = store_->LastError();
        lastFailure_ = QString(encoding ? "Błąd podczas szyfrowania pliku." : "Błąd podczas deszyfrowania pliku.") +
                       "\n" + failure.Message();
        throw Error(lastFailure_);
    }
    lastError_ = 0;
    lastFailure_.clear();
    return true;
}
