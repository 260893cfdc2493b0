/*
 * Drives the visit form the way a desk does, through captions, keys and tabs, and judges each save
 * by the rows it leaves in the database. A test usually opens the form for a coupon, a patient or
 * a stored visit, fills it with the fixture's helpers and presses F9. Messages and dialogs are
 * registered before the action that raises them, so an ExpectMessage belongs to the step below it.
 * Settle follows an Enter on the coupon number, before the test looks at what the form made of it.
 * One test goes below the form and calls the VisitCompletion functions from two stations at once.
 */
#include "visit_form_fixture.h"

#include "core/activities/callable.h"
#include "core/app_context.h"
#include "platform/ui/planner/month_calendar.h"
#include "settlement/forms/visit/visit_form.h"
#include "support/card_reader.h"
#include "support/paper/fake_printers.h"
#include "support/screens/form_driver.h"

TEST_F(VisitForm, ACouponBecomesAClosedVisitWithItsDiagnosisAndPosition)
{
    auto form = OpenCouponCompletion();
    EXPECT_TRUE(form.HasFocus("Nr kuponu:"));
    FillVisit(form);
    EXPECT_TRUE(form->IsCouponAccepted());
    AddPosition(*form);
    form.GoToTab("3.  Rozliczanie świadczeń");
    Settle();
    // The sum comes from the waga_efekt of 2 that AddPosition gives its single position.
    EXPECT_TRUE(form.Shows("Suma jednostek: 2"));
    form.Press("F9");
    // FillVisit types a start but no end, so the end stored is the start itself.
    EXPECT_EQ(RowsText("SELECT status_gab, czy_zamknieta, dt_od, dt_do FROM opieka"),
              "WYP|1|2012-03-05 08:00:00|2012-03-05 08:00:00");
    EXPECT_EQ(RowsText("SELECT c.znacz_chor, c.id_elecz, c.kod_ch FROM chor_rozp c"), "ZAS|ROKON|J06.9");
    // The tables are joined without a condition, which works because each holds a single row here;
    // a second visit or coupon would add a row to the text and fail the comparison. A true
    // comparison reads as "1".
    EXPECT_EQ(RowsText("SELECT k.status_real, k.id_opi = o.id_opi FROM rum_kupon k, opieka o"), "R|1");
    EXPECT_EQ(RowsText("SELECT p.status_potw, p.id_opi = o.id_opi FROM ps_rozliczenia p, opieka o"), "N|1");
    // Ready for the next coupon.
    EXPECT_FALSE(form->IsCouponAccepted());
    // The form stays open after a save and empties itself, so a second coupon can be typed without
    // reopening it.
    EXPECT_EQ(form.Read("Nr kuponu:"), "");
}

TEST_F(VisitForm, AFailedSaveLeavesNothingAndKeepsWhatWasTyped)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    AddPosition(*form);
    // The position cannot be stored: its unit is not in the plan of that year.
    db::Execute("ALTER TABLE ps_rozliczenia ADD CONSTRAINT blocked CHECK (kod_jedn <> 'J1')");
    // The database error names the violated constraint, so its name is enough to recognise the
    // message.
    ExpectMessage("blocked");
    form.Press("F9");
    // The position is what fails, but the visit and the coupon's new status must go with it: a
    // visit left behind would be stored twice by the next F9.
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");
    EXPECT_EQ(RowsText("SELECT status_real FROM rum_kupon"), "P");
    EXPECT_EQ(form.Read("Nr kuponu:"), kCoupon);
    db::Execute("ALTER TABLE ps_rozliczenia DROP CONSTRAINT blocked");
    // Nothing is typed again before this second save, so it succeeds only if the form kept the
    // coupon, the diagnosis and the position through the failure.
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "1");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_rozliczenia"), "1");
}

