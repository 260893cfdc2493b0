/*
 * Checks the rules of the visit form directly, without a shell: a test opens the form with chosen
 * keys and settings, fills it by label or by field, saves with F9 or Shift+F9 and reads the stored
 * rows back by SQL. The fixture's patient Anna has id 1 and the cell is POR1; visits that should
 * count as the same doctor's are stored for the current database user. Settings and rows have to
 * be in place before the form that depends on them opens. Beside the form, the parsing of the JGP
 * dictionary's answer and the view of additional POZ services are checked on their own.
 */
#include "visit_form_fixture.h"

#include "core/activities/callable.h"
#include "platform/ui/planner/month_calendar.h"
#include "settlement/logic/jgp_answer.h"

namespace {

// Asks the same database function that the inserted visits use, so the form and the SQL mean one
// doctor.
int CurrentUser()
{
    return db::Scalar<int>("SELECT get_dbap_user()");
}

} // namespace

TEST_F(VisitForm, NewVisitsOfTheSelectedPatientsAreSavedOneForEachWithCouponsOfTheirOwn)
{
    const int ewa = db::Scalar<int>(
        "INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (2, 'Kowalska', 'Ewa', '07') RETURNING id_pac");
    // Anna has the doctor's visit that day already: a bulk save still makes a visit of its own for her.
    db::Execute("INSERT INTO opieka (id_pac, dt_od, dt_do, idk_jos, r_wizyty, id_lek_prow, czy_aktualna)"
                " VALUES (1, '2012-03-05 07:00', '2012-03-05 07:00', 'POR1', 'P', get_dbap_user(), true)");
    const Operations allow = Op::Refresh | Op::Edit | Op::New | Op::Delete;
    // One patient selected is no bulk.
    {
        // The list holds one patient, so the form keeps its ordinary title. The block closes this
        // form before the bulk one opens.
        auto single = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), Variant::Null(), kAnna, true},
                                                             .start = Op::New,
                                                             .allow = allow,
                                                             .param = TfRozlUzupelnianieSwiadczen::kNewVisitForPatient,
                                                             .extras = {Variant(Variant::List{kAnna})}});
        EXPECT_EQ(single->GetFormTitle(), "Uzupełnianie kuponów");
    }
    // Anna is listed twice and counts once: three entries give two visits.
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), Variant::Null(), kAnna, true},
                                                       .start = Op::New,
                                                       .allow = allow,
                                                       .param = TfRozlUzupelnianieSwiadczen::kNewVisitForPatient,
                                                       .extras = {Variant(Variant::List{kAnna, ewa, kAnna})}});
    EXPECT_EQ(form->GetFormTitle(), "Wizyty zbiorczo (2 pozycji)");
    EXPECT_EQ(form->GetHeaderScheme(), HeaderScheme::Bulk);
    // One number could not serve several visits, so the field is gone and each visit receives a
    // coupon at the save.
    EXPECT_FALSE(form.Shows("Nr kuponu:"));
    form->Field("id_lek_prow") = CurrentUser();
    form.Fill("Data realizacji od:", "2012-03-05 08:00").Fill("Komórka realizująca:", "POR1").Fill("Główne:", "J06.9");
    CompletePanel(*form);
    // Entered once, the position is copied to the visit of each patient.
    AddPosition(*form);
    form.Press("F9");
    // The condition on the start leaves out Anna's earlier visit at 07:00. The typed 08:00 goes to
    // the first patient, and the next visit starts five minutes later, at 08:05. Both coupons
    // belong to their visit's patient and are realised.
    EXPECT_EQ(RowsText("SELECT o.id_pac = 1, o.dt_od, k.id_pac = o.id_pac, k.status_real FROM opieka o"
                       " JOIN rum_kupon k ON k.nr_kuponu = o.kupon_rum_nr WHERE o.dt_od > '2012-03-05 07:00'"
                       " ORDER BY o.dt_od"),
              "1|2012-03-05 08:00:00|1|R; 0|2012-03-05 08:05:00|1|R");
    EXPECT_EQ(RowsText("SELECT o.id_pac, count(*) FROM ps_rozliczenia p JOIN opieka o USING (id_opi)"
                       " GROUP BY o.id_pac ORDER BY 1"),
              "1|1; 2|1");
}

