// The POZ page (the tests ordered and the additional services done) and the ambulance book page.
#include "settlement/forms/visit/pages/visit_pages.h"

#include "core/activities/flow.h"
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "registers/logic/books.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/visits/visit_pages_writes.h"

#include <QScopeGuard>

using namespace ui;
using namespace VisitCompletion;

namespace {

// The activity that chooses the tests: the button is shown only if it can be started, and
// ModifyTests calls it.
constexpr int kChooseTests = 1526;

// Columns that SaveAmbulanceEntry copies by name into the entry. The book, the year and the
// entry's number are absent because they travel in fields of their own. A column put on the page
// but not listed here or given such a field would not be passed on when saving.
constexpr const char* kAmbulanceColumns[] = {
    "rat_przycz_wyjazdu",
    "rat_miejsce_zdarz",
    "rat_nr_powiadomienia",
    "rat_kod_zespolu",
    "rat_dt_powiadomienia",
    "rat_dt_wyjazdu",
    "rat_dt_przekaz_dysp",
    "rat_dt_przybycia",
    "rat_dt_zakoncz",
    "rat_przyjecie",
    "rat_zgon",
    "czy_powyzej_10_tys",
    "rat_nr_ksiegi",
    "miasto",
    "rat_tryb_zakoncz",
    "rat_dt_przekaz_opieki",
    "rat_personel_1",
    "rat_personel_2",
    "rat_personel_3",
};

} // namespace

// --- POZ

void VisitPages::BuildPoz()
{
    form_
        .Query(tests_, R"sql(
        SELECT b.kod_badania, b.kodnfz, b.kodrozmz, b.nazwa_badania, o.id_opi
          FROM opieka_badania_poz o JOIN badania_poz b ON b.kod_badania = o.kod_badania
         WHERE o.id_opi = :idopi
         ORDER BY upper(b.nazwa_badania))sql")
        .Link("idopi", Key{1});
    // The joined rows span two tables, so SaveTest writes the link between visit and test by
    // itself.
    tests_.provider.beforeUpdateRecord = [this](RowUpdate& change) { SaveTest(change); };

    // Every service of the year once, with the name of its group, done or not; a new visit has them all undone.
    form_.Query(services_, R"sql(
        SELECT v.nazwa, v.kod_swiad_nfz, v.kod_typu_swiad, v.nazwa_wiz, 0 AS krotnosc, 0 AS wykonano
          FROM v_swiad_dod_poz v
         WHERE v.rok = :rok
           AND NOT EXISTS (SELECT 1 FROM dane_dod_poz dd
                            WHERE dd.r_swiadcz_poz = v.kod_swiad_nfz AND dd.gr_swiadcz_poz = v.kod_typu_swiad
                              AND dd.id_opi = CAST(:idopi AS integer))
        UNION ALL
        SELECT DISTINCT v.nazwa, v.kod_swiad_nfz, v.kod_typu_swiad, v.nazwa_wiz, dd.krotnosc, 1 AS wykonano
          FROM v_swiad_dod_poz v
          JOIN dane_dod_poz dd ON dd.r_swiadcz_poz = v.kod_swiad_nfz AND dd.gr_swiadcz_poz = v.kod_typu_swiad
         WHERE v.rok = :rok AND dd.id_opi = CAST(:idopi AS integer)
         ORDER BY 1, 2)sql");
    // Read at each opening, so the list follows the current working year and the visit on the
    // form. With a null id_opi the second half of the query finds nothing and the first returns
    // the services undone.
    services_.beforeOpen = [this](Dataset&) {
        services_.SetParam("rok", AppCtxGeneral().GetWorkYear());
        services_.SetParam("idopi", form_.Field("id_opi").Value());
    };
    services_.provider.beforeUpdateRecord = [this](RowUpdate& change) { SaveService(change); };
    // This handler and the next keep the tick and the count in step. Typing 3 sets the tick, whose
    // handler finds a count above zero and stops; typing 0 clears it again. Each writes only when
    // the two disagree, which keeps them from calling each other endlessly.
    services_["krotnosc"].onChange = [this](::Field& field) {
        const int count = field.AsInt();
        if (count > 0 && services_["wykonano"].AsInt() == 0)
            services_["wykonano"] = 1;
        else if (count == 0 && services_["wykonano"].AsInt() == 1)
            services_["wykonano"] = 0;
    };
    // Ticking a service with count 0 makes the count 1, while an existing count such as 3 is kept.
    // Unticking sets the count back to 0.
    services_["wykonano"].onChange = [this](::Field& field) {
        const int count = services_["krotnosc"].AsInt();
        if (field.AsInt() == 1 && count == 0)
            services_["krotnosc"] = 1;
        else if (field.AsInt() == 0 && count > 0)
            services_["krotnosc"] = 0;
    };
}

