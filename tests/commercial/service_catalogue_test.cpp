/*
 * Tests the forms that edit the catalogue of ranges and services, and the rules that tie the two
 * together. A service belongs to a range and starts with the places of that range, and a place
 * removed from the range is removed from its services as well. Codes, and the names and numbers
 * used on the register, are checked for duplicates when F9 is pressed, and a refused save leaves
 * the form open. The tests fill a form, save it and then compare what the database holds.
 */
#include "commercial/forms/catalogue/service_catalogue.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/logged_on.h"
#include "support/screens/shell.h"

namespace {

class ServiceCatalogue : public DemoTest {
protected:
    static int RangeOf(const char* code)
    {
        return db::Scalar<int>("SELECT id_zakresu FROM kom_zakresy_uslug WHERE kod = :0", code);
    }
    static int ServiceOf(const char* code)
    {
        return db::Scalar<int>("SELECT id_uslugi FROM kom_uslugi WHERE kod = :0", code);
    }

    /// The places of a service, as codes.
    static QString PlacesOf(int service)
    {
        // The codes are sorted and joined with commas, so two sets of places can be compared as
        // plain strings and a single code can be cut out with section().
        return db::Scalar<QString>(
            "SELECT string_agg(idk_jos, ',' ORDER BY idk_jos) FROM kom_usluga_komorki WHERE id_uslugi = :0", service);
    }

    static QString PlacesOfRange(const char* code)
    {
        // Uses the same order and separator as PlacesOf, which is what makes the results of the
        // two comparable.
        return db::Scalar<QString>(R"(SELECT string_agg(idk_jos, ',' ORDER BY idk_jos) FROM kom_zakres_uslug_komorki
                                       JOIN kom_zakresy_uslug USING (id_zakresu) WHERE kod = :0)",
                                   code);
    }

    LoggedOnUser user{{TPF_Komercja}};
};

} // namespace

TEST_F(ServiceCatalogue, ARangeIsCheckedAsItIsSavedAndTakesItsPlaces)
{
    auto form = OpenForm<TfKomZakresUslug>({.start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_TRUE(form.IsTicked("Czy aktualny"));
    // The steps build on each other, since a field keeps its value until a later step fills it
    // again. A null refusal means that the field is only filled and nothing is saved. So "porady"
    // is refused as a code in use, and after "USG" replaces it the save gets as far as the missing
    // name.
    const struct {
        const char* label;
        const char* value;
        const char* refusal;
    } steps[] = {
        {"Kod:", "porady", "Zakres o podanym kodzie już istnieje."},
        {"Kod:", "USG", "Brak nazwy zakresu."},
        {"Nazwa:", "Ultrasonografia", nullptr},
        {"Nr na kasie:", "0", "Numer na kasie musi być dodatni."},
        {"Nr na kasie:", "", nullptr},
        {"Nazwa na kasie:", "porady", nullptr},
    };
    // Gives PORADY a name and a number on the register, which the two collisions after the loop
    // need.
    db::Execute("UPDATE kom_zakresy_uslug SET nazwa_kasa = 'PORADY', nr_kasa = 7 WHERE kod = 'PORADY'");
    ExpectMessage("Brak kodu zakresu.");
    form.Press("F9");
    for (const auto& [label, value, refusal] : steps) {
        form.Fill(label, value);
        if (refusal) {
            ExpectMessage(refusal);
            form.Press("F9");
            EXPECT_TRUE(form.IsOpen());
        }
    }
    EXPECT_EQ(form.Read("Kod:"), "USG");
    // The loop left "porady" in the field, and it collides with PORADY in spite of the small
    // letters.
    ExpectMessage("Zakres o podanej nazwie na kasie już istnieje.");
    form.Press("F9");
    // Cures the name and brings in the number already taken, so that each collision is seen on its
    // own.
    form.Fill("Nazwa na kasie:", "USG").Fill("Nr na kasie:", "7");
    ExpectMessage("Zakres o podanym numerze na kasie już istnieje.");
    form.Press("F9");
    form.Fill("Nr na kasie:", "8");

    // The answer to the chooser is prepared before the click that opens it. F4 accepts the
    // selected row.
    ExpectDialog([](FormDriver& chooser) {
        chooser.Grid().Select(0);
        chooser.Press("F4");
    });
    form.Click("Dodaj miejsce realizacji...");
    EXPECT_EQ(form.Grid().RowCount(), 1);
    form.Press("F9");
    // One row proves several things at once: the place was saved with the new range, the number is
    // the corrected 8 and the range is current.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_zakres_uslug_komorki JOIN kom_zakresy_uslug USING "
                              "(id_zakresu) WHERE kod = 'USG' AND nr_kasa = 8 AND czy_aktualny"),
              1);
}

