/*
 * Shows one day's bookings, registrations and visits as a grid with a filter panel, and hands the
 * chosen row to other activities. Opening the form applies the first preset; a preset fills the
 * filter fields, and qbldrMainApply then completes them just before the base class builds the
 * query. Two optional fields carry the preset through that path: presetApplied_ says that the
 * coming apply belongs to a preset, and marked_ is what the panel shows afterwards. The current
 * row decides which activities may be called, and RetrieveAFData packs it, with the day and the
 * cell, as their input. When a child activity ends, RefreshAfterChild reads the list again and
 * returns to the row that it names.
 */
#include "office/forms/day_list/patients_of_the_day.h"

#include "core/activities/flow.h"
#include "data/db.h"
#include "data/settings/staff_defaults.h"
#include "dictionaries/controls/words.h"
#include "patients/logic/age.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/logic/resources.h"

using namespace ui;

namespace {

// Activity codes: the office and the two settling ones are started from here, the others are only
// tested in IsActivityCallEnabled.
constexpr int kOfficeForVisit = 3003;
constexpr int kSettleVisit = 1521;
constexpr int kSettleCommercialVisit = 2447;
constexpr int kChangeBooking = 2439;
constexpr int kCancelPosition = 3004;
constexpr int kWithdrawVisit = 3005;

// What one preset puts in the filter: dayOffset is counted in days from today, and status is a
// code as stored in the event.
struct PresetRow {
    TfWizytaPacjenci::Preset preset;
    const char* label;
    int dayOffset;
    const char* status;
};

// ApplyPreset uses the enum's value as the index here, so the rows must stand in the order of
// Preset. BookedTomorrow is 3, and row 3 gives offset 1 and status "P"; a row moved alone would
// make a link apply another preset's filter.
constexpr PresetRow kPresets[] = {
    {TfWizytaPacjenci::Preset::AllToday, "Wszyscy na dziś", 0, ""},
    {TfWizytaPacjenci::Preset::RegisteredToday, "Zarejestrowani na dziś", 0, "G"},
    {TfWizytaPacjenci::Preset::BookedToday, "Umówieni na dziś", 0, "P"},
    {TfWizytaPacjenci::Preset::BookedTomorrow, "Umówieni na jutro", 1, "P"},
    {TfWizytaPacjenci::Preset::VisitsToday, "Z dzisiejszych wizyt", 0, "R"},
    {TfWizytaPacjenci::Preset::VisitsYesterday, "Z wczorajszych wizyt", -1, "R"},
};

// Every condition lies inside the inner query, on the events' own columns, so that the day's range is what the
// server starts from.
constexpr auto kDayRange = R"frag(w.dt_pocz >= '#dzien#' AND w.dt_pocz < CAST('#dzien#' AS date) + 1)frag";
// The resource of the care's leading doctor goes before the event's own, which serves when there
// is no care or that doctor has no resource. The same expression gives the idk_zas column in
// Build; change both together, or the list would be filtered by one resource and pass on another.
constexpr auto kResource =
    R"frag(coalesce(CASE WHEN o.id_opi IS NOT NULL THEN zp.idk_zas END, w.idk_zas) = '#realizujacy#')frag";
// Matches the beginning of the name, whatever its case. An event without a patient record is
// matched by the name written in the event itself, as the pac_nii column shows it.
constexpr auto kByName =
    R"frag(upper(CASE WHEN w.id_pac IS NULL THEN w.pac_nii ELSE p.nazwisko || ' ' || p.imiona END) LIKE upper('#pacjent#%'))frag";
constexpr auto kByPesel = R"frag(CASE WHEN w.id_pac IS NULL THEN w.pac_pesel ELSE p.pesel END LIKE '#pacjent#%')frag";

// The status code itself, not the name shown in the grid; the rules for actions and activities
// compare this code.
QString StatusOf(const DataRow& row)
{
    return row["status"].AsString();
}

} // namespace

