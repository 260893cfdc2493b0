/*
 * Follows visits through the office logic on a real database: made from a booking, taken up,
 * closed, withdrawn, deleted or merged into another patient's record. The tests call the functions
 * in working order and read the rows back as text with a bar between fields, so one comparison
 * covers several columns. The ids tie the steps together: a booking leads to a visit, and a coupon
 * points to the visit that used it and the one that ordered it. Tests that check book numbers work
 * in a future year whose numbering has not begun.
 */
#include "records_fixture.h"

#include "data/settings/staff_defaults.h"
#include "office/logic/free_texts.h"
#include "office/logic/import_texts.h"
#include "office/logic/patient_merge.h"
#include "office/logic/prescription.h"
#include "office/logic/previous_visit.h"
#include "office/logic/referral.h"
#include "office/logic/visit_checks.h"
#include "office/logic/visit_coupons.h"
#include "office/logic/visit_deletion.h"
#include "scheduling/logic/bookings.h"

using namespace TPF_Gabinet_FunDod;

class VisitLife : public OfficeRecords {
protected:
    /// In a year whose books are still empty: the demo's visits all lie in the past.
    const QDateTime kMorning{QDate(Today().year() + 2, 3, 4), QTime(9, 0)};
    const QString kYear = QString::number(kMorning.date().year());

    // A booking of twenty minutes without a patient or a visit; CreateVisitFromAppointment
    // connects it to both. It belongs to LEKARZ2, so a change of the leading doctor can be seen
    // when the user who is logged on takes the visit up.
    int Book() const
    {
        return db::Scalar<int>(R"(INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, dt_pocz, dt_konc)
                                  VALUES ('LEKARZ2', '2', :0, :1) RETURNING id_wydarzenia)",
                               kMorning, kMorning.addSecs(1200));
    }
    // Gives an empty text when the visit has no entry in the admission book.
    static QString BookNumber(int visit) { return RowsText("SELECT ks_przych_nr FROM ks_amb WHERE id_opi = :0", visit); }
    static QString BookingStatusOf(int visit)
    {
        return RowsText("SELECT status FROM ter_wydarzenie WHERE id_opi = :0", visit);
    }
    // The last two fields tell whether a visit used the coupon and whether a visit ordered it. For
    // example, R|B|1|0 is a coupon used by a visit and ordered by none, and P||0|0 is one that has
    // been given back.
    static QString CouponState(const QString& coupon)
    {
        return RowsText("SELECT status_real, rodzaj_danych, id_opi IS NOT NULL, id_opi_zlec IS NOT NULL FROM rum_kupon "
                     "WHERE nr_kuponu = :0",
                     coupon);
    }
    static bool Exists(int visit) { return db::Exists("SELECT 1 FROM opieka WHERE id_opi = :0", visit); }
    static int AddPosition(int visit, const char* status = "N", const char* deleted = "0", const Variant& corrects = {})
    {
        return db::Scalar<int>(R"(INSERT INTO ps_rozliczenia (id_opi, status_potw, czy_usuniete, id_rozl_kor)
                                  VALUES (:0, :1, :2, :3) RETURNING id_rozliczenia)",
                               visit, status, deleted, corrects);
    }
    // Makes a further visit of today and points it at the given one, which then counts as
    // continued.
    static void ContinueTreatment(int visit)
    {
        db::Execute("UPDATE opieka SET id_opi_skier = :0 WHERE id_opi = :1", visit, AddVisit());
    }
};

