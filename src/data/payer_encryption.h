// The encryption of files exchanged with the payer. The three parts of the key rings (P, S and R) are kept in
// lib_crypt_config as armoured OpenPGP keys; the pass phrase of the secret key is an installation setting, kept
// enciphered and set by the installation, never shown or logged. Both belong to the user who loaded them: they are
// dropped when that user logs out, so that the next user of the program reaches only what the server lets them read.
#pragma once

#include "data/settings/secret_setting.h"
#include "platform/values/event.h"

#include <QString>

#include <memory>

namespace openpgp {
class KeyStore;
}

constexpr SecretSetting kKeyringPassphrase{"SYSTEM.NFZExpImp\\HasloKluczy"};

class TDKLib32 {
public:
    TDKLib32();
    ~TDKLib32();

    /// Hands the key rings of that object to the library when exactly three rows hold them; otherwise the keys stay
    /// unloaded and LastFailure says how many were found. Raises when the library refuses them.
    void LoadKeys(const QString& objectName);
    bool KeysLoaded() const { return store_ != nullptr; }

    /// False without keys; raises for a file that the library cannot encrypt or decrypt.
    bool EncodeFile(const QString& source, const QString& target);
    bool DecodeFile(const QString& source, const QString& target);
    /// The library's number of the last failure.
    int GetLastError() const { return lastError_; }
    /// Why the last load or file failed, in Polish, the library's own reason under it; empty after a success.
    const QString& LastFailure() const { return lastFailure_; }

private:
    bool Run(const QString& source, const QString& target, bool encoding);
    void Forget();

    std::unique_ptr<openpgp::KeyStore> store_;
    int lastError_ = 0;
    QString lastFailure_;
    Subscription logout_;
};

/// The program's one instance.
TDKLib32& DKLib32();