TEST_F(ServiceCatalogue, APlaceTakenFromARangeIsTakenFromItsServices)
{
    const int service = ServiceOf("PORADA");
    // Gives the service all the places of its range; those it already has are passed over instead
    // of failing the insert.
    db::Execute(R"(INSERT INTO kom_usluga_komorki (id_uslugi, idk_jos)
                   SELECT :0, idk_jos FROM kom_zakres_uslug_komorki WHERE id_zakresu = :1 ON CONFLICT DO NOTHING)",
                service, RangeOf("PORADY"));
    const QString before = PlacesOf(service);
    // At least two places are needed, or nothing would remain to compare after one is removed.
    ASSERT_TRUE(before.contains(','));
    // Takes the first code. With "A,B,C" this is "A", and section(',', 1) at the end of the test
    // is "B,C".
    const QString removed = before.section(',', 0, 0);
    auto form =
        OpenForm<TfKomZakresUslug>({.keys = {RangeOf("PORADY")}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit});
    form.Grid().Select(removed);
    form.Click("Usuń miejsce realizacji").Press("F9");
    EXPECT_FALSE(PlacesOfRange("PORADY").split(',').contains(removed));
    EXPECT_EQ(PlacesOf(service), before.section(',', 1));
}

TEST_F(ServiceCatalogue, AServiceTakesThePlacesOfItsRangeAndACopyMustGetACodeOfItsOwn)
{
    // Of the keys, the second names a service to copy from, the third is the range and the fourth
    // tells whether the service is a complex one. Here there is nothing to copy and the service is
    // simple, so the list of components is not shown.
    auto form = OpenForm<TfKomUsluga>(
        {.keys = {{}, {}, RangeOf("BADANIA"), false}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(form.Grid().RowCount(), PlacesOfRange("BADANIA").split(',').size());
    EXPECT_FALSE(form.Shows("Usługi składowe:"));
    form.Fill("Kod:", "rtg").Fill("Nazwa:", "Zdjęcie RTG").Fill("Nazwa na kasie/paragonie:", "ekg");
    EXPECT_EQ(form.Read("Kod:"), "RTG");
    // Set in capitals while the form holds "ekg": the comparison ignores the case.
    db::Execute("UPDATE kom_uslugi SET nazwa_paragon = 'EKG' WHERE kod = 'EKG'");
    ExpectMessage("Usługa o podanej nazwie na paragonie już istnieje.");
    form.Press("F9");
    form.Fill("Nazwa na kasie/paragonie:", "RTG").Press("F9");
    const int rtg = ServiceOf("RTG");
    ASSERT_NE(rtg, 0);
    // Nobody added a place in the form; they all came from the range.
    EXPECT_EQ(PlacesOf(rtg), PlacesOfRange("BADANIA"));

    // Opened with the saved service as the source. The copy takes over its name and code but not a
    // register number, so it cannot be saved until the code is changed.
    auto copy = OpenForm<TfKomUsluga>(
        {.keys = {{}, rtg, RangeOf("BADANIA"), false}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(copy.Read("Nazwa:"), "Zdjęcie RTG");
    EXPECT_EQ(copy.Read("Nr na kasie:"), "");
    ExpectMessage("Usługa o podanym kodzie już istnieje.");
    copy.Press("F9");
    EXPECT_TRUE(copy.IsOpen());
}

TEST_F(ServiceCatalogue, AComplexServiceNeedsItsComponents)
{
    auto form = OpenForm<TfKomUsluga>(
        {.keys = {{}, {}, RangeOf("BADANIA"), true}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(form.Title(), "Usługa kompleksowa");
    form.Fill("Kod:", "PAKIET").Fill("Nazwa:", "Pakiet badań");
    ExpectMessage("Brak usług składowych.");
    form.Press("F9");
    // A single component is enough for the save that was refused a moment ago.
    ExpectDialog([](FormDriver& chooser) {
        chooser.Grid().Select(0);
        chooser.Press("F4");
    });
    form.Click("Dodaj usługę składową...");
    form.Press("F9");
    // Counts the component through its service, so the result is 1 only if both the link and the
    // czy_kompleksowa flag were stored.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_usluga_skladniki s JOIN kom_uslugi u USING (id_uslugi) "
                              "WHERE u.kod = 'PAKIET' AND u.czy_kompleksowa"),
              1);
}

TEST_F(DemoTest, TheCatalogueRefusesToDeleteARangeWithServices)
{
    RunningShell shell({TPF_Komercja});
    shell.Start(4110);
    shell.Grid().Select("PORADY");
    ExpectMessage("Nie można usunąć zakresu usług, gdyż istnieją usługi przypisane do tego zakresu.");
    shell.Press("Shift+F8");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM kom_zakresy_uslug WHERE kod = 'PORADY'"));
    // The lower pane lists the services of the selected range, which are the reason for the
    // refusal.
    EXPECT_GT(shell.LowerForm().Grid().RowCount(), 0);
}
