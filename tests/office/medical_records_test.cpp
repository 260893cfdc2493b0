/*
 * Checks the logic behind medical records against the database, without opening a form. Referrals
 * are created from a visit, given results and followed through their status: issued (W), realised
 * (Z) and outdated (N). Removing results moves a referral back, and a record cited elsewhere is
 * marked instead of deleted. The other tests cover unread result notifications, pregnancy cards,
 * standing patient data, visit templates and groups of laboratory tests. Expected values are
 * written as text, with "|" between columns, "; " between rows, an empty string for no rows, and 1
 * or 0 for booleans.
 */
#include "records_fixture.h"

#include "office/logic/diagnoses.h"
#include "office/logic/dispensary_groups.h"
#include "office/logic/medical_records.h"
#include "office/logic/patient_medical_data.h"
#include "office/logic/referral.h"
#include "office/logic/result_notifications.h"
#include "office/logic/test_catalogue.h"
#include "office/logic/visit_templates.h"

class MedicalRecords : public OfficeRecords {
protected:
    // Starts from the visit's own data and overrides the kind and the name, so the referral
    // belongs to the fixture's visit and patient. The id is read after Insert.
    int Refer(const QString& kind, const QString& name = {}) const
    {
        TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
        referral.kod_elecz = kind;
        referral.nazwa = name;
        referral.Insert();
        return referral.id_skier;
    }
    /// Gives its id.
    static int Realise(int referral, const QString& table, const QString& key = "id_wyniku")
    {
        TSkierowanie::SetStatus(referral, ReferralStatus::kRealised);
        // The result goes in by plain SQL, so no result logic runs and the status set above stays
        // as it is. Table and key are put into the text with arg because identifiers cannot be
        // bound as parameters.
        return db::Scalar<int>(
            QString("INSERT INTO %1 (id_pac, id_skier) VALUES (:0, :1) RETURNING %2").arg(table, key), kPatient,
            referral);
    }
    static QString StatusOf(int referral)
    {
        return RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", referral);
    }

    // Initialised once the base fixture is built and before the test body, so each test starts
    // with a visit of its own.
    const int visit = AddVisit();
};

TEST_F(MedicalRecords, AReferralTakesTheVisitsDataANumberAndACoupon)
{
    TPF_Gabinet_FunDod::SetVisitReferralData(visit, {.diseaseCode = "E11"});
    EXPECT_EQ(TSkierowanie::CreateForVisit(visit).kod_ch, "") << "that is the diagnosis of whoever referred here";
    TPF_Gabinet_FunDod::SaveVisitDiagnoses({{.id_opi = visit, .kod_ch = "I10"}});

    // Created afresh, since the diagnosis was saved after the referral looked at above. I10 now
    // comes through as kod_ch, while E11 from the incoming referral still does not.
    TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
    referral.kod_elecz = "TRZEWPOZ";
    referral.SetText("CEL", "leczenie");
    referral.SetText("UWAGI", "brak");
    // Setting an empty text takes the entry back: after the insert CEL is the single text stored,
    // with no empty UWAGI row beside it.
    referral.SetText("UWAGI", {});
    referral.Insert();
    EXPECT_EQ(RowsText(R"(SELECT t_elecz, kod_ch, jos_kier_kod_res8, id_inst_kier, id_inst_do, nr_skierowania > '',
                              status_real, id_opi_zlec = s.id_opi
                         FROM skierowanie s JOIN rum_kupon USING (nr_kuponu) WHERE id_skier = :0)",
                    referral.id_skier),
              "TRZEW|I10|0010|-1||1|Z|1");

    const auto texts = [&] {
        return RowsText("SELECT typ_tekstu, tresc FROM skier_teksty WHERE id_skier = :0", referral.id_skier);
    };
    // Saving a text of a type already present replaces it, so there is one CEL row and not two.
    TSkierowanie::SaveText(referral.id_skier, "CEL", "badanie");
    EXPECT_EQ(texts(), "CEL|badanie");
    TSkierowanie::SaveText(referral.id_skier, "CEL", {});
    EXPECT_EQ(texts(), "");

    referral.Delete();
    EXPECT_EQ(StatusOf(referral.id_skier), "");
    // The coupon outlives the referral. It goes from Z with the visit noted to P with none, which
    // frees it for another use.
    EXPECT_EQ(RowsText("SELECT status_real, id_opi_zlec FROM rum_kupon WHERE id_pac = :0", kPatient), "P|");
}

TEST_F(MedicalRecords, TheVisitsReferralsReadAsOneText)
{
    Refer("ZALEK", "Zaświadczenie");
    db::Execute("INSERT INTO skier_badania_lab VALUES (:0, -1), (:0, -3)", Refer("BLXXX", "badania"));
    db::Execute("UPDATE skierowanie SET kod_res_8_do = '1100' WHERE id_skier = :0", Refer("KNXXX", "Konsultacja"));

    // The lines do not follow the order of entry, as the certificate was entered first and is read
    // last. Details in hand are joined to the name with a dash; without any, the name stands
    // alone.
    EXPECT_EQ(TSkierowanie::GetVisitReferralsText(visit, "\n"),
              "badania - Glukoza, Morfologia krwi obwodowej\nKonsultacja - Poradnia kardiologiczna\nZaświadczenie");
}

