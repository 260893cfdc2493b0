/*
 * Checks two pickers for a patient's visit: one lists the visits of a day, the other earlier
 * visits that carry a referral. One patient has visits that differ in a single trait, so each
 * missing or repeated row points to one condition of the list. The tests open a picker with its
 * keys, compare the ids in the grid while filters change, and finally run both as modal choices to
 * see what the caller gets back.
 */
#include "settlement/forms/tools/visit_pickers.h"
#include "support/database.h"
#include "support/screens/form_driver.h"

namespace {

/// Anna Nowak with visits on 5 March 2012 and earlier visits admitted on referrals.
class VisitPickers : public DatabaseTest {
protected:
    // Visit 10 is the plain case. Against it, 11 has a coupon, 12 is commercial, 13 is a stay and
    // 14 falls on the next day. Visits 20 to 22 have referrals; 20 has two diagnoses, and 22 lies
    // on the same day as the first group, so it appears among the day's visits too.
    VisitPickers()
    {
        db::Execute(R"(
            INSERT INTO jos (idk_jos, nazwa, kod_mnem) VALUES ('POR1', 'Poradnia', 'P1'), ('POR2', 'Gabinet', 'P2');
            INSERT INTO pacjent (id_pac, nazwisko, imiona, pesel) VALUES (1, 'Nowak', 'Anna', '80010112345');
            INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ICD10', 'J06', 'Zakażenie'), ('ICD10', 'I10', 'Nadciśnienie')
                ON CONFLICT DO NOTHING;
            INSERT INTO instytucja (id_inst, nazwa, kod_inst) VALUES (500, 'Przychodnia Kierująca', '0701');
            INSERT INTO lekarz (id_lekarza, nazwisko, imie) VALUES (600, 'Lis', 'Jan');
            INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, kupon_rum_nr, r_wizyty, czy_komercyjna) VALUES
                (10, 1, '2012-03-05 08:00', 'POR1', NULL, 'A', false),
                (11, 1, '2012-03-05 09:00', 'POR1', 'K11', 'A', false),
                (12, 1, '2012-03-05 10:00', 'POR1', NULL, 'A', true),
                (13, 1, '2012-03-05 11:00', 'POR1', NULL, 'H', false),
                (14, 1, '2012-03-06 08:00', 'POR1', NULL, 'A', false);
            INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, r_wizyty, tryb_przyj_skier, dt_skier, id_inst_kier,
                                id_lekarza_kier)
            VALUES (20, 1, '2012-02-01 08:00', 'POR1', 'A', 'S', '2012-01-20', 500, 600),
                   (21, 1, '2012-02-10 08:00', 'POR2', 'A', 'S', '2012-02-05', 500, 600),
                   (22, 1, '2012-03-05 12:00', 'POR1', 'A', 'S', '2012-03-01', 500, 600);
            INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor) VALUES
                (10, 'ROKON', 'J06', 'ZAS'), (20, 'ROKON', 'J06', 'ZAS'), (20, 'ROKON', 'I10', 'DOD'),
                (21, 'ROKON', 'I10', 'ZAS'), (22, 'ROKON', 'J06', 'ZAS'))");
    }

    // The hour in the key is 14:00, yet visits from 08:00 to 12:00 are listed, so the day is what
    // counts. The last key, "0" or "1", sets the coupon box.
    static DrivenForm<TfWyborWizytyPacjenta> OpenVisits(const char* onlyWithout)
    {
        return OpenForm<TfWyborWizytyPacjenta>({.keys = {Variant::Null(), 1, QDateTime({2012, 3, 5}, {14, 0}),
                                                          Variant::Null(), onlyWithout},
                                                 .allow = Op::Refresh | Op::Choice});
    }

    // A null cell means every cell. The last key is the visit for which a referral is sought, here
    // 22, which must not be offered its own.
    static DrivenForm<TfWyborSkierowaniaPacjenta> OpenReferrals(const Variant& cell)
    {
        return OpenForm<TfWyborSkierowaniaPacjenta>(
            {.keys = {1, QDateTime({2012, 3, 5}, {14, 0}), cell, 22}, .allow = Op::Refresh | Op::Choice});
    }
};

} // namespace

TEST_F(VisitPickers, TheVisitsOfTheDayLeaveOutStaysAndCommercialVisits)
{
    auto all = OpenVisits("0");
    EXPECT_TRUE(all.Shows("PESEL: 80010112345"));
    EXPECT_EQ(all.Grid().Column("Id."), QStringList({"10", "11", "22"}));
    // Visit 11 has no diagnosis and is still listed, with an empty text.
    EXPECT_EQ(all.Grid().Column("Rozpoznanie"), QStringList({"J06", "", "J06"}));
    EXPECT_TRUE(all.IsEditable("Tylko wizyty bez kuponów"));
    // The tick alone refreshes the list, and visit 11 with coupon K11 drops out.
    all.Tick("Tylko wizyty bez kuponów");
    EXPECT_EQ(all.Grid().Column("Id."), QStringList({"10", "22"}));

    // A caller that attaches a coupon offers only the visits without one, and the box stays ticked.
    auto without = OpenVisits("1");
    EXPECT_TRUE(without.IsTicked("Tylko wizyty bez kuponów"));
    EXPECT_FALSE(without.IsEditable("Tylko wizyty bez kuponów"));
    EXPECT_EQ(without.Grid().Column("Id."), QStringList({"10", "22"}));
}

TEST_F(VisitPickers, AReferralIsListedOnceForEachFinalDiagnosisAndTheVisitItselfNever)
{
    auto picker = OpenReferrals(Variant::Null());
    // Newest first: 21 of 10 February, then 20 of 1 February twice, for J06 and I10. Visit 22
    // would fit as well, but is the one being filled in.
    EXPECT_EQ(picker.Grid().Column("Numer wizyty"), QStringList({"21", "20", "20"}));
    // One of the two rows of visit 20 remains, the one with I10.
    picker.Fill("Rozpoznanie:", "I10");
    EXPECT_EQ(picker.Grid().Column("Numer wizyty"), QStringList({"21", "20"}));
    // The filters add up: the diagnosis is still set, and the date of 20 January belongs to the
    // referral of visit 20.
    picker.Fill("Data skierowania:", "2012-01-20");
    EXPECT_EQ(picker.Grid().Column("Numer wizyty"), QStringList({"20"}));

    // The cell of the new visit narrows the list from the start.
    auto atCell = OpenReferrals("POR2");
    EXPECT_EQ(atCell.Grid().Column("Numer wizyty"), QStringList({"21"}));
}

TEST_F(VisitPickers, TheChosenVisitIsTheResult)
{
    // The handler is set first, because ChooseRecord returns only when the picker is closed.
    ExpectDialog([](FormDriver& picker) {
        // Selects the row by its coupon number, which belongs to visit 11, the id expected as the
        // result.
        picker.Grid().Select("K11");
        picker.Click("Wybierz");
    });
    EXPECT_EQ(ChooseRecord<TfWyborWizytyPacjenta>({Variant::Null(), 1, QDate(2012, 3, 5), Variant::Null(), "0"}), 11);

    // Cancelling gives an unassigned value, which the caller can tell from a chosen id.
    ExpectDialog([](FormDriver& picker) { picker.Click("Anuluj"); });
    EXPECT_TRUE(ChooseRecord<TfWyborSkierowaniaPacjenta>({1, QDate(2012, 3, 5), Variant::Null(), 22}).IsUnassigned());
}
