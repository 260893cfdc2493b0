/*
 * Tests the pages of the visit form together with the save behind them: procedures, chosen tests
 * and services, the ambulance entry, templates, validation rules, links between visits and the
 * archive of procedures. A typical test opens coupon completion or a stored visit, changes fields
 * through the form driver or straight in the page datasets, presses F9 and reads the tables to see
 * what was stored. Messages and dialogs are announced before the key or click that raises them, in
 * the order in which they will appear. A refused save leaves the form open with its data, which is
 * why several tests correct one field and press F9 again on the same form.
 */
#include "visit_form_fixture.h"

#include "core/app_context.h"
#include "forms/validation/validation_rules.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/values/clock.h"
#include "settlement/forms/visit/pages/poz_tests_choice.h"
#include "settlement/forms/visit/pages/visit_pages.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/visits/visit_copy.h"
#include "settlement/logic/visits/visit_pages_writes.h"
#include "support/screens/form_driver.h"

#include <QApplication>

class VisitPagesTest : public VisitForm {
protected:
    VisitPagesTest()
    {
        // The procedure code gives AddProcedure a catalogue entry from which its name can be
        // filled in; staff members 502 and 503 are the two different people that the ambulance
        // crew needs.
        db::Execute(R"(
            INSERT INTO kod_procmed (klasyf_proc, kod_proc, nazwa) VALUES ('ICD9', '89.00', 'Porada lekarska');
            INSERT INTO lekarz (id_lekarza, nazwisko, imie) VALUES (502, 'Sowa', 'Ewa'), (503, 'Kruk', 'Adam'))");
    }

    // Posts a procedure that starts and ends on the given day. Only the code and the dates are set
    // here: the name and the multiplicity of 1 are filled in by the form, as the first test below
    // checks.
    static void AddProcedure(TfRozlUzupelnianieSwiadczen& form, QDate done)
    {
        Dataset& procedures = form.Pages().Procedures();
        procedures.Append();
        procedures.Set({{"klasyf_proc", "ICD9"},
                        {"kod_proc", "89.00"},
                        {"dt_wykon", done.startOfDay()},
                        {"dt_zakoncz", done.startOfDay()}});
        procedures.Post();
    }
};

TEST_F(VisitPagesTest, AProcedureOutsideTheVisitStopsTheSaveInItsGrid)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    AddProcedure(*form, {2012, 3, 6});
    EXPECT_EQ(form->Pages().Procedures()["krotnosc"].AsInt(), 1);
    EXPECT_EQ(form->Pages().Procedures()["nazwa"].AsString(), "Porada lekarska");
    ExpectMessage("Pole Data wykonania procedury musi się zawierać w okresie realizacji");
    form.Press("F9");
    // The focus may lie on a widget inside the grid, such as a cell editor, so the search climbs
    // through the parents until it meets a grid. The column title then tells the procedures grid
    // from the form's other grids.
    QWidget* focused = form.Widget().window()->focusWidget();
    DataGrid* grid = nullptr;
    for (QWidget* widget = focused; widget && !grid; widget = widget->parentWidget())
        grid = dynamic_cast<DataGrid*>(widget);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(GridDriver(*grid).Titles().contains("Kod procedury"));
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");

    Dataset& procedures = form->Pages().Procedures();
    // Moving both dates back to 5 March corrects the posted row in place; the same form then
    // saves, and the stored procedure must carry the id of the new visit.
    procedures.Set({{"dt_wykon", QDateTime({2012, 3, 5}, {})}, {"dt_zakoncz", QDateTime({2012, 3, 5}, {})}});
    procedures.Post();
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT p.kod_proc, p.klasyf_proc, p.krotnosc, p.dt_wykon::date, p.id_opi = o.id_opi"
                       " FROM procedury p, opieka o"),
              "89.00|ICD9|1|2012-03-05|1");
}