// The conditions on the care stand in its join, not in WHERE, so an event without a current care
// stays in the list with empty care columns. A unit is hidden by a row in dbap_upr_dane, so a user
// without such rows sees all units; the care's unit is tested before the schedule's. The payment
// status is the most urgent among the services: with one "Z" and one "N" the ranks are 3 and 1,
// the minimum is 1, and the row says "Do zapłaty". Without services the minimum is null and the
// text is "Nie dotyczy".
void TfWizytaPacjenci::Build()
{
    SetCaption("Lista pacjentów");
    // The kind and the status are plain code lists, read here straight: slu_nazwa, a function that looks up the
    // dictionary's definition on every call, took two thirds of the list's time on a day of a thousand visits.
    Query(R"sql(
        SELECT * FROM (
            SELECT w.id_wydarzenia, w.dt_pocz, w.status, w.uwagi, w.id_pac, w.id_r_wyd, w.czy_platnik_nfz, w.dt_tworz,
                   coalesce(CASE WHEN o.id_opi IS NOT NULL THEN zp.idk_zas END, w.idk_zas) AS idk_zas,
                   o.czy_komercyjna, o.id_opi, o.dt_od, o.r_wizyty, o.kupon_rum_nr,
                   CAST(CASE WHEN w.id_pac IS NULL THEN w.pac_nii ELSE p.nazwisko || ' ' || p.imiona END
                        AS varchar(150)) AS pac_nii,
                   CASE WHEN w.id_pac IS NULL THEN w.pac_data_ur ELSE p.data_ur END AS pac_data_ur,
                   CASE WHEN w.id_pac IS NULL THEN w.pac_pesel ELSE p.pesel END AS pac_pesel,
                   p.data_zgonu AS pac_data_zgonu,
                   (SELECT k.nazwa FROM wart_kodowa k WHERE k.slownik = 'R_WIZYTY' AND k.kod = w.l_kat_dod) AS rodzaj,
                   (SELECT k.nazwa FROM wart_kodowa k WHERE k.slownik = 'TER_ST_DOST_TER' AND k.kod = w.status)
                       AS nazwa_statusu,
                   CAST(CASE (SELECT min(CASE u.status_platnosci_pac WHEN 'N' THEN 1 WHEN 'D' THEN 2
                                                 WHEN 'Z' THEN 3 WHEN 'U' THEN 4 END)
                                FROM opieka_wyk_uslugi u WHERE u.id_opi = o.id_opi)
                        WHEN 1 THEN 'Do zapłaty' WHEN 2 THEN 'Do zwrotu' WHEN 3 THEN 'Zapłacona' WHEN 4 THEN 'Zwrot'
                        ELSE 'Nie dotyczy' END AS varchar(20)) AS status_platnosci
              FROM ter_wydarzenie w
              JOIN zasob zw ON zw.idk_zas = w.idk_zas
              JOIN ter_r_wydarz r ON r.id_r_wyd = w.id_r_wyd
              LEFT JOIN pacjent p ON p.id_pac = w.id_pac
              LEFT JOIN opieka o ON o.id_opi = w.id_opi AND o.czy_aktualna AND o.r_wizyty <> 'H'
              LEFT JOIN zasob zp ON zp.zas_uzy = o.id_lek_prow
             WHERE w.status <> 'O'
               AND NOT EXISTS (SELECT 1 FROM dbap_upr_dane d
                                WHERE d.sort = 'J' AND d.user_id = get_dbap_user()
                                  AND d.value = coalesce(o.idk_jos, r.idk_jos))
               --WHERE_COND
        ) wyd
         ORDER BY dt_pocz, upper(pac_nii))sql");
    Selects({"pacjent/id_pac"});
    dsetMain.AddCalculated("wiek", FieldType::Integer, [](const DataRow& row) -> Variant {
        const QDate born = row["pac_data_ur"].AsDate();
        // Without a birth date the age stays null, which GetSelectionTitle tests before it adds
        // the age.
        if (!born.isValid())
            return Variant::Null();
        // For a patient who has died, the age stops at the day of death instead of growing until
        // today.
        const QDate died = row["pac_data_zgonu"].AsDate();
        return TPF_Pacjent_FunDod::AgeInYears(born, died.isValid() ? died : Today());
    });

    // The day and the resource bring their own conditions. The patient field has none here,
    // because qbldrMainApply chooses between name and PESEL by what was typed.
    SetFilter(Column{
        Heading{"PACJENCI"},
        PresetLinks(),
        Heading{"ZAAWANSOWANE"},
        Fields{
            {"Data:", Date{"dzien"}.Where(kDayRange)},
            {"Realizujący:", Combo{"realizujacy", "QOLT&ZASOB^OSO"}.AllowEmpty().Where(kResource)},
            {"Komórka organizacyjna:", Lookup{"w.id_r_wyd__EQ", "QOLT&TER_R_WYDARZ"}},
            {"Status:", Combo{"w.status__EQ", "QOLT&TER_ST_DOST_TER"}.AllowEmpty()},
            {"Nazwisko / PESEL:", Text{"pacjent"}.UpperCase().MaxLength(80)},
        },
    });

    SetContent(Grid{
        // Narrow enough that the payment columns are in sight at 1366 wide; the notes take what is left.
        {"pac_nii", 22, "Nazwisko i imię"},
        Col{"wiek", 4, "Wiek"}.Right(),
        Col{"dt_tworz", 16, "Zarejestrowany"}.Format("yyyy-mm-dd hh:nn"),
        Col{"dt_pocz", 16, "Umówiony na"}.Format("yyyy-mm-dd hh:nn"),
        {"rodzaj", 14, "Rodzaj"},
        {"nazwa_statusu", 13, "Status"},
        {"uwagi", 20, "Uwagi"},
        {"czy_platnik_nfz", 5, "Czy~NFZ", Tick{}},
        {"status_platnosci", 12, "Status~płatności"},
    }
                   .Tint(QColor(Qt::darkBlue), [](const DataRow& row) { return row["czy_platnik_nfz"] == "0"; })
                   .WhenEmpty("Brak pacjentów na liście.")
                   .OnActivate([this] { ActivateRow(); }));

    // A commercial visit can be settled in any status, others only in "W" or "R". HasRow comes
    // first, since the tests after it read the current row.
    AddAction("Rozlicz", [this] { Settle(); }).Tag(day_list_tag::kSettle).EnabledWhen([this] {
        return HasRow() && (Field("czy_komercyjna").AsBool() || StatusOf(dsetMain.CurrentRow()) == "W" ||
                            StatusOf(dsetMain.CurrentRow()) == "R");
    });
}

