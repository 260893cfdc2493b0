#include "data/payer_encryption.h"

#include "data/db.h"
#include "platform/crypto/openpgp.h"
#include "platform/values/error.h"

TDKLib32::TDKLib32() = default;
TDKLib32::~TDKLib32() = default;

TDKLib32& DKLib32()
{
    static TDKLib32 library;
    return library;
}

void TDKLib32::LoadKeys(const QString& objectName)
{
    const db::Result rows = db::Rows(R"sql(
        SELECT typ_b1, b1, b2 FROM lib_crypt_config WHERE system = :0 AND obiekt = :1 AND wersja_szyfr = 1)sql",
                                     "QOLT", objectName);
    if (rows.RowCount() != 3)
        return;
    auto store = std::make_unique<openpgp::KeyStore>();
    try {
        for (const db::Row& row : rows)
            if (QStringList{"P", "S", "R"}.contains(row["typ_b1"].AsString()))
                store->ImportKeys(row["b1"].AsString().toUtf8());
    } catch (const Error&) {
        lastError_ = store->LastError();
        throw Error(QString("Nie załadowano kluczy szyfrujących! Błąd numer: %1").arg(lastError_));
    }
    store->SetPassphrase(kKeyringPassphrase());
    store_ = std::move(store);
}

bool TDKLib32::EncodeFile(const QString& source, const QString& target)
{
    if (!store_)
        LoadKeys("QOLT");
    if (!store_)
        return false;
    try {
        store_->EncryptFile(source, target);
    } catch (const Error&) {
        lastError_ = store_->LastError();
        throw Error(QString("Błąd numer: %1 podczas szyfrowania pliku.").arg(lastError_));
    }
    return true;
}

bool TDKLib32::DecodeFile(const QString& source, const QString& target)
{
    if (!store_)
        LoadKeys("QOLT");
    if (!store_)
        return false;
    try {
        store_->DecryptFile(source, target);
    } catch (const Error&) {
        lastError_ = store_->LastError();
        throw Error(QString("Błąd numer: %1 podczas deszyfrowania pliku.").arg(lastError_));
    }
    return true;
}
