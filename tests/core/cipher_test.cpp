/*
 * Checks MD5, RC4 and Base64 text functions against fixed results, and that damaged input or a
 * wrong password is refused. The digest stored with an encrypted text is what reveals a change.
 */
#include "core/cipher.h"

#include "platform/values/error.h"

#include <gmock/gmock.h>

namespace {

TEST(Cipher, MatchesReferenceValues)
{
    EXPECT_EQ(MD5StringHex(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(MD5StringHex("ł"), "EC87210973D57B582945CAFC5FD5DD63");
    // Six letters give twelve hexadecimal digits, so each letter is encrypted as one byte; UTF-8
    // would need ten bytes.
    EXPECT_EQ(RC4CryptString("Zażółć", "hasło", Crypt::Encrypt), "FCEED511982C");
    EXPECT_EQ(RC4CryptString("fceed511982c", "hasło", Crypt::Decrypt), "Zażółć");
    EXPECT_THROW(RC4CryptString("0G", "hasło", Crypt::Decrypt), Error);
    EXPECT_EQ(EncryptWithDigest("a", ""), "0CC175B9C0F1B6A831C399E269772661<md5>a");
}

TEST(Cipher, RefusesAnAlteredTextAndAWrongPassword)
{
    const QString text = "SELECT nazwisko\r\n\tFROM pacjent WHERE miasto = 'Łódź'";
    QString stored = EncryptWithDigest(text, "klucz");
    EXPECT_EQ(DecryptWithDigest(stored, "klucz"), text);
    EXPECT_THAT([&] { DecryptWithDigest(stored, "inny"); },
                testing::ThrowsMessage<Error>(testing::StrEq("Wykryto błąd integralności")));

    // The new last digit always differs and is still hexadecimal, so only the digest can give the
    // change away.
    stored.back() = stored.back() == u'0' ? u'1' : u'0';
    EXPECT_FALSE(CryptWithDigest(stored, "klucz", Crypt::Decrypt));
    EXPECT_FALSE(CryptWithDigest("not hexadecimal", "klucz", Crypt::Decrypt));
    EXPECT_EQ(DecryptWithDigest(RC4CryptString(text, "klucz", Crypt::Encrypt), "klucz"), text) << "without a digest";
}

TEST(Base64, RefusesDamagedText)
{
    EXPECT_EQ(Base64Encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(Base64Decode("Zm9vYg=="), "foob");
    EXPECT_EQ(Base64Decode(""), "");
    // Bad lengths, foreign characters and padding in the middle.
    for (const char* damaged : {"Zm9vY", "Zm9", "Zm*v", "Zm9ł", "Z=9v"})
        EXPECT_THROW(Base64Decode(damaged), Error) << damaged;
}

} // namespace
