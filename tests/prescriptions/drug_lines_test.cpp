/*
 * Checks the rules for one prescribed drug: how long it lasts, whether the line is complete, and
 * how it reads on screen and on paper. The calculations and checks are called with plain values
 * and need no fixture. The texts and amounts in words run in DrugLines, with a demo database and a
 * logged-on user, because settings change their wording. Those settings are written in the middle
 * of a test, so the calls before and after them show both variants.
 */
#include "data/settings/setting.h"
#include "prescriptions/logic/drug_lines.h"
#include "support/database.h"
#include "support/screens/logged_on.h"

namespace {

// A complete line that the text tests start from. ilosc_w_opak equals the capacity of 16, and each
// descriptive field is filled, so a part missing from a text is the doing of the function and not
// of the data.
TLek Tablets()
{
    TLek line;
    line.nazwa = "Amoksycylina";
    line.postac = "tabl.";
    line.dawka = "500 mg";
    line.opakowanie = "16 tabl.";
    line.jednostka = "tabl.";
    line.pojemnosc_opak = 16;
    line.liczba_opak = 2;
    line.ilosc_w_opak = 16;
    line.jedn_w_opak = "tabl.";
    line.dawkowanie_czestosc = 2;
    line.dawkowanie_ilosc = 1.5_d;
    line.dawkowanie_jednostka = "tabl.";
    line.podanie_sposob = "doustnie";
    line.podanie_czas = "po jedzeniu";
    line.zalecenia = "popić wodą";
    return line;
}

class DrugLines : public DemoTest {
protected:
    LoggedOnUser user{{}, "lekarz1"};
};

} // namespace

