// The cipher of stored definitions that only this installation can read back.
#pragma once

#include "core/cipher.h"

/// `EncryptWithDigest` or `DecryptWithDigest` with the installation's key prefix before the password. An empty password
/// leaves the text as it is.
QString CryptWithKeyPrefix(const QString& text, const QString& password, Crypt direction);