TEST_F(MedicalRecords, AReferralIsIssuedAgainWhenItsLastResultGoes)
{
    // One row for each kind of result: the referral code, the table and key Realise inserts with,
    // and the function that deletes such a record. The loop then puts all six through the same
    // steps.
    const struct {
        const char *kind, *table, *key;
        void (*remove)(int);
    } records[] = {{"BLXXX", "wyniki_badania_lab", "id_wyniku", TWynikBadaniaLab::Delete},
                   {"BDXXX", "wyniki_badania_diag", "id_wyniku", TWynikBadaniaDiag::Delete},
                   {"KNXXX", "wyniki_konsultacje", "id_wyniku", TKonsultacja::Delete},
                   {"RHXXX", "wyniki_rehab", "id_wyniku", TWynikRehab::Delete},
                   {"SKSAN", "pobyty_uzdr", "id_pob_uzdr", TPobytUzdr::Delete},
                   {"SKPIE", "zabiegi", "id_zabiegu", TZabieg::Delete}};
    for (const auto& [kind, table, key, remove] : records) {
        const int referral = Refer(kind);
        const int last = Realise(referral, table, key);
        // Two results hang on the referral. Removing the newer one leaves it realised, and it
        // returns to issued when the remaining one goes.
        remove(Realise(referral, table, key));
        EXPECT_EQ(StatusOf(referral), "Z") << kind;
        remove(last);
        EXPECT_EQ(StatusOf(referral), "W") << kind;

        // Recounting the results reissues a realised referral but must leave an outdated one
        // alone, even with no results left.
        TSkierowanie::SetStatus(referral, ReferralStatus::kOutdated);
        TSkierowanie::UpdateStatusFromResults(referral, kind);
        EXPECT_EQ(StatusOf(referral), "N") << kind;
    }
}

TEST_F(MedicalRecords, ACitedRecordIsOnlyMarkedEvenInsideATransaction)
{
    const int referral = Refer("KNXXX");
    const int result = Realise(referral, "wyniki_konsultacje");
    const int stay = db::Scalar<int>("INSERT INTO pobyty_szpit (id_pac) VALUES (:0) RETURNING id_pob_szpit", kPatient);
    const int shot = db::Scalar<int>("INSERT INTO szczepienie (id_pac) VALUES (:0) RETURNING id_szczep", kPatient);
    const int citing = Refer("SKSAN");
    // The consultation and the vaccination are cited by another referral, while the hospital stay
    // is not. That is why the first two end up marked and the stay is really deleted.
    db::Execute("INSERT INTO skier_wyniki_konsultacje VALUES (:0, :1)", citing, result);
    db::Execute("INSERT INTO skier_szczepienia VALUES (:0, :1)", citing, shot);
    db::Execute("INSERT INTO wyniki_zalaczniki (id_wyniku, typ_elecz) VALUES (:0, 'KNXXX'), (:1, 'HOSPX')", result,
                stay);

    // In PostgreSQL a statement that fails inside a transaction makes the following ones fail too,
    // until a rollback. Deleting first and marking on error would therefore need a savepoint here;
    // the three calls in a row show that the transaction is still usable after each.
    db::InTransaction([&] {
        TKonsultacja::Delete(result);
        TPobytSzpit::Delete(stay);
        TSzczepienie::Delete(shot);
    });
    EXPECT_EQ(RowsText("SELECT czy_usuniety FROM wyniki_konsultacje WHERE id_pac = :0", kPatient), "1");
    EXPECT_EQ(RowsText("SELECT czy_usuniete FROM szczepienie WHERE id_pac = :0", kPatient), "1");
    EXPECT_EQ(RowsText("SELECT czy_usuniety FROM pobyty_szpit WHERE id_pac = :0", kPatient), "");
    // Attachments go in both cases, whether their record was marked or deleted.
    EXPECT_EQ(RowsText("SELECT typ_elecz FROM wyniki_zalaczniki WHERE id_wyniku IN (:0, :1)", result, stay), "");
    // A marked result no longer counts for its referral, although its row is still there.
    EXPECT_EQ(StatusOf(referral), "W");
}