TEST_F(VisitPagesTest, ProcedureFaultsComeInTheirOrder)
{
    using VisitCompletion::ProcedureFault;
    const QDate from(2012, 3, 5), to(2012, 3, 7);
    const QDateTime day({2012, 3, 6}, {10, 0});
    struct Case {
        QString code;
        Variant multiplicity;
        QDateTime start, end;
        std::optional<QString> fault;
    };
    // The period runs from 5 to 7 March and the usual day is the 6th at 10:00. Each faulty row
    // breaks one rule only, so its message belongs to that rule: a start two days earlier falls on
    // the 4th, an end two days later on the 8th, while an end one day earlier is still within the
    // period but precedes the start. The pair 999 and 1000 marks the limit of three digits.
    const Case cases[] = {
        {"", 1, day, day, "Pole Kod procedury nie może być puste."},
        {"89.00", 0, day, day, "Pole Krotność musi być większe od 0."},
        {"89.00", 1000, day, day, "Wartośc pola Krotność jest za duża. Wprowadź liczbę max 3 cyfrową."},
        {"89.00", 999, day, day, std::nullopt},
        {"89.00", 1, day, day.addDays(-1), "Data zakończenia procedury nie może być mniejsza od daty wykonania."},
        {"89.00", 1, day.addDays(-2), day, "Pole Data wykonania procedury musi się zawierać w okresie realizacji"},
        {"89.00", 1, day, day.addDays(2), "Pole Data zakończenia procedury musi się zawierać w okresie realizacji"},
        // An end at the visit's last day, whatever its hour, and no end at all both pass.
        {"89.00", 1, day, QDateTime(to, {23, 59}), std::nullopt},
        {"89.00", 1, day, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcedureFault({c.code, c.multiplicity, c.start, c.end}, from, to), c.fault) << c.code.toStdString();
    // With the flag set, both end days count: 1, 2 and 3 March make 3. Without it the same dates
    // give 1.
    EXPECT_EQ(VisitCompletion::ProcedureMultiplicity({2024, 3, 1}, {2024, 3, 3}, true), 3);
    EXPECT_EQ(VisitCompletion::ProcedureMultiplicity({2024, 3, 1}, {2024, 3, 3}, false), 1);
}

TEST_F(VisitPagesTest, TheChosenTestsAndATickedServiceAreStoredWithThePozVisit)
{
    const int year = AppCtxGeneral().GetWorkYear();
    db::Execute(R"(
        INSERT INTO badania_poz (kod_badania, nazwa_badania, kodnfz, kodrozmz, sl_order)
        VALUES ('B1', 'Morfologia', 'N1', 'M1', 1), ('B2', 'Glukoza', 'N2', 'M2', 2), ('B3', 'OB', 'N3', 'M3', 3);
        INSERT INTO swiad_dod_poz (kod_swiad_nfz, kod_typu_swiad, nazwa_wiz) VALUES ('S1', 'T1', 'Szczepienie');
        INSERT INTO wart_kodowa (slownik, kod, nazwa) VALUES ('POZ_TYP_SWIAD', 'T1', 'Profilaktyka'),
                                                              ('DEKLARACJE_MAILE', 'T1', 'poz@przychodnia.pl'))");
    // The definition joins service S1 to the work year of the running application, not to a fixed
    // year, so the test does not depend on the year in which it runs.
    db::Execute("INSERT INTO poz_sprawozdania_def (rodzaj_spraw, rok, kod, kod_wlasciwy) VALUES ('A', :0, 'K1', 'S1')",
                year);
    auto form = OpenCouponCompletion();
    FillVisit(form);
    form->Field("r_wizyty") = "P";
    form->Field("umowa_nr_nfz") = "U-NEW";
    // The visit form hands its tests to the choice, which puts the ticked ones into them.
    auto choice = OpenForm<TfROZLWyborBadanPOZ>(
        {.keys = {form->GetSelectionData().ValueAt("Parametry/dataset"), kAnna}, .allow = Op::Refresh | Op::Choice});
    EXPECT_TRUE(choice.Shows("Nowak Anna"));
    // The lower-case letter finds B1, B2 and B3, so the filter ignores case.
    choice.Fill("Kod badania:", "b");
    EXPECT_EQ(choice.Grid().RowCount(), 3);
    choice.Grid().Select("Morfologia").ClickCell("Wykonano");
    // The filter changes between the two ticks and hides Morfologia. Its tick must outlast that,
    // since the visit ends with two tests although only Glukoza is in view when the choice is
    // confirmed.
    choice.Fill("Kod badania:", "").Fill("Nazwa:", "gl");
    EXPECT_EQ(choice.Grid().Rows(), QStringList({"Nie | B2 | N2 | M2 | Glukoza"}));
    choice.Grid().Select("Glukoza").ClickCell("Wykonano");
    choice.Click("Wybierz");
    EXPECT_EQ(form->Pages().Tests().RowCount(), 2);

    // Each service once, named by its group, though another code list holds the group's code too.
    Dataset& services = form->Pages().Services();
    ASSERT_EQ(services.RowCount(), 1);
    EXPECT_EQ(services["nazwa"].AsString(), "Profilaktyka");
    // Ticking the service sets its multiplicity to 1. The 2 is written after the tick for that
    // reason, and it is the 2 that must reach the table.
    services.Edit();
    services["wykonano"] = 1;
    EXPECT_EQ(services["krotnosc"].AsInt(), 1);
    services["krotnosc"] = 2;
    services.Post();
    // The patient has no declaration, which only raises a question; Yes lets the save go on.
    ExpectMessage("Pacjent nie ma wprowadzonych deklaracji POZ.", Answer::Yes);
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT b.kod_badania FROM opieka_badania_poz b JOIN opieka o USING (id_opi) ORDER BY 1"),
              "B1; B2");
    EXPECT_EQ(RowsText("SELECT krotnosc, r_swiadcz_poz, gr_swiadcz_poz FROM dane_dod_poz"), "2|S1|T1");
}