TEST_F(VisitForm, AContinuedReferralTakesTheOrderOfThePatientsLastReferralInTheCell)
{
    // The later referral, of February, has the lower id, so taking the highest id would wrongly
    // give 21. The differing codes 1234 and 9999 show whose data were copied.
    db::Execute(R"(
        INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, r_wizyty, tryb_przyj_skier, czy_aktualna, dt_skier, typ_zlec,
                            jos_kier_kod_res7, jos_kier_kod_res8)
        VALUES (20, 1, '2012-02-01 08:00', 'POR1', 'P', 'S', true, '2012-01-30', 'S', '012', '1234'),
               (21, 1, '2011-12-01 08:00', 'POR1', 'P', 'S', true, '2011-11-30', 'S', '999', '9999');
        INSERT INTO chor_rozp (id_opi, znacz_chor, id_elecz, kod_ch) VALUES (20, 'ZAS', 'ROKON', 'J06.9'))");
    auto form = OpenCouponCompletion();
    form.Fill("Nr kuponu:", kCoupon).Press("Enter");
    Settle();
    form.Fill("Data realizacji od:", "2012-03-05 08:00").Fill("Komórka realizująca:", "POR1");
    // Q marks a continued referral and sets off the search, which needs the patient, the date and
    // the cell. These are therefore filled in first.
    form->Field("tryb_przyj_skier") = "Q";
    Settle();
    EXPECT_EQ(form->Field("id_opi_skier").AsInt(), 20);
    EXPECT_EQ(form->Field("tryb_przyj_amb").AsString(), "4");
    form.GoToTab("2.  Skierowanie");
    EXPECT_EQ(form.Read("Kod res. cz. VIII/VII:"), "1234");
    EXPECT_EQ(form.Read("Rozpozn.:"), "J06.9");
    // The continued referral's data stay as they were.
    EXPECT_FALSE(form.IsEditable("Data zlecenia:"));
    // Another mode must undo the link to the earlier referral, not just leave it unused, and the
    // outpatient mode moves from 4 to 5.
    form->Field("tryb_przyj_skier") = "K";
    Settle();
    EXPECT_TRUE(form->Field("id_opi_skier").IsNull());
    EXPECT_EQ(form->Field("tryb_przyj_amb").AsString(), "5");
}

/// What a prescription, a visit kind and the positions do to the other fields.
TEST_F(VisitForm, TheDataKindTheVisitKindAndThePositionsRuleTheOtherFields)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    // Set by hand so that there is something for the change of visit kind to clear.
    form->Field("umowa_nr_nfz") = "U-POZ";
    AddPosition(*form);
    Settle();
    // The positions were settled for the visit's cell.
    EXPECT_FALSE(form.IsEditable("Komórka realizująca:"));
    // Kind S takes away both the value of the POZ contract number and its field, so no hidden
    // number is left to be saved.
    form->Field("r_wizyty") = "S";
    EXPECT_TRUE(form->Field("umowa_nr_nfz").IsNull());
    EXPECT_FALSE(form.Shows("Nr umowy POZ:"));
    // A prescription has no settlement positions, so those already entered are dropped at once and
    // not only at the save.
    form.Click("recepta");
    Settle();
    EXPECT_TRUE(form->PositionsDataset().IsEmpty());
    EXPECT_TRUE(form.Shows("2.  Recepta"));
}

TEST_F(VisitForm, TypingACodeSendsNothingAndItsCommaIsAPoint)
{
    auto form = OpenCouponCompletion();
    form.Fill("Nr kuponu:", kCoupon).Press("Enter");
    Settle();
    // Once the dictionary is known.
    form.GoToTab("1.  Realizacja").GoToTab("2. Rozpoznania").Focus("Główne:").Type("J");
    // Made after the first letter, so that whatever loading this one causes is not counted; the
    // remaining keystrokes must work from what is already in memory.
    const StatementCounter counter;
    form.Type("06,9");
    EXPECT_EQ(counter.Count(), 0) << counter.Listing().toStdString();
    EXPECT_EQ(form.Read("Główne:"), "J06.9");
}

