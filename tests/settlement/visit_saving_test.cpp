/*
 * Runs the functions that create, close, find and delete visits against a test database, together
 * with the diagnoses, coupons, referrals and settlement positions that hang on them. The fixture's
 * constructor seeds a coupon in status 'P', a led visit 10 and two ICD10 codes, and the tests
 * build on these shared rows. A typical test calls one or more write functions and then reads the
 * tables back as text, with "|" between columns and "; " between rows. Functions that need a visit
 * take its id from an earlier creating call or from the seeded visit.
 */
#include "positions_fixture.h"

#include "office/logic/diagnoses.h"
#include "settlement/logic/visits/coupon_documents.h"
#include "settlement/logic/visits/visit_search.h"
#include "settlement/logic/visits/visit_writes.h"

using namespace VisitCompletion;

class VisitSaving : public PositionsTest {
protected:
    // The same number stands as a literal in the constructor's SQL, so the two must be changed
    // together.
    static constexpr const char* kCoupon = "07000000000000001234";

    // Runs after the base fixture's constructor, whose visit 10 the UPDATE relies on: without that
    // row it would change nothing and raise no error. The diagnosis codes may already be in the
    // dictionary, so a conflict overwrites the name instead of failing the whole setup.
    VisitSaving()
    {
        db::Execute(R"(
            INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers) VALUES ('07000000000000001234', 1, 'P', 'V');
            UPDATE opieka SET id_lek_prow = get_dbap_user(), idk_jos = 'POR1' WHERE id_opi = 10;
            INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ICD10', 'J00', 'Nieżyt nosa'),
                                                                    ('ICD10', 'J06.9', 'Zakażenie górnych dróg')
                ON CONFLICT (klasyf_ch, kod_ch) DO UPDATE SET nazwa = excluded.nazwa)");
    }

    // The leading user is read from the database, which makes him the same person that the
    // constructor puts on visit 10.
    static VisitPanel Panel()
    {
        return {.kind = "P",
                .cell = "POR1",
                .start = QDateTime({2012, 3, 5}, {8, 0}),
                .end = QDateTime({2012, 3, 5}, {8, 0}),
                .leadingUser = db::Scalar<int>("SELECT get_dbap_user()"),
                .admissionMode = "B"};
    }
};

TEST_F(VisitSaving, ARealisationClosesTheVisitAndTakesTheCoupon)
{
    std::vector<TWizyta> visits = {VisitForPatient(kAnna, kCoupon)};
    // The new visit's id is put into the vector's element, and WriteRealisation later works on
    // that same vector, so creation has to come first.
    CreateMissingVisits(visits, Panel(), 0);
    ASSERT_GT(visits[0].visit, 0);
    WriteRealisation(visits, Panel(), {}, {}, {"J06.9", "", "", ""}, {.formCoupon = kCoupon});
    EXPECT_EQ(RowsText("SELECT status_gab, czy_zamknieta, kupon_rum_nr, czy_skierowanie, ubezp_pac FROM opieka"
                       " WHERE id_opi = :0",
                       visits[0].visit),
              "WYP|1|07000000000000001234|0|07");
    // The comparison with the generated id is done in SQL and comes back as 1, so the expected
    // text needs no id. There is no WHERE, so a second coupon row would also fail the check.
    EXPECT_EQ(RowsText("SELECT status_real, rodzaj_danych, id_opi = :0 FROM rum_kupon", visits[0].visit), "R|B|1");
    // Four diagnosis fields were passed but only the first was filled; the three empty ones must
    // leave no rows, or the text would hold more than one.
    EXPECT_EQ(RowsText("SELECT znacz_chor, id_elecz, kod_ch FROM chor_rozp WHERE id_opi = :0", visits[0].visit),
              "ZAS|ROKON|J06.9");
}