// The tests are read-only in their grid and change through the button's activity. Among the
// services only the tick and the count can be edited, and the handlers set in BuildPoz keep the
// pair consistent.
Element VisitPages::PozPage()
{
    return Column{
        Group{"Badania",
              Column{Row{Button{form_.AddAction("Modyfikuj", [this] { ModifyTests(); })
                                    .Hint("Wybierz badania wykonane pacjentowi")
                                    .VisibleWhen([] { return HasFlow() && Flow().CanStart(kChooseTests); })
                                    .EnabledWhen([this] { return form_.Allows(Op::Edit) || form_.Allows(Op::New); })},
                         Spacer{}},
                     Grid{
                         {"kod_badania", 10, "Kod badania"},
                         {"kodnfz", 10, "Kod wg NFZ"},
                         {"kodrozmz", 6, "Kod MZ"},
                         {"nazwa_badania", 54, "Nazwa badania"},
                     }
                         .Source(tests_)
                         .WhenEmpty("Nie wybrano badań.")}},
        Group{"Świadczenia",
              Grid{
                  Col{"nazwa", 40, "Nazwa grupy świadczeń"},
                  Col{"wykonano", 8, "Wykonano", Tick{1, 0}}.Editable(),
                  Col{"krotnosc", 8, "Krotność"}.Editable(),
                  {"kod_swiad_nfz", 8, "Kod"},
                  {"nazwa_wiz", 100, "Nazwa świadczenia"},
              }
                  .Source(services_)
                  .WhenEmpty("Brak świadczeń dodatkowych POZ na rok rozliczeniowy.")
                  .Stretch()},
    };
}

/// The choice works on the form's own tests, which the form saves with the visit.
void VisitPages::ModifyTests()
{
    // The form is passed as the caller; the dataset to work on and the patient are those that
    // AddSelection puts into the selection.
    Flow().CallFromForm(kChooseTests, form_);
}

void VisitPages::AddSelection(TStructuredData& selection)
{
    // A handle to the live dataset, not a copy of its rows: what the choice changes there is what
    // SaveTest later receives. The cast makes it a pointer to Dataset and not to the derived
    // Detail.
    selection.Put("Parametry/dataset", Variant::Handle(static_cast<Dataset*>(&tests_)));
    selection.Put("Parametry/ID_PAC", form_.patient_);
}

/// Tests belong to a realisation alone.
void VisitPages::SaveTest(RowUpdate& change)
{
    // Set before the check, so that on a visit that is not a realisation the change counts as
    // handled and nothing is written.
    change.applied = true;
    if (!IsRealisation())
        return;
    // The old values go along because a changed or deleted row must be found by the code it had
    // before the edit.
    WritePozTest(change.kind, VisitIds(), change["kod_badania"].AsString(), change["id_opi"].OldValue(),
                 change["kod_badania"].OldValue().AsString());
}

void VisitPages::SaveService(RowUpdate& change)
{
    change.applied = true;
    // The rows come from the year's catalogue of services, so doing or undoing one is always a
    // modification of an existing row.
    if (change.kind != UpdateKind::Modify)
        return;
    // Old and new state are passed together, so that the write can tell a service newly done from
    // one undone or one whose count alone changed.
    WritePozService({.code = change["kod_swiad_nfz"].AsString(),
                     .type = change["kod_typu_swiad"].AsString(),
                     .done = change["wykonano"].AsInt(),
                     .oldDone = change["wykonano"].OldValue().AsInt(),
                     .multiplicity = change["krotnosc"].Value(),
                     .oldMultiplicity = change["krotnosc"].OldValue()},
                    VisitIds());
}