TEST_F(VisitPagesTest, AnAmbulanceEntryWithAUsedNumberTakesTheNextFreeOne)
{
    // Visit 90 occupies numbers 1 and 2 of book KR1 for 2012, so the next free number is 3. The
    // book is tied to cell POR1, from which the new entry takes it.
    db::Execute(R"(
        INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nr_ksiegi) VALUES ('KR1', 'RAT', 'R/1');
        INSERT INTO ksiega_w_jos (idk_jos, idk_ksiegi) VALUES ('POR1', 'KR1');
        INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (90, 1, '2012-02-01');
        INSERT INTO ksiega_rat_med (id_opi, idk_ks_rat, ks_rat_rok, ks_rat_nr) VALUES (90, 'KR1', 2012, 1), (90, 'KR1', 2012, 2))");
    // Unlinks the logged-in user from the staff. This has to happen before the form opens, because
    // the entry would otherwise have a person to propose as the first crew member.
    db::Execute("UPDATE lekarz SET kod_uz_dbap = NULL WHERE kod_uz_dbap = get_dbap_user()");
    auto form = OpenCouponCompletion();
    FillVisit(form);
    // Setting the visit kind to R is what starts the entry: the book, its number and the team code
    // are there before anything is typed on the page.
    form->Field("r_wizyty") = "R";
    Dataset& entry = form->Pages().Ambulance();
    EXPECT_EQ(entry["idk_ks_rat"].AsString(), "KR1");
    EXPECT_EQ(entry["rat_nr_ksiegi"].AsString(), "R/1");
    EXPECT_EQ(entry["rat_kod_zespolu"].AsString(), "POR1");
    // The leading user is no staff member: the first crew member is left for the user to give.
    EXPECT_TRUE(entry["rat_personel_1"].IsNull());
    // Number 1 is already used by visit 90, and the first crew member is left empty on purpose, so
    // that the question about the number comes before the check of the crew.
    entry.Set({{"ks_rat_nr", 1},
               {"rat_przycz_wyjazdu", "1"},
               {"rat_nr_powiadomienia", "P-17"},
               {"rat_tryb_zakoncz", "1"},
               {"rat_personel_2", 502}});
    constexpr const char* kUsed = "Numer w księdze ratownictwa jest już wykorzystany.";
    // No ends the save at once, with no further message. Yes lets it go on to the crew checks:
    // first the missing member 1, then 502 given as both members. The question returns at every F9
    // because the entry still holds number 1.
    ExpectMessage(kUsed, Answer::No);
    form.Press("F9");
    ExpectMessage(kUsed, Answer::Yes);
    ExpectMessage("Należy wypełnić czł. zespołu nr 1 dla ratownictwa medycznego");
    form.Press("F9");
    entry.Set({{"rat_personel_1", 502}});
    ExpectMessage(kUsed, Answer::Yes);
    ExpectMessage("W skład grupy ratowniczej muszą wchodzić różne osoby personelu");
    form.Press("F9");
    entry.Set({{"rat_personel_1", 503}});
    // The number that the user kept is not stored a second time.
    ExpectMessage(kUsed, Answer::Yes);
    form.Press("F9");
    // The join to visits with a coupon leaves out the two entries of visit 90, which has none.
    // Number 3 is stored although the entry held 1.
    EXPECT_EQ(RowsText("SELECT k.ks_rat_nr, k.ks_rat_nr_rozsz, k.rat_personel_1 FROM ksiega_rat_med k"
                       " JOIN opieka o USING (id_opi) WHERE o.kupon_rum_nr IS NOT NULL"),
              "3|-1|503");
}