TEST_F(VisitForm, AVisitFromABookingIsNumberedByTheFormAndRealisesTheBooking)
{
    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "3");
    // The three inserts run as one call, and the scalar is the id returned by the last. The
    // resource belongs to the logged-on user, which ties the booking to the doctor expected below.
    const int booking = db::Scalar<int>(R"(
        INSERT INTO zasob (idk_zas, nazwa, typ, zas_uzy) VALUES ('LEK1', 'Lekarz', 'OSO', get_dbap_user());
        INSERT INTO ter_r_wydarz (id_r_wyd, idk_jos, nazwa) VALUES ('POR1', 'POR1', 'Poradnia');
        INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, dt_pocz, dt_konc, id_pac)
        VALUES ('LEK1', 'POR1', '2012-03-05 10:00', '2012-03-05 10:15', 1) RETURNING id_wydarzenia)");
    // The fifth key is the booking. Coupon and visit are null, so the date, the cell and the
    // doctor have to be filled in by the form.
    auto form =
        OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), Variant::Null(), kAnna, false, booking},
                                               .start = Op::New,
                                               .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                               .param = TfRozlUzupelnianieSwiadczen::kNewVisitForPatient});
    // No coupon was typed, yet the form counts as having one: a new visit for a patient can be
    // filled in straight away.
    EXPECT_TRUE(form->IsCouponAccepted());
    EXPECT_EQ(form->Field("dt_od").AsDateTime(), QDateTime({2012, 3, 5}, {10, 0}));
    EXPECT_EQ(form->Field("idk_jos").AsString(), "POR1");
    EXPECT_EQ(form->Field("id_lek_prow").AsInt(), db::Scalar<int>("SELECT get_dbap_user()"));
    CompletePanel(*form);
    form.Fill("Główne:", "J06.9").Press("F9");
    // Both times come from the booking, 10:00 to 10:15, unlike a visit typed by hand, whose end
    // falls on its start. The number is checked only for its shape, 20 digits.
    EXPECT_EQ(RowsText("SELECT length(kupon_rum_nr), kupon_rum_nr ~ '^[0-9]+$', dt_od, dt_do FROM opieka"),
              "20|1|2012-03-05 10:00:00|2012-03-05 10:15:00");
    EXPECT_EQ(RowsText("SELECT w.status, w.id_opi = o.id_opi FROM ter_wydarzenie w, opieka o"), "R|1");
    // The inner join returns a row only if the visit's number is also registered as a coupon.
    EXPECT_EQ(RowsText("SELECT k.status_real FROM rum_kupon k JOIN opieka o ON o.kupon_rum_nr = k.nr_kuponu"), "R");
}

TEST_F(VisitForm, TwoDesksSavingFromOneBookingStoreOneVisit)
{
    const int booking = db::Scalar<int>(R"(
        INSERT INTO zasob (idk_zas, nazwa, typ, zas_uzy) VALUES ('LEK1', 'Lekarz', 'OSO', get_dbap_user());
        INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real) VALUES ('07000000000000005678', 1, 'P');
        INSERT INTO ter_wydarzenie (idk_zas, dt_pocz, dt_konc, id_pac)
        VALUES ('LEK1', '2012-03-05 10:00', '2012-03-05 10:15', 1) RETURNING id_wydarzenia)");
    // Each station brings its own coupon, so the two saves can collide on nothing but the booking.
    const QString coupons[] = {kCoupon, "07000000000000005678"};
    TestDatabase::Current().AtManyStations(2, [&](int station) {
        const VisitCompletion::VisitPanel panel{.cell = "POR1", .start = QDateTime({2012, 3, 5}, {10, 0})};
        std::vector<VisitCompletion::TWizyta> visits = {VisitCompletion::VisitForPatient(kAnna, coupons[station])};
        try {
            // Both calls share one transaction. The visit row is created before the booking is
            // claimed, so the station that loses must let the error leave the transaction, or its
            // visit would remain.
            db::InTransaction([&] {
                VisitCompletion::CreateMissingVisits(visits, panel, 0);
                VisitCompletion::WriteRealisation(visits, panel, {}, {}, {}, {.booking = booking});
            });
        } catch (const Error& error) {
            // Losing the booking is the one failure accepted here; any other error is thrown on
            // and fails the test.
            if (error.Message() != "Wizyta z tej rezerwacji została już zapisana na innym stanowisku.")
                throw;
        }
    });
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "1");
    EXPECT_EQ(RowsText("SELECT w.status, w.id_opi = o.id_opi FROM ter_wydarzenie w, opieka o"), "R|1");
    // One used coupon shows that the loser's coupon was given back together with its visit.
    EXPECT_EQ(RowsText("SELECT count(*) FROM rum_kupon WHERE status_real = 'R'"), "1");
}