TEST_F(VisitForm, WithOneDayVisitsTheEndFollowsEveryStartAndTheDaysAreCounted)
{
    for (const bool oneDay : {false, true}) {
        // Written before the form is opened in each round, as the second round needs the opposite
        // rule.
        WriteSetting("SYSTEM.WIZYTY_TYLKO_JEDNODN", 'X', oneDay ? "1" : "0");
        auto form = OpenCouponCompletion();
        form.Fill("Nr kuponu:", kCoupon).Press("Enter");
        Settle();
        // The start is moved after the end is set, from the 5th to the 6th with the end on the
        // 7th. With one-day visits the end comes back to the 6th and makes 1 day; otherwise it
        // stays, and the 6th and 7th make 2, both ends counted.
        form->Field("dt_od") = QDateTime({2012, 3, 5}, {8, 0});
        form->Field("dt_opi_do") = QDateTime({2012, 3, 7}, {8, 0});
        form->Field("dt_od") = QDateTime({2012, 3, 6}, {8, 0});
        EXPECT_EQ(form->Field("dt_opi_do").AsDate(), oneDay ? QDate(2012, 3, 6) : QDate(2012, 3, 7)) << oneDay;
        EXPECT_EQ(form->Field("liczba_dni").AsInt(), oneDay ? 1 : 2) << oneDay;
        EXPECT_EQ(form.IsEditable("do:"), !oneDay);
        // The form holds unsaved changes, so leaving it asks first. It is left in each round
        // before the next form opens.
        ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
        form.Click("Anuluj");
    }
}

TEST(JgpAnswer, OneProductInTheContractThatIsNotYetSettledIsTaken)
{
    const auto none = [](const QString&) { return false; };
    // Stands for a position list that already holds this one unit, and thus triggers the refusal
    // of a repeated product.
    const auto settled = [](const QString& unit) { return unit == u"5.51.01.0001001"; };
    // An answer is framed by ^, with ^ between products and $ between the elements of one.
    // "^7$A$1$1$0$0^8$B$1$1$0$0^" is therefore two products and refused. Six elements are needed
    // and none may be empty: a closing "$0$" fails just as five elements do. "^^" means that
    // nothing was chosen, which is neither a product nor an error.
    const struct {
        const char* answer;
        std::function<bool(const QString&)> added;
        const char* elements;
        const char* message;
    } cases[] = {
        {"^7$5.51.01.0001001$3.2$1200$0$0^", none, "7|5.51.01.0001001|3.2|1200|0|0", ""},
        // The additional tariff of 1 is no bar; a JGP status of 1 is.
        {"^7$5.51.01.0001001$3.2$1200$1$0^", none, "7|5.51.01.0001001|3.2|1200|1|0", ""},
        {"^7$5.51.01.0001001$3.2$1200$0$1^", none, "",
         "Świadczenie \"5.51.01.0001001\" nie występuje w zakresie umowy."},
        {"^7$5.51.01.0001001$3.2$1200$0$0^", settled, "", "Świadczenie \"5.51.01.0001001\" zostało już dodane."},
        {"^7$5.51.01.0001001$3.2$1200$0^", none, "", "Niepoprawna ilość elementów zwróconych przez słownik JGP."},
        {"^7$5.51.01.0001001$3.2$1200$0$^", none, "", "Niepoprawna ilość elementów zwróconych przez słownik JGP."},
        {"^7$A$1$1$0$0^8$B$1$1$0$0^", none, "",
         "Zbyt duża liczba wybranych świadczeń JGP.\n\rProszę wybrać tylko jedno świadczenie."},
        {"^^", none, "", ""},
    };
    for (const auto& [answer, added, elements, message] : cases) {
        const JgpProduct product = ParseJgpAnswer(answer, added);
        // A refused answer yields no elements at all, so a caller cannot take a product by
        // overlooking the message. The answer is printed on failure to tell the cases apart.
        EXPECT_EQ(product.elements.join('|'), elements) << answer;
        EXPECT_EQ(product.message, message) << answer;
    }
}

