/*
 * Shows queue entries in a grid with a filter panel, either for one queue or for all queues that
 * are not deleted. Each Build() sets its own query and then passes its extra columns and filters
 * to the shared BuildList(), which applies the first filter. From then on Conditions() supplies
 * the WHERE text from the filter values, and a patient chosen by id outranks a typed name or
 * PESEL. Activities started from the list receive the current queue and entry through
 * GetSelectionData().
 */
#include "scheduling/forms/queues/entry_lists.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "patients/logic/address.h"
#include "patients/logic/age.h"
#include "platform/ui/grid/grid.h"
#include "scheduling/forms/queues/activities.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/logic/queues/codes.h"

using namespace ui;
using namespace queue_activity;

namespace {

// These names tie the inputs made in Filters() to the code that reads or sets them elsewhere, so
// both sides must use the same constant. The prefix pp is the alias of plan_przyjecie in both
// queries.
constexpr auto kPatientFilter = "pp.id_pac__EQ";
constexpr auto kNumberFilter = "pp.kol_nr_poz__EQ";
constexpr auto kYearFilter = "pp.kol_rok__EQ";
constexpr auto kStateFilter = "WHERE_EXPR";

// Always true, so that showing every state is also an ordinary condition and the choice need not
// be blank.
constexpr auto kAll = "(1 = 1)";
constexpr auto kActiveOnly = "(pp.status <> '3')";

// The value of each choice is the SQL condition itself. Status 3 marks a closed entry, and
// powod_dezakt then separates the realised (1) from those struck off for another reason.
// BuildList() and ActFilterClearExecute() select a choice by assigning its text, so they share the
// constants with this list.
ListItems StateConditions()
{
    return {
        {"Wszystkie", kAll},
        {"Tylko aktywne", kActiveOnly},
        {"Tylko zrealizowane", "(pp.status = '3') AND (pp.powod_dezakt = '1')"},
        {"Tylko wykreślone niezerealizowane", "(pp.status = '3') AND (pp.powod_dezakt <> '1')"},
        {"Tylko nowe pozycje", "(pp.status = '0')"},
        {"Tylko przesunięte poza kolejnością", "(pp.status = '2')"},
    };
}

/// Both days belong to the range.
Element DayRange(const QString& column)
{
    // For data_na the inputs are data_na_od and data_na_do, and their names reappear between the #
    // signs in the conditions.
    const QString from = column + "_od";
    const QString to = column + "_do";
    // The columns can hold a time, so the upper bound is the start of the following day. With 10
    // May as the last day, an entry planned for 10 May 15:30 is still found, and one for 11 May
    // 00:00 is not.
    return Row{Date{from}.Where(QString("pp.%1 >= '#%2#'").arg(column, from)),
               Date{to}.Where(QString("pp.%1 < CAST('#%2#' AS date) + 1").arg(column, to))};
}

// A patient without a birth date gets an empty age. The queries of both lists have to select
// data_ur and data_zgonu for this calculation.
Variant AgeOf(const DataRow& row)
{
    if (!row["data_ur"].HasValue())
        return Variant::Null();
    return TPF_Pacjent_FunDod::AgeInYears(row["data_ur"].AsDate(), row["data_zgonu"].AsDate());
}

} // namespace

// Called at the end of the setup in Build(), once the query is set. The columns run in a fixed
// order: the common ones, those about the patient, contact and removal, and last those about the
// queue.
void QueueEntryList::BuildList(const Parts& parts)
{
    dsetMain.AddCalculated("wiek", FieldType::Integer, AgeOf);
    std::vector<GridColumn> columns{
        {"kol_nr_poz", 5, "Nr"},
        {"kol_rok", 5, "Rok"},
        {"dt_rozp", 16, "Data wpisania~do kolejki"},
        {"doklad_plan", 11, "Dokładność~planowania", queue_dict::kAccuracies},
        {"data_na", 19, "Planowana data~realizacji świadczenia"},
        {"kod_ch", 40, "Rozpoznanie", queue_dict::kDiagnoses},
        {"nazwisko", 18, "Nazwisko~świadczeniobiorcy"},
        {"imiona", 17, "Imię~świadczeniobiorcy"},
        {"wiek", 5, "Wiek"},
    };
    columns.insert(columns.end(), parts.patientColumns.begin(), parts.patientColumns.end());
    columns.insert(columns.end(),
                   {
                       {"telefon", 13, "Telefon~kontaktowy"},
                       {"kontakt_inny", 22, parts.contactTitle},
                       {"dt_przes", 18, "Data ostatniej~zmiany terminu/kat."},
                       {"powod_zmiany", 22, "Powód ostatniej~zmiany terminu/kat."},
                       {"data_dezakt", 16, "Data~skreślenia"},
                       {"powod_dezakt", 22, "Przyczyna skreślenia", queue_dict::kRemovalReasons},
                       {"id_lek_plan", 22, "Nazwisko i imię~wprowadzającego", queue_dict::kUsers},
                       {"data_modyf", 16, "Data~modyfikacji"},
                       {"kat_medyczna", 6, "Czy~pilny", Tick{MedicalCategory::kUrgent, MedicalCategory::kStable}},
                   });
    columns.insert(columns.end(), parts.queueColumns.begin(), parts.queueColumns.end());
    // Activating a row runs the same activity as calling it from the flow, so the entry opens in
    // one way only.
    SetContent(Grid(columns).OnActivate([this] { Flow().RunCallable(kEntryData, this); }));

    SetFilter(Filters(parts.filters));
    // Set before ApplyFilter() below, so that the first filtered reading already goes through
    // Conditions().
    qbldrMain.onGetWhereExpr = [this] { return Conditions(); };
    // The list opens with active entries only, whereas clearing the filter later shows all states.
    Filter(kStateFilter) = kActiveOnly;
    ApplyFilter();
}

