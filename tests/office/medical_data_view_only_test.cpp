/*
 * Opens one stored spa stay and one stored rehabilitation result from tabs that have no right to
 * edit, and checks that the editors merely show them. A shared template does the work, as both
 * editors have the same date caption and the same accept button.
 */
#include "office/forms/medical_data/rehabilitation.h"
#include "office/forms/medical_data/spa_stays.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"

class ViewOnlyTabs : public OfficeRecords {
protected:
    void SetUp() override { BeginDriving(); }

    /// A tab opened without Edit, though its user may change medical data: its editor only shows, and saves nothing.
    template <class Tab>
    void ExpectViewOnlyEditor(const char* row, const QString& button)
    {
        // The statement must take the patient as its single parameter :0 and add one record, which
        // the button then opens.
        db::Execute(row, kPatient);
        auto tab = OpenForm<Tab>({.keys = {kPatient, 0, QString()}, .allow = Op::Refresh});
        ExpectDialog([&](FormDriver& editor) {
            // The caption of the button is added to a failure to tell which of the two tabs it
            // came from.
            EXPECT_FALSE(editor.IsEditable("Data od:")) << button;
            EXPECT_FALSE(editor.CanClick("Zatwierdź")) << button;
            editor.Press("Escape");
        });
        tab.Click(button);
    }
};

TEST_F(ViewOnlyTabs, TheSpaStaysAndTheRehabilitationOpenTheirRecordsToBeLookedAt)
{
    ExpectViewOnlyEditor<TfDaneMedPobytyUzdr>(
        "INSERT INTO pobyty_uzdr (id_pac, data_od, data_do, nazwa, rodzaj_swiadcz) "
        "VALUES (:0, current_date - 30, current_date - 9, 'Krynica', 'N')",
        "Dane pobytu w sanatorium");
    ExpectViewOnlyEditor<TfDaneMedRehabilitacje>(
        "INSERT INTO wyniki_rehab (id_pac, id_zabiegu, data_od, data_do) "
        "VALUES (:0, (SELECT min(id_zabiegu) FROM zabiegi_rehab), current_date - 10, current_date - 5)",
        "Dane zabiegu rehabilitacyjnego");
}
