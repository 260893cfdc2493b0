/*
 * Checks that a nurse's order already carried out can be viewed from the medical data screen but
 * not altered. The order is written directly to the database, opened from the list in a preview
 * dialog, and read again after the dialog is left.
 */
#include "office/forms/medical_data/referrals_tab.h"
#include "office/package.h"
#include "referrals/forms/kinds/nurse_order.h"
#include "referrals/package.h"
#include "referrals_fixture.h"
#include "support/screens/form_driver.h"

class MedicalDataPreview : public ReferralTest {
protected:
    void SetUp() override
    {
        // The base fixture has already logged the doctor on without packages by the time SetUp
        // runs. That logon is ended and replaced by one with both packages that this screen draws
        // on.
        BeginDriving();
        user.reset();
        user.emplace(std::vector<Package>{TPF_Gabinet, TPF_Skierowania}, "lekarz1");
    }
};

TEST_F(MedicalDataPreview, ARealisedDressingOrderShowsInItsEditorWithoutChanges)
{
    // The doctor's id is looked up from the user code, and RETURNING hands back the new id for the
    // detail row below.
    const int order = db::Scalar<int>(R"sql(
        INSERT INTO skierowanie (id_pac, kod_elecz, nazwa, status, dt_wystawienia, idk_jos_kier, id_lekarza_kier)
        SELECT :0, 'SKPIE', 'Zlecenie dla pielęgniarki', 'Z', current_date, '1', id_lekarza FROM lekarz
         WHERE kod_uz_dbap = :1
        RETURNING id_skier)sql",
                                      kPatient, kDoctor);
    db::Execute("INSERT INTO skier_pielegniarka (id_skier, czy_opatrunek, liczba_zabiegow, miejsce_zabiegu) "
                "VALUES (:0, true, 3, 'G')",
                order);
    auto tab = OpenForm<TfDaneMedSkierowania>({.keys = {kPatient, 0, QString()}});
    ASSERT_EQ(tab.Grid().RowCount(), 1);
    ExpectDialog([&](FormDriver& preview) {
        EXPECT_TRUE(preview.IsTicked("Opatrunek"));
        EXPECT_EQ(preview.Read("Liczba zabiegów:"), "3");
        EXPECT_FALSE(preview.IsEditable("Liczba zabiegów:"));
        EXPECT_FALSE(preview.CanClick("Zatwierdź"));
        preview.Click("Wyjście");
    });
    tab.Click("Dane skierowania");
    // There is no WHERE, so this also shows that viewing added no second order.
    EXPECT_EQ(RowsText("SELECT status, liczba_zabiegow FROM skierowanie JOIN skier_pielegniarka USING (id_skier)"), "Z|3");
}