TEST_F(VisitForm, WhereVisitsArePrintedOnCouponsANewVisitAsksForNoCouponAndOffersItsText)
{
    WriteSetting("SYSTEM.DRUK_NA_KUPONIE", 'X', "1");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), Variant::Null(), kAnna, false},
                                                       .start = Op::New,
                                                       .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kNewVisitForPatient});
    // Accepted although no number was entered: here a coupon must not stand in the way of filling
    // in the visit.
    EXPECT_TRUE(form->IsCouponAccepted());
    EXPECT_FALSE(form.IsEditable("Nr kuponu:"));
    form.GoToTab("5. Tekst do wydruku");
    EXPECT_TRUE(form.Shows("Maksymalna liczba drukowanych lini wynosi 10."));
}

TEST_F(PositionsTest, EachAdditionalPozServiceOfTheYearIsOfferedOnceWithTheNameOfItsGroup)
{
    // Code A stands in two dictionaries, so a join by code alone would give the service twice,
    // once under an e-mail address. The year comes from the report definition, whose own code 2.2
    // points to 1.1, and it is 1.1 that the view must show.
    db::Execute(R"(
        INSERT INTO swiad_dod_poz (kod_swiad_nfz, kod_typu_swiad, nazwa_wiz) VALUES ('1.1', 'A', 'Szczepienie');
        INSERT INTO poz_sprawozdania_def (rodzaj_spraw, rok, kod, kod_wlasciwy) VALUES ('3B', 2012, '2.2', '1.1');
        INSERT INTO wart_kodowa (slownik, kod, nazwa) VALUES ('POZ_TYP_SWIAD', 'A', 'Szczepienia'),
                                                              ('DEKLARACJE_MAILE', 'A', 'poz@przychodnia.pl'))");
    EXPECT_EQ(RowsText("SELECT nazwa, kod_swiad_nfz FROM v_swiad_dod_poz WHERE rok = 2012"), "Szczepienia|1.1");
}

TEST_F(VisitForm, ShiftF8DeletesThePositionOnlyOnItsPage)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    AddPosition(*form);
    // No message is expected here: on another page the key must not even ask.
    form.GoToTab("2.  Skierowanie").Press("Shift+F8");
    EXPECT_FALSE(form->PositionsDataset().IsEmpty());
    ExpectMessage("Czy na pewno usunąć pozycję rozliczenia?", Answer::Yes);
    form.GoToTab("3.  Rozliczanie świadczeń").Press("Shift+F8");
    EXPECT_TRUE(form->PositionsDataset().IsEmpty());
}

TEST_F(VisitForm, APositionOfAProductBarredToTheUserStaysOnTheVisit)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    AddPosition(*form);
    // Loaded after the position was added, so that the bar concerns only its removal.
    Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}}, {Right::ViewVisits, {"Wizyty", true}}},
                  {.barredProducts = {"P1"}});
    // The refusal takes the place of the question whether to delete.
    ExpectMessage("Nie posiadasz uprawnień do tego produktu kontraktowego");
    form.GoToTab("3.  Rozliczanie świadczeń").Press("Shift+F8");
    EXPECT_EQ(form->PositionsDataset().RowCount(), 1);
}