TEST_F(VisitForm, VisitsByDatesAreSavedOneForEachDayWithTheirOwnCouponsAndPositions)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    // The dialog handler is registered first because the action below opens the calendar and waits
    // for its answer. The days are handed straight to the calendar's callback, and they lie in two
    // months on purpose.
    ExpectDialog([](FormDriver& calendar) {
        EXPECT_FALSE(calendar.Shows("Krotność:"));
        for (const QDate day : {QDate(2012, 3, 30), QDate(2012, 4, 2)})
            calendar.Widget().findChild<MonthCalendar*>()->onDayChosen(day);
        calendar.Click("Wybierz");
    });
    form->ActionOfCall(call::Tagged(3))->Execute();
    EXPECT_EQ(form->GetFormTitle(), "Wizyty zbiorczo (2 pozycji)");
    // One position is added, after the days are chosen and dated on the first of them. The save
    // has to copy it to the second visit and move its dates.
    AddPosition(*form, {2012, 3, 30});
    form.Press("F9");
    // The day typed by FillVisit, 5 March, does not appear: the chosen days replace it.
    EXPECT_EQ(RowsText("SELECT dt_od::date, kupon_rum_nr IS NOT NULL FROM opieka ORDER BY dt_od"),
              "2012-03-30|1; 2012-04-02|1");
    // Only one coupon was typed, so the other visit must get a number of its own; two visits
    // sharing one would count as 1 here.
    EXPECT_EQ(RowsText("SELECT count(DISTINCT kupon_rum_nr) FROM opieka"), "2");
    EXPECT_EQ(RowsText("SELECT count(*) FROM rum_kupon WHERE status_real = 'R'"), "2");
    // The month follows each visit's own day: the position entered for 30 March is stored with
    // month 3 there and month 4 on the visit of 2 April.
    EXPECT_EQ(RowsText("SELECT p.miesiac, p.data_do::date = o.dt_od::date, p.umowa_rok FROM ps_rozliczenia p"
                       " JOIN opieka o USING (id_opi) ORDER BY p.data_do"),
              "3|1|2012; 4|1|2012");
    // The title shows that the save also ended the mode of several visits, so the next coupon
    // starts a single one.
    EXPECT_EQ(form->GetFormTitle(), "Uzupełnianie kuponów");
}

TEST_F(VisitForm, AVisitIsDeletedWithTheRightAndWithdrawnWhenThePayerKnowsIt)
{
    // The visit and its coupon are written directly and linked both ways, by the number in opieka
    // and by id_opi in rum_kupon, as a saved visit would be.
    db::Execute("INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, r_wizyty, kupon_rum_nr, id_lek_prow)"
                " VALUES (10, 1, '2012-03-05 08:00', 'POR1', 'P', :0, get_dbap_user())",
                kCoupon);
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10, rodzaj_danych = 'B'");
    // Opens the stored visit anew for each case, so that the form meets the rights and rows as the
    // test has just set them.
    const auto open = [] {
        return OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {kCoupon, kVisit, kAnna},
                                                      .start = Op::Refresh,
                                                      .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                      .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    };
    Rights().Load({{Right::ViewVisits, {"Wizyty", true}}, {Right::ChangeSettledVisits, {"Usuwanie wizyt", false}}});
    {
        auto form = open();
        EXPECT_TRUE(form->IsCouponAccepted());
        ExpectMessage("Usuwanie wizyt");
        // A missing right ends the action with Abort after a message that carries the right's
        // name. The row must still be current afterwards, so the check has to come before any
        // write.
        EXPECT_THROW(form->ActDelete.Execute(), Abort);
        EXPECT_EQ(RowsText("SELECT czy_aktualna FROM opieka"), "1");
    }
    Rights().Load({{Right::ViewVisits, {"Wizyty", true}}, {Right::ChangeSettledVisits, {"Usuwanie wizyt", true}}});
    // With positions that no longer count with the payer: only withdrawn, after a question that names them.
    InsertPosition("U-NEW");
    // The position stays in the table and is merely marked as removed, with status Z. That is
    // enough to keep the visit from being deleted outright.
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '1', status_potw = 'Z'");
    {
        auto form = open();
        ExpectMessage("Wizyta posiada pozycje rozliczeniowe.", Answer::Yes);
        form->ActDelete.Execute();
        // Withdrawn means that the row stays and loses its czy_aktualna flag.
        EXPECT_EQ(RowsText("SELECT czy_aktualna FROM opieka"), "0");
    }
    db::Execute("DELETE FROM ps_rozliczenia");
    // With its position gone and the flag restored, the same visit now takes the other path: the
    // row itself is deleted and its coupon becomes unused again.
    db::Execute("UPDATE opieka SET czy_aktualna = true");
    {
        auto form = open();
        ExpectMessage("Na pewno skasować?");
        form->ActDelete.Execute();
        EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");
        EXPECT_EQ(RowsText("SELECT status_real FROM rum_kupon"), "P");
    }
}