TEST_F(VisitSaving, DiagnosesOfAnAttachedVisitUpdateTheStoredOnes)
{
    // Stores J00 behind the form's back; the comparison below is given an empty list of old codes.
    TPF_Gabinet_FunDod::AddVisitDiagnosis(kVisit, "ICD10", "ROKON", "ZAS", "J00");
    // Attached: the form knew nothing of the stored row, which is changed rather than inserted a second time.
    const auto changes = DiagnosisChanges(kVisit, {}, {"J06.9", "", "", ""}, true);
    // An ASSERT rather than an EXPECT, because the next line indexes the first element and must
    // not run on an empty list.
    ASSERT_EQ(changes.size(), 1u);
    // The old code can only come from the stored row, since the form's own old list was empty.
    EXPECT_EQ(changes[0].previousCode, "J00");
    TPF_Gabinet_FunDod::SaveVisitDiagnoses(changes);
    // A single row proves the update: had J06.9 been inserted beside J00, two rows would come
    // back.
    EXPECT_EQ(RowsText("SELECT kod_ch FROM chor_rozp WHERE id_opi = 10"), "J06.9");
    // Opened: only what changed, and an emptied field deletes.
    EXPECT_TRUE(DiagnosisChanges(kVisit, {"J06.9", "", "", ""}, {"J06.9", "", "", ""}, false).empty());
    // The first field goes from J06.9 to empty and yields one change with an empty code, which
    // stands for a deletion. The other three are empty on both sides and yield nothing.
    const auto removal = DiagnosisChanges(kVisit, {"J06.9", "", "", ""}, {"", "", "", ""}, false);
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_TRUE(removal[0].kod_ch.isEmpty());
}

TEST_F(VisitSaving, AUsedCouponOrARealisedBookingIsRefused)
{
    // Gives the coupon to visit 10 before another visit tries to use it. Creating that visit still
    // succeeds; the refusal comes from WriteRealisation.
    db::Execute("UPDATE opieka SET kupon_rum_nr = :0 WHERE id_opi = 10", kCoupon);
    std::vector<TWizyta> visits = {VisitForPatient(kAnna, kCoupon)};
    CreateMissingVisits(visits, Panel(), 0);
    EXPECT_THROW(WriteRealisation(visits, Panel(), {}, {}, {}, {}), Error);
    EXPECT_TRUE(IsCouponUsedByVisit(kCoupon));
    // The second argument leaves one visit out of the search. Only visit 10 holds the coupon, so
    // without it nothing is found, which also shows that the refused visit did not keep the
    // number.
    EXPECT_FALSE(IsCouponUsedByVisit(kCoupon, kVisit));
}

// The search answers with the visit's id when exactly one fits, 0 when none does and -1 when there
// are several, so a caller has to tell all three apart.
TEST_F(VisitSaving, TheDoctorsVisitOfTheDayIsFoundOnlyWhenItIsTheOnlyOne)
{
    const int doctor = db::Scalar<int>("SELECT get_dbap_user()");
    // The visit starts at 08:00 and the search asks from 11:00 to 11:00, yet finds it: days are
    // compared here, not hours.
    const QDateTime fifth({2012, 3, 5}, {11, 0}), sixth({2012, 3, 6}, {9, 0});
    db::Execute("UPDATE opieka SET r_wizyty = 'P'");
    EXPECT_EQ(FindDoctorVisitOnDays(kAnna, doctor, {.from = fifth, .to = fifth}).visit, kVisit);
    EXPECT_EQ(FindDoctorVisitOnDays(kAnna, doctor, {.from = fifth, .to = fifth}).start,
              QDateTime({2012, 3, 5}, {8, 0}));
    // On these days, but not starting on the first of them.
    EXPECT_EQ(FindDoctorVisitOnDays(kAnna, doctor, {.from = QDateTime({2012, 3, 4}, {9, 0}), .to = sixth}).visit, 0);
    EXPECT_EQ(FindDoctorVisitOnDays(kAnna, doctor, {.from = sixth, .to = sixth}).visit, 0);
    // The overlap check is wider than the doctor's search: the same range of 4 to 6 March gave 0
    // above, but here it is enough that the visit of the 5th lies within it.
    EXPECT_TRUE(FindOverlappingVisit(kAnna, {.from = QDateTime({2012, 3, 4}, {9, 0}), .to = sixth}));
    EXPECT_FALSE(FindOverlappingVisit(kAnna, {.from = sixth, .to = sixth}));
    // A range without dates overlaps nothing.
    EXPECT_FALSE(FindOverlappingVisit(kAnna, {}));

    // A visit with a coupon counts for a prescription, not for a realisation; a hospital stay never.
    db::Execute("UPDATE opieka SET kupon_rum_nr = :0", kCoupon);
    EXPECT_EQ(FindDoctorVisitOnDays(kAnna, doctor, {.from = fifth, .to = fifth}).visit, 0);
    // The same data gave 0 one line earlier, so a search counts as one for a realisation unless
    // told otherwise.
    EXPECT_EQ(FindDoctorVisitOnDays(kAnna, doctor, {.from = fifth, .to = fifth, .realisation = false}).visit, kVisit);
    db::Execute("UPDATE opieka SET kupon_rum_nr = NULL");
    // This row and the one inserted below differ only in r_wizyty. The 'H' row leaves the answer
    // at visit 10, while the 'P' row makes a second match and turns it into -1.
    db::Execute("INSERT INTO opieka (id_pac, dt_od, id_lek_prow, r_wizyty) VALUES (1, '2012-03-05 12:00', get_dbap_user(), 'H')");
    EXPECT_EQ(FindDoctorVisitOnDays(kAnna, doctor, {.from = fifth, .to = fifth}).visit, kVisit);
    db::Execute("INSERT INTO opieka (id_pac, dt_od, id_lek_prow, r_wizyty) VALUES (1, '2012-03-05 12:00', get_dbap_user(), 'P')");
    EXPECT_EQ(FindDoctorVisitOnDays(kAnna, doctor, {.from = fifth, .to = fifth}).visit, -1);
}

