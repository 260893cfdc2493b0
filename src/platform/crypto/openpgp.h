// OpenPGP encryption of files exchanged with outside parties. The keys are handed over as armoured text; they live in
// a private key store of their own, which is removed, with its agent, when the object ends.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace openpgp {

class KeyStore {
public:
    KeyStore();
    ~KeyStore();
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    /// Public or secret keys, armoured. Raises Error with the library's code when they cannot be read.
    void ImportKeys(const QByteArray& armoured);
    /// The pass phrase that opens the secret keys.
    void SetPassphrase(const QString& passphrase);
    /// For every public key in the store; raises Error.
    void EncryptFile(const QString& source, const QString& target);
    /// With a secret key of the store; raises Error.
    void DecryptFile(const QString& source, const QString& target);
    /// The code of the last failure, 0 when there was none.
    int LastError() const { return lastError_; }

private:
    struct Context;
    std::unique_ptr<Context> context_;
    int lastError_ = 0;
};

} // namespace openpgp