TEST_F(VisitForm, ALostConnectionStoresTheWholeVisitOrNothingAndKeepsWhatWasTyped)
{
    AllowMessage("");
    // Sums up a save in one line: visits, positions, diagnoses and the status of the coupon. A
    // half-stored visit matches neither of the two texts below; a visit without its second
    // position, for example, gives "1|1|1|R".
    const auto stored = [] {
        return RowsText("SELECT (SELECT count(*) FROM opieka), (SELECT count(*) FROM ps_rozliczenia),"
                        " (SELECT count(*) FROM chor_rozp), (SELECT string_agg(status_real, ',') FROM rum_kupon)");
    };
    const QString nothing = "0|0|0|P", whole = "1|2|1|R";
    const auto typeVisit = [](DrivenForm<TfRozlUzupelnianieSwiadczen>& form) {
        FillVisit(form);
        AddPosition(*form);
        AddPosition(*form);
    };
    int statements = 0;
    {
        auto form = OpenCouponCompletion();
        typeVisit(form);
        // Counting starts after the typing, so the total covers the statements of the save alone.
        // The cuts below are placed after the typing too, which keeps both numberings in step.
        const StatementCounter counter;
        form.Press("F9");
        statements = counter.Count();
        ASSERT_EQ(stored(), whole);
    }
    int undone = 0;
    // Repeats the save once for each of its statements and breaks the connection just before that
    // one, so every point at which a save can be interrupted is tried.
    for (int statement = 1; statement <= statements; ++statement) {
        SCOPED_TRACE(statement);
        // Returns the database to the state `nothing` for the next pass. Rows that point at the
        // visit are cleared before opieka itself, and the coupon is released so that it can be
        // taken again.
        db::Execute("DELETE FROM ps_rozliczenia");
        db::Execute("DELETE FROM chor_rozp");
        db::Execute("UPDATE rum_kupon SET status_real = 'P', id_opi = NULL, rodzaj_danych = NULL");
        db::Execute("DELETE FROM ks_amb");
        db::Execute("DELETE FROM opieka");
        auto form = OpenCouponCompletion();
        typeVisit(form);
        {
            // The guard lives in its own block so that it is gone before stored() sends its query
            // and before the save is tried again.
            const CutBeforeStatement cut(statement);
            form.Press("F9");
            Settle();
        }
        const QString after = stored();
        ASSERT_TRUE(after == nothing || after == whole) << after.toStdString();
        // A cut may fall after the visit is already stored. The result is then complete, and there
        // is nothing left to repeat.
        if (after == whole)
            continue;
        ++undone;
        EXPECT_EQ(form.Read("Nr kuponu:"), kCoupon);
        // Only the first five characters are compared, the length of the code itself, as the field
        // may show more after it.
        EXPECT_EQ(form.Read("Główne:").left(5), "J06.9");
        // The retry runs on what the form still holds, with both positions, and must reach the
        // whole state without any typing.
        form.Press("F9");
        EXPECT_EQ(stored(), whole);
    }
    // Guards the loop against passing without testing anything: if no statement were counted, or
    // no cut took effect, no save would have been undone. The count is printed to help when the
    // limit is missed.
    EXPECT_GE(undone, 10) << statements;
}

TEST_F(VisitForm, APrescriptionCouponIsStoredWithItsIssuingVisitAndDeletedAgain)
{
    // Loading a set of rights replaces the one before, so the second branch takes the prescription
    // rights away by leaving them out.
    const auto prescriptions = [](bool allowed) {
        if (allowed)
            Rights().Load({{Right::ViewVisits, {"Wizyty", true}},
                           {Right::ViewPrescriptionCoupons, {"Kupony recept", true}},
                           {Right::SavePrescriptionCoupons, {"Zapis kuponów recept", true}}});
        else
            Rights().Load({{Right::ViewVisits, {"Wizyty", true}}});
    };
    prescriptions(true);
    auto form = OpenCouponCompletion();
    const int user = db::Scalar<int>("SELECT get_dbap_user()");
    form.Fill("Nr kuponu:", kCoupon).Press("Enter");
    Settle();
    form.Click("recepta");
    form.GoToTab("2.  Recepta")
        .Fill("Data zlecenia:", "2012-03-05")
        .Fill("Wystawiający:", QString::number(user))
        .Fill("Komórka zlecająca:", "POR1")
        .Press("F9");
    // No visit was typed, but the prescription is stored with one, created for it with r_wizyty X;
    // the join on id_opi proves the link.
    EXPECT_EQ(RowsText("SELECT r.nr_recepty, r.uzy_wyst = get_dbap_user(), r.idk_jos_wyst, r.dt_wyst, o.r_wizyty,"
                       " o.typ_zlec FROM recepta r JOIN opieka o USING (id_opi)"),
              QString(kCoupon) + "|1|POR1|2012-03-05|X|S");
    EXPECT_EQ(RowsText("SELECT status_real, rodzaj_danych, fl_recepta, id_opi_zlec IS NOT NULL FROM rum_kupon"),
              "R|R|1|1");

    // The coupon now carries a prescription: without the right to them it is refused, and cleared.
    prescriptions(false);
    // The form has stayed open since the rights changed, so the right must be looked up when the
    // coupon is taken and not when the form opens.
    ExpectMessage("22010");
    form.Fill("Nr kuponu:", kCoupon).Press("Enter");
    Settle();
    EXPECT_FALSE(form->IsCouponAccepted());
    EXPECT_EQ(form.Read("Nr kuponu:"), "");

    prescriptions(true);
    form.Fill("Nr kuponu:", kCoupon).Press("Enter");
    Settle();
    ASSERT_TRUE(form->IsCouponAccepted());
    ExpectMessage("Na pewno skasować?");
    form->ActDelete.Execute();
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta"), "0");
    // Deleting removes the prescription and frees the coupon, but the visit created with it
    // remains.
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "1");
    EXPECT_EQ(RowsText("SELECT status_real, rodzaj_danych IS NULL FROM rum_kupon"), "P|1");
}

