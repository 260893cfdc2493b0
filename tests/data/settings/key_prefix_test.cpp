/*
 * Tests the random prefix that is joined to passwords before texts are encrypted with them. It
 * exists from installation on, and the database itself guards its length and presence.
 */
#include "data/settings/key_prefix.h"

#include "data/settings/setting.h"
#include "support/database.h"
#include "support/expectations.h"

namespace {

using KeyPrefix = DatabaseTest;

TEST_F(KeyPrefix, IsMadeAtInstallationAndMixedIntoThePassword)
{
    const QString prefix = GetKeyPrefix();
    EXPECT_GE(prefix.size(), 32);
    const QString stored = CryptWithKeyPrefix("tekst", "klucz", Crypt::Encrypt);
    // Decrypting without the helper works only when the prefix is put before the password by hand,
    // which shows how the two are joined.
    EXPECT_EQ(DecryptWithDigest(stored, prefix + "klucz"), "tekst");
    EXPECT_EQ(CryptWithKeyPrefix(stored, "klucz", Crypt::Decrypt), "tekst");
    // An empty password means no encryption at all, prefix or not: the text comes back as it was.
    EXPECT_EQ(CryptWithKeyPrefix("tekst", "", Crypt::Encrypt), "tekst");
}

TEST_F(KeyPrefix, CanBeNeitherEmptiedNorRemoved)
{
    // Gives an empty string when the change goes through, so a missing refusal fails the
    // comparison.
    const auto refusal = [](const std::function<void()>& change) {
        try {
            change();
        } catch (const db::DatabaseError& error) {
            return error.Message();
        }
        return QString();
    };
    EXPECT_THAT(refusal([] { WriteSetting("SYSTEM.PREFIKS_KLUCZA", u'X', "krotki"); }),
                HasText("Prefiks klucza szyfrującego musi mieć co najmniej 32 znaki."));
    for (const auto& removal : std::vector<std::function<void()>>{
             [] { WriteSetting("SYSTEM.PREFIKS_KLUCZA", u'X', ""); },
             [] { db::Execute("DELETE FROM kfg_wart_param WHERE kod_par_kfg = 'PREFIKS_KLUCZA'"); }})
        EXPECT_THAT(refusal(removal), HasText("Nie można usunąć prefiksu klucza szyfrującego"));
    // Exactly 32 characters is the shortest prefix accepted, and replacing the old one is allowed.
    WriteSetting("SYSTEM.PREFIKS_KLUCZA", u'X', QString(32, u'p'));
    EXPECT_EQ(GetKeyPrefix(), QString(32, u'p'));
}

} // namespace
