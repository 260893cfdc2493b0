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

TEST_F(VisitForm, AVisitFromABookingIsNumberedByTheFormAndRealisesTheBooking)
{
    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "3");
    const int booking = db::Scalar<int>(R"(
        INSERT INTO zasob (idk_zas, nazwa, typ, zas_uzy) VALUES ('LEK1', 'Lekarz', 'OSO', get_dbap_user());
        INSERT INTO ter_r_wydarz (id_r_wyd, idk_jos, nazwa) VALUES ('POR1', 'POR1', 'Poradnia');
        INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, dt_pocz, dt_konc, id_pac)
        VALUES ('LEK1', 'POR1', '2012-03-05 10:00', '2012-03-05 10:15', 1) RETURNING id_wydarzenia)");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>(
        {.keys = {Variant::Null(), Variant::Null(), kAnna, false, booking},
         .start = Op::New,
         .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
         .param = TfRozlUzupelnianieSwiadczen::kNewVisitForPatient});
    EXPECT_TRUE(form->IsCouponAccepted());
    EXPECT_EQ(form->Field("dt_od").AsDateTime(), QDateTime({2012, 3, 5}, {10, 0}));
    EXPECT_EQ(form->Field("idk_jos").AsString(), "POR1");
    EXPECT_EQ(form->Field("id_lek_prow").AsInt(), db::Scalar<int>("SELECT get_dbap_user()"));
    form.Fill("Główne:", "J06.9").Press("F9");
    EXPECT_EQ(RowsText("SELECT length(kupon_rum_nr), kupon_rum_nr ~ '^[0-9]+$', dt_od, dt_do FROM opieka"),
              "20|1|2012-03-05 10:00:00|2012-03-05 10:15:00");
    EXPECT_EQ(RowsText("SELECT w.status, w.id_opi = o.id_opi FROM ter_wydarzenie w, opieka o"), "R|1");
    EXPECT_EQ(RowsText("SELECT k.status_real FROM rum_kupon k JOIN opieka o ON o.kupon_rum_nr = k.nr_kuponu"), "R");
}

TEST_F(VisitForm, ABookingRealisedAtAnotherDeskStoresNothing)
{
    const int booking = db::Scalar<int>(R"(
        INSERT INTO zasob (idk_zas, nazwa, typ, zas_uzy) VALUES ('LEK1', 'Lekarz', 'OSO', get_dbap_user());
        INSERT INTO ter_wydarzenie (idk_zas, dt_pocz, dt_konc, id_pac, status)
        VALUES ('LEK1', '2012-03-05 10:00', '2012-03-05 10:15', 1, 'R') RETURNING id_wydarzenia)");
    std::vector<VisitCompletion::TWizyta> visits = {VisitCompletion::VisitForPatient(kAnna, kCoupon)};
    EXPECT_THROW(db::InTransaction([&] {
                     VisitCompletion::CreateMissingVisits(visits, {.cell = "POR1", .start = QDateTime({2012, 3, 5}, {10, 0})}, 0);
                     VisitCompletion::WriteRealisation(visits, {.cell = "POR1"}, {}, {}, {}, {.booking = booking});
                 }),
                 Error);
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");
}
