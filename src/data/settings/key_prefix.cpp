#include "data/settings/key_prefix.h"

#include "data/settings/setting.h"

QString CryptWithKeyPrefix(const QString& text, const QString& password, Crypt direction)
{
    if (password.isEmpty())
        return text;
    const QString key = GetKeyPrefix() + password;
    return direction == Crypt::Encrypt ? EncryptWithDigest(text, key) : DecryptWithDigest(text, key);
}
