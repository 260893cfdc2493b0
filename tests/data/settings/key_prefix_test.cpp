#include "data/settings/key_prefix.h"

#include "data/settings/setting.h"
#include "support/database.h"

namespace {

using KeyPrefix = DatabaseTest;

TEST_F(KeyPrefix, IsMadeAtInstallationAndMixedIntoThePassword)
{
    const QString prefix = GetKeyPrefix();
    EXPECT_GE(prefix.size(), 32);
    const QString stored = CryptWithKeyPrefix("tekst", "klucz", Crypt::Encrypt);
    EXPECT_EQ(DecryptWithDigest(stored, prefix + "klucz"), "tekst");
    EXPECT_EQ(CryptWithKeyPrefix(stored, "klucz", Crypt::Decrypt), "tekst");
    EXPECT_EQ(CryptWithKeyPrefix("tekst", "", Crypt::Encrypt), "tekst");
}

TEST_F(KeyPrefix, CanBeNeitherEmptiedNorRemoved)
{
    for (const char* value : {"", "krotki"})
        EXPECT_THROW(WriteSetting("SYSTEM.PREFIKS_KLUCZA", u'X', value), db::DatabaseError) << value;
    EXPECT_THROW(db::Execute("DELETE FROM kfg_wart_param WHERE kod_par_kfg = 'PREFIKS_KLUCZA'"), db::DatabaseError);
    WriteSetting("SYSTEM.PREFIKS_KLUCZA", u'X', QString(32, u'p'));
    EXPECT_EQ(GetKeyPrefix(), QString(32, u'p'));
}

} // namespace
