/*
 * Checks the body-mass, gram and infant-age rules directly, then drives the measurement list and
 * its editor and compares the results with the database. The rule tests need no fixture. The form
 * tests work on kPatient's rows in wyniki_antropometria, which Measure inserts and Rows reads
 * back. The list opens the editor as a dialog, so a script for it is handed to ExpectDialog before
 * the click or key that brings it up.
 */
#include "records_fixture.h"

#include "office/forms/records/anthropometry.h"
#include "support/screens/form_driver.h"

namespace {

// Empty text becomes no value at all, so a table of strings can also express a height or weight
// that was not given.
std::optional<Decimal> D(const char* text)
{
    if (!*text)
        return std::nullopt;
    return Decimal::Parse(std::string_view(text));
}

} // namespace

TEST(AnthropometryRules, TheIndexRoundsTheHeightAndTheResultHalfToEven)
{
    // 81 kg at 180 cm is 81 / 1.8² = 25.0, and 70 kg at 176 cm is 70 / 3.0976 = 22.598, shown as
    // 22.6. An empty bmi means that no index comes back, which holds for a zero height as well as
    // for an absent value.
    const struct {
        const char *height, *weight, *bmi;
    } cases[] = {
        {"180", "81", "25.0"},
        {"175.5", "70", "22.6"}, // from 176 cm
        {"176.5", "70", "22.6"}, // 176.5 rounds to 176 as well
        {"0", "70", ""},
        {"", "70", ""},
        {"180", "", ""},
        {"100", "0.125", "0.1"}, // 0.125 halves down to the even 0.12, then 0.1
    };
    for (const auto& c : cases) {
        const auto bmi = antropometria::BodyMassIndex(D(c.height), D(c.weight));
        // An absent index turns into a null QString, which Qt treats as equal to "".
        EXPECT_EQ(bmi ? bmi->ToPlainString() : QString(), c.bmi) << c.height << " cm, " << c.weight << " kg";
    }
}

TEST(AnthropometryRules, GramsAreExactAndTheFirstYearEndsOnTheBirthday)
{
    // The comparison is of text, so it also pins the scale: 2.01 kg must give "2010", with no
    // decimals trailing behind.
    EXPECT_EQ(antropometria::Grams(*D("2.01")).ToPlainString(), "2010");
    EXPECT_EQ(antropometria::Grams(*D("2.009")).ToPlainString(), "2009");
    EXPECT_EQ(antropometria::Grams(*D("3.5")).ToPlainString(), "3500");

    const QDate born(2023, 5, 10);
    // The first birthday itself still counts and the day after does not; a date before the birth
    // is refused too. For a birth on 29 February the last day that counts is 28 February of the
    // next year.
    EXPECT_TRUE(antropometria::IsUnderOneYear(born, {2024, 5, 10}));
    EXPECT_FALSE(antropometria::IsUnderOneYear(born, {2024, 5, 11}));
    EXPECT_FALSE(antropometria::IsUnderOneYear(born, {2023, 5, 9}));
    EXPECT_TRUE(antropometria::IsUnderOneYear({2024, 2, 29}, {2025, 2, 28}));
    EXPECT_FALSE(antropometria::IsUnderOneYear({2024, 2, 29}, {2025, 3, 1}));
}

class Anthropometry : public OfficeRecords {
protected:
    void SetUp() override { BeginDriving(); }

    static QString Rows()
    {
        return RowsText("SELECT data, wzrost, waga FROM wyniki_antropometria WHERE id_pac = :0 ORDER BY data", kPatient);
    }
    // Returns the new row's id. A negative daysAgo puts the measurement in the future.
    static int Measure(int daysAgo, const char* height, const char* weight)
    {
        return db::Scalar<int>(R"(INSERT INTO wyniki_antropometria (id_pac, data, wzrost, waga)
                                  VALUES (:0, current_date - :1::integer, :2, :3) RETURNING id_wyniku)",
                               kPatient, daysAgo, height, weight);
    }
};

