#include "data/settings/key_prefix.h"

#include "data/settings/setting.h"

QString CryptWithKeyPrefix(const QString& text, const QString& password, Crypt direction)
{
    if (password.isEmpty())
        return text;
    const QString key = ReadSetting("SYSTEM.PREFIKS_KLUCZA") + password;
    return direction == Crypt::Encrypt ? EncryptWithDigest(text, key) : DecryptWithDigest(text, key);
}