Element TfWizytaPacjenci::PresetLinks()
{
    Elements links;
    for (const PresetRow& row : kPresets) {
        // The text is a function, so the arrow follows marked_ without the links being built
        // again. The address in the link is a dummy: the handler ignores it and uses the captured
        // row.
        links.push_back(Label{[this, row] {
                            const bool marked = marked_ == row.preset;
                            return Markup(marked ? "&#9658; <A href=\"x\">%1</A>" : "<A href=\"x\">%1</A>",
                                          QString(row.label));
                        }}.OnLink([this, row](const QString&) { ApplyPreset(row.preset); }));
    }
    return Column{links};
}

void TfWizytaPacjenci::IntActInitiateExecute()
{
    // Two rows are enough to tell a single active schedule from several. A single one is put in
    // the filter before the preset, which then leaves it alone.
    const auto schedules = db::Rows(R"sql(SELECT id_r_wyd FROM ter_r_wydarz WHERE st_aktual = 'A' LIMIT 2)sql");
    if (schedules.RowCount() == 1)
        Filter("w.id_r_wyd__EQ") = schedules[0]["id_r_wyd"];
    ApplyPreset(Preset::AllToday);
}

void TfWizytaPacjenci::ApplyPreset(Preset preset)
{
    // Day, status, resource and patient are overwritten by every preset, but the cell is filled
    // only when blank, so a cell that the user chose outlasts a change of preset.
    const PresetRow& row = kPresets[static_cast<int>(preset)];
    Filter("dzien") = Today().addDays(row.dayOffset);
    Filter("w.status__EQ") = QString(row.status);
    const QString resource = TPF_Rezerwacje_FunDod::GetUserResource();
    Filter("realizujacy") = resource;
    if (Filter("w.id_r_wyd__EQ").IsBlank())
        Filter("w.id_r_wyd__EQ") = DefaultCellOfResource(resource);
    Filter("pacjent") = QString();
    // Must be set before ApplyFilter, as qbldrMainApply takes it over and clears it; set later, it
    // would mark the next manual apply instead.
    presetApplied_ = preset;
    ApplyFilter();
}

QString TfWizytaPacjenci::DefaultCellOfResource(const QString& resource)
{
    if (resource.isEmpty())
        return {};
    if (const QString unit = TPF_SysAdmin_FunDod::LoadResourceStaffDefaults(resource).Jos; !unit.isEmpty())
        return unit;
    // The first active schedule by name. The rights tested are those of the resource's user, while
    // the list's own query tests the user who is signed in.
    return db::Scalar<QString>(R"sql(
        SELECT r.id_r_wyd FROM ter_r_wydarz r
         WHERE r.st_aktual = 'A'
           AND NOT EXISTS (SELECT 1 FROM dbap_upr_dane d WHERE d.sort = 'J' AND d.user_id = :0 AND d.value = r.idk_jos)
         ORDER BY upper(r.nazwa) LIMIT 1)sql",
                               TPF_Rezerwacje_FunDod::GetResourceUser(resource));
}

void TfWizytaPacjenci::qbldrMainApply()
{
    // An empty day becomes today, so the list is not read for all days at once.
    if (Filter("dzien").IsNull())
        Filter("dzien") = Today();
    const QString typed = Filter("pacjent").AsString().trimmed();
    // The first character decides: "801" searches by the start of the PESEL, "KOW" by the start of
    // the name. The test for empty text must come before front(), which needs at least one
    // character.
    Filter("pacjent_EXPR") = typed.isEmpty() ? QString() : typed.front().isDigit() ? kByPesel : kByName;
    // Any apply but a preset's takes the marker away.
    marked_ = std::exchange(presetApplied_, std::nullopt);
    TfABFDSetsBrw::qbldrMainApply();
}