TEST_F(VisitForm, ACancelledCouponMakesRoomForTheNextOne)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    // The question comes up because the form holds unsaved changes. Yes discards them.
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    form.Click("Anuluj");
    Settle();
    EXPECT_FALSE(form->IsCouponAccepted());
    EXPECT_EQ(form.Read("Nr kuponu:"), "");
    // The focus returns to the coupon field, so the next number can be scanned without using the
    // mouse.
    EXPECT_TRUE(form.HasFocus("Nr kuponu:"));
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");
}

TEST_F(VisitForm, TheLifeSavingFlagGoesToThePositionsWhenTheUserAgrees)
{
    StoreVisit(kCoupon);
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10, rodzaj_danych = 'B'");
    InsertPosition("U-NEW");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {kCoupon, kVisit, kAnna},
                                                       .start = Op::Refresh,
                                                       .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    // Registered before the tick, since the change concerns a position that is already stored. The
    // visit and the position keep the flag in different forms, read back as 1 and T.
    ExpectMessage("Zmiana wartości pola \"Ratujące życie\" zmieni wartości", Answer::Yes);
    form.Tick("Czy ratujące życie");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT o.czy_rat_zycie, p.czy_rat_zycie FROM opieka o JOIN ps_rozliczenia p USING (id_opi)"),
              "1|T");
}

TEST_F(VisitForm, AVisitWithoutCouponTakesOnlyItsPatientsCouponOrANewNumber)
{
    db::Execute("INSERT INTO pacjent (id_pac, nazwisko, imiona) VALUES (2, 'Kowal', 'Jan')");
    db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real) VALUES ('07000000000000009999', 2, 'P')");
    // The stored visit has a null coupon, as does the first key below, so the number field is open
    // to an entry.
    StoreVisit(Variant::Null());
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), kVisit, kAnna},
                                                       .start = Op::Refresh,
                                                       .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    // Another patient's coupon is silently not taken.
    form.Fill("Nr kuponu:", "07000000000000009999").Press("Enter");
    Settle();
    EXPECT_FALSE(form->IsCouponAccepted());
    // With the number emptied, the save supplies one itself. The join shows that it is registered,
    // marked as used and assigned to patient 1, not to the owner of the refused coupon.
    form.Fill("Nr kuponu:", "").Fill("Główne:", "J06.9").Press("F9");
    EXPECT_EQ(RowsText("SELECT length(o.kupon_rum_nr), k.status_real, k.id_pac FROM opieka o"
                       " JOIN rum_kupon k ON k.nr_kuponu = o.kupon_rum_nr"),
              "20|R|1");
}

TEST_F(VisitForm, ANewVisitTakesTheDoctorsDefaults)
{
    // The defaults are stored per doctor and year, so they are written for the current work year;
    // rows of another year would not prove that the form reads the right ones.
    db::Execute(R"(
        INSERT INTO par_dom_pers (id_pers, rok, kod, wartosc)
        SELECT l.id_lekarza, :0, k, w FROM lekarz l,
               (VALUES ('JOS', 'POR1'), ('KOD_SWIADCZ', '1234'), ('WIZYTA', 'P'), ('TRYB_PRZYJECIA', '7')) d(k, w))",
                AppCtxGeneral().GetWorkYear());
    auto form = OpenCouponCompletion();
    form.Fill("Nr kuponu:", kCoupon).Press("Enter");
    Settle();
    // The value before a doctor is known. It turns to 7 below, so a doctor's default also replaces
    // a value that the form had already set.
    EXPECT_EQ(form->Field("tryb_przyj_amb").AsString(), "5");
    // Assigning the doctor is what brings in the defaults; the fields checked below are not
    // touched by the test.
    form->Field("id_lek_prow") = db::Scalar<int>("SELECT get_dbap_user()");
    EXPECT_EQ(form->Field("idk_jos").AsString(), "POR1");
    EXPECT_EQ(form->Field("kod_swiadcz").AsString(), "1234");
    EXPECT_EQ(form->Field("r_wizyty").AsString(), "P");
    // The version is not among the four stored defaults: it follows from the service code 1234.
    EXPECT_EQ(form->Field("kod_swiadcz_wersja").AsString(), "2");
    EXPECT_EQ(form->Field("tryb_przyj_amb").AsString(), "7");
}

