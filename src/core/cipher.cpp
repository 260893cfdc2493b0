#include "core/cipher.h"

#include "platform/values/code_page.h"
#include "platform/values/error.h"

#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>

namespace {

constexpr QLatin1String kDigestMarker("<md5>");
constexpr int kDigestLength = 32;
constexpr int kKeyBytes = 16;

QByteArray FromHex(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    if (!std::ranges::all_of(digits, [](unsigned char digit) { return std::isxdigit(digit); }))
        throw Error("Prawidłowe wartości szesnastkowe to cyfry 0-9 oraz litery A-F");
    return QByteArray::fromHex(digits.first(digits.size() / 2 * 2));
}

/// What a wrong password deciphers is random bytes, which soon include a control character.
bool LooksLikeText(const QString& text)
{
    return std::ranges::none_of(text, [](QChar character) {
        return character.category() == QChar::Other_Control && !QStringView(u"\t\r\n").contains(character);
    });
}

std::optional<QString> Unwrapped(const QString& plain)
{
    if (plain.mid(kDigestLength, kDigestMarker.size()) != kDigestMarker) // stored before there were digests
        return LooksLikeText(plain) ? std::optional(plain) : std::nullopt;
    const QString payload = plain.mid(kDigestLength + kDigestMarker.size());
    return MD5StringHex(payload) == plain.left(kDigestLength) ? std::optional(payload) : std::nullopt;
}

} // namespace

QString MD5DigestHex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
}

QString MD5StringHex(const QString& text)
{
    return MD5DigestHex(Encode(text));
}

QString Base64Encode(const QByteArray& bytes)
{
    return bytes.toBase64();
}

QByteArray Base64Decode(const QString& text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (text.size() % 4 != 0 || !decoded)
        throw Error("Base64: Incorrect string format");
    return *decoded;
}

QByteArray RC4CryptStream(QByteArray bytes, const QString& password)
{
    const QByteArray key = QCryptographicHash::hash(Encode(password), QCryptographicHash::Sha1);
    std::array<quint8, 256> state;
    std::iota(state.begin(), state.end(), 0);
    quint8 j = 0;
    for (int i = 0; i < int(state.size()); ++i) {
        j += state[i] + quint8(key[i % kKeyBytes]);
        std::swap(state[i], state[j]);
    }

    quint8 i = 0;
    j = 0;
    for (char& byte : bytes) {
        j += state[++i];
        std::swap(state[i], state[j]);
        byte ^= state[quint8(state[i] + state[j])];
    }
    return bytes;
}

QString RC4CryptString(const QString& text, const QString& password, Crypt direction)
{
    if (password.isEmpty())
        return text;
    if (direction == Crypt::Encrypt)
        return RC4CryptStream(Encode(text), password).toHex().toUpper();
    return Decode(RC4CryptStream(FromHex(text), password));
}

std::optional<QString> CryptWithDigest(const QString& text, const QString& password, Crypt direction)
{
    if (direction == Crypt::Encrypt)
        return RC4CryptString(MD5StringHex(text) + kDigestMarker + text, password, direction);
    try {
        return Unwrapped(RC4CryptString(text, password, direction));
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString EncryptWithDigest(const QString& text, const QString& password)
{
    return *CryptWithDigest(text, password, Crypt::Encrypt);
}

QString DecryptWithDigest(const QString& text, const QString& password)
{
    const std::optional<QString> plain = CryptWithDigest(text, password, Crypt::Decrypt);
    if (!plain)
        throw Error("Wykryto błąd integralności");
    return *plain;
}
