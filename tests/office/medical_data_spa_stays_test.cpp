/*
 * Records spa stays with a referral and without one. The button for a new stay first opens a
 * chooser and then the editor, so the dialogs are expected in that order before the click. A
 * chosen referral fills in the kinds of treatment and resort and becomes Z when the stay is saved,
 * then W again when the stay is deleted; without a referral the user has to tick the kinds.
 */
#include "office/forms/medical_data/spa_stays.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"

class SpaStays : public OfficeRecords {
protected:
    int AddReferral()
    {
        const int referral = db::Scalar<int>(R"sql(
            INSERT INTO skierowanie (id_pac, kod_elecz, status, dt_wystawienia, kod_ch)
            VALUES (:0, 'SKSAN', 'W', current_date, 'I10') RETURNING id_skier)sql",
                                             kPatient);
        // N and G are the kinds that the editor must show as "Leczenie sanatoryjne" and "Górskie"
        // and that the saved stay must repeat.
        db::Execute("INSERT INTO skier_uzdr (id_skier, rodzaj_swiadcz, typ_uzdrowiska) VALUES (:0, 'N', 'G')", referral);
        return referral;
    }

    // Fills a valid period and the place but leaves the kinds alone, so that both tests can check
    // where those come from.
    static void FillStay(FormDriver& editor)
    {
        editor.Fill("Data od:", "2024-05-06").Fill("Data do:", "2024-05-27").Fill("Nazwa / miejsce:", "Krynica");
    }

    DrivenForm<TfDaneMedPobytyUzdr> OpenTab() { return OpenForm<TfDaneMedPobytyUzdr>({.keys = {kPatient, 0, QString()}}); }
};

TEST_F(SpaStays, AStayForAReferralTakesItsKindsRealisesItAndDeletingItIssuesItAgain)
{
    const int referral = AddReferral();
    auto tab = OpenTab();
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Grid().Cell("Rozpoznanie"), "I10 - Samoistne (pierwotne) nadciśnienie");
        chooser.Click("Wybierz");
    });
    ExpectDialog([](FormDriver& editor) {
        EXPECT_TRUE(editor.IsTicked("Leczenie sanatoryjne"));
        EXPECT_TRUE(editor.IsTicked("Górskie"));
        // The dates are reversed on purpose. The refusal must leave the editor open, since
        // FillStay then corrects them in the same dialog.
        editor.Fill("Data od:", "2024-05-27").Fill("Data do:", "2024-05-06");
        ExpectMessage("Data zakończenia pobytu w sanatorium nie może być wcześniejsza niż data rozpoczęcia.");
        editor.Press("F9");
        FillStay(editor);
        editor.Press("F9");
    });
    tab.Click("Nowy pobyt w sanatorium");
    EXPECT_EQ(RowsText("SELECT id_skier = :0, rodzaj_swiadcz, typ_uzdrowiska, nazwa FROM pobyty_uzdr", referral),
              "1|N|G|Krynica");
    EXPECT_EQ(RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", referral), "Z");
    EXPECT_EQ(tab.Grid().Cell("Uzdrowisko"), "Górskie");

    ExpectMessage("Na pewno skasować?", Answer::Ok);
    tab.Click("Usuń pobyt w sanatorium");
    EXPECT_EQ(RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", referral), "W");
    EXPECT_EQ(tab.Grid().RowCount(), 0);
}

TEST_F(SpaStays, WithoutAReferralTheKindsAreChosenAndLeavingTheChooserOpensNothing)
{
    // A referral is on offer here, yet the stay saved at the end must have an empty id_skier.
    AddReferral();
    auto tab = OpenTab();
    // One dialog is expected for this click: leaving the chooser must end the action before the
    // editor opens.
    ExpectDialog([](FormDriver& chooser) { chooser.Click("Wyjście"); });
    tab.Click("Nowy pobyt w sanatorium");

    ExpectDialog([](FormDriver& chooser) { chooser.Click("Bez skierowania"); });
    ExpectDialog([](FormDriver& editor) {
        EXPECT_FALSE(editor.IsTicked("Leczenie sanatoryjne"));
        FillStay(editor);
        ExpectMessage("Brak rodzaju świadczenia.");
        editor.Press("F9");
        // Both treatment kinds are ticked in turn, but one column holds the kind, so the later
        // tick must replace the earlier one. The row ends with R for hospital rehabilitation and M
        // for the seaside.
        editor.Tick("Leczenie szpitalne").Tick("Rehabilitacja szpitalna").Tick("Nadmorskie").Press("F9");
    });
    tab.Click("Nowy pobyt w sanatorium");
    EXPECT_EQ(RowsText("SELECT id_skier, rodzaj_swiadcz, typ_uzdrowiska FROM pobyty_uzdr"), "|R|M");
}