TEST_F(VisitForm, VisitsByDatesOfTheSelectedPatientsAreOneForEachPatientAndDay)
{
    db::Execute("INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (2, 'Kowalska', 'Ewa', '07')");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), Variant::Null(), kAnna, true},
                                                       .start = Op::New,
                                                       .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kNewVisitForPatient,
                                                       .extras = {Variant(Variant::List{kAnna, 2})}});
    form->Field("id_lek_prow") = CurrentUser();
    form.Fill("Data realizacji od:", "2012-03-30 08:00").Fill("Komórka realizująca:", "POR1");
    // The handler is set before the call is executed, since that call opens the calendar.
    ExpectDialog([](FormDriver& calendar) {
        // The days lie in two months on purpose, to show that the month of a position follows its
        // visit. The first is also the day already typed, and it is not counted twice.
        for (const QDate day : {QDate(2012, 3, 30), QDate(2012, 4, 2)})
            calendar.Widget().findChild<MonthCalendar*>()->onDayChosen(day);
        calendar.Click("Wybierz");
    });
    form->ActionOfCall(call::Tagged(3))->Execute();
    // Two patients on two days make four visits.
    EXPECT_EQ(form->GetFormTitle(), "Wizyty zbiorczo (4 pozycji)");
    form.Fill("Główne:", "J06.9");
    CompletePanel(*form);
    // Entered for 30 March only. The copies for 2 April must get month 4 instead of taking over
    // the 3.
    AddPosition(*form, {2012, 3, 30});
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT o.id_pac, o.dt_od::date, p.miesiac FROM opieka o JOIN ps_rozliczenia p USING (id_opi)"
                       " ORDER BY 1, 2"),
              "1|2012-03-30|3; 1|2012-04-02|4; 2|2012-03-30|3; 2|2012-04-02|4");
    // Four different numbers: the coupons are not shared between the days of one patient either.
    EXPECT_EQ(RowsText("SELECT count(DISTINCT kupon_rum_nr) FROM opieka"), "4");
}

TEST_F(VisitForm, ShiftF9SavesTheVisitAndStaysOnIt)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    form.Press("Shift+F9");
    Settle();
    const int visit = db::Scalar<int>("SELECT id_opi FROM opieka");
    // The form has taken over the id of the stored visit. Without it the second save would add
    // another visit instead of changing this one.
    EXPECT_EQ(form->GetKeyValue(1).AsInt(), visit);
    EXPECT_EQ(form.Read("Nr kuponu:"), kCoupon);
    EXPECT_TRUE(form->IsCouponAccepted());
    // Adds a second diagnosis to the saved visit; the main one must neither vanish nor be stored
    // twice.
    form.GoToTab("1.  Realizacja").GoToTab("2. Rozpoznania").Fill("Współistniejące 1:", "J06.9").Press("Shift+F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "1");
    EXPECT_EQ(RowsText("SELECT znacz_chor, kod_ch FROM chor_rozp ORDER BY znacz_chor"), "WS1|J06.9; ZAS|J06.9");
}

TEST_F(VisitForm, WithServiceNumbersOfItsOwnThePatientIsChosenOnTheForm)
{
    // In this mode no coupon number is typed, so the patient cannot come from a coupon and the
    // form has to offer the picker itself.
    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "3");
    auto form = OpenCouponCompletion();
    EXPECT_TRUE(form.Shows("Pacjent:"));
    // The patient is typed by the kind of identifier chosen beside the picker.
    form.Fill("Data wizyty:", "2012-03-05").Fill("Pacjent:", "ID").Press("Tab").Type("1").Press("Tab");
    Settle();
    EXPECT_TRUE(form.Shows("Nowak Anna"));
    form->Field("id_lek_prow") = CurrentUser();
    CompletePanel(*form);
    form.Fill("Komórka realizująca:", "POR1").Fill("Główne:", "J06.9").Press("F9");
    // Patient 1 was found by the typed id, and the number of 20 characters was given by the save.
    EXPECT_EQ(RowsText("SELECT id_pac, length(kupon_rum_nr) FROM opieka"), "1|20");
}

TEST_F(VisitForm, TwoVisitsOfTheDoctorThatDayAreOfferedToAttachTheDataTo)
{
    // Both visits share the patient, doctor, cell and day with the one filled in below, and none
    // has a coupon yet.
    db::Execute("INSERT INTO opieka (id_pac, dt_od, dt_do, idk_jos, r_wizyty, id_lek_prow, czy_aktualna)"
                " VALUES (1, '2012-03-05 07:00', '2012-03-05 07:00', 'POR1', 'A', get_dbap_user(), true),"
                "        (1, '2012-03-05 07:30', '2012-03-05 07:30', 'POR1', 'A', get_dbap_user(), true)");
    auto form = OpenCouponCompletion();
    FillVisit(form);
    // No: a visit of its own.
    ExpectMessage("W danym dniu pacjent ma zaewidencjonowaną wizytę u: System Tavrel . Czy przypisać te dane",
                  Answer::No);
    form.Press("F9");
    // count(kupon_rum_nr) skips nulls: there are three visits, and only the new one holds a
    // coupon, so the refused ones stayed untouched.
    EXPECT_EQ(RowsText("SELECT count(*), count(kupon_rum_nr) FROM opieka"), "3|1");
}