// The visit is stored as kind R with an ambulance entry, then reopened and changed to kind A. The
// save must delete the entry as well, or a row of the ambulance book would stay with a visit of
// another kind.
TEST_F(VisitPagesTest, AVisitNoLongerOfTheAmbulanceKindLosesItsEntry)
{
    db::Execute(R"(
        INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, r_wizyty, kupon_rum_nr, id_lek_prow, kod_swiadcz,
                            tryb_przyj_skier, tryb_przyj_amb, kod_swiadcz_wersja)
        VALUES (10, 1, '2012-03-05 08:00', 'POR1', 'R', :0, get_dbap_user(), '1234', 'B', '5', '2'))",
                kCoupon);
    db::Execute(R"(
        INSERT INTO ksiega_rat_med (id_opi, ks_rat_rok, ks_rat_nr) VALUES (10, 2012, 4);
        INSERT INTO chor_rozp (id_opi, znacz_chor, id_elecz, kod_ch) VALUES (10, 'ZAS', 'ROKON', 'J06.9'))");
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10, rodzaj_danych = 'B'");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {kCoupon, kVisit, kAnna},
                                                       .start = Op::Refresh,
                                                       .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    // The form opens by a refresh and is not yet being edited, so editing has to begin before the
    // field is changed.
    form->datamgrMain.EditData();
    form->Field("r_wizyty") = "A";
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ksiega_rat_med"), "0");
}

// Adds a second coupon for the same patient, so that a second visit can be started on another day
// with a coupon of its own.
class VisitTemplates : public VisitPagesTest {
protected:
    VisitTemplates()
    {
        db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers)"
                    " VALUES ('07000000000000005678', 1, 'P', 'V')");
    }

    /// A new visit of 12 March on the second coupon.
    static void StartSecondVisit(DrivenForm<TfRozlUzupelnianieSwiadczen>& form)
    {
        form.Fill("Data wizyty:", "2012-03-12").Fill("Nr kuponu:", "07000000000000005678").Press("Enter");
        Settle();
    }
};

TEST_F(VisitTemplates, TheDefaultTemplateStartsTheNextVisitWithItsDataAsANewService)
{
    auto form = OpenCouponCompletion();
    FillVisit(form);
    AddProcedure(*form, {2012, 3, 5});
    // A position that the payer has confirmed and that was settled.
    Dataset& positions = form->PositionsDataset();
    // The statuses, the settlement month, version 4 and generation 7 belong to this one settled
    // position. They are filled in so that the test can show that a paste leaves them behind.
    positions.AppendRow({{"idk_jos", "POR1"},
                         {"umowa_nr", "U-NEW"},
                         {"umowa_rok", 2012},
                         {"kod_prod", "P1"},
                         {"wyroznik", 1},
                         {"kod_jedn", "J1"},
                         {"krotnosc", 1},
                         {"krotn_fakt", 1},
                         {"czy_eksport", "1"},
                         {"data_od", QDate(2012, 3, 5)},
                         {"data_do", QDate(2012, 3, 5)},
                         {"status_potw", "P"},
                         {"status_rozl", "1"},
                         {"rok_rozl", 2012},
                         {"miesiac_rozl", 3},
                         {"nr_wersji", 4},
                         {"nr_generacji", 7},
                         {"podst_ubezp", "U"},
                         {"kod_kasa_ch", "07"}});
    // The handler has to be set before the click, which opens the dialog. It names the template,
    // makes it the default and bold, and stores it with F9; bold shows up later as the B tags
    // around the stored name.
    ExpectDialog([](FormDriver& dialog) {
        dialog.Fill("Nazwa:", "Kontrola").Tick("Czy domyślny:").Tick("Pogrubiony");
        EXPECT_TRUE(dialog.Shows("Kontrola"));
        dialog.Press("F9");
    });
    form.Click("Zapisz schemat");
    EXPECT_EQ(RowsText("SELECT nazwa, nazwa_html, czy_prywatny, pomijaj_puste FROM schematy_wizyt"),
              "Kontrola|<B>Kontrola</B>|N|N");
    // The first visit is given up unsaved. Only the template outlives it, so the rows read at the
    // end can come from the second visit alone.
    ExpectMessage("Czy zapisać zmiany danych?", Answer::No);
    form.CloseWindow();

    auto next = OpenCouponCompletion();
    // No template is picked here: the date and the coupon are enough for the default one to be
    // pasted.
    StartSecondVisit(next);
    EXPECT_EQ(next.Read("Główne:"), "J06.9");
    Dataset& pasted = next->PositionsDataset();
    ASSERT_EQ(pasted.RowCount(), 1);
    // Dates follow the new visit: the template was made from 5 March, and both the position and
    // the procedure now stand on the 12th.
    EXPECT_EQ(pasted["data_od"].AsDate(), QDate(2012, 3, 12));
    EXPECT_EQ(pasted["status_potw"].AsString(), "N");
    EXPECT_TRUE(pasted["status_rozl"].IsBlank());
    EXPECT_EQ(next->Pages().Procedures()["dt_wykon"].AsDate(), QDate(2012, 3, 12));
    next->Field("id_lek_prow") = db::Scalar<int>("SELECT get_dbap_user()");
    next->Field("kod_swiadcz") = "1234";
    next.Press("F9");
    // The stored position starts afresh: status N instead of P, version 1 instead of 4, and no
    // settlement year or generation. The coalesce lets an empty settlement status and a 0 count as
    // the same.
    EXPECT_EQ(
        RowsText("SELECT status_potw, nr_wersji, coalesce(status_rozl, '0'), rok_rozl IS NULL, nr_generacji IS NULL,"
                 " data_od FROM ps_rozliczenia"),
        "N|1|0|1|1|2012-03-12");
    EXPECT_EQ(RowsText("SELECT kod_proc, dt_wykon::date FROM procedury"), "89.00|2012-03-12");
}

