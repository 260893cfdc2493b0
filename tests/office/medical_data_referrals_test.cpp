/*
 * Checks the list of a patient's referrals: the summary shown for each kind, the filter by kind,
 * and the preview. The tests insert referrals straight into the tables, with detail rows where a
 * kind has them, and only then open the tab, so that the rows are there when it loads.
 */
#include "office/forms/medical_data/referrals_tab.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"

class ReferralsTab : public OfficeRecords {
protected:
    // The group may be null for a kind that belongs to none, and the CAST gives the parameter a
    // type even then.
    int AddReferral(const char* kind, const char* group, const char* name)
    {
        return db::Scalar<int>(R"sql(
            INSERT INTO skierowanie (id_pac, kod_elecz, t_elecz, nazwa, dt_wystawienia)
            VALUES (:0, :1, CAST(:2 AS text), :3, current_date) RETURNING id_skier)sql",
                               kPatient, kind, group, name);
    }
};

TEST_F(ReferralsTab, EachKindSaysWhatItAsksForAndTheGroupsFilterAsOneKind)
{
    AddReferral("BL001", "BLXXX", "Skierowanie do laboratorium");
    const int tests = AddReferral("BL002", "BLXXX", "Skierowanie do laboratorium");
    // Only the second laboratory referral gets tests; the first stays without, for the empty
    // summary expected below.
    db::Execute("INSERT INTO skier_badania_lab SELECT :0, id_badania FROM badania_lab ORDER BY id_badania LIMIT 2",
                tests);
    const int transport = AddReferral("TRZEW", nullptr, "Zlecenie transportu");
    db::Execute("INSERT INTO skier_transport (id_skier, data_transportu, cel_przewozu) VALUES (:0, '2024-04-08', '3')",
                transport);
    const int spa = AddReferral("SKSAN", nullptr, "Skierowanie do sanatorium");
    // With one of the two values missing, the summary must be the other alone, "uzdrowisko
    // górskie", with no stray separator.
    db::Execute("INSERT INTO skier_uzdr (id_skier, rodzaj_swiadcz, typ_uzdrowiska) VALUES (:0, NULL, 'G')", spa);

    auto tab = OpenForm<TfDaneMedSkierowania>({.keys = {kPatient, 0, QString()}});
    EXPECT_EQ(tab.Grid().RowCount(), 4);
    for (const char* change : {"Nowy (F7)", "Edycja (F6)", "Usuń (F8)"})
        EXPECT_FALSE(tab.CanClick(change)) << change << ": the referrals are changed where they are issued";
    const QStringList summaries = tab.Grid().Column("Dane");
    EXPECT_TRUE(summaries.contains("2024-04-08, dysfunkcja narządu ruchu")) << summaries.join(" | ").toStdString();
    EXPECT_TRUE(summaries.contains("uzdrowisko górskie"));
    EXPECT_TRUE(summaries.contains("")) << "a laboratory referral without tests says nothing";
    EXPECT_EQ(db::Scalar<int>(R"sql(SELECT count(*) FROM skier_badania_lab WHERE id_skier = :0)sql", tests), 2);

    // The filter is given the group, not a kind: BLXXX covers BL001 and BL002, which makes 2 of
    // the 4 rows.
    tab->Filter("q.rodzaj__EQ") = "BLXXX";
    tab->ApplyFilter();
    Settle();
    EXPECT_EQ(tab.Grid().RowCount(), 2);
    // Pasted into the statement, this text would make the condition true for all 4 rows; compared
    // as a value it matches none.
    tab->Filter("q.rodzaj__EQ") = "BLXXX' OR '1' = '1";
    tab->ApplyFilter();
    Settle();
    EXPECT_EQ(tab.Grid().RowCount(), 0) << "a typed kind is a value, not SQL";
}

TEST_F(ReferralsTab, AKindWithoutAnEditorPreviewsAsAnEmptyWindow)
{
    AddReferral("XYZ", nullptr, "Coś");
    auto tab = OpenForm<TfDaneMedSkierowania>({.keys = {kPatient, 0, QString()}});
    // The preview is closed from inside its own script, which must be ready before the click that
    // opens it.
    ExpectDialog([](FormDriver& preview) {
        EXPECT_TRUE(preview.CanClick("Wyjście"));
        preview.Click("Wyjście");
    });
    tab.Click("Dane skierowania");
}