TEST(DrugLineDays, LastAsLongAsThePackagesAllow)
{
    struct Case {
        int packages, perPackage, capacity, frequency;
        Decimal amount;
        std::optional<int> days;
    };
    // The days are packages times amount per package, divided by the daily use and rounded down.
    // Two packages of 30 at 3 x 1 last 60 / 3 = 20 days, and so do they at 2 x 1.5; at 7 a day 60
    // / 7 = 8.57 gives 8. A zero that leaves nothing to take or nothing to divide by gives no
    // result.
    const Case cases[] = {
        {2, 30, 30, 3, 1, 20}, {2, 30, 30, 2, 1.5_d, 20}, {2, 30, 30, 7, 1, 8},
        // Without an amount per package the capacity counts.
        {2, 0, 30, 3, 1, 20}, {0, 30, 30, 3, 1, std::nullopt}, {2, 0, 0, 3, 1, std::nullopt},
        {2, 30, 30, 0, 1, std::nullopt}, {2, 30, 30, 3, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysOfUse(c.packages, c.perPackage, c.capacity, c.frequency, c.amount), c.days)
            << c.packages << " x " << c.perPackage << " at " << c.frequency;
}

TEST(DrugLineChecks, RefuseInTheirOrderAndAskAboutAMissingDosage)
{
    const Variant none;
    struct Case {
        Variant packages, perPackage;
        QString unit;
        Variant frequency, amount;
        QString doseUnit;
        QString field;
    };
    // The last value names the field of the first problem, and an empty one means no problem. A
    // missing amount per package is accepted, but 0 is refused, as is 17 with a capacity of 16. A
    // missing frequency or amount is reported when the dose unit is empty too; in the last case
    // the unit is given and the line passes.
    const Case cases[] = {
        {none, 16, "tabl.", 2, 1, "tabl.", "liczba_opak"},
        {0, 16, "tabl.", 2, 1, "tabl.", "liczba_opak"},
        {1, 0, "tabl.", 2, 1, "tabl.", "ilosc_w_opak"},
        {1, 17, "tabl.", 2, 1, "tabl.", "ilosc_w_opak"},
        {1, 16, "", 2, 1, "tabl.", "jedn_w_opak"},
        {1, none, "", none, none, "", "dawkowanie_czestosc"},
        {1, 16, "tabl.", none, 1, "", "dawkowanie_czestosc"},
        {1, 16, "tabl.", 2, none, "", "dawkowanie_ilosc"},
        {1, 16, "tabl.", 2, 1, "", ""},
        {1, 16, "tabl.", none, none, "tabl.", ""},
    };
    for (const Case& c : cases) {
        const std::optional<LineProblem> problem =
            CheckDrugLine(c.packages, c.perPackage, c.unit, 16, c.frequency, c.amount, c.doseUnit);
        EXPECT_EQ(problem ? problem->field : QString(), c.field) << c.field.toStdString();
    }
    const std::optional<LineProblem> tooMany = CheckDrugLine(1, 17, "tabl.", 16, 2, 1, "");
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(tooMany->message, "Ilość leku w opakowaniu nie może być większa niż 16.");
    // A line without any dosage is not refused outright: the problem is of the kind that asks the
    // user.
    EXPECT_EQ(CheckDrugLine(1, none, "", 16, none, none, "")->kind, LineProblem::Kind::DosageQuestion);
}

TEST(DrugNames, LoseOnlyTheirScriptMarks)
{
    EXPECT_EQ(WithoutScriptMarks("Vitaminum B<sub>12</sub> forte"), "Vitaminum B12 forte");
    // The marks are recognised in capitals as well, and other tags such as <b> stay as they are.
    EXPECT_EQ(WithoutScriptMarks("Lek<SUP>®</SUP> <b>x</b>"), "Lek® <b>x</b>");
}

TEST_F(DrugLines, AreDescribedForTheListAndForThePaper)
{
    TLek line = Tablets();
    EXPECT_EQ(DrugLineDescription(line), "<B>Amoksycylina tabl. 500 mg</B><BR>2 op. x 16 tabl.<BR>Dawkowanie: 2 x 1,5 "
                                         "tabl.<BR>Podanie: doustnie, po jedzeniu");
    // On paper each part ends with its own line break, the last one included, and the way of
    // taking has no heading.
    EXPECT_EQ(DrugEntryText(line),
              "Amoksycylina tabl. 500 mg\n\r2 op. x 16 tabl.\n\rDawkowanie: 2 x 1,5 tabl.\n\rdoustnie, po jedzeniu\n\r");

    // 10 differs from the capacity, which shows that the texts print the amount per package. The
    // name "A<B" is escaped for the list, which is HTML, but printed as it is on paper.
    line.ilosc_w_opak = 10;
    line.czy_cito = line.czy_nie_zamieniac = true;
    line.ilosc_slownie = "dwadzieścia";
    line.nazwa = "A<B";
    EXPECT_EQ(DrugLineDescription(line),
              "<B>A&lt;B tabl. 500 mg</B><BR>cito, nie zamieniać<BR>2 op. x 10 tabl.<BR>dwadzieścia<BR>Dawkowanie: 2 x "
              "1,5 tabl.<BR>Podanie: doustnie, po jedzeniu");
    EXPECT_EQ(DrugEntryText(line), "A<B tabl. 500 mg, cito, nie zamieniać\n\r2 op. x 10 tabl.\n\rdwadzieścia\n\r"
                                   "Dawkowanie: 2 x 1,5 tabl.\n\rdoustnie, po jedzeniu\n\r");

    // With the first setting the packages are introduced by "lag." and the dosage by "DS"; the
    // second adds the recommendations as a last line. A new Tablets() is used because the line
    // above has been altered.
    WriteSetting("ORGANIZACJA.RECEPTA\\OPISY_LACINA", 'X', "1");
    WriteSetting("ORGANIZACJA.RECEPTA\\DRUKUJ_ZALECENIA", 'X', "1");
    EXPECT_EQ(DrugEntryText(Tablets()), "Amoksycylina tabl. 500 mg\n\rlag. 2 x 16 tabl.\n\rDS 2 x 1,5 tabl.\n\r"
                                        "doustnie, po jedzeniu\n\rpopić wodą\n\r");

    // Packages and dosage are left at their defaults and appear in neither text. The list shows
    // the name above the composition, while the paper has the composition alone.
    TLek compounded;
    compounded.nazwa = "Maść";
    compounded.opis = "Rp. Mentholi 1,0";
    compounded.czy_recepturowy = true;
    compounded.podanie_sposob = "zewnętrznie";
    EXPECT_EQ(DrugLineDescription(compounded), "<B>Maść</B><BR>Rp. Mentholi 1,0<BR>Podanie: zewnętrznie");
    EXPECT_EQ(DrugEntryText(compounded), "Rp. Mentholi 1,0\n\rzewnętrznie\n\r");
}

TEST_F(DrugLines, AmountInWordsCountsPackagesOrTheSubstance)
{
    // Without an amount per package the capacity counts: 2 x 16 = 32. No packages give an empty
    // text rather than a zero in words.
    EXPECT_EQ(AmountInWords(2, 0, 16, "tabl.", {}), "trzydzieści dwie tabl.");
    EXPECT_EQ(AmountInWords(0, 16, 16, "tabl.", {}), "");
    WriteSetting("ORGANIZACJA.RECEPTA\\CZY_ILOSC_SUBST_CZ", 'X', "1");
    // With the setting on, the substance is counted: 1 package x 2 tablets x 0.5 g = 1 g. The
    // capacity of 0 does not matter, as the amount per package is known.
    EXPECT_EQ(AmountInWords(1, 2, 0, "tabl.", {.amount = 0.5_d, .unit = "g", .name = "paracetamolu"}),
              "jeden g paracetamolu");
}