/// Templates are stored as texts whose fields stand in a fixed order; one written long ago still pastes.
TEST_F(VisitTemplates, AStoredTemplateKeepsItsFieldOrder)
{
    // Fields are parted by semicolons and a record ends with the broken bar, so an empty field
    // still holds its place. J06.9 is the main diagnosis because it stands third; one semicolon
    // more or less before it would shift every later value into the wrong field. The same holds
    // for the positions, where the cell follows five empty fields.
    const QString basic = ";B;J06.9;;;;;;;A;POR1;1234¦";
    const QString positions = ";;;;;POR1;U-NEW;2012;3;;P1;1;J1;;;2012-03-01;2012-03-01;P¦";
    db::Execute("INSERT INTO schematy_wizyt (nazwa, nazwa_html, dane_podstawowe, dane_rozliczenia, czy_prywatny)"
                " VALUES ('Stary', 'Stary', :0, :1, 'N')",
                basic, positions);
    auto form = OpenCouponCompletion();
    StartSecondVisit(form);
    // This template is chosen by its name, unlike a default one, which pastes itself when the
    // coupon is accepted.
    form.Fill("Schemat wizyty:", "Stary");
    EXPECT_EQ(form.Read("Główne:"), "J06.9");
    EXPECT_EQ(form->Field("kod_swiadcz").AsString(), "1234");
    EXPECT_EQ(form->Field("r_wizyty").AsString(), "A");
    Dataset& pasted = form->PositionsDataset();
    ASSERT_EQ(pasted.RowCount(), 1);
    EXPECT_EQ(pasted["kod_jedn"].AsString(), "J1");
    // The stored text ends with status P and carries dates of 1 March; the paste resets the status
    // to N and moves the dates to the new visit's day.
    EXPECT_EQ(pasted["status_potw"].AsString(), "N");
    EXPECT_EQ(pasted["data_do"].AsDate(), QDate(2012, 3, 12));
}

TEST_F(VisitTemplates, APrivateTemplateIsOfferedToItsOwnerAlone)
{
    // Three cases of ownership: private to the current user, private without that user as owner,
    // and shared with no owner. Only the second must be missing from the list.
    db::Execute(
        "INSERT INTO schematy_wizyt (nazwa, dane_podstawowe, czy_prywatny, id_uzytkownika)"
        " VALUES ('Moj', 'x¦', 'T', get_dbap_user()), ('Cudzy', 'x¦', 'T', NULL), ('Wspolny', 'x¦', 'N', NULL)");
    const auto names = [](const std::vector<VisitCompletion::VisitTemplate>& templates) {
        QStringList list;
        for (const auto& offered : templates)
            list << offered.name;
        return list;
    };
    EXPECT_EQ(names(VisitCompletion::LoadVisitTemplates(db::Scalar<int>("SELECT get_dbap_user()"))),
              QStringList({"Moj", "Wspolny"}));
    // The tags nest in a fixed order, bold innermost and the font outermost, and a colour that is
    // not set is still written as an empty attribute. Reading goes the other way and takes a
    // missing tag as a style that is off.
    EXPECT_EQ(VisitCompletion::StyledTemplateName("A", {.bold = true, .italic = true, .textColour = "red"}),
              "<FONT bgcolor=\"\" color=\"red\"><I><B>A</B></I></FONT>");
    const VisitCompletion::TemplateStyle style =
        VisitCompletion::ReadTemplateStyle("<FONT bgcolor=\"yellow\" color=\"red\"><I><B>A</B></I></FONT>");
    EXPECT_TRUE(style.bold && style.italic && !style.underline);
    EXPECT_EQ(style.textColour, "red");
    EXPECT_EQ(style.backColour, "yellow");
}