// Resets the lists for a new visit. If the services of the current working year are already
// loaded, their rows are cleared in memory; otherwise the query is run again.
void VisitPages::NewVisit()
{
    // The services of the year are those of the visit before, none of them done yet; the list is read once.
    if (services_.Active() && services_.Param("rok") == Variant(AppCtxGeneral().GetWorkYear())) {
        services_.DisableControls();
        const auto enable = qScopeGuard([this] { services_.EnableControls(); });
        // Discards unsaved edits of the previous visit first, so that the loop starts from the
        // rows as they were loaded.
        services_.CancelUpdates();
        for (int index = 0; index < services_.RowCount(); ++index) {
            services_.MoveTo(index);
            // Rows already at zero are skipped, which avoids needless edits.
            if (services_["wykonano"].AsInt() != 0 || services_["krotnosc"].AsInt() != 0)
                services_.Set({{"wykonano", 0}, {"krotnosc", 0}});
            services_.PostIfEditing();
        }
        // Makes the cleared rows the new starting point. Without this each reset would remain a
        // pending modification, and saving the new visit would send it to SaveService as a service
        // undone.
        services_.MergeChangeLog();
        services_.First();
    } else {
        // The handler set in BuildPoz supplies the year and the visit during the opening.
        services_.Close();
        services_.Open();
    }
    // The loaded archive belongs to the previous visit. It is closed in any case and opened again
    // only when the patient is known; until then it stays closed.
    archive_.Close();
    if (form_.patient_.HasValue())
        archive_.Open();
}

// --- Ambulance book

bool VisitPages::IsAmbulanceVisit()
{
    return form_.Field("r_wizyty") == "R";
}

void VisitPages::BuildAmbulance()
{
    // All columns are read, because the page, the numbering and the save use different sets of
    // them.
    form_.Query(ambulance_, R"sql(SELECT * FROM ksiega_rat_med WHERE id_opi = :id_opi)sql").Link("id_opi", Key{1});
    ambulance_.onNewRecord = [this](Dataset&) { NewAmbulanceEntry(); };
    ambulance_.provider.beforeUpdateRecord = [this](RowUpdate& change) { SaveAmbulanceEntry(change); };
}

// The page is disabled, not hidden, for other kinds of visit. The book's number is read-only
// because AssignAmbulanceBook derives it from the visit's cell.
Element VisitPages::AmbulancePage()
{
    return Form{
        {"Nr w księdze:", Row{Number{"ks_rat_nr"}.Width(8), "Nr księgi:", Text{"rat_nr_ksiegi"}.ReadOnly().Width(8),
                              "Rok księgi:", Number{"ks_rat_rok"}.Width(6), Spacer{}}},
        {"Data powiadomienia o zdarzeniu:", DateTime{"rat_dt_powiadomienia"}},
        {"Data przekazania dyspozycji wyjazdu:", DateTime{"rat_dt_przekaz_dysp"}},
        {"Data wyjazdu zespołu ratunkowego:", DateTime{"rat_dt_wyjazdu"}},
        {"Data przybycia na miejsce zdarzenia:", DateTime{"rat_dt_przybycia"}},
        {"Data zakończenia czynności:", DateTime{"rat_dt_zakoncz"}},
        {"Data przekazania opieki:", DateTime{"rat_dt_przekaz_opieki"}},
        {"Nr powiadomienia:", Text{"rat_nr_powiadomienia"}.Width(18)},
        {"Przyczyna wyjazdu:", Combo{"rat_przycz_wyjazdu", "QOLT&RATOW_PRZYCZYNA"}},
        {"Miejsce zdarzenia:", Combo{"rat_miejsce_zdarz", "QOLT&RATOW_MIEJSCE"}},
        {"Miejscowość:", Lookup{"miasto", "QOLT&MIEJSC"}},
        {"Przyjęcie:", Combo{"rat_przyjecie", "QOLT&RATOW_PRZYJECIE"}},
        {"Zgon:", Combo{"rat_zgon", "QOLT&RATOW_ZGON"}},
        {"Tryb zakończenia:", Combo{"rat_tryb_zakoncz", "QOLT&RATOW_T_ZAKONCZ"}},
        {"Kod zespołu:",
         Row{Text{"rat_kod_zespolu"}.Width(12),
             Check{"czy_powyzej_10_tys", "Miejscowość powyżej 10 tys. mieszkańców"}.Values("T", "N"), Spacer{}}},
        {"Czł. zespołu 1:", Lookup{"rat_personel_1", "QOLT&PERSONEL"}},
        {"Czł. zespołu 2:", Lookup{"rat_personel_2", "QOLT&PERSONEL"}},
        {"Czł. zespołu 3:", Lookup{"rat_personel_3", "QOLT&PERSONEL"}},
    }
        .Source(ambulance_)
        .EnabledWhen([this] { return IsAmbulanceVisit(); });
}