TEST_F(VisitSaving, ACouponsKindDecidesItsRight)
{
    EXPECT_EQ(CouponRight("R"), Right::ViewPrescriptionCoupons);
    EXPECT_EQ(CouponRight("Z"), Right::ViewReferralCoupons);
    // Kinds without a right of their own, the empty one included, fall back to the right to view
    // visits.
    for (const char* kind : {"", "B", "S"})
        EXPECT_EQ(CouponRight(kind), Right::ViewVisits);
}

TEST_F(VisitSaving, AVisitWithoutPositionsIsDeletedAndOneWithLivePositionsIsKept)
{
    // Visit and coupon are linked from both sides, as after a realisation, so that the deletion
    // has a coupon to give back.
    db::Execute("UPDATE opieka SET kupon_rum_nr = :0 WHERE id_opi = 10", kCoupon);
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10");
    InsertPosition("U-NEW");
    EXPECT_THROW(DeleteVisitData(kVisit, kCoupon), Error);
    // The position is the one obstacle removed between the two calls, so it alone explains the
    // refusal above.
    db::Execute("DELETE FROM ps_rozliczenia");
    EXPECT_EQ(DeleteVisitData(kVisit, kCoupon), DeleteResult::Deleted);
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");
    // The coupon returns to 'P', the status the constructor gave it, and can be used again.
    EXPECT_EQ(RowsText("SELECT status_real, rodzaj_danych IS NULL FROM rum_kupon"), "P|1");
}