/// Stored rules of both groups run for the whole visit; a hard one stops the save whatever stands before it.
TEST_F(VisitPagesTest, AHardRuleStopsTheSaveEvenAfterAWarning)
{
    // Stores a rule in three tables: the rule itself, a field that reads the visit kind, and a
    // condition that this kind equals A. The field code joins the group and the new rule id, as in
    // wizyty-12 for rule 12, so several rules of one group do not clash. The message appears when
    // the condition is met.
    const auto addRule = [](const char* group, int weight, const char* message) {
        const int rule =
            db::Scalar<int>("INSERT INTO wp_walidacja (kod_grupy, waga, komunikat) VALUES (:0, :1, :2) RETURNING id",
                            group, weight, message);
        const QString field = QString("%1-%2").arg(group).arg(rule);
        db::Execute("INSERT INTO wp_walidacja_pole (kod, kod_grupy, typ, wyrazenie) VALUES (:0, :1, 'String',"
                    " '{opieka.r_wizyty}')",
                    field, group);
        db::Execute("INSERT INTO wp_walidacja_warunek (id_walidacji, kod_grupy, kolejnosc, warunek, nawias_przed,"
                    " walidacja_pole, operator, wartosc, wartosc_date, walidacja_param, nawias_po)"
                    " VALUES (:0, :1, 1, 'AND', 0, :2, 'EQ', 'A', NULL, NULL, 0)",
                    rule, group, field);
        return rule;
    };
    // Weight 0 makes a rule hard, while 1 and 2 only ask. The hard one is placed between the two
    // warnings, and its message must come alone.
    addRule("rozliczenia", 1, "Wizyta bez skierowania.");
    const int hard = addRule("wizyty", 0, "Wizyta tego rodzaju nie jest rozliczana.");
    addRule("wizyty", 2, "Sprawdź rodzaj wizyty.");
    // The save uses the rules as last loaded, so each change to the tables is followed by a new
    // load.
    LoadValidationRules();
    auto form = OpenCouponCompletion();
    FillVisit(form);
    ExpectMessage("Wizyta tego rodzaju nie jest rozliczana.");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");

    // With the hard rule gone, the two warnings come in one message that ends in a question. No
    // stores nothing; Yes, at the next F9, stores the visit.
    db::Execute("DELETE FROM wp_walidacja_warunek WHERE id_walidacji = :0", hard);
    db::Execute("DELETE FROM wp_walidacja WHERE id = :0", hard);
    LoadValidationRules();
    ExpectMessage("Wizyta bez skierowania.\r\nSprawdź rodzaj wizyty.\r\n\r\nCzy zatwierdzić dane ?", Answer::No);
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");
    ExpectMessage("Wizyta bez skierowania.", Answer::Yes);
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "1");
    // Loading the emptied tables clears the rules held in memory, which could otherwise stop saves
    // in tests that run later in the same process.
    db::Execute("DELETE FROM wp_walidacja_warunek");
    db::Execute("DELETE FROM wp_walidacja");
    LoadValidationRules();
}

TEST_F(VisitPagesTest, AnEndFromTomorrowOnIsRefusedWhereFutureVisitsAreBlocked)
{
    WriteSetting("SYSTEM.WALID\\WIZ\\ZABL_PRZYSZLE", 'X', "1");
    // Holds the time at noon on 5 March 2012 for as long as the object lives, so it is created
    // before the form and stays until the end of the test.
    FixedClock clock{QDateTime({2012, 3, 5}, {12, 0})};
    auto form = OpenCouponCompletion();
    FillVisit(form);
    // The usual end of a day's visit is the next midnight.
    form->Field("dt_opi_do") = QDateTime({2012, 3, 6}, {0, 0});
    ExpectMessage("Data zakończenia wizyty nie może być większa od daty bieżącej.");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "0");
    // The end at 23:59 is later than the clock's noon and still passes: the check goes by days, so
    // anything on 5 March is allowed and midnight of the 6th is not.
    form->Field("dt_opi_do") = QDateTime({2012, 3, 5}, {23, 59});
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka"), "1");
}