/// The times start at the visit's; the crew's first member is the leading doctor, when he is a staff member.
void VisitPages::NewAmbulanceEntry()
{
    for (const char* time : {"rat_dt_przekaz_dysp", "rat_dt_wyjazdu", "rat_dt_przybycia", "rat_dt_powiadomienia",
                             "rat_dt_zakoncz", "rat_dt_przekaz_opieki"})
        ambulance_[time] = form_.Field("dt_od").Value();
    // A user who is no staff member leaves the place empty, so that the check asks for one.
    const std::optional<int> doctor = TPF_RozlNfz_FunDod::GetDoctorOfUser(form_.Field("id_lek_prow").AsInt());
    ambulance_["rat_personel_1"] = Variant(doctor);
    // The visit's cell serves as the first proposal for the team code and can be overwritten on
    // the page.
    ambulance_["rat_kod_zespolu"] = form_.Field("idk_jos").Value();
    // The value that the page's check box uses for unticked.
    ambulance_["czy_powyzej_10_tys"] = "N";
    ambulance_["ks_rat_nr_rozsz"] = -1;
}

void VisitPages::AssignAmbulanceBook(const QString& cell)
{
    // Opening it empty gives a row buffer to fill when the entry has not been read.
    if (!ambulance_.Active())
        ambulance_.OpenEmpty();
    // Must be taken before Edit, which changes the dataset's state and would hide whether an entry
    // existed.
    const bool inserting = ambulance_.IsEmpty() || ambulance_.State() == DatasetState::Insert;
    ambulance_.Edit();
    // Comes before the numbering, which counts within a book and year. A year already entered is
    // kept.
    if (ambulance_["ks_rat_rok"].IsBlank() && !form_.Field("dt_od").IsBlank())
        ambulance_["ks_rat_rok"] = form_.Field("dt_od").AsDate().year();
    // Remembered before it is overwritten, to see below whether the book really changed.
    const QString previous = ambulance_["idk_ks_rat"].AsString();
    const QString book = TKsiega::GetBookOfUnit(TKsiega::kAmbulance, cell);
    ambulance_["idk_ks_rat"] = book;
    ambulance_["rat_nr_ksiegi"] = book.isEmpty() ? QString() : TKsiega::GetBookNumber(book);
    // Without automatic numbering only the book is assigned, and the entry's number stays as the
    // user typed it.
    if (!IsAmbulanceBookNumberedItself())
        return;
    // An existing entry that stays in its book keeps its number; moving it from one book to
    // another draws the next number of the new one. A new entry draws a number each time, and
    // without a book the number is cleared.
    if (book != previous || inserting)
        ambulance_["ks_rat_nr"] =
            book.isEmpty() ? Variant::Null() : Variant(TKsiega::GetNextNumber(book, ambulance_["ks_rat_rok"].AsInt()));
}

/// One entry for each visit of the save; a visit that is no longer of the ambulance kind loses its entry.
void VisitPages::SaveAmbulanceEntry(RowUpdate& change)
{
    change.applied = true;
    // Tested before the kind of change, so that an inserted or modified row is also dropped once
    // the visit is no longer of the ambulance kind.
    if (!IsAmbulanceVisit()) {
        // A row without an id was never stored, so there is nothing to delete.
        if (!change["id_ks_rat_med"].Value().IsBlank())
            DeleteAmbulanceEntry(change["id_ks_rat_med"].Value());
        return;
    }
    if (change.kind == UpdateKind::Delete) {
        DeleteAmbulanceEntry(change["id_ks_rat_med"].Value());
        return;
    }
    // The stored number is given beside the current one, so that the write can see whether the
    // number was changed. For an insert it is null, as nothing is stored yet.
    AmbulanceEntry entry{.id = change["id_ks_rat_med"].Value(),
                         .book = change["idk_ks_rat"].AsString(),
                         .year = change["ks_rat_rok"].AsInt(),
                         .number = change["ks_rat_nr"].Value(),
                         .storedNumber =
                             change.kind == UpdateKind::Insert ? Variant::Null() : change["ks_rat_nr"].OldValue()};
    for (const char* column : kAmbulanceColumns)
        entry.columns.emplace_back(column, change[column].Value());
    // An insert uses all these visits, while an update touches only the first.
    const std::vector<int> visits = VisitIds();
    if (change.kind == UpdateKind::Insert) {
        const std::vector<int> numbers = InsertAmbulanceEntries(entry, visits);
        // The number actually given to the first visit's entry goes back into the row, as it may
        // differ from the one proposed on the page.
        if (!numbers.empty())
            change["ks_rat_nr"] = numbers.front();
    } else
        change["ks_rat_nr"] = UpdateAmbulanceEntry(entry, visits.empty() ? 0 : visits.front());
}