bool TfWizytaPacjenci::IsActivityCallEnabled(int code)
{
    // Without a row the status is empty and matches none of the codes below, so the calls that
    // depend on it are off.
    const QString status = HasRow() ? StatusOf(dsetMain.CurrentRow()) : QString();
    switch (code) {
    case kChangeBooking:
    case kCancelPosition: return status == "P" || status == "G";
    case kOfficeForVisit: return HasRow();
    case kWithdrawVisit: return status == "W";
    default: return TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
}

QString TfWizytaPacjenci::GetSelectionTitle()
{
    if (!HasRow())
        return "Nie wybrano pacjenta";
    const Variant age = Field("wiek").Value();
    return Markup("<B>%1</B>", Field("pac_nii").AsString()) +
           (age.HasValue() ? Format(", lat %d", age.AsInt()) : QString());
}

TStructuredData TfWizytaPacjenci::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    // A booking may have no patient record; the selection is then an empty record.
    if (HasRow() && Field("id_pac").Value().HasValue())
        selection.Put("pacjent/id_pac", Field("id_pac").Value());
    return selection;
}

TStructuredData TfWizytaPacjenci::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    // Lower forms follow only the patient. Other callers also get the day and the cell, even when
    // the list is empty, so that a new booking can start from them.
    if (kind == TBryAFDataKind::LowerForms)
        return GetSelectionData();
    TStructuredData input = TStructuredData::CreateRecord(kSelection);
    if (Filter("w.id_r_wyd__EQ").Value().HasValue())
        input.Put("id_r_wyd", Filter("w.id_r_wyd__EQ").Value());
    if (Filter("dzien").Value().HasValue())
        input.Put("dt_pocz", Filter("dzien").Value());
    if (!HasRow())
        return input;
    input.Put("zasob/idk_zas", Field("idk_zas").Value());
    input.Put("ter_wydarzenie/id_wydarzenia", Field("id_wydarzenia").Value());
    input.Put("ter_wydarzenie/status", Field("status").Value());
    // Care and patient are put in even when blank, as explicit nulls; the further details of the
    // care go in only when there is one.
    input.Put("opieka/id_opi", Field("id_opi").Value().HasValue() ? Field("id_opi").Value() : Variant::Null());
    input.Put("pacjent/id_pac", Field("id_pac").Value().HasValue() ? Field("id_pac").Value() : Variant::Null());
    if (Field("id_opi").Value().HasValue()) {
        input.Put("opieka/r_wizyty", Field("r_wizyty").Value());
        input.Put("opieka/id_pac", Field("id_pac").Value());
        input.Put("opieka/nr_kuponu", Field("kupon_rum_nr").Value());
    }
    (void)activityId;
    return input;
}

void TfWizytaPacjenci::SearchRow(const QString& text)
{
    const QString wanted = text.trimmed();
    // Empty text leaves the current row alone. Names begin with the surname, so the search goes by
    // its first letters.
    if (!wanted.isEmpty())
        dsetMain.Locate(
            [&](const DataRow& row) { return row["pac_nii"].AsString().startsWith(wanted, Qt::CaseInsensitive); });
}

void TfWizytaPacjenci::RefreshAfterChild(const TStructuredData& output)
{
    if (!output.IsSimple())
        return;
    // Pairs of the output's name and the list's column; they differ for the event, where "id_wyd"
    // is sought in id_wydarzenia.
    static const std::pair<const char*, const char*> kOutputs[] = {
        {"id_wyd", "id_wydarzenia"}, {"id_opi", "id_opi"}, {"id_pac", "id_pac"}};
    for (const auto& [name, field] : kOutputs) {
        if (!output.IsNamed(name))
            continue;
        // The refresh must come before Locate, because a row just added by the child is not in the
        // old data. It is done for an output without a value too, and then no row is sought.
        RefreshData();
        if (output.GetValue().HasValue())
            dsetMain.Locate(field, output.GetValue());
        return;
    }
}

void TfWizytaPacjenci::ActivateRow()
{
    // Activating a row bypasses the menus, so the rule is asked here; on an empty list nothing
    // starts.
    if (IsActivityCallEnabled(kOfficeForVisit))
        Flow().RunCallable(kOfficeForVisit, this);
}

void TfWizytaPacjenci::Settle()
{
    // The action is enabled only with a row, so the field can be read here without another test.
    Flow().StartFromForm(Field("czy_komercyjna").AsBool() ? kSettleCommercialVisit : kSettleVisit, *this);
}