TEST_F(VisitLife, ABookedVisitIsRegisteredTakenUpAndClosed)
{
    const int earlier = CreateVisitFromAppointment(Book(), 1).visit;
    // The earlier visit is moved to number 41, so the next one in the same book has to get 42.
    db::Execute("UPDATE ks_amb SET ks_przych_nr = 41 WHERE id_opi = :0", earlier);
    TPF_SysAdmin_FunDod::SaveStaffDefaults(
        db::Scalar<int>("SELECT id_lekarza FROM lekarz WHERE kod_uz_dbap = 14"),
        [] {
            TParDomPers d;
            // This number and the mode 5 below come back in the visit once it has been taken up.
            d.NrUmowyPoz = "U/1";
            d.TrybPrzyjecia = "5";
            return d;
        }(),
        TPF_SysAdmin_FunDod::DefaultDoctor::Leave);

    const auto [visit, booking] = CreateVisitFromAppointment(Book(), kPatient);
    EXPECT_EQ(BookNumber(visit), "42");
    EXPECT_EQ(GetVisitOfficeStatus(visit), "PO?");
    // The booking carries no referral, so the mode is B and the referral flag 0. The last column
    // confirms that id_ps holds the visit's own id.
    EXPECT_EQ(RowsText("SELECT idk_jos, id_lek_prow, r_wizyty, tryb_przyj_skier, czy_skierowanie, liczba_dni, ubezp_pac, "
                    "eksp_nn, id_ps = id_opi FROM opieka WHERE id_opi = :0",
                    visit),
              "2|14|P|B|0|1|07||1");

    const QString coupon = FindPatientCoupon(kPatient);
    OpenVisitInOffice(visit, booking, coupon);
    // Opening again without a coupon must not take away the one recorded by the first call.
    OpenVisitInOffice(visit, booking);
    // The leading doctor has changed from 14, set at registration, to 13, who opened the visit.
    EXPECT_EQ(RowsText("SELECT status_gab, id_lek_prow, umowa_nr_nfz, tryb_przyj_amb, kupon_rum_nr FROM opieka "
                    "WHERE id_opi = :0",
                    visit),
              "POB|13|U/1|5|" + coupon);
    EXPECT_EQ(BookingStatusOf(visit), "W");
    EXPECT_EQ(CouponState(coupon), "R|B|1|0");

    CloseVisit(visit);
    EXPECT_EQ(GetVisitOfficeStatus(visit), "WYP");
    EXPECT_EQ(BookingStatusOf(visit), "R");

    SetVisitInProgress(visit);
    // Taking a closed visit up again changes its office status, but czy_zamknieta stays set.
    EXPECT_EQ(RowsText("SELECT status_gab, czy_zamknieta FROM opieka WHERE id_opi = :0", visit), "POB|1");
    // Closing normally moves the booking to R, as above; a cancelled one has to stay cancelled.
    TPF_Rezerwacje_FunDod::SetBookingStatus(booking, BookingStatus::Cancelled);
    CloseVisit(visit);
    EXPECT_EQ(BookingStatusOf(visit), "O");
}

TEST_F(VisitLife, TheReferralOfABookingPassesToItsVisit)
{
    const int booking = Book();
    db::Execute("UPDATE ter_wydarzenie SET dt_skier = :1, kod_chor = 'I10', uwagi_kier = 'pilne' "
                "WHERE id_wydarzenia = :0",
                booking, kYear + "-02-01");
    const int visit = CreateVisitFromAppointment(booking, kPatient).visit;

    // A booking with a referral gives the mode S and the flag 1, where the one without gave B and
    // 0.
    EXPECT_EQ(RowsText("SELECT tryb_przyj_skier, czy_skierowanie, dt_skier, skier_uwagi, id_inst_kier FROM opieka "
                    "WHERE id_opi = :0",
                    visit),
              "S|1|" + kYear + "-02-01|pilne|");
    EXPECT_EQ(GetDiagnosisCode(visit, Diagnosis::kOfReferral), "I10");
    // Empty referral data also removes the diagnosis that came with the referral, the only one
    // this visit had.
    SetVisitReferralData(visit, {});
    EXPECT_TRUE(GetVisitDiagnoses(visit).empty());
}

TEST_F(VisitLife, AnUnannouncedVisitGetsABookingThatEndsBeforeMidnight)
{
    db::Execute("UPDATE pacjent SET status_nr_pesel = 'D' WHERE id_pac = :0", kPatient);
    // A booking id of 0 means that there is none yet, so one is made for this start and cell. A
    // start at 23:50 leaves only ten minutes of the day, and the end is held at its last
    // millisecond.
    const auto [visit, booking] = CreateVisitFromAppointment(0, kPatient, {kMorning.date(), QTime(23, 50)}, "1");

    // The 2 in eksp_nn follows from the patient's status set above; the first test gets 1 without
    // it.
    EXPECT_EQ(RowsText("SELECT dt_do::text, eksp_nn FROM opieka WHERE id_opi = :0", visit),
              kYear + "-03-04 23:59:59.999|2");
    EXPECT_EQ(RowsText("SELECT idk_zas, idk_zas_miejsca, id_pac, id_opi = :1 FROM ter_wydarzenie WHERE id_wydarzenia = :0",
                    booking, visit),
              "LEKARZ1|PRZYCH|190|1");
}