TEST_F(VisitPagesTest, TheLinksOfReferredVisitsGoOnlyWithTheSave)
{
    db::Execute(R"(
        INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, r_wizyty, kupon_rum_nr, id_lek_prow, kod_swiadcz,
                            tryb_przyj_skier, tryb_przyj_amb, kod_swiadcz_wersja)
        VALUES (10, 1, '2012-03-05 08:00', 'POR1', 'A', :0, get_dbap_user(), '1234', 'S', '4', '2'))",
                kCoupon);
    // Visits 11 and 12 point to visit 10 as the one that referred them. Changing the way of
    // admission of visit 10 from S to B puts these links in question.
    db::Execute(R"(
        INSERT INTO opieka (id_opi, id_pac, dt_od, id_opi_skier) VALUES (11, 1, '2012-03-06', 10), (12, 1, '2012-03-07', 10);
        INSERT INTO chor_rozp (id_opi, znacz_chor, id_elecz, kod_ch) VALUES (10, 'ZAS', 'ROKON', 'J06.9'))");
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10, rodzaj_danych = 'B'");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {kCoupon, kVisit, kAnna},
                                                       .start = Op::Refresh,
                                                       .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    form->datamgrMain.EditData();
    form->Field("tryb_przyj_skier") = "B";
    constexpr const char* kLinked = "Skierowanie jest powiązane z innymi wizytami.";
    ExpectMessage(kLinked, Answer::No);
    form.Press("F9");
    // The constraint makes the server refuse the new value B after the user has agreed to drop the
    // links. Both links must still be there, which shows that their removal is undone together
    // with the failed save.
    db::Execute("ALTER TABLE opieka ADD CONSTRAINT blocked CHECK (tryb_przyj_skier <> 'B')");
    ExpectMessage(kLinked, Answer::Yes);
    ExpectMessage("blocked");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka WHERE id_opi_skier = 10"), "2");
    db::Execute("ALTER TABLE opieka DROP CONSTRAINT blocked");
    ExpectMessage(kLinked, Answer::Yes);
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka WHERE id_opi_skier = 10"), "0");
}

TEST_F(VisitPagesTest, AnExtendedPasteKeepsStoredPositionsThatMayNotGo)
{
    WriteSetting("SYSTEM.BLOKUJ_WYSL_POTW", 'X', "1");
    db::Execute(R"(
        INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, r_wizyty, kupon_rum_nr, id_lek_prow, kod_swiadcz,
                            tryb_przyj_skier, tryb_przyj_amb, kod_swiadcz_wersja)
        VALUES (10, 1, '2012-03-05 08:00', 'POR1', 'A', :0, get_dbap_user(), '1234', 'B', '5', '2'))",
                kCoupon);
    // Marks the stored position as sent, which under the setting above may no longer be changed.
    const int sent = InsertPosition("U-NEW");
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'W' WHERE id_rozliczenia = :0", sent);
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10, rodzaj_danych = 'B'");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {kCoupon, kVisit, kAnna},
                                                       .start = Op::Refresh,
                                                       .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    ASSERT_EQ(form->PositionsDataset().RowCount(), 1);
    form->Pages().CopyVisitData();
    form->Pages().LastCopy().positions.First();
    ExpectMessage("Pozycji w statusie \"Wysłane potwierdzenie\" nie można modyfikować.");
    form->Pages().PasteVisitData(true, false);
    EXPECT_EQ(form->PositionsDataset().RowCount(), 1);
    // The id shows that the remaining row is the stored one and not a pasted copy put in its
    // place. The refused paste must also leave the form unmodified, with nothing to save.
    EXPECT_EQ(form->PositionsDataset()["id_rozliczenia"].AsInt(), sent);
    EXPECT_FALSE(form->IsModified());
}