TEST_F(VisitSaving, AReferralIsClassifiedByItsDiagnosisAndKeepsItsCodesWhenUpdated)
{
    // The order names a user, but the referral stores a doctor's id. This row links the two, which
    // is why 7 is expected below.
    db::Execute("INSERT INTO lekarz (id_lekarza, kod_uz_dbap, nazwisko, imie) VALUES (7, get_dbap_user(), 'Lis', 'Jan')");
    const int user = db::Scalar<int>("SELECT get_dbap_user()");
    const OrderData order{.date = {2012, 3, 5}, .orderingPerson = user, .cell = "POR1", .resortCode7 = "001",
                          .resortCode8 = "1010"};
    // The issuing visit must exist first: its id goes into the referral and is then expected on
    // the coupon as id_opi_zlec.
    const int visit = CreateIssuingVisit(kAnna, order);
    WriteReferral({.order = order, .patient = kAnna, .visit = visit, .coupon = kCoupon, .payerBranch = "7"});
    // No diagnosis was given, so the classification stays empty; it appears only once a code is
    // set below.
    EXPECT_EQ(RowsText("SELECT klasyf_ch, id_lekarza_kier, jos_kier_kod_res7, jos_kier_kod_res8, nazwa FROM skierowanie"),
              "|7|001|1010|Skierowanie");
    EXPECT_EQ(RowsText("SELECT status_real, rodzaj_danych, fl_recepta, id_opi_zlec = :0 FROM rum_kupon", visit),
              "Z|Z|0|1");

    // Only the diagnosis is changed between load and update. The resort codes 001 and 1010 must
    // survive that round trip, and J06.9 must bring ICD10 with it.
    RozlNfz::TSkierowanie referral;
    referral.DbLoad(db::Scalar<int>("SELECT id_skier FROM skierowanie"));
    referral.diagnosis = "J06.9";
    referral.DbUpdate();
    EXPECT_EQ(RowsText("SELECT klasyf_ch, kod_ch, jos_kier_kod_res7, jos_kier_kod_res8 FROM skierowanie"),
              "ICD10|J06.9|001|1010");
    // Written again: the document is updated and the coupon is not touched.
    db::Execute("UPDATE rum_kupon SET m_rejestracji = NULL");
    // A filled document id turns the write into an update: still one referral, now dated 6 March.
    // The field cleared above would be filled again if the coupon were written a second time.
    WriteReferral({.order = {.document = referral.id, .date = {2012, 3, 6}, .cell = "POR1"},
                   .patient = kAnna, .visit = visit, .coupon = kCoupon});
    EXPECT_EQ(RowsText("SELECT count(*), min(dt_wystawienia) FROM skierowanie"), "1|2012-03-06");
    EXPECT_EQ(RowsText("SELECT m_rejestracji IS NULL FROM rum_kupon"), "1");
    DeleteReferralOrder(referral.id, kCoupon);
    EXPECT_EQ(RowsText("SELECT (SELECT count(*) FROM skierowanie), status_real FROM rum_kupon"), "0|P");
}

TEST_F(VisitSaving, ACopyForAnotherPatientTakesThatPatientsDataAndItsOwnDatesMonth)
{
    db::Execute("INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (2, 'Kowal', 'Jan', '07')");
    const int position = InsertPosition("U-NEW");
    // These two values describe the patient's state, so they may follow a copy for the same
    // patient but not one for somebody else.
    db::Execute("UPDATE ps_rozliczenia SET opieka_srod_barthel = 50, spo_skala_glasgow = 9");
    const int second = db::Scalar<int>("INSERT INTO opieka (id_pac, dt_od) VALUES (2, '2012-04-02') RETURNING id_opi");
    Dataset record;
    record.Open("SELECT * FROM v_ps_rozliczenia_new WHERE id_rozliczenia = :0", position);
    record.Edit();
    RowUpdate change{record, UpdateKind::Insert};
    // One record becomes two positions. Anna's copy of 30 March gets month 3 and keeps 50 and 9;
    // the other patient's copy of 2 April gets month 4 and leaves both empty.
    SavePosition(change,
                 {{.visit = kVisit, .patient = kAnna, .date = QDateTime({2012, 3, 30}, {9, 0})},
                  {.visit = second, .patient = 2, .date = QDateTime({2012, 4, 2}, {9, 0})}},
                 true, true, kAnna);
    EXPECT_TRUE(change.applied);
    EXPECT_EQ(RowsText("SELECT o.id_pac, r.miesiac, r.data_do::date, r.opieka_srod_barthel, r.spo_skala_glasgow"
                       " FROM ps_rozliczenia r JOIN opieka o USING (id_opi) WHERE r.id_rozliczenia <> :0"
                       " ORDER BY r.data_do",
                       position),
              "1|3|2012-03-30|50|9; 2|4|2012-04-02||");
    EXPECT_EQ(RowsText("SELECT count(*) FROM pac_dane_med WHERE id_pac = 2"), "0");
}

TEST_F(VisitSaving, TheCouponNumberTellsThePeselItCarries)
{
    // A coupon number has 20 digits and carries the PESEL either after a two-digit prefix (2 + 11
    // + 7) or at the very start (11 + 9).
    EXPECT_EQ(PeselOfCoupon("07" "44051401359" "0000011"), "44051401359");
    EXPECT_EQ(PeselOfCoupon("44051401359" "000005300"), "44051401359");
    // Neither place holds a valid PESEL: by the weighted sum, digits 1 to 11 would need check
    // digit 3 but end in 1, and digits 3 to 13 would need 5 but end in 3.
    EXPECT_EQ(PeselOfCoupon("12345678901234567890"), "");
}
