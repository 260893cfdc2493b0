/*
 * Lists bookings by filter and lets the user pick one planned booking of a patient. In the list,
 * Build ties the query to Conditions, which turns the current filter values into SQL, and the
 * initial action sets starting values before the filter is applied. The selected row then decides
 * which activities can be called and what data they get, while BookingChanged refreshes the list
 * from a booking id. The chooser runs its own query by the patient key, asks for confirmation
 * where needed and returns the id as its result and, within a flow, as the activity's output.
 */
#include "scheduling/forms/booking/bookings_browser.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/resources.h"

using namespace ui;
using namespace booking_activity;

namespace {

constexpr auto kPatientFilter = "w.id_pac__EQ";
// The two period names also serve as parameter names. Conditions spells them out in its SQL as :od
// and :do, so a new value here must be repeated there.
constexpr auto kFrom = "od";
constexpr auto kTo = "do";
constexpr auto kStatusFilter = "status";
// Index of "Zaplanowane" in kStatusChoices. An entry inserted before it would shift the index and
// change what the list shows on opening.
constexpr int kPlanned = 1;

// The name is shown to the user and the condition is SQL added to the list query, so it depends on
// the alias w that Build gives to ter_wydarzenie. "Do przeniesienia" takes planned bookings in two
// cases: no schedule entry for the same resource and visit type that began less than a day earlier
// is still running at the start, or an entry with pow_niedost set covers the start.
struct StatusChoice {
    const char* name;
    const char* condition;
};

/// By the value of the choice.
const std::vector<StatusChoice> kStatusChoices{
    {"Wszystkie", ""},
    {"Zaplanowane", "w.status = 'P'"},
    {"Zrealizowane", "w.status = 'R'"},
    {"Odwołane", "w.status = 'O'"},
    {"Przypisane do kolejki oczekujących", "w.id_plan_przyj IS NOT NULL"},
    {"Nie przypisane do kolejki oczekujących", "w.id_plan_przyj IS NULL"},
    {"Do przeniesienia", R"frag(w.status = 'P' AND (
         NOT EXISTS (SELECT 1 FROM ter_wpis_grafik g JOIN ter_grwp_rwyd r USING (id_wpisu_grafiku)
                      WHERE g.idk_zas = w.idk_zas AND g.pow_niedost IS NULL AND r.id_r_wyd = w.id_r_wyd
                        AND g.dt_start <= w.dt_pocz AND g.dt_start > w.dt_pocz - interval '1 day'
                        AND g.dt_stop > w.dt_pocz)
         OR EXISTS (SELECT 1 FROM ter_wpis_grafik g
                     WHERE g.idk_zas = w.idk_zas AND g.pow_niedost IS NOT NULL
                       AND schedule_covers(g.dt_start, g.dt_stop, w.dt_pocz))))frag"},
    {"W ramach kontraktu NFZ", "w.czy_platnik_nfz = '1'"},
    {"Prywatne", "w.czy_platnik_nfz <> '1'"},
};

// The value of each item is its index as text, for example "2" for "Zrealizowane", and Conditions
// turns it back into an index. Reordering the table therefore changes the meaning of a stored
// value.
ListItems StatusItems()
{
    ListItems items;
    for (std::size_t value = 0; value < kStatusChoices.size(); ++value)
        items.emplace_back(kStatusChoices[value].name, QString::number(value));
    return items;
}

// Makes a LIKE pattern for a value that begins with the typed text: "Kow" becomes "Kow%". A
// backslash is doubled because LIKE reads a single one as its escape character.
QString EscapedPrefix(QString typed)
{
    return typed.replace("\\", "\\\\") + '%';
}

} // namespace

