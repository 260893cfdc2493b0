#include "data/settings/key_prefix.h"

#include "data/settings/setting.h"
#include "support/database.h"

namespace {

using KeyPrefix = DatabaseTest;

TEST_F(KeyPrefix, IsMixedIntoThePassword)
{
    WriteSetting("SYSTEM.PREFIKS_KLUCZA", u'X', "prefiks");
    const QString stored = CryptWithKeyPrefix("tekst", "klucz", Crypt::Encrypt);
    EXPECT_EQ(DecryptWithDigest(stored, "prefiksklucz"), "tekst");
    EXPECT_EQ(CryptWithKeyPrefix(stored, "klucz", Crypt::Decrypt), "tekst");
    EXPECT_EQ(CryptWithKeyPrefix("tekst", "", Crypt::Encrypt), "tekst");
}

} // namespace
