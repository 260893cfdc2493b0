#include "data/settings/secret_setting.h"

#include "data/settings/key_prefix.h"
#include "data/settings/setting.h"

QString SecretSetting::operator()() const
{
    const QString stored = ReadSetting(key, scopes);
    if (stored.isEmpty())
        return {};
    // The key's own name completes the installation's prefix, so one stored value cannot stand in for another's.
    const auto clear = CryptWithDigest(stored, GetKeyPrefix() + key, Crypt::Decrypt);
    return clear.value_or(QString());
}

void SecretSetting::Save(const QString& clear) const
{
    WriteSetting(key, scopes[0],
                 clear.isEmpty() ? QString() : CryptWithKeyPrefix(clear, key, Crypt::Encrypt));
}