TEST_F(MedicalRecords, AResultWaitsForTheDoctorWhoAskedForIt)
{
    using namespace TPowiadomienieWyniku;
    // The user is not passed in, so the same call is asked again under whoever is logged on at
    // that moment.
    const auto isUnread = [] { return HasUnread("BLXXX", kPatient, "1"); };
    const int result = Realise(Refer("BLXXX"), "wyniki_badania_lab");
    NotifyReferringDoctor(result, "BLXXX");
    EXPECT_FALSE(isUnread()) << "the doctor has entered it";

    LogOn("pielegniarka");
    NotifyReferringDoctor(result, "BLXXX");
    // Notifying twice about one result changes nothing for the reader: a single MarkRead below
    // still clears it.
    NotifyReferringDoctor(result, "BLXXX");
    EXPECT_TRUE(isUnread());
    MarkRead(result);
    EXPECT_FALSE(isUnread());

    LogOn("lekarz1");
    // Reading is kept per user. The nurse's MarkRead does not clear the notification for the
    // doctor who asked for the test.
    EXPECT_TRUE(isUnread());
    MarkRead(result);
    EXPECT_FALSE(isUnread());
}

TEST_F(MedicalRecords, APregnancyCardGoesWithItsLastEntry)
{
    const int earlier = AddVisit(30);
    const int card = db::Scalar<int>("INSERT INTO karta_ciazy (id_pac) VALUES (:0) RETURNING id_karty", kPatient);
    db::Execute("INSERT INTO karta_ciazy_wpis (id_karty, id_opi) VALUES (:0, :1), (:0, :2)", card, earlier, visit);

    // The card has two entries. With one left it must stay, and deleting the last takes the card
    // along.
    TKartaCiazy::DeleteVisitEntries(card, visit);
    EXPECT_EQ(RowsText("SELECT count(*) FROM karta_ciazy WHERE id_karty = :0", card), "1");
    TKartaCiazy::DeleteVisitEntries(card, earlier);
    EXPECT_EQ(RowsText("SELECT count(*) FROM karta_ciazy WHERE id_karty = :0", card), "0");
}

TEST_F(MedicalRecords, TheStandingDataNameTheBloodGroupAndTheDispensaryGroups)
{
    using namespace TGrupaDyspanseryjna;
    EXPECT_FALSE(TPacDaneMed::CreateLoaded(kPatient));
    db::Execute("INSERT INTO pac_dane_med (id_pac, grupa_krwi, ped_wynik_apgar) VALUES (:0, '3', 0)", kPatient);
    // E11 and E14.9 lead to the same group, so the patient is added to it twice and it must still
    // be listed once.
    for (const char* disease : {"K26.1", "E11", "E14.9"})
        AddGroup(kPatient, GroupForIcd10(disease));
    // I10 and M04 are well formed but belong to no group; E1 and C2x are not complete codes. Both
    // cases give an empty group instead of an error.
    for (const char* disease : {"I10", "M04", "E1", "C2x"})
        EXPECT_EQ(GroupForIcd10(disease), "") << disease;

    const TPacDaneMed data = TPacDaneMed::CreateLoaded(kPatient).value();
    EXPECT_EQ(data.grupa_krwi, "A Rh+");
    EXPECT_EQ(data.grupy_dysp, "Choroba wrzodowa; Cukrzyca");
    // Zero is a real score and must not be read as absent. The Barthel score was left null and
    // comes back as an empty value.
    EXPECT_EQ(data.ped_wynik_apgar, 0);
    EXPECT_FALSE(data.wynik_barthel);
}

TEST_F(MedicalRecords, AnothersPrivateTemplateIsHiddenButHoldsItsName)
{
    // Existing templates are cleared so that the number and order of those available are exact.
    db::Execute("DELETE FROM schematy_wizyt_gab");
    db::Execute(R"(INSERT INTO schematy_wizyt_gab (id_schematu, nazwa, id_uzytk, czy_prywatny)
                   VALUES (1, 'Żylaki', 14, true), (2, 'Grypa', 14, false), (3, 'angina', 13, true))");

    const auto available = TSchematWizyty::LoadAvailable();
    // The user logged on owns template 3. Of user 14's two, the private one is left out, and
    // "angina" precedes "Grypa" despite its lower case and higher id.
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(available[0].nazwa, "angina");
    // The comparison ignores case and sees hidden templates too. The second argument is the id to
    // leave out, so template 1 may keep its own name while a new one (0) may not take it.
    EXPECT_TRUE(TSchematWizyty::NameExists("żylaki", 0));
    EXPECT_FALSE(TSchematWizyty::NameExists("żylaki", 1));
}

TEST_F(MedicalRecords, AGroupOfTestsIsListedOnceWhateverItsCase)
{
    // CASE has no ELSE, so tests other than these three get a null group. They add nothing to the
    // list, whose empty first item comes from EmptyItem::First.
    db::Execute("UPDATE badania_lab SET grupa = CASE id_badania WHEN -1 THEN 'krew' WHEN -2 THEN 'Krew' "
                "WHEN -3 THEN 'Cukry' END");
    EXPECT_EQ(TBadanieLab::GetGroups(EmptyItem::First), (QStringList{"", "Cukry", "Krew"}));
}