TEST_F(VisitForm, TheDayOfCouponCompletionMovesTheNewPositionsWithTheirMonthAndYear)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    AddPosition(*form);
    AddPosition(*form);
    Dataset& positions = form->PositionsDataset();
    // Editing affects the current row only, so one of the two positions becomes confirmed and the
    // other stays free to move.
    positions.Edit();
    positions["status_potw"] = "P";
    positions.Post();
    form.Fill("Data wizyty:", "2013-01-10");
    // Each row reads "from to month/year". The confirmed one keeps 2012-03-05 with month and year
    // still empty, hence its bare slash; the other goes to 2013-01-10 and gets 1/2013, so the year
    // is carried over along with the month.
    QStringList moved;
    for (const DataRow row : positions)
        moved << row["data_od"].AsDate().toString(Qt::ISODate) + " " + row["data_do"].AsDate().toString(Qt::ISODate) +
                     " " + row["miesiac"].AsString() + "/" + row["umowa_rok"].AsString();
    // A confirmed position stays where it was settled.
    EXPECT_EQ(moved, QStringList({"2012-03-05 2012-03-05 /", "2013-01-10 2013-01-10 1/2013"}));
}

TEST_F(VisitForm, AUsedCouponOpensItsVisitAndAnotherVisitIsToldItIsUsed)
{
    StoreVisit(kCoupon);
    // The coupon must point to the same visit that StoreVisit() made: the 10 written here has to
    // stay equal to kVisit.
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10, rodzaj_danych = 'B'");
    auto form = OpenCouponCompletion();
    form.Fill("Nr kuponu:", kCoupon).Press("Enter");
    Settle();
    EXPECT_TRUE(form->IsCouponAccepted());
    // The coupon leads to the stored visit and loads it, instead of beginning a new one.
    EXPECT_EQ(form->Field("id_opi").AsInt(), kVisit);
    EXPECT_EQ(form->Field("kod_swiadcz").AsString(), "1234");

    db::Execute(
        "INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, r_wizyty) VALUES (11, 1, '2012-03-06 08:00', 'POR1', 'A')");
    // Opened on visit 11, which has no coupon, so the number typed here belongs to a different
    // visit.
    auto other = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), 11, kAnna},
                                                        .start = Op::Refresh,
                                                        .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                        .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    ExpectMessage("Podany numer kuponu został już wczesniej wykorzystany");
    // Filling in the number is enough to bring up the message, with no Enter.
    other.Fill("Nr kuponu:", kCoupon);
    EXPECT_FALSE(other->IsCouponAccepted());
}

TEST_F(VisitForm, ACardCouponWithAWrongPeselIsNotRegisteredAndTheUserIsTold)
{
    // Two digits, an eleven-digit PESEL and seven more make up the 20 characters. The weighted sum
    // of the first ten PESEL digits is 101, which calls for the check digit 9, and the number ends
    // in 8.
    const QString card = "07"
                         "44051401358"
                         "0000011";
    auto form = OpenCouponCompletion();
    form.Fill("Nr kuponu:", card);
    // A wrong PESEL is no PESEL: the coupon is not the patient's to register here.
    ExpectMessage("Kupon nie został zarejestrowany. Proszę zarejestrować kupon pacjentowi w oknie danych pacjenta");
    form.Focus("Nr kuponu:").Press("Enter");
    Settle();
    EXPECT_FALSE(form->IsCouponAccepted());
    // The focus stays on the number so that it can be corrected at once, and the register has
    // gained no row for it.
    EXPECT_TRUE(form.HasFocus("Nr kuponu:"));
    EXPECT_EQ(RowsText("SELECT count(*) FROM rum_kupon WHERE nr_kuponu = :0", card), "0");
}
