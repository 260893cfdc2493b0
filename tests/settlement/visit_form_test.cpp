#include "positions_fixture.h"

#include "settlement/forms/visit/visit_form.h"
#include "support/screens/form_driver.h"

class VisitForm : public PositionsTest {
protected:
    static constexpr const char* kCoupon = "07000000000000001234";

    VisitForm()
    {
        db::Execute(R"(
            INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers) VALUES ('07000000000000001234', 1, 'P', 'V');
            INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ICD10', 'J06.9', 'Zakażenie górnych dróg'))");
        db::Execute("DELETE FROM opieka");
        Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}},
                       {Right::ViewVisits, {"Wizyty", true}},
                       {Right::ChangeSettledVisits, {"Usuwanie wizyt", true}}});
    }

    static DrivenForm<TfRozlUzupelnianieSwiadczen> OpenCouponCompletion()
    {
        return OpenForm<TfRozlUzupelnianieSwiadczen>(
            {.start = Op::New,
             .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
             .param = TfRozlUzupelnianieSwiadczen::kCouponCompletion});
    }

    /// What the position dialog leaves in the form.
    static void AddPosition(TfRozlUzupelnianieSwiadczen& form)
    {
        Dataset& positions = form.PositionsDataset();
        positions.Insert();
        positions.Set({{"idk_jos", "POR1"},
                       {"umowa_nr", "U-NEW"},
                       {"kod_prod", "P1"},
                       {"wyroznik", 1},
                       {"kod_jedn", "J1"},
                       {"czy_eksport", "1"},
                       {"krotnosc", 1},
                       {"krotn_fakt", 1},
                       {"data_od", QDate(2012, 3, 5)},
                       {"data_do", QDate(2012, 3, 5)}});
        positions.Post();
    }

    static void FillVisit(DrivenForm<TfRozlUzupelnianieSwiadczen>& form)
    {
        form.Fill("Nr kuponu:", kCoupon).Press("Enter");
        Settle();
        form->Field("id_lek_prow") = db::Scalar<int>("SELECT get_dbap_user()");
        form.Fill("Komórka:", "POR1").Fill("Data realizacji:", "2012-03-05 08:00").Fill("Główne:", "J06.9");
    }
};

TEST_F(VisitForm, ACouponBecomesAClosedVisitWithItsDiagnosisAndPosition)
{
    auto form = OpenCouponCompletion();
    EXPECT_TRUE(form.HasFocus("Nr kuponu:"));
    FillVisit(form);
    EXPECT_TRUE(form->IsCouponAccepted());
    AddPosition(*form);
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT status_gab, czy_zamknieta FROM opieka"), "WYP|1");
    EXPECT_EQ(RowsText("SELECT c.znacz_chor, c.id_elecz, c.kod_ch FROM chor_rozp c"), "ZAS|ROKON|J06.9");
    EXPECT_EQ(RowsText("SELECT k.status_real, k.id_opi = o.id_opi FROM rum_kupon k, opieka o"), "R|1");
    EXPECT_EQ(RowsText("SELECT p.status_potw, p.id_opi = o.id_opi FROM ps_rozliczenia p, opieka o"), "N|1");
    // Ready for the next coupon.
    EXPECT_FALSE(form->IsCouponAccepted());
    EXPECT_EQ(form.Read("Nr kuponu:"), "");
}

TEST_F(VisitForm, AFailedSaveLeavesNothingAndKeepsWhatWasTyped)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    AddPosition(*form);
    // The position cannot be stored: its unit is not in the plan of that year.
    db::Execute("ALTER TABLE ps_rozliczenia ADD CONSTRAINT blocked CHECK (kod_jedn <> 'J1')");
    ExpectMessage("blocked");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");
    EXPECT_EQ(RowsText("SELECT status_real FROM rum_kupon"), "P");
    EXPECT_EQ(form.Read("Nr kuponu:"), kCoupon);
    db::Execute("ALTER TABLE ps_rozliczenia DROP CONSTRAINT blocked");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "1");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_rozliczenia"), "1");
}
