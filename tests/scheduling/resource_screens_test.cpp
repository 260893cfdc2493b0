/*
 * Exercises the two screens that maintain resources and visit lengths. Fields are filled through
 * the lower form, while keys, buttons and the grid are reached through the shell around it.
 * Results are compared with the stored row and with what the grid still lists, since a row can
 * stay in the table and yet leave the grid.
 */
#include "scheduling/package.h"
#include "support/expectations.h"
#include "support/screens/shell.h"

using testing::Contains;
using testing::Not;

namespace {

class ResourceScreens : public DemoTest {
protected:
    RunningShell shell{{TPF_Rezerwacje}};
};

// The columns are spliced into the SQL as text, so a whole list can be asked for, while the code
// is bound as a value. Nulls are left out of the result, and the code must be in upper case, as it
// is stored.
QString Stored(const QString& code, const QString& columns)
{
    return db::Scalar<QString>("SELECT concat_ws(' ', " + columns + ") FROM zasob WHERE idk_zas = :0", code);
}

} // namespace

TEST_F(ResourceScreens, PlacesAreAddedAndOnlyTheyAreDeleted)
{
    shell.Click("Zasoby");
    FormDriver resource = shell.LowerForm();
    shell.Click("Nowy");
    // The code is typed in lower case on purpose: "pok1" has to clash with the existing POK1, and
    // "pok9" is stored as POK9 below.
    resource.Fill("Kod:", "pok1").Fill("Nazwa:", "Drugi pokój").Fill("Nazwa krótka:", "Pokój");
    ExpectMessage("Zasób o podanym kodzie już istnieje.");
    shell.Press("F9");
    EXPECT_TRUE(resource.HasFocus("Kod:"));
    resource.Fill("Kod:", "pok9");
    shell.Press("F9");
    // Only the code and the names were typed; the type, mnemonic, availability, predefined flag
    // and subtype are supplied on saving.
    EXPECT_EQ(Stored("POK9", "typ, kod_mnem, stan_dostepn, czy_predef, podtyp, nazwa"), "MIE POK9 D 0 GAB Drugi pokój");

    // An edit keeps the mnemonic equal to the code.
    db::Execute("UPDATE zasob SET kod_mnem = 'INNY' WHERE idk_zas = 'POK9'");
    shell.Press("F3");
    shell.Grid().Select("POK9");
    resource.Fill("Nazwa krótka:", "Pokój 9");
    shell.Press("F9");
    EXPECT_EQ(Stored("POK9", "kod_mnem, nazwa_krotka"), "POK9 Pokój 9");

    ExpectMessage("Na pewno skasować?", Answer::Ok);
    shell.Click("Usuń");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM zasob WHERE idk_zas = 'POK9'"), 0);

    // A member of the staff is the staff register's; the name cannot be typed and there is nothing to delete.
    shell.Grid().Select("LEKARZ1");
    EXPECT_FALSE(resource.IsEditable("Nazwa:"));
    EXPECT_FALSE(shell.CanClick("Usuń"));
    EXPECT_EQ(resource.Read("Personel:").isEmpty(), false);
}

TEST_F(ResourceScreens, APlaceInUseIsOnlyMarkedUnavailable)
{
    // The place is made available first, so that the "Z" found later can only come from the
    // deletion.
    db::Execute("UPDATE zasob SET stan_dostepn = 'D' WHERE idk_zas = 'POK2'");
    shell.Click("Zasoby");
    shell.Grid().Select("POK2");
    ExpectMessage("Na pewno skasować?", Answer::Ok);
    shell.Click("Usuń");
    // The confirmation is the same as for an unused place, but here the row survives with a
    // changed state and only the grid drops it.
    EXPECT_EQ(Stored("POK2", "stan_dostepn"), "Z");
    EXPECT_THAT(shell.Grid().Column("Kod"), Not(Contains("POK2")));
}

TEST_F(ResourceScreens, VisitLengthsAreCheckedInOrder)
{
    shell.Click("Parametry wizyt");
    FormDriver lengths = shell.LowerForm();
    struct Case {
        const char *standard, *longer, *shorter, *message, *focus;
    };
    // The third case breaks every rule on the long and short visits at once: 0 is below 15 and 20
    // is above it. The message is about the long visit's own value, so single values are checked
    // before they are compared. In the second case the long visit is too short, yet the focus goes
    // to the standard length.
    for (const Case& c : {
             Case{"15", "30", "20", "Czas trwania wizyty krótkiej nie może być większy od czasu trwania wizyty standardowej.",
                  "Krótka:"},
             Case{"15", "10", "5", "Czas trwania wizyty długiej nie może być mniejszy od czasu trwania wizyty standardowej.",
                  "Standardowa:"},
             Case{"15", "0", "20", "Nieprawidłowy czas trwania wizyty długiej.", "Długa:"},
             Case{"", "30", "5", "Brak czasu trwania wizyty standardowej.", "Standardowa:"},
         }) {
        lengths.Fill("Standardowa:", c.standard).Fill("Długa:", c.longer).Fill("Krótka:", c.shorter);
        ExpectMessage(c.message);
        shell.Press("F9");
        EXPECT_TRUE(lengths.HasFocus(c.focus)) << c.message;
    }
    // Three equal lengths pass, so both limits include the standard length itself.
    lengths.Fill("Standardowa:", "15").Fill("Długa:", "15").Fill("Krótka:", "15").Tick("Czy aktualna", false);
    shell.Press("F9");
    // The row is recognised by the box just unticked, which relies on no other row being marked
    // "N".
    const QString code = db::Scalar<QString>("SELECT id_r_wyd FROM ter_r_wydarz WHERE st_aktual = 'N'");
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', okr_rez_typo, okr_rez_wydl, okr_rez_skro) FROM ter_r_wydarz "
                                  "WHERE id_r_wyd = :0",
                                  code),
              "15 15 15");
    EXPECT_THAT(shell.Grid().Column("Kod"), Not(Contains(code)));
}
