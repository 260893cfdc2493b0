#include "data/settings/key_prefix.h"

#include "data/settings/setting.h"
#include "platform/values/error.h"

QString CryptWithKeyPrefix(const QString& text, const QString& password, Crypt direction)
{
    if (password.isEmpty())
        return text;
    // The installation makes its prefix, and the server shows it only to users whose work needs the passwords: a
    // cipher without it would be one that anybody can undo.
    const QString prefix = GetKeyPrefix();
    if (prefix.isEmpty())
        throw Error("Brak prefiksu klucza szyfrującego instalacji (ustawienie SYSTEM.PREFIKS_KLUCZA) albo uprawnień do "
                    "haseł instalacji.");
    const QString key = prefix + password;
    return direction == Crypt::Encrypt ? EncryptWithDigest(text, key) : DecryptWithDigest(text, key);
}
