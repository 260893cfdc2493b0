/*
 * Tests the rehabilitation referral: choosing procedures in a dialog, the numbered rows they make,
 * their storage and their print. The fixture gives the visit a main diagnosis with a fixed name,
 * then OpenNew starts a referral for it. Choose opens the procedure dialog and hands back the
 * picked names, which land in the form's second grid. Numbers follow the rows present, so both
 * deleting a procedure and applying a scheme change them.
 */
#include "referrals_fixture.h"

#include "forms/controls/touch_button.h"
#include "referrals/forms/kinds/rehabilitation.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

class RehabReferral : public ReferralTest {
protected:
    void SetUp() override
    {
        visit = AddVisit();
        // The name is set here because the print is compared with it word for word, whatever the
        // dictionary held before.
        db::Execute("UPDATE kod_choroby SET nazwa = 'Ból krzyża' WHERE (klasyf_ch, kod_ch) = ('ICD10', 'M54.5')");
        db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                    "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                    visit);
    }
    DrivenForm<TfSkierowanieRehab> OpenNew()
    {
        return OpenForm<TfSkierowanieRehab>({.keys = {0, visit, kPatient}, .start = Op::New});
    }
    static void Choose(FormDriver& form, const QStringList& names)
    {
        // The handler is registered before the click that opens the dialog. It holds its own copy
        // of the names, so it does not depend on the caller's list.
        ExpectDialog([names](FormDriver& chooser) {
            for (const QString& name : names)
                chooser.Grid().Select(name, Qt::ControlModifier);
            chooser.Press("F4");
        });
        form.Click("Wybierz zabieg");
    }
    int visit = 0;
};

TEST_F(RehabReferral, TwoProceduresPrintAsNumberedRowsWithTheirDefaults)
{
    auto form = OpenNew();
    // With no procedures the print is refused with this message, so no preview is awaited.
    ExpectMessage("Brak wybranych zabiegów.");
    form->Print(PrintFormat::A4);

    Choose(form, {"Laseroterapia", "Pole magnetyczne"});
    // Only the names were picked; count, dose and body part come from the defaults of each
    // procedure. A short name such as "Laseroterapia" is enough to find "Laseroterapia punktowa".
    EXPECT_EQ(form.Grid(1).Rows(), QStringList({"1 | Laseroterapia punktowa | 10 | 4 J/cm² | kolano",
                                                "2 | Pole magnetyczne | 10 | 15 min | kręgosłup lędźwiowy"}));
    Choose(form, {"Pole magnetyczne"});
    EXPECT_EQ(form.Grid(1).RowCount(), 2) << "one already ordered is not ordered twice";

    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    const std::string text = TextOf(printout);
    EXPECT_THAT(text, HasSubstr("1. Laseroterapia punktowa 10 4 J/cm² kolano"));
    EXPECT_THAT(text, HasSubstr("2. Pole magnetyczne 10 15 min kręgosłup lędźwiowy"));
    EXPECT_THAT(text, HasSubstr("M54.5 - Ból krzyża"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    // The test makes no explicit save before this query, so the rows must be stored by the time
    // the preview has been made.
    EXPECT_EQ(RowsText("SELECT r.numer, z.nazwa FROM skier_zabiegi_rehab r JOIN zabiegi_rehab z USING (id_zabiegu) "
                    "JOIN skierowanie s USING (id_skier) WHERE s.id_opi = :0 ORDER BY 1",
                    visit),
              "1|Laseroterapia punktowa; 2|Pole magnetyczne");

    form.Grid(1).Select("Laseroterapia");
    // Deleting number 1 must renumber what is left: "Pole magnetyczne" goes from 2 to 1 both in
    // the table and in the print.
    form.Click("Usuń zabieg").Press("F9");
    EXPECT_EQ(RowsText("SELECT r.numer, z.nazwa FROM skier_zabiegi_rehab r JOIN zabiegi_rehab z USING (id_zabiegu) "
                    "JOIN skierowanie s USING (id_skier) WHERE s.id_opi = :0",
                    visit),
              "1|Pole magnetyczne");
    const report::Printout narrow = PreviewOf([&] { form->Print(PrintFormat::Prescription); });
    // At prescription size the count is printed after a label in running text, not as a bare
    // column value as on A4.
    EXPECT_THAT(TextOf(narrow), HasSubstr("1. Pole magnetyczne Liczba powt. / czas zabiegu: 10"));
    EXPECT_THAT(LayoutFaults(narrow), IsEmpty());
}

TEST_F(RehabReferral, ASchemeFillsTheSlotsInTheOrderOfTheNames)
{
    // The id is fixed so that the second insert can refer to it. Only parametry is filled for the
    // procedures, which matters for the blank cells expected at the end.
    db::Execute("INSERT INTO schematy_zabiegow_rehab (id_schematu, nazwa) VALUES (-7, 'Kolano')");
    db::Execute("INSERT INTO schematy_zabiegow_rehab_zabiegi (id_schematu, id_zabiegu, parametry) "
                "SELECT -7, id_zabiegu, 'wg schematu' FROM zabiegi_rehab WHERE nazwa IN ('Pole magnetyczne', "
                "'Krioterapia miejscowa')");
    auto form = OpenNew();
    // Four procedures are ordered first, so that a scheme of two shows it replaces the list and
    // does not add to it.
    Choose(form, {"Laseroterapia", "Pole magnetyczne", "Ćwiczenia", "Krioterapia"});
    EXPECT_EQ(form.Grid(1).RowCount(), 4);

    // The button is searched for by type among the child widgets; null after the loop means there
    // is none.
    TtvTouchComboGlowButton* schemes = nullptr;
    for (QWidget* widget : form.Widget().findChildren<QWidget*>())
        if (auto* found = dynamic_cast<TtvTouchComboGlowButton*>(widget))
            schemes = found;
    ASSERT_NE(schemes, nullptr);
    // Just one scheme may be on offer, so item 0 has to be the one inserted above.
    ASSERT_EQ(schemes->items.size(), 1u);
    schemes->ClickItem(0);
    Settle();
    // The scheme names "Pole magnetyczne" first, yet "Krioterapia miejscowa" gets number 1, as the
    // slots are filled in name order. Count and body part stay empty, since the scheme gives only
    // the parameters and the defaults of the procedures are not used.
    EXPECT_EQ(form.Grid(1).Rows(), QStringList({"1 | Krioterapia miejscowa |  | wg schematu | ",
                                                "2 | Pole magnetyczne |  | wg schematu | "}));
}