Element QueueEntryList::Filters(const Element& further)
{
    // While a patient is chosen by id, name and PESEL only display that patient and Conditions()
    // ignores them, so typing there is blocked.
    const auto noPatientChosen = [this] { return qbldrMain[kPatientFilter].IsBlank(); };
    return Column{
        Fields{
            {"Warunki:", Choice{kStateFilter, StateConditions()}},
            {"Nazwisko:", Text{"nazwisko"}.EnabledWhen(noPatientChosen)},
            {"PESEL:", Text{"pesel"}.EnabledWhen(noPatientChosen)},
            {"ID oczekującego:", Lookup{kPatientFilter, queue_dict::kPatients}
                                     .CodeOnly()
                                     .OnChange([this] { ShowChosenPatient(); })
                                     .With([](TtvSluEdit& edit) {
                                         edit.allowedChars = "0123456789";
                                         // The largest number that can be typed is 999999999,
                                         // which still fits a 32-bit integer. Ten digits could
                                         // exceed it.
                                         edit.setMaxLength(9);
                                     })},
        },
        further,
        Fields{
            {"Nr na liście:", Number{kNumberFilter}, "w roku:", Number{kYearFilter}},
            {"Data planowana od - do:", DayRange("data_na")},
            {"Data zrealizowania od - do:", DayRange("data_dezakt")},
            {"Rozpoznanie:", Lookup{"pp.kod_ch__EQ", queue_dict::kDiagnoses}.CodeOnly()},
            {"Dokładność planowania:", Combo{"pp.doklad_plan__EQ", queue_dict::kAccuracies}.AllowEmpty()},
            {"Kategoria medyczna:", Combo{"pp.kat_medyczna__EQ", queue_dict::kCategories}.AllowEmpty()},
        },
    };
}

// Copies the chosen patient's name and PESEL into the disabled inputs. When the id is cleared no
// row is found, and both inputs are emptied, so the old patient's data do not turn into a filter.
void QueueEntryList::ShowChosenPatient()
{
    const auto patient =
        db::FirstRow(R"sql(SELECT concat_ws(' ', nazwisko, imiona), pesel FROM pacjent WHERE id_pac = :0)sql",
                     Filter(kPatientFilter));
    Filter("nazwisko") = patient ? (*patient)[0] : Variant::Null();
    Filter("pesel") = patient ? (*patient)[1] : Variant::Null();
}

// Adds the name and PESEL prefixes to the conditions built from the other filters. They are
// handled here because they search the patient table, which both queries must therefore join under
// the alias p.
QString QueueEntryList::Conditions()
{
    QString where = qbldrMain.BuildWhereWithParams();
    // The inputs then hold the full name made by ShowChosenPatient(). Compared with nazwisko
    // alone, "Kowalski Jan" would find nobody.
    if (!qbldrMain[kPatientFilter].IsBlank())
        return where;
    // The column name doubles as the parameter name. Typing "now" gives p.nazwisko ILIKE :nazwisko
    // with the value "now%", which finds Nowak. Backslashes are doubled because LIKE treats them
    // as escapes.
    for (const QString column : {"nazwisko", "pesel"}) {
        if (QString prefix = qbldrMain[column].AsString(); !prefix.isEmpty())
            qbldrMain.AddParamCondition(where, QString("p.%1 ILIKE :%1").arg(column), column,
                                        prefix.replace("\\", "\\\\") + '%');
    }
    return where;
}

void QueueEntryList::ActFilterClearExecute()
{
    // The base class goes first, so that the state set afterwards is the one that remains.
    TfABFDSetsBrw::ActFilterClearExecute();
    Filter(kStateFilter) = kAll;
}

