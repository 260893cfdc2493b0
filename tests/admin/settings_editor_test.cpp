/*
 * Drives the settings screen, activity 1024, as a user does: Ctrl+F narrows the list to one
 * setting, F6 opens its dialog and F9 accepts it. The tests then compare what the grid shows with
 * what is stored. ExpectDialog has to come before the F6 that opens the dialog it fills.
 */
#include "admin/package.h"
#include "data/settings/secret_setting.h"
#include "data/settings/shared_settings.h"
#include "support/screens/shell.h"

using SettingsEditor = DemoTest;

TEST_F(SettingsEditor, AUserChangesHisOwnValueAndTheCallerHearsOfIt)
{
    RunningShell shell({TPF_SysAdmin}, "lekarz1");
    // Off at the start, so that the later check can only pass through the edit.
    ASSERT_FALSE(TPF_SysAdmin_FunDod::IsRxPrintNip());
    shell.Start(1024).Press("Ctrl+F").Type("recepta drukuj_nip").Press("Enter");
    ASSERT_EQ(shell.Grid().RowCount(), 1);

    ExpectDialog([](FormDriver& dialog) {
        EXPECT_FALSE(dialog.IsEditable("Dla instalacji:"));
        dialog.Fill("Dla użytkownika:", "Tak").Press("F9");
    });
    EXPECT_EQ(shell.Press("F6").Grid().Cell("Użytkownik"), "Tak");
    EXPECT_TRUE(TPF_SysAdmin_FunDod::IsRxPrintNip());
    EXPECT_EQ(ReadSetting(TPF_SysAdmin_FunDod::IsRxPrintNip.key, "SX"), "");

    // Closing ends the activity, and only then is there an output for the caller to read.
    shell.Click("Zamknij");
    EXPECT_TRUE(Flow().LastFinishedOutput().IsNamed("konfig"));
}

TEST_F(SettingsEditor, NeverShowsAPassword)
{
    RunningShell shell({TPF_SysAdmin});
    // Takes the first key in the database that looks like a password, so the test is not tied to
    // one setting.
    const QString key = db::Scalar<QString>(
        "SELECT sekcja_kfg || '.' || kod_par_kfg FROM kfg_parametr WHERE kod_par_kfg ~* 'HASLO|PASS' ORDER BY 1 LIMIT 1");
    WriteSetting(key, 'X', "tajne");
    shell.Start(1024).Press("Ctrl+F").Type(key).Press("Enter");
    // Six dots for a value of five letters: the mask does not follow the length.
    EXPECT_EQ(shell.Grid().Cell("Instalacja"), "••••••");
}

TEST_F(SettingsEditor, AServersPasswordIsStoredEnciphered)
{
    RunningShell shell({TPF_SysAdmin});
    shell.Start(1024).Press("Ctrl+F").Type("NFZMAIL\\HASLO").Press("Enter");
    ASSERT_EQ(shell.Grid().RowCount(), 1);
    ExpectDialog([](FormDriver& dialog) { dialog.Fill("Dla instalacji:", "tajne").Press("F9"); });
    shell.Press("F6");
    // The raw value must differ from what was typed, while SecretSetting gives it back readable.
    EXPECT_NE(ReadSetting("SYSTEM.NFZMAIL\\HASLO"), "tajne");
    EXPECT_EQ((SecretSetting{"SYSTEM.NFZMail\\Haslo"}()), "tajne");
}

TEST_F(SettingsEditor, AValueFromAShortListReadsAsItsName)
{
    RunningShell shell({TPF_SysAdmin});
    shell.Start(1024).Press("Ctrl+F").Type("SYSTEM.RODZ_AUTOR_SWIADCZ").Press("Enter");
    ASSERT_EQ(shell.Grid().RowCount(), 1);
    EXPECT_EQ(shell.Grid().Cell("Instalacja"), "kupony");
    EXPECT_EQ(shell.Grid().Cell("Domyślnie"), "kupony");

    ExpectDialog([](FormDriver& dialog) { dialog.Fill("Dla instalacji:", "karty ubezpieczenia").Press("F9"); });
    shell.Press("F6");
    EXPECT_EQ(shell.Grid().Cell("Instalacja"), "karty ubezpieczenia");
    // The grid shows the name, but the code is what is stored.
    EXPECT_EQ(ReadSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", "X"), "2");
}