TEST_F(VisitLife, AHospitalStayNeedsAMainBookAndIsNumberedInTheYearOfItsStart)
{
    const NewVisit stay{.patient = kPatient, .cell = "1", .start = kMorning, .kind = VisitKind::kHospitalStay};
    EXPECT_EQ(ErrorOf([&] { CreateVisit(stay); }), "Z komórką organizacyjną nie jest skojarzona księga główna.");
    // The refused call leaves no half-made visit behind.
    EXPECT_EQ(RowsText("SELECT id_opi FROM opieka WHERE id_pac = :0", kPatient), "");

    // Book 1 becomes a main book and so stops being the cell's admission book, which the last
    // check of this test relies on.
    db::Execute("UPDATE ksiega SET k_typu_ks = 'GLO' WHERE idk_ksiegi = '1'");
    CreateVisit(stay);
    CreateVisit(stay);
    // Both stays are numbered from 1 in the year they start in, not in the current one.
    EXPECT_EQ(RowsText("SELECT ks_glo_rok, ks_glo_nr, idk_ks_wyp FROM hospitalizacja JOIN opieka USING (id_opi)"
                       " WHERE id_pac = :0 ORDER BY id_opi",
                       kPatient),
              QString("%1|1|XXXXXX; %1|2|XXXXXX").arg(kYear));
    EXPECT_EQ(BookNumber(AddVisit()), "") << "the cell has no admission book now";
}

TEST_F(VisitLife, DeletingTakesTheDocumentsAndGivesBackTheCouponsAndTheBookNumber)
{
    const auto [visit, booking] = CreateVisitFromAppointment(Book(), kPatient);
    // This visit takes number 2. When a later visit gets number 1 at the end, it can only be the
    // number that the deletion set free.
    CreateVisitFromAppointment(Book(), 1);
    const QString coupon = FindPatientCoupon(kPatient);
    OpenVisitInOffice(visit, booking, coupon);
    TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
    referral.kod_elecz = "BLXXX";
    referral.Insert();
    // The referral received a coupon of its own on insertion, and that one has to be given back as
    // well.
    const QString referralCoupon = RowsText("SELECT nr_kuponu FROM skierowanie WHERE id_opi = :0", visit);
    TRecepta prescription;
    prescription.id_pac = kPatient;
    prescription.id_opi = visit;
    prescription.Insert();
    AddImportText(RemarkSubject::Visit, visit, {.version = 2});
    EXPECT_EQ(GetImportTextMaxVersion(RemarkSubject::Visit, visit), 2);
    // The fixed id lets the element be looked for after its diagram is gone, when no join could
    // reach it.
    db::Execute(R"(WITH chart AS (INSERT INTO diag3_diagram (id_pac, id_opi) VALUES (:0, :1) RETURNING id_diagramu)
                   INSERT INTO diag3_elem (id_elem, id_diagramu) SELECT -7, id_diagramu FROM chart)",
                kPatient, visit);

    // The bookings are released before the deletion and before counting starts, so the limit
    // applies to DeleteVisit alone.
    TPF_Rezerwacje_FunDod::UndoVisitBookings(visit);
    const StatementCounter statements;
    DeleteVisit(visit);
    EXPECT_LE(statements.Count(), 50);

    EXPECT_FALSE(Exists(visit));
    EXPECT_FALSE(prescription.Load());
    EXPECT_FALSE(TSkierowanie::PatientHasReferral(kPatient, "BLXXX", ReferralStatus::kIssued));
    EXPECT_FALSE(GetImportTextMaxVersion(RemarkSubject::Visit, visit));
    EXPECT_EQ(RowsText("SELECT id_elem FROM diag3_elem WHERE id_elem = -7"), "");
    EXPECT_EQ(CouponState(coupon), "P||0|0");
    EXPECT_EQ(CouponState(referralCoupon), "P||0|0");
    // The booking has survived and can be used for a new visit.
    EXPECT_EQ(BookNumber(CreateVisitFromAppointment(booking, kPatient).visit), "1");
}

TEST_F(VisitLife, ACouponSharedByTwoVisitsStaysWithTheOtherOne)
{
    for (const bool deletesOrdering : {false, true}) {
        const int ordering = AddVisit(1);
        const int realising = AddVisit();
        const QString coupon = FindPatientCoupon(kPatient);
        MarkCouponUsed(CouponUse::Visit, coupon, realising);
        // One coupon now has two visits: this one ordered it and the other used it.
        db::Execute("UPDATE rum_kupon SET id_opi_zlec = :0 WHERE nr_kuponu = :1", ordering, coupon);

        DeleteVisit(deletesOrdering ? ordering : realising);
        // If the ordering visit goes, the coupon stays used; if the using visit goes, it returns
        // to the state of one ordered and not yet used.
        EXPECT_EQ(CouponState(coupon), deletesOrdering ? "R|B|1|0" : "Z|Z|0|1");
    }
}