TEST_F(VisitForm, DatesAndAdmissionModesFollowEachOther)
{
    auto form = OpenCouponCompletion();
    form.Fill("Nr kuponu:", kCoupon).Press("Enter");
    Settle();
    AddPosition(*form);
    form.Fill("Data wizyty:", "2012-04-02");
    // A date without a time gives a start at midnight.
    EXPECT_EQ(form->Field("dt_od").AsDateTime(), QDateTime({2012, 4, 2}, {0, 0}));
    // The position was added for 5 March. Moving the visit to April has to carry both its date and
    // its settlement month along, or the two would disagree.
    EXPECT_EQ(form->PositionsDataset()["miesiac"].AsInt(), 4);
    EXPECT_EQ(form->PositionsDataset()["data_do"].AsDate(), QDate(2012, 4, 2));

    form.Fill("Data realizacji od:", "2012-04-03 09:00");
    // The end follows the start to the minute when the start is changed.
    EXPECT_EQ(form->Field("dt_opi_do").AsDateTime(), QDateTime({2012, 4, 3}, {9, 0}));
    // The admission mode depends on the referral mode in both directions: S gives 4, and going
    // back to B restores 5.
    form->Field("tryb_przyj_skier") = "S";
    EXPECT_EQ(form->Field("tryb_przyj_amb").AsString(), "4");
    form->Field("tryb_przyj_skier") = "B";
    EXPECT_EQ(form->Field("tryb_przyj_amb").AsString(), "5");
}

TEST_F(VisitForm, ACardCouponIsRegisteredToThePatientOfItsPesel)
{
    // A card number carries its patient: 2 digits, then the 11 of the PESEL, then 7 more, 20 in
    // all. It is split into these parts to make the PESEL visible.
    const QString card = "07"
                         "44051401359"
                         "0000011";
    db::Execute("UPDATE pacjent SET pesel = '44051401359' WHERE id_pac = 1");
    auto form = OpenCouponCompletion();
    form.Fill("Nr kuponu:", card);
    // Filling in the number is not enough; the coupon is taken on Enter.
    EXPECT_FALSE(form->IsCouponAccepted());
    form.Focus("Nr kuponu:").Press("Enter");
    Settle();
    EXPECT_TRUE(form->IsCouponAccepted());
    EXPECT_EQ(RowsText("SELECT id_pac FROM rum_kupon WHERE nr_kuponu = :0", card), "1");

    // Takes away both the coupon's owner and the patient's PESEL, so the number is known but leads
    // to nobody.
    db::Execute("UPDATE rum_kupon SET id_pac = NULL WHERE nr_kuponu = :0", card);
    db::Execute("UPDATE pacjent SET pesel = NULL");
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    form.Click("Anuluj");
    Settle();
    // Known but nobody's: the registration is offered by Enter.
    ExpectMessage("Kupon nie został zarejestrowany.");
    form.Fill("Nr kuponu:", card);
    // No declines to add a patient, so the registration is given up with a second message and the
    // count below stays at 1.
    ExpectMessage("W kartotece pacjentów nie ma pacjenta o tym numerze PESEL.", Answer::No);
    ExpectMessage("Nie można zarejestrować kuponu.");
    form.Focus("Nr kuponu:").Press("Enter");
    Settle();
    EXPECT_EQ(RowsText("SELECT count(*) FROM pacjent"), "1");
}

TEST_F(VisitForm, ThePositionDialogIsHandedTheVisitAndItsPositions)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    const TStructuredData selection = form->GetSelectionData();
    EXPECT_EQ(selection.FindPath("PS_ROZLICZENIA/ID_PAC")->GetValue().AsInt(), kAnna);
    EXPECT_EQ(selection.FindPath("PS_ROZLICZENIA/IDK_JOS")->GetValue().AsString(), "POR1");
    EXPECT_EQ(selection.FindPath("PS_ROZLICZENIA/ROK")->GetValue().AsInt(), 2012);
    EXPECT_EQ(selection.FindPath("PS_ROZLICZENIA/CZY_RAT_ZYCIE")->GetValue().AsString(), "N");
    // The dialog receives the form's own dataset by address, not a copy, so what it posts there is
    // at once in the form. The form must therefore outlive the dialog's use of it.
    EXPECT_EQ(selection.FindPath("PS_ROZLICZENIA/DATASET")->GetValue().AsHandle<Dataset*>(), &form->PositionsDataset());
    EXPECT_EQ(selection.FindPath("OPIEKA/NR_KUPONU")->GetValue().AsString(), kCoupon);
}

