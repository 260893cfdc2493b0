/*
 * Drives the joint editor for a referral's rehabilitation procedures and the tab that lists the
 * saved results. Both tests issue a referral with more procedure lines than the editor has slots,
 * untick what was not performed and save with F9. The outcome is read back with SQL: one result
 * row, and a referral status that goes from W to Z on saving and back to W once its last result is
 * deleted. A message is expected before the key press or click that raises it.
 */
#include "office/forms/medical_data/rehabilitation.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"

class Rehabilitation : public OfficeRecords {
protected:
    /// Seven lines, the four procedures of the demo and three again.
    int AddReferral()
    {
        const int referral = db::Scalar<int>(R"sql(
            INSERT INTO skierowanie (id_pac, kod_elecz, status, dt_wystawienia) VALUES (:0, 'RHXXX', 'W', current_date)
            RETURNING id_skier)sql",
                                             kPatient);
        db::Execute(R"sql(
            INSERT INTO skier_zabiegi_rehab (id_skier, numer, id_zabiegu, liczba_powt_lub_czas)
            SELECT :0, n, (SELECT id_zabiegu FROM zabiegi_rehab ORDER BY id_zabiegu OFFSET (n - 1) % 4 LIMIT 1), n * 2
              FROM generate_series(1, 7) n)sql",
                    referral);
        return referral;
    }

    DrivenForm<TfWynikZabieguRehabZbiorczy> OpenEditor(int referral)
    {
        return OpenForm<TfWynikZabieguRehabZbiorczy>(
            {.keys = {kPatient, referral}, .start = Op::New, .allow = Op::Refresh | Op::New});
    }
};

TEST_F(Rehabilitation, AReferralFillsFiveSlotsAndOnlyThePerformedOnesAreSaved)
{
    const int referral = AddReferral();
    auto editor = OpenEditor(referral);
    for (int slot = 0; slot < TfWynikZabieguRehabZbiorczy::kSlots; ++slot)
        EXPECT_TRUE(editor->IsFilled(slot)) << slot;
    // The number in brackets picks one of several controls with the same caption and counts from
    // 1, whereas IsFilled above counts slots from 0.
    for (const char* slot : {"Wykonano[2]", "Wykonano[3]", "Wykonano[4]", "Wykonano[5]"})
        editor.Tick(slot, false);
    EXPECT_FALSE(editor.IsEditable("Data od:[2]"));
    // With the last tick gone there is nothing to save. F9 must answer with the message and leave
    // the editor open, because the test goes on with it.
    editor.Tick("Wykonano[1]", false);
    ExpectMessage("Brak wybranych zabiegów.");
    editor.Press("F9");

    editor.Tick("Wykonano[1]").Fill("Data od:", "2024-03-01").Fill("Data do:", "2024-03-10");
    editor.Press("F9");
    EXPECT_EQ(RowsText("SELECT id_skier = :0, liczba_powt_lub_czas, data_od FROM wyniki_rehab", referral),
              "1|2|2024-03-01");
    EXPECT_EQ(RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", referral), "Z");
}

TEST_F(Rehabilitation, APerformedSlotNeedsItsPeriodAndTheTabDeletesTheLastResultOfAReferral)
{
    const int referral = AddReferral();
    {
        // The inner block destroys the editor before the tab is opened on the result it saved.
        auto editor = OpenEditor(referral);
        for (const char* slot : {"Wykonano[2]", "Wykonano[3]", "Wykonano[4]", "Wykonano[5]"})
            editor.Tick(slot, false);
        ExpectMessage("Brak daty rozpoczęcia zabiegu.");
        editor.Press("F9");
        editor.Fill("Data od:", "2024-03-10").Fill("Data do:", "2024-03-01");
        ExpectMessage("Data zakończenia zabiegu nie może być wcześniejsza niż data rozpoczęcia.");
        editor.Press("F9");
        editor.Fill("Data do:", "2024-03-12").Press("F9");
    }
    auto tab = OpenForm<TfDaneMedRehabilitacje>({.keys = {kPatient, 0, QString()}});
    ASSERT_EQ(tab.Grid().RowCount(), 1);
    ExpectDialog([](FormDriver& one) {
        EXPECT_FALSE(one.IsEditable("Zabieg:")) << "the referral fixes the procedure";
        one.Press("Escape");
    });
    tab.Click("Dane zabiegu rehabilitacyjnego");
    ExpectMessage("Na pewno skasować?", Answer::Ok);
    tab.Click("Usuń zabieg rehabilitacyjny");
    EXPECT_EQ(RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", referral), "W");
}