TEST_F(Anthropometry, AMeasurementShowsItsIndexInTheEditorAndTheList)
{
    auto tab = OpenForm<TfDaneMedAntropometria>({.keys = {kPatient, 0, "1"}});
    ExpectDialog([](FormDriver& editor) {
        editor.Fill("Wzrost (cm):", "180").Fill("waga", "81");
        EXPECT_EQ(editor.Read("bmi"), "25,0");
        editor.Click("Zatwierdź");
    });
    tab.Click("Nowy wynik badania antropometrycznego");
    // The script never filled in a date, so the row shows that a new measurement is dated today.
    EXPECT_EQ(Rows(), Today().toString(Qt::ISODate) + "|180|81");
    EXPECT_EQ(tab.Grid().Cell("BMI"), "25,0");

    ExpectDialog([](FormDriver& editor) {
        editor.Fill("Wzrost (cm):", "181");
        editor.Click("Wyjście");
    });
    AllowMessage("Czy zapisać zmiany danych?", Answer::No);
    tab.Press("Enter");
    EXPECT_EQ(Rows(), Today().toString(Qt::ISODate) + "|180|81") << "left without saving";

    // A second row for today is refused and the focus goes to the date. Moved to yesterday but
    // emptied, it is refused again, and a tooth count alone is then enough to save it.
    ExpectDialog([](FormDriver& editor) {
        editor.Fill("Wzrost (cm):", "176");
        ExpectMessage("Wynik dla podanej daty już istnieje.");
        editor.Press("F9");
        EXPECT_TRUE(editor.HasFocus("Data:"));
        editor.Fill("Data:", Today().addDays(-1).toString(Qt::ISODate)).Fill("Wzrost (cm):", "");
        editor.Fill("waga", "");
        ExpectMessage("Należy podać przynajmniej jedną wartość.");
        editor.Press("F9");
        editor.Fill("Liczba zębów:", "28").Press("F9");
    });
    tab.Click("Nowy wynik badania antropometrycznego");
    EXPECT_EQ(tab.Grid().RowCount(), 2);
    EXPECT_EQ(tab.Grid().Cell("Liczba zębów"), "28") << "the saved row is current";
}

TEST_F(Anthropometry, AnInfantIsWeighedInGramsAndTheirConversionIsExact)
{
    db::Execute("UPDATE pacjent SET data_ur = current_date - 100 WHERE id_pac = :0", kPatient);
    // The patient is 100 days old on this date, so the editor shows the stored 2.01 kg as 2010 g.
    const int young = Measure(0, "60", "2.01");
    Measure(-400, "60", "9"); // a year and a bit after the birth
    auto editor = OpenForm<TfWynikAntropometria>({.keys = {young, kPatient}, .allow = Op::Refresh | Op::Edit});
    EXPECT_TRUE(editor.Shows("Waga (g):"));
    EXPECT_EQ(editor.Read("waga_g"), "2010");
    editor.Fill("waga_g", "1400");
    EXPECT_EQ(editor->Field("waga").AsDecimal().ToPlainString(), "1.400");
    // The warning can be overridden; answering No keeps the editor open with nothing confirmed.
    ExpectMessage("Wprowadzona waga wydaje się za niska (dla dzieci poniżej pierwszego roku życia wagę określa się "
                  "w gramach).\r\n\r\nKontynuować?",
                  Answer::No);
    editor.Press("F9");
    EXPECT_TRUE(editor.IsOpen());

    // 300 days ahead the child is 400 days old, so the weight switches to kilograms. Going back to
    // today must carry the 3.5 kg typed there over as 3500 g.
    editor.Fill("Data:", Today().addDays(300).toString(Qt::ISODate));
    EXPECT_TRUE(editor.Shows("Waga (kg):"));
    editor.Fill("waga", "3.5");
    editor.Fill("Data:", Today().toString(Qt::ISODate));
    EXPECT_EQ(editor.Read("waga_g"), "3500");
}

TEST_F(Anthropometry, WithoutTheRightToChangeMedicalDataTheRowsOnlyShow)
{
    Measure(3, "180", "81");
    LogOn("rejestracja");
    auto tab = OpenForm<TfDaneMedAntropometria>({.keys = {kPatient, 0, "1"}});
    EXPECT_EQ(tab.Grid().Cell("BMI"), "25,0");
    EXPECT_FALSE(tab.CanClick("Nowy wynik badania antropometrycznego"));
    EXPECT_FALSE(tab.CanClick("Usuń wynik badania antropometrycznego"));
    // A double click still opens the editor, but only to look: the fields are locked and the sole
    // way out used here is Wyjście.
    ExpectDialog([](FormDriver& editor) {
        EXPECT_FALSE(editor.CanClick("Zatwierdź"));
        EXPECT_FALSE(editor.IsEditable("Wzrost (cm):"));
        editor.Click("Wyjście");
    });
    tab.Grid().DoubleClick();
}