// A booking with id_pac shows the name, PESEL and birth date from pacjent, and one without it
// shows the copies in its own row; the contact prefers the booking's own value over the patient's
// phone. The left joins keep bookings that have no patient, place or visit type, while the plain
// join on z1 requires the staff resource to exist.
void TfTerm_Rezerwacje::Build()
{
    SetCaption("Lista rezerwacji");
    // Packets of rows, since a loose filter can match a register of millions. The flags of the services are read by
    // subqueries, which the server runs for the rows that it sends alone; as a join, the visit would be read for every
    // booking that the filter keeps, and the server would plan parallel workers for it that cost more than they save.
    Query(R"sql(
        SELECT w.id_wydarzenia, w.id_pac, w.status, w.dt_pocz, w.dt_pocz AS godz_pocz, w.dt_konc, w.czy_platnik_nfz,
               CAST(CASE WHEN w.id_pac IS NULL THEN w.pac_nii ELSE p.nazwisko || ' ' || p.imiona END AS varchar(150))
                   AS pac_nii,
               CASE WHEN w.id_pac IS NULL THEN w.pac_pesel ELSE p.pesel END AS pac_pesel,
               CASE WHEN w.id_pac IS NULL THEN w.pac_data_ur ELSE p.data_ur END AS pac_data_ur,
               CAST(coalesce(w.pac_kontakt, p.telefon) AS varchar(40)) AS pac_kontakt,
               w.uwagi, w.idk_zas_miejsca, z1.nazwa AS nazwa_personel, w.id_r_wyd, z2.nazwa AS nazwa_miejsce,
               tr.nazwa AS nazwa_komorki,
               EXISTS (SELECT 1 FROM ter_wydarzenie_uslugi s WHERE s.id_wydarzenia = w.id_wydarzenia) AS czy_uslugi_rez,
               coalesce((SELECT o.czy_komercyjna FROM opieka o WHERE o.id_opi = w.id_opi), false) AS czy_uslugi_wiz
          FROM ter_wydarzenie w
          JOIN zasob z1 ON w.idk_zas = z1.idk_zas
          LEFT JOIN zasob z2 ON w.idk_zas_miejsca = z2.idk_zas
          LEFT JOIN ter_r_wydarz tr ON w.id_r_wyd = tr.id_r_wyd
          LEFT JOIN pacjent p ON p.id_pac = w.id_pac
         WHERE (1 = 1) --WHERE_COND
         ORDER BY w.dt_pocz, w.dt_konc, w.id_wydarzenia)sql")
        .FetchOnDemand();
    // The length is computed from the two times on the client, so it is not a column that the SQL
    // conditions could use. Without a start time it stays null.
    dsetMain.AddCalculated("dlugosc", FieldType::Integer, [](const DataRow& row) -> Variant {
        if (!row["dt_pocz"].HasValue())
            return Variant::Null();
        return TPF_Rezerwacje_FunDod::BookingLength(row["dt_pocz"].AsDateTime(), row["dt_konc"].AsDateTime());
    });
    // The conditions are asked for through this callback, so they are built from the filter values
    // of that moment and not from those present when the form was built.
    qbldrMain.onGetWhereExpr = [this] { return Conditions(); };

    // The personal fields can be typed into only while no patient is chosen. Conditions makes the
    // same test, so both must change together: a field that is disabled here is also ignored
    // there.
    const auto noPatient = [this] { return qbldrMain[kPatientFilter].IsBlank(); };
    SetFilter(Column{
        Group{"Dane pacjenta",
              Fields{
                  {"ID:",
                   Lookup{kPatientFilter, booking_dict::kPatients}.CodeOnly().OnChange([this] { PatientChosen(); })},
                  {"Nazwisko i imię:", Text{"nazwisko"}.UpperCase().MaxLength(150).EnabledWhen(noPatient)},
                  {"Data urodzenia:", Date{"data_ur"}.EnabledWhen(noPatient)},
                  {"PESEL:", Text{"pesel"}.MaxLength(11).EnabledWhen(noPatient)},
                  {"Kontakt:", Text{"kontakt"}.MaxLength(40).EnabledWhen(noPatient)},
              }},
        Group{"Dane rezerwacji",
              Fields{
                  {"Data od - do:", Row{Date{kFrom}, Date{kTo}}},
                  {"Personel:", Lookup{"w.idk_zas__EQ", booking_dict::kStaff}},
                  {"Komórka:", Lookup{"w.id_r_wyd__EQ", booking_dict::kVisitTypes}},
                  {"Miejsce:", Lookup{"w.idk_zas_miejsca__EQ", booking_dict::kPlaces}},
                  {"Status:", Choice{kStatusFilter, StatusItems()}},
              }},
    });
    // The start appears twice, as dt_pocz for the date and as godz_pocz for the hour, because each
    // column has one format. Cancelled bookings, with status O, are tinted, and activating a row
    // runs the booking data activity through the flow.
    SetContent(Grid{
        GridColumn{"dt_pocz", 11, "Data"}.Format("yyyy-mm-dd"),
        GridColumn{"godz_pocz", 6, "Od~godz."}.Format("hh:nn"),
        GridColumn{"dt_konc", 6, "Do~godz."}.Format("hh:nn"),
        GridColumn{"dlugosc", 6, "Czas"}.Text([](const DataRow& row) { return FormatBookingLength(row["dlugosc"]); }),
        {"czy_platnik_nfz", 3, "NFZ", Tick{}},
        {"pac_nii", 30, "Pacjent"},
        {"pac_pesel", 12, "PESEL"},
        {"status", 15, "Status", booking_dict::kStatuses},
        {"idk_zas_miejsca", 10, "Miejsce"},
        {"nazwa_personel", 25, "Personel"},
        {"uwagi", 20, "Uwagi"},
        {"id_r_wyd", 10, "Komórka"},
        {"nazwa_miejsce", 25, "Nazwa miejsca"},
        {"nazwa_komorki", 25, "Nazwa komórki"},
        {"pac_data_ur", 11, "Data ur."},
        {"pac_kontakt", 15, "Kontakt"},
    }
                   .Tint(theme::kBorder, [](const DataRow& row) { return row["status"] == "O"; })
                   .OnActivate([this] { Flow().RunCallable(kBookingData, this); }));
}