/// Procedures of Anna's visit of 1 March; one of them already reported by visit 10.
TEST_F(VisitPagesTest, TheArchiveShowsWhatThisVisitTookOverAndTakesOverMore)
{
    StoreVisit(Variant::Null());
    db::Execute(R"(
        INSERT INTO opieka (id_opi, id_pac, dt_od, dt_do, idk_jos, r_wizyty) VALUES (20, 1, '2012-03-01 08:00', '2012-03-01 08:00', 'POR1', 'A');
        INSERT INTO procedury (id_opi, id_opi_zew, klasyf_proc, kod_proc, krotnosc, dt_wykon, dt_zakoncz) VALUES
            (20, NULL, 'ICD9', '89.00', 1, '2012-03-01 08:00', '2012-03-01 08:00'),
            (20, 10, 'ICD9', '89.00', 2, '2012-03-01 09:00', '2012-03-01 09:00'))");
    // Writes the archive as one short text: the multiplicity tells the two procedures apart, and a
    // plus or a minus says whether this visit has taken the row over. The later procedure, with
    // multiplicity 2, comes first.
    const auto taken = [](Dataset& archive) {
        QStringList marks;
        for (const DataRow row : archive)
            marks << row["krotnosc"].AsString() + (row["export"].AsBool() ? "+" : "-");
        return marks.join(' ');
    };
    {
        // A new visit has taken nothing over.
        auto form = OpenCouponCompletion();
        form.Fill("Data wizyty:", "2012-03-05").Fill("Nr kuponu:", kCoupon).Press("Enter");
        Settle();
        EXPECT_EQ(taken(form->Pages().ProcedureArchive()), "2- 1-");
        EXPECT_FALSE(form.IsTicked("Archiwalne"));
    }
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {Variant::Null(), kVisit, kAnna},
                                                       .start = Op::Refresh,
                                                       .allow = Op::Refresh | Op::Edit | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    Dataset& archive = form->Pages().ProcedureArchive();
    // The row whose id_opi_zew is 10 is ticked when visit 10 itself is opened, and the page of
    // archived procedures is marked as used.
    EXPECT_EQ(taken(archive), "2+ 1-");
    EXPECT_TRUE(form.IsTicked("Archiwalne"));
    ExpectMessage("Badanie zostało zaewidencjonowane w innej wizycie.", Answer::Yes);
    // The last row is the one of 08:00 with multiplicity 1, not yet taken over; ticking it raises
    // the question about the other visit.
    archive.Last();
    archive.Edit();
    archive["export"] = true;
    archive.Post();
    CompletePanel(*form);
    form.Press("F9");
    // Still two procedures: a takeover writes the id of visit 10 into the existing row of visit 20
    // and makes no copy of it.
    EXPECT_EQ(RowsText("SELECT krotnosc, id_opi_zew FROM procedury ORDER BY krotnosc"), "1|10; 2|10");
}

TEST_F(VisitPagesTest, F9SendsAsManyStatementsForTwentyPositionsAndProceduresAsForOne)
{
    // Saves one visit with the given number of positions and as many procedures, and returns how
    // many statements F9 sent, with their listing. The rows of the run before are removed first,
    // those that belong to a visit ahead of the visit, and the coupon is made free again so that
    // each run starts alike.
    const auto save = [this](int rows) {
        db::Execute("DELETE FROM procedury");
        db::Execute("DELETE FROM ps_rozliczenia");
        db::Execute("DELETE FROM chor_rozp");
        db::Execute("UPDATE rum_kupon SET status_real = 'P', id_opi = NULL, rodzaj_danych = NULL");
        db::Execute("DELETE FROM ks_amb");
        db::Execute("DELETE FROM opieka");
        auto form = OpenCouponCompletion();
        FillVisit(form);
        for (int i = 0; i < rows; ++i) {
            AddPosition(*form);
            AddProcedure(*form, {2012, 3, 5});
        }
        // The counter lives only around F9, so the statements that open and fill the form are not
        // counted.
        std::pair<int, QString> sent;
        {
            const StatementCounter counter;
            form.Press("F9");
            sent = {counter.Count(), counter.Listing()};
        }
        // Checks that everything was stored, as a refused save could also send equal numbers of
        // statements.
        EXPECT_EQ(RowsText("SELECT (SELECT count(*) FROM ps_rozliczenia), (SELECT count(*) FROM procedury)"),
                  QString("%1|%1").arg(rows));
        return sent;
    };
    // The first save is not counted: what the application reads once and then keeps would make it
    // send more than the later ones.
    save(1);
    const int one = save(1).first;
    const auto [twenty, listing] = save(20);
    // Equal counts mean that rows are written together and not one by one. The limit of 25 also
    // catches a rise that affects both saves alike.
    EXPECT_EQ(twenty, one) << listing.toStdString();
    EXPECT_LE(twenty, 25) << listing.toStdString();
}
