#include "data/settings/secret_setting.h"

#include "data/settings/key_prefix.h"
#include "data/settings/setting.h"

namespace {

/// The settings that are kept enciphered, whichever window writes them.
const QStringList kEnciphered{
    "SYSTEM.NFZMAIL\\HASLO",          "SYSTEM.FTP\\PASSWORD",        "SYSTEM.FTP\\PROXYPASSWORD",
    "SYSTEM.NFZEXPIMP\\HASLOKLUCZY", "SYSTEM.NFZEXPIMP\\HASLOUBM",   "SYSTEM.NFZEXPIMP\\HASLOXSP1",
    "SYSTEM.NFZEXPIMP\\HASLOXSP2",
};

/// The key's own name completes the installation's prefix, so that one stored value cannot stand in for another's.
QString Password(const QString& key)
{
    return key.toUpper();
}

} // namespace

QString SecretSetting::operator()() const
{
    // The server hides both the value and the prefix from a user whose rights do not need them.
    const QString stored = ReadSetting(key, scopes), prefix = GetKeyPrefix();
    if (stored.isEmpty() || prefix.isEmpty())
        return {};
    const auto clear = CryptWithDigest(stored, prefix + Password(key), Crypt::Decrypt);
    return clear.value_or(QString());
}

void SecretSetting::Save(const QString& clear) const
{
    WriteSetting(key, scopes[0], EncipherSetting(key, clear));
}

bool IsEncipheredSetting(const QString& key)
{
    return kEnciphered.contains(key.toUpper());
}

QString EncipherSetting(const QString& key, const QString& clear)
{
    return clear.isEmpty() ? QString() : CryptWithKeyPrefix(clear, Password(key), Crypt::Encrypt);
}