// Opens the list on planned bookings from today on, with no end date, and narrows it to one
// patient when key 0 has a value. The filter is applied last, once all starting values are set.
void TfTerm_Rezerwacje::IntActInitiateExecute()
{
    if (GetKeyValue(0).HasValue())
        Filter(kPatientFilter) = GetKeyValue(0);
    Filter(kFrom) = Today();
    Filter(kStatusFilter) = QString::number(kPlanned);
    ApplyFilter();
}

// The base clears the fields first, and then the status is put on the first choice, "Wszystkie".
// In the other order the clearing could wipe that choice. The starting values of today and planned
// are not restored.
void TfTerm_Rezerwacje::ActFilterClearExecute()
{
    TfABFDSetsBrw::ActFilterClearExecute();
    Filter(kStatusFilter) = "0";
}

// Copies the patient's birth date, PESEL and phone into the disabled fields so that the user can
// see whom the id stands for. When no patient is found, for instance after the id is cleared,
// these fields become null. The typed name is dropped in both cases.
void TfTerm_Rezerwacje::PatientChosen()
{
    const auto patient =
        db::FirstRow(R"sql(SELECT data_ur, pesel, telefon FROM pacjent WHERE id_pac = :0)sql", Filter(kPatientFilter));
    Filter("data_ur") = patient ? (*patient)[0] : Variant::Null();
    Filter("pesel") = patient ? (*patient)[1] : Variant::Null();
    Filter("kontakt") = patient ? (*patient)[2] : Variant::Null();
    Filter("nazwisko") = Variant::Null();
}

