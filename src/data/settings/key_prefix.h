// The cipher of stored definitions that only this installation can read back.
#pragma once

#include "core/cipher.h"
#include "data/settings/setting.h"

/// What the installation puts before every password of its cipher.
constexpr TextSetting GetKeyPrefix{"SYSTEM.PREFIKS_KLUCZA"};

/// `EncryptWithDigest` or `DecryptWithDigest` with the installation's key prefix before the password. An empty password
/// leaves the text as it is.
QString CryptWithKeyPrefix(const QString& text, const QString& password, Crypt direction);