TEST_F(VisitLife, ThePatientsOwnCouponOfTheDayIsUsedFirst)
{
    db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, status_pers, m_autoryz_karta) "
                "VALUES ('1', :0, 'S', localtimestamp)",
                kPatient);
    for (const char* setting : {"SELECT setup.set_setting('SYSTEM.RODZ_AUTOR_SWIADCZ', '1')",
                                "SELECT setup.set_setting('SYSTEM.RODZ_AUTOR_SWIADCZ', '2')"}) {
        // Each change of the setting is followed by a new log-on, so the search runs with the new
        // value.
        AsOwner(setting);
        LogOn("lekarz1");
        EXPECT_EQ(FindPatientCoupon(kPatient), "1");
        // The patient's own coupon was authorised today and does not serve yesterday; a number of
        // twenty characters comes instead.
        EXPECT_EQ(FindPatientCoupon(kPatient, Today().addDays(-1)).size(), 20);
    }
    AsOwner(R"(SELECT setup.set_setting('ORGANIZACJA.GABINET\AUTO_GEN_KUPON', '0'))");
    LogOn("lekarz1");
    // With generation switched off neither search gives a coupon, not even the patient's own,
    // which is still in the table. Joining the two results checks both at once.
    EXPECT_EQ(FindPatientCoupon(kPatient) + FindCardAuthorisedCoupon(kPatient), "");
}

TEST_F(VisitLife, WhatThePayerOrTheTillKnowsOfIsNotDeleted)
{
    const int paid = AddVisit();
    MarkVisitCommercial(paid);
    db::Execute("INSERT INTO opieka_platnosci (id_opi) VALUES (:0)", paid);
    EXPECT_THAT(ErrorOf([&] { DeleteVisit(paid); }), HasText("płatności za usługi komercyjne"));
    // Withdrawal is refused as well, here through its result and not through an error.
    EXPECT_FALSE(WithdrawVisit(paid));

    const int settled = AddVisit();
    // The position is marked as deleted, yet it still blocks the visit until another position
    // refers to it as its correction.
    const int position = AddPosition(settled, "P", "1");
    EXPECT_THAT(ErrorOf([&] { DeleteVisit(settled); }), HasText("aktywne pozycje rozliczeniowe"));
    AddPosition(settled, "P", "0", position);
    DeleteVisit(settled);
    // The visit's row is kept and marked as withdrawn; an exported visit below is treated in the
    // same way.
    EXPECT_TRUE(IsVisitWithdrawn(settled));

    const int exported = AddVisit();
    db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 1 WHERE id_opi = :0", exported);
    DeleteVisit(exported);
    EXPECT_TRUE(IsVisitWithdrawn(exported));
}

TEST_F(VisitLife, AVisitWhoseReferralIsContinuedIsWithdrawnOnlyAfterAQuestion)
{
    const int visit = AddVisit(1);
    ContinueTreatment(visit);
    // DeleteVisit refuses outright, whereas WithdrawVisit below leaves the decision to the user.
    EXPECT_THAT(ErrorOf([&] { DeleteVisit(visit); }), HasText("w kontynuacji leczenia"));

    // No comes first, because after Yes there would be nothing left to ask about.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ExpectMessage("Czy na pewno usunąć wizytę?", answer);
        EXPECT_EQ(WithdrawVisit(visit), answer == Answer::Yes);
        EXPECT_EQ(IsVisitWithdrawn(visit), answer == Answer::Yes);
    }
}

TEST_F(VisitLife, AVisitSkippedInABulkDeletionKeepsItsPositions)
{
    const int free = AddVisit();
    const int continued = AddVisit(1);
    const int commercial = AddVisit();
    AddPosition(free);
    AddPosition(continued);
    ContinueTreatment(continued);
    MarkVisitCommercial(commercial);

    // The two visits that cannot go stand before the free one, so skipping them must not end the
    // loop. Only the free one is counted.
    EXPECT_EQ(DeleteVisitsWithSettlement({continued, commercial, free}), 1);
    EXPECT_FALSE(Exists(free));
    EXPECT_TRUE(Exists(commercial));
    // Positions may be removed only once their visit is known to be deletable, or a skipped visit
    // would lose its settlement.
    EXPECT_TRUE(VisitHasSettlementPositions(continued));
}