// Builds the WHERE text in steps. The query builder gives the first part, and the period, the
// personal data and the status are added here because they need more than a plain comparison with
// one column.
QString TfTerm_Rezerwacje::Conditions()
{
    QString where = qbldrMain.BuildWhereWithParams();
    // The start is a timestamp, so the day is turned into its midnight. With both ends on the
    // 10th, the range runs from the 10th at 0:00 up to, but not including, the 11th at 0:00, which
    // is one whole day.
    if (!Filter(kFrom).IsNull())
        qbldrMain.AddParamCondition(where, "w.dt_pocz >= :od", kFrom, QDateTime(Filter(kFrom).AsDate(), QTime(0, 0)));
    // The end day is included.
    if (!Filter(kTo).IsNull())
        qbldrMain.AddParamCondition(where, "w.dt_pocz < :do", kTo,
                                    QDateTime(Filter(kTo).AsDate().addDays(1), QTime(0, 0)));
    // With a chosen patient these fields hold that patient's data from pacjent. Comparing them
    // with the copies in the booking row would lose bookings whose copies differ or are missing,
    // so the id alone decides.
    if (qbldrMain[kPatientFilter].IsBlank()) {
        // The copies kept in the booking row, each compared by its beginning.
        if (const QString name = Filter("nazwisko").AsString(); !name.isEmpty())
            qbldrMain.AddParamCondition(where, "upper(w.pac_nii) LIKE upper(:nazwisko)", "nazwisko",
                                        EscapedPrefix(name));
        // Unlike the text fields around it, the birth date must match exactly.
        if (!Filter("data_ur").IsNull())
            qbldrMain.AddParamCondition(where, "w.pac_data_ur = :data_ur", "data_ur", Filter("data_ur").AsDate());
        if (const QString pesel = Filter("pesel").AsString(); !pesel.isEmpty())
            qbldrMain.AddParamCondition(where, "w.pac_pesel LIKE :pesel", "pesel", EscapedPrefix(pesel));
        if (const QString contact = Filter("kontakt").AsString(); !contact.isEmpty())
            qbldrMain.AddParamCondition(where, "w.pac_kontakt LIKE :kontakt", "kontakt", EscapedPrefix(contact));
    }
    // Text that is not a number, such as a cleared choice, converts to 0 and so selects the first
    // entry. The size check keeps a larger number from reading past the end of the table.
    const std::size_t status = Filter(kStatusFilter).AsString().toUInt();
    // The condition is constant text from the table, so it is joined directly, while the filter
    // values above go in as parameters. The parentheses keep a compound condition together after
    // the AND.
    if (status < kStatusChoices.size() && *kStatusChoices[status].condition)
        where += QString(where.isEmpty() ? "" : " AND ") + "(" + kStatusChoices[status].condition + ")";
    return where;
}

// Hands a called activity the filter's start day, staff, visit type and place as defaults, and the
// selected booking when the activity works on an existing one. Blank filters are left out of the
// record.
TStructuredData TfTerm_Rezerwacje::RetrieveAFData(TBryAFDataKind /*kind*/, int activityId)
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    if (!Filter(kFrom).IsNull())
        selection.Put(booking_path::kStart, QDateTime(Filter(kFrom).AsDate(), QTime(0, 0)));
    for (const auto& [filter, path] :
         {std::pair{"w.idk_zas__EQ", booking_path::kResource}, std::pair{"w.id_r_wyd__EQ", booking_path::kVisitType},
          std::pair{"w.idk_zas_miejsca__EQ", booking_path::kPlace}})
        if (!Filter(filter).IsBlank())
            selection.Put(path, Filter(filter));
    // A new booking or registration must not inherit the row that happens to be selected, so it
    // gets the filter values only. For other activities, a booking without a patient record passes
    // no patient.
    if (HasRow() && activityId != kNewBooking && activityId != kNewRegistration) {
        selection.Put(booking_path::kBooking, Field("id_wydarzenia"));
        selection.Put(booking_path::kStatus, Field("status"));
        if (!Field("id_pac").IsNull())
            selection.Put(booking_path::kPatient, Field("id_pac"));
    }
    return selection;
}