TEST_F(VisitForm, TheNewVisitRealisesThePatientsPlaceInTheQueueOfItsCell)
{
    // With this setting the place is marked without asking, so no message is registered. A later
    // test leaves it unset and is asked.
    WriteSetting("ORGANIZACJA.AUTO_WYKR_Z_KOLEJKI", 'X', "1");
    db::Execute(R"(
        INSERT INTO kolejka (id_kolejki, nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext)
        VALUES (1, 'Kardiologia', 'K', '0701', '1100', '002');
        INSERT INTO plan_przyjecie (id_kolejki, id_pac, kat_medyczna, dt_rozp, data_na, status, powod_dezakt, kol_rok,
                                    kol_nr_poz, doklad_plan, pac_typ_id, pac_id_os)
        VALUES (1, 1, 'S', '2012-01-02', '2012-03-05 08:00', '0', '0', 2012, 1, 'D', 'P', '44051401359'))");
    auto form = OpenCouponCompletion();
    // FillVisit uses the same cell, day and hour as the place in the queue.
    FillVisit(form);
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT p.status, p.id_opi_realiz = o.id_opi FROM plan_przyjecie p, opieka o"), "3|1");
}

TEST_F(VisitForm, AVisitOnReferralIsCheckedByTheReferralAsThePageShowsIt)
{
    db::Execute("INSERT INTO instytucja (id_inst, nazwa, kod_inst) VALUES (500, 'Przychodnia Kierująca', '0701')");
    auto form = OpenCouponCompletion();
    FillVisit(form);
    // The referral mode turns the second tab into the referral page, so it has to be set before
    // the test goes there.
    form->Field("tryb_przyj_skier") = "S";
    form.GoToTab("2.  Skierowanie");
    form.Fill("typ_zlec", "Świadczeniodawca")
        .Fill("typ_inst", "ID.")
        .Fill("inst_zlec", "500")
        .Fill("zlecajacy", "1234567")
        .Fill("data_zlec", "2012-03-01");
    // The missing code is a question and not a refusal: after Yes the visit is saved with 000 in
    // its place.
    ExpectMessage("Nie podano Kodu resortowego cz. VII", Answer::Yes);
    form.Press("F9");
    EXPECT_EQ(
        RowsText("SELECT tryb_przyj_skier, typ_zlec, id_inst_kier, dt_skier::date, jos_kier_kod_res7 FROM opieka"),
        "S|S|500|2012-03-01|000");

    // Stored without the ordering party, which the page offers as the provider's: what is shown passes.
    db::Execute("UPDATE opieka SET typ_zlec = NULL");
    const int visit = db::Scalar<int>("SELECT id_opi FROM opieka");
    auto stored = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {kCoupon, visit, kAnna},
                                                         .start = Op::Edit,
                                                         .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                         .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    stored.GoToTab("2.  Skierowanie");
    EXPECT_EQ(stored.Read("typ_zlec"), "Świadczeniodawca");
    stored.Fill("data_zlec", "2012-03-02").Press("F9");
    EXPECT_EQ(RowsText("SELECT typ_zlec, dt_skier::date FROM opieka"), "S|2012-03-02");
}

TEST_F(VisitForm, ACouponScannedWithEnterIsTakenAtOnce)
{
    auto form = OpenCouponCompletion();
    // Types the number key by key, as a scanner does, with no pause before Enter. The Enter must
    // see the complete number.
    form.Focus("Nr kuponu:").Type(kCoupon).Press("Enter");
    Settle();
    EXPECT_TRUE(form->IsCouponAccepted());
    EXPECT_EQ(form->GetCouponNumber(), kCoupon);
}

