// The cipher of stored definitions that only this installation can read back.
#pragma once

#include "core/cipher.h"
#include "data/settings/setting.h"

/// What the installation puts before every password of its cipher: random, made at installation, and readable only by
/// the users whose rights need the stored passwords (database/schema/96_secrets.sql).
constexpr TextSetting GetKeyPrefix{"SYSTEM.PREFIKS_KLUCZA"};

/// `EncryptWithDigest` or `DecryptWithDigest` with the installation's key prefix before the password. An empty password
/// leaves the text as it is; a prefix that the user cannot read raises.
QString CryptWithKeyPrefix(const QString& text, const QString& password, Crypt direction);