/// Nothing waits for the user inside the deletion's transaction. A visit that has been cleared goes, even when another
/// desk continues its referral a moment later, and it is counted as it went.
TEST_F(VisitLife, ABulkDeletionAsksNothingOnceItHasClearedAVisit)
{
    const int visit = AddVisit(1);
    // An exported visit is withdrawn and not removed, and withdrawal is the step that can ask
    // about a continued referral.
    db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 1 WHERE id_opi = :0", visit);
    const int continuation = AddVisit();
    // A connection of its own makes the change come from outside the deletion's transaction.
    db::Connection otherDesk(TestDatabase::Current().Settings());
    bool continued = false;
    // A cleared visit has its bookings released first.
    const Subscription meanwhile = db::StatementTrace().Subscribe([&](const db::Statement& sent) {
        // Acts once, on the statement known by this piece of its text. If that query is reworded,
        // the change never happens, and the check of continued below reports it.
        if (continued || !sent.text.contains("ORDER BY status = 'O'"))
            return;
        continued = true;
        otherDesk.Run(db::Statement("UPDATE opieka SET id_opi_skier = :0 WHERE id_opi = :1", visit, continuation));
    });
    // No message is announced, so the deletion has to finish without a question.
    EXPECT_EQ(DeleteVisitsWithSettlement({visit}), 1);
    EXPECT_TRUE(continued);
    EXPECT_TRUE(IsVisitWithdrawn(visit));
}

TEST_F(VisitLife, ThePreviousVisitIsTheLatestActiveOneInTheCell)
{
    // This visit of three days ago is the one to be found. The others are older, withdrawn, or in
    // another cell.
    const int previous = AddVisit(3);
    AddVisit(5);
    WithdrawVisit(AddVisit(2));
    db::Execute("UPDATE opieka SET idk_jos = '2' WHERE id_opi = :0", AddVisit(1));
    const int visit = AddVisit();
    db::Execute("INSERT INTO wyniki_wizyta (id_opi, wywiad, badanie_fiz) VALUES (:0, 'kaszel', 'szmery')", previous);
    // Two diagnoses share a code and differ only in znacz_chor, so a change has to tell them apart
    // by both.
    SaveVisitDiagnoses(
        {{.id_opi = previous, .kod_ch = "E11"}, {.id_opi = previous, .kod_ch = "E11", .znacz_chor = "DOD"}});
    // previousCode names the diagnosis to change. The first entry turns E11 into I10, the second
    // has no new code and deletes the additional E11, and the third names nothing and is ignored.
    // One diagnosis remains.
    SaveVisitDiagnoses({{.id_opi = previous, .previousCode = "E11", .kod_ch = "I10"},
                        {.id_opi = previous, .previousCode = "E11", .znacz_chor = "DOD"},
                        {.id_opi = previous}});

    EXPECT_EQ(GetPreviousVisitInterview(visit) + GetPreviousVisitExamination(visit), "kaszelszmery");
    const auto diagnoses = GetPreviousVisitDiagnoses(visit);
    ASSERT_EQ(diagnoses.size(), 1u);
    EXPECT_EQ(diagnoses[0].kod_ch, "I10");
    EXPECT_THAT(diagnoses[0].diseaseName, HasText("nadciśnienie"));
}

TEST_F(VisitLife, TwoRecordsOfAPatientMergeUnlessTheirVisitsOverlap)
{
    AddVisit();
    AddVisit(1, kPatient + 1);
    const int clashing = AddVisit(0, kPatient + 1);
    EXPECT_FALSE(CarePeriodsDoNotOverlap(kPatient, kPatient + 1));
    // A withdrawn visit no longer counts as an overlap.
    WithdrawVisit(clashing);
    EXPECT_TRUE(CarePeriodsDoNotOverlap(kPatient, kPatient + 1));

    MovePatientRecords(kPatient, kPatient + 1);
    // One visit of the first record and two of the second make three; the withdrawn one moves too.
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka WHERE id_pac = :0", kPatient), "3");
}

TEST_F(VisitLife, AFreeTextIsAddedChangedAndDeleted)
{
    const int id = SaveText("a");
    // A given id changes that text and comes back unchanged; without an id a new text is added.
    EXPECT_EQ(SaveText("b", id), id);
    EXPECT_EQ(RowsText("SELECT tresc FROM txt WHERE id_txt = :0", id), "b");
    // Saving an empty text deletes the row and returns 0, so the caller can store the result as
    // its new reference.
    EXPECT_EQ(SaveText({}, id), 0);
    EXPECT_EQ(RowsText("SELECT id_txt FROM txt WHERE id_txt = :0", id), "");
}