TEST_F(VisitForm, TheCardAndTheQueueAreAskedBeforeTheSaveAndTheCouponPrintedAfterIt)
{
    FakePrinters printers;
    SimulatedCardReader reader;
    WriteSetting("SYSTEM.DRUK_NA_KUPONIE", 'X', "1");
    db::Execute(R"(
        UPDATE pacjent SET nr_karty_ubezp = 1234 WHERE id_pac = 1;
        INSERT INTO kolejka (id_kolejki, nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext)
        VALUES (1, 'Kardiologia', 'K', '0701', '1100', '002');
        INSERT INTO plan_przyjecie (id_kolejki, id_pac, kat_medyczna, dt_rozp, data_na, status, powod_dezakt, kol_rok,
                                    kol_nr_poz, doklad_plan, pac_typ_id, pac_id_os)
        VALUES (1, 1, 'S', '2012-01-02', '2012-03-05 08:00', '0', '0', 2012, 1, 'D', 'P', '44051401359'))");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), Variant::Null(), kAnna, false},
                                                       .start = Op::New,
                                                       .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kNewVisitForPatient});
    form->Field("id_lek_prow") = db::Scalar<int>("SELECT get_dbap_user()");
    form.Fill("Data realizacji od:", "2012-03-05 08:00").Fill("Komórka realizująca:", "POR1").Fill("Główne:", "J06.9");
    CompletePanel(*form);
    AddPosition(*form);
    // Run while a message is on screen: no transaction may be open, as it would last until the
    // user answers. The single coupon counted is the fixture's own, so a number already registered
    // for the new visit would show as 2.
    const auto nothingStored = [] {
        EXPECT_FALSE(db::IsTransactionOpen());
        EXPECT_EQ(RowsText("SELECT (SELECT count(*) FROM opieka), (SELECT count(*) FROM rum_kupon)"), "0|1");
    };

    // Another patient's card stops the save before anything is written or asked.
    reader.card = TSDanePacjentaZKarty{.cardNumber = "999"};
    ExpectMessage("Włożona karta pacjenta nie jest kartą pacjenta wybranego z listy.", Answer::Ok, nothingStored);
    form.Press("F9");
    EXPECT_TRUE(printers.jobs.empty());

    // Without a card the coupon is a free one. The queue is asked about first; a save that fails prints nothing and
    // leaves no coupon registered.
    reader.card.reset();
    db::Execute("ALTER TABLE ps_rozliczenia ADD CONSTRAINT blocked CHECK (kod_jedn <> 'J1')");
    // The answer is given before the write that fails. The place must stay at status 0 all the
    // same, because marking it belongs to the save that is undone.
    ExpectMessage("Czy chcesz oznaczyć pozycję jako zrealizowaną?", Answer::Yes, nothingStored);
    ExpectMessage("blocked");
    form.Press("F9");
    nothingStored();
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_EQ(RowsText("SELECT status FROM plan_przyjecie"), "0");

    db::Execute("ALTER TABLE ps_rozliczenia DROP CONSTRAINT blocked");
    ExpectMessage("Czy chcesz oznaczyć pozycję jako zrealizowaną?", Answer::Yes, nothingStored);
    // The question about the printout is asked when the visit and its coupon can already be read
    // outside a transaction, so printing cannot hold up or undo the save.
    ExpectMessage("Czy wszystkie kupony zostały prawidłowo wydrukowane?", Answer::Yes, [] {
        EXPECT_FALSE(db::IsTransactionOpen());
        EXPECT_EQ(RowsText("SELECT count(*) FROM opieka o JOIN rum_kupon k ON k.nr_kuponu = o.kupon_rum_nr"), "1");
    });
    form.Press("F9");
    // Three presses of F9 give one printout, that of the save that succeeded.
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(RowsText("SELECT k.status_real, k.status_pers, k.id_opi = o.id_opi FROM opieka o"
                       " JOIN rum_kupon k ON k.nr_kuponu = o.kupon_rum_nr"),
              "R|V|1");
    EXPECT_EQ(RowsText("SELECT p.status, p.id_opi_realiz = o.id_opi FROM plan_przyjecie p, opieka o"), "3|1");
}

TEST_F(VisitForm, APrinterThatFailsAfterTheSaveLeavesTheVisitStored)
{
    FakePrinters printers;
    // The first printout already fails.
    printers.FailAfter(0);
    WriteSetting("SYSTEM.DRUK_NA_KUPONIE", 'X', "1");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), Variant::Null(), kAnna, false},
                                                       .start = Op::New,
                                                       .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kNewVisitForPatient});
    form->Field("id_lek_prow") = db::Scalar<int>("SELECT get_dbap_user()");
    form.Fill("Data realizacji od:", "2012-03-05 08:00").Fill("Komórka realizująca:", "POR1").Fill("Główne:", "J06.9");
    CompletePanel(*form);
    ExpectMessage("Brak papieru.");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT k.status_real FROM opieka o JOIN rum_kupon k ON k.nr_kuponu = o.kupon_rum_nr"), "R");
    // The visit is stored although its printout failed, so the form must count as saved; otherwise
    // it would offer the same visit for saving again.
    EXPECT_FALSE(form->IsModified());
}