bool TfTerm_Rezerwacje::IsActivityCallEnabled(int code)
{
    // With no row the status stays empty and equals none of the letters below, so those cases give
    // false before any other field is read.
    const QString status = HasRow() ? Field("status").AsString() : QString();
    switch (code) {
    case kBookingData: return HasRow();
    case kCancelBooking:
    case kRegistration: return status == "P";
    case kChangeBookEntry: return status == "P" || status == "G";
    // A planned booking can be settled only while it has no planned services. With status G, W or
    // R it depends on the commercial flag of the linked care, which the query gives as false when
    // there is none. So P with services is refused, and R with the flag is allowed.
    case kSettleBooking:
        return (status == "P" && !Field("czy_uslugi_rez").AsBool()) ||
               ((status == "G" || status == "W" || status == "R") && Field("czy_uslugi_wiz").AsBool());
    default: return TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
}

// Only a simple value named id_wyd is accepted, and other output leaves the list as it is. With an
// id, the list is reloaded and that booking located; with an empty value it is only reloaded.
void TfTerm_Rezerwacje::BookingChanged(const TStructuredData& output)
{
    if (!output.IsSimple() || !output.IsNamed("id_wyd"))
        return;
    if (output.GetValue().HasValue())
        RefreshAndLocate("id_wydarzenia", {output.GetValue()});
    else
        RefreshData();
}

void TfTerm_RezerwacjePacWybor::Build()
{
    SetCaption("Lista rezerwacji");
    Query(R"sql(
        SELECT w.id_wydarzenia, w.dt_pocz, w.id_r_wyd, w.idk_zas, w.idk_zas_miejsca, z.nazwa AS nazwa_personel,
               EXISTS (SELECT 1 FROM ter_wydarzenie_uslugi s WHERE s.id_wydarzenia = w.id_wydarzenia) AS czy_uslugi
          FROM ter_wydarzenie w
          LEFT JOIN zasob z ON z.idk_zas = w.idk_zas
         WHERE w.status = 'P' AND w.dt_pocz >= current_date AND w.id_pac = :idpac
         ORDER BY w.dt_pocz, w.dt_konc)sql")
        .Link("idpac", Key{0});
    // The heading is read before the content is put together, because the label is made from it.
    // If the patient is not found it stays empty.
    if (const auto patient = db::FirstRow(R"sql(
            SELECT CAST(nazwisko || ' ' || imiona AS varchar(150)), plec FROM pacjent WHERE id_pac = :0)sql",
                                          GetKeyValue(0)))
        patient_ = Markup(" <B>%1</B> (%2)", (*patient)[0].AsString(), (*patient)[1].AsString());
    SetContent(Column{
        Label{patient_},
        Grid{
            GridColumn{"dt_pocz", 16, "Termin"}.Format("yyyy-mm-dd hh:nn"),
            {"id_r_wyd", 20, "Komórka", booking_dict::kVisitTypes},
            {"idk_zas", 20, "Personel", booking_dict::kStaff},
            {"idk_zas_miejsca", 20, "Miejsce", booking_dict::kPlaces},
        }
            .OnActivate(ActChoice),
    });
    SetButtons(Row{Spacer{}, Button(ActChoice), Button("Wyjście", ModalResult::Cancel)});
}

// Both warnings come before anything is stored, so a refusal leaves the dialog without a result.
// They can follow one another: a booking for tomorrow with another doctor asks twice when the
// office calls.
void TfTerm_RezerwacjePacWybor::ActChoiceExecute()
{
    if (!HasRow())
        return;
    // Only the dates are compared, so a booking for later today passes without a question.
    if (Field("dt_pocz").AsDate() > Today() &&
        !TMessageBox::ConfirmWarning("Wybrano rezerwację zaplanowaną na przyszły termin\r\n\r\nKontynuować?"))
        return;
    if (Param() == kForOffice && Field("idk_zas").AsString() != TPF_Rezerwacje_FunDod::GetUserResource(0) &&
        !TMessageBox::ConfirmWarning(Format(
            "Wizyta została zaplanowana do lekarza %s.\r\n"
            "Rozpoczęcie realizacji spowoduje, że lekarz ten nie będzie miał możliwości edycji tej wizyty.\r\n\r\n"
            "Czy na pewno rozpocząć realizację wizyty?",
            Field("nazwa_personel").AsString())))
        return;
    resultValue = Field("id_wydarzenia");
    // The dialog can also be opened outside a flow, and then resultValue alone carries the choice.
    // The output has the name that BookingChanged of the list accepts.
    if (auto* activity = HasFlow() ? Flow().ActivityOf(*this) : nullptr)
        activity->output = {"id_wyd", Field("id_wydarzenia")};
    // The base action runs last, when the result and the output are already set.
    TfABFDSetsDlg::ActChoiceExecute();
}