// The queue is put in even when no row is selected, because the list of one queue knows it from
// its key. The entry's own values are present only with a row, so a receiver must allow for their
// absence.
TStructuredData QueueEntryList::GetSelectionData()
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    selection.Put("kolejka/id_kolejki", QueueId());
    if (HasRow()) {
        selection.Put("plan_przyjecie/id_plan_przyj", Field("id_plan_przyj"));
        selection.Put("plan_przyjecie/status_ost", Field("status_ost"));
    }
    return selection;
}

bool QueueEntryList::IsActivityCallEnabled(int code)
{
    // Marking overdue entries works on the whole list, yet it needs a row as well: an empty list
    // has nothing to mark.
    switch (code) {
    case kEntryData:
    case kChangeDate:
    case kChangeCategory:
    case kStrikeOff:
    case kMarkOverdueRealised: return HasRow();
    default: return TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
}

void QueueEntryList::ActDeleteExecute()
{
    // The confirmation is handed over as a callback, so DeleteEntryAsUser() determines whether and
    // when the user is asked.
    DeleteEntryAsUser(Field("id_plan_przyj").AsInt(), [this] { ConfirmDelete(); });
    RefreshData();
}

void TfKol_PrzegladKolejek_aux::Build()
{
    SetCaption("Lista oczekujących kolejki");
    // The filter conditions are placed at the WHERE_COND mark, after the fixed condition on the
    // queue. The address columns are selected for the calculated adres below.
    Query(R"sql(
        SELECT pp.*, p.nazwisko, p.imiona, p.data_ur, p.data_zgonu, p.telefon, p.pesel, p.ulica, p.nr_domu, p.nr_lokalu,
               p.miasto, p.kod_poczt
          FROM plan_przyjecie pp JOIN pacjent p USING (id_pac)
         WHERE pp.id_kolejki = :kolejka --WHERE_COND
         ORDER BY pp.kol_rok, pp.kol_nr_poz, pp.id_plan_przyj)sql")
        .Link("kolejka", Key{0})
        .FetchOnDemand();
    // This is the same path that the queue browser offers through Selects().
    FollowsSelection({"kolejka/id_kolejki"});
    dsetMain.AddCalculated("adres", FieldType::String,
                           [](const DataRow& row) { return TPF_Pacjent_FunDod::FormatAddress(Address::Of(row)); });
    BuildList(
        {.patientColumns = {{"pesel", 12, "PESEL"}, {"adres", 36, "Adres"}}, .contactTitle = "Dane kontaktowe (inne)"});
}

// Extends the usual selection for one case only: the start of marking overdue entries while the
// list is open. Any other request gets the plain selection.
TStructuredData TfKol_PrzegladKolejek_aux::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    TStructuredData selection = GetSelectionData();
    // The whole list as its conditions select it, not only the rows fetched so far.
    if (kind == TBryAFDataKind::StartedActivity && activityId == kMarkOverdueRealised && dsetMain.Active())
        selection.Put("plan_przyjecie/dataset", Variant::Handle(dsetMain.Query()));
    return selection;
}

void TfKol_PrzegladOczekujacychZbiorczo::Build()
{
    SetCaption("Zbiorcza lista oczekujących");
    // Queues marked as deleted are excluded here, whatever the filters say. The join to kolejka
    // provides the alias k, on which the two extra filters and the queue columns depend.
    Query(R"sql(
        SELECT pp.*, p.nazwisko, p.imiona, p.data_ur, p.data_zgonu, p.telefon,
               k.nazwa, k.rodzaj_kolejki, k.kod_tech_komor_new, k.kod_kol_proc
          FROM plan_przyjecie pp JOIN pacjent p USING (id_pac) JOIN kolejka k ON k.id_kolejki = pp.id_kolejki
         WHERE k.czy_usuniete = 'N' --WHERE_COND
         ORDER BY pp.id_plan_przyj)sql")
        .FetchOnDemand();
    BuildList({
        .filters =
            Fields{
                {"Kolejka:", Combo{"k.id_kolejki__EQ", queue_dict::kQueues}.AllowEmpty()},
                {"Centralny kod komórki:",
                 Lookup{"k.kod_tech_komor_new__EQ", queue_dict::kCells}.Params(WorkYearText()).CodeOnly()},
            },
        .contactTitle = "Dane kontaktowe",
        .queueColumns =
            {
                {"nazwa", 28, "Nazwa kolejki"},
                {"rodzaj_kolejki", 24, "Rodzaj kolejki", queue_dict::kKinds},
                {"kod_tech_komor_new", 13, "Centralny kod~kom. org"},
                {"kod_kol_proc", 10, "Kod~procedury"},
            },
    });
    // Comes after BuildList(), which creates the inputs for these two filters.
    LimitToWholeNumbers(Filter(kNumberFilter), 1, 1'000'000);
    LimitToWholeNumbers(Filter(kYearFilter), 1, 9999);
}
