// Digests, Base64, and the cipher of stored definitions that must not be read or altered outside the program.
// Texts are taken in Windows-1250, as the stored ones were.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// In upper case.
QString MD5DigestHex(const QByteArray& bytes);
QString MD5StringHex(const QString& text);

QString Base64Encode(const QByteArray& bytes);
/// Raises on a wrong length or a character outside the alphabet.
QByteArray Base64Decode(const QString& text);

enum class Crypt { Encrypt, Decrypt };

/// RC4 keyed with the first 128 bits of the password's SHA-1. The same call deciphers.
QByteArray RC4CryptStream(QByteArray bytes, const QString& password);
/// The cipher text is hexadecimal. An empty password leaves the text as it is.
QString RC4CryptString(const QString& text, const QString& password, Crypt direction);

/// Enciphers the text together with its digest. Deciphering gives nothing for a wrong password or an altered text.
std::optional<QString> CryptWithDigest(const QString& text, const QString& password, Crypt direction);
QString EncryptWithDigest(const QString& text, const QString& password);
/// Raises where `CryptWithDigest` gives nothing.
QString DecryptWithDigest(const QString& text, const QString& password);
