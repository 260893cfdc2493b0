/*
 * Shows the bookings of one day in a grid beside a month calendar and marks those that conflict.
 * The day's filter is the state that the rest follows: its date, staff, visit type and place
 * become the query's conditions in DayConditions, the parameters of the lists in ResourceChanged
 * and the scope of the calendar's colours. The search by name and PESEL lives in the main filter
 * and has conditions of its own. Other activities get the filter and the current row through
 * GetSelectionData, and their results come back through ApplyChosenTerm and BookingChanged.
 */
#include "scheduling/forms/booking/appointment_book.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/planner/month_calendar.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/forms/slots/month_colours.h"
#include "scheduling/logic/booking_rules.h"

#include <QKeyEvent>

using namespace ui;
using namespace booking_activity;

namespace {

constexpr auto kDay = "dzien";
// DayConditions cuts the column's name out of these three, dropping two characters in front and
// four at the end, so the form "w.column__EQ" has to be kept.
constexpr auto kResource = "w.idk_zas__EQ";
constexpr auto kVisitType = "w.id_r_wyd__EQ";
constexpr auto kPlace = "w.idk_zas_miejsca__EQ";
constexpr auto kShowRealised = "zrealizowane";
constexpr auto kQueueOnly = "tylko_kolejka";

// Used by both RowColour and Legend, so the legend cannot drift away from the rows.
constexpr QColor kRealised{0x80, 0x80, 0x00};
constexpr QColor kConflict{0xFF, 0x00, 0x00};
constexpr QColor kPrivate{0x00, 0x00, 0x80};
constexpr QColor kToPay{0x00, 0x80, 0x00};

// The first rule that fits wins, so the order is the order of importance. A realised booking ("R")
// whose visit still has something to pay ("N") gets kToPay and not kRealised.
QColor RowColour(const DataRow& row)
{
    if (row["status_platnosci"] == "N" || row["status_platnosci"] == "D")
        return kToPay;
    if (row["status"] == "R")
        return kRealised;
    // The query works out czy_konflikt for all the rows shown, but only those in status "P" are
    // coloured for it.
    if (row["status"] == "P" && row["czy_konflikt"].AsBool())
        return kConflict;
    // An invalid QColor stands for "no colour of its own"; the legend shows these rows as black.
    return row["czy_platnik_nfz"] == "1" ? QColor() : kPrivate;
}

// The two-argument arg fills both places at once, so a percent sign in the text could not be taken
// for a place marker. colour.name() gives the form that the FONT tag needs, "#008000" for kToPay.
Element Legend()
{
    const auto entry = [](const QColor& colour, const QString& text) {
        return QString("<FONT color=\"%1\">■</FONT> %2   ").arg(colour.name(), text);
    };
    return Label{entry(Qt::black, "w ramach kontraktu NFZ") + entry(kPrivate, "wizyty prywatne") +
                 entry(kRealised, "zrealizowane") + entry(kConflict, "pozycje kolidujące") +
                 entry(kToPay, "do zapłaty/zwrotu")};
}

// The colon is there in even seconds and a space in odd ones, which makes it blink: 09:05:08 gives
// "09:05" and a second later "09 05". Hours and minutes are padded to two digits.
QString Clock()
{
    const QDateTime now = Now();
    const QString separator = now.time().second() % 2 == 0 ? ":" : " ";
    return QString("Dzisiaj: <B>%1</B>  <B>%2%3%4</B>")
        .arg(FormatDate(now.date()))
        .arg(now.time().hour(), 2, 10, QChar('0'))
        .arg(separator)
        .arg(now.time().minute(), 2, 10, QChar('0'));
}

} // namespace

// The callback is empty because the label takes its text from Clock() by itself; the timer only
// gives the beat, and runs from IntActInitiateExecute on.
TfTerm_Terminarz::TfTerm_Terminarz() : clock_(*this, 1000, [] {}) {}

// The filters narrow only pokazane; dnia reads the bookings of the shown staff again, so a booking
// hidden by a filter can still put a shown one in conflict. For the same staff, visit type and
// place, 9:00-10:00 and 9:30-10:00 mark the second alone: the latest end before it, 10:00, is past
// 9:30. Two that begin at 9:00 and last a while are both marked, as the count of 2 exceeds 1. A
// booking without a visit type matches no window, so it counts as a conflict.
void TfTerm_Terminarz::Build()
{
    SetCaption("Terminarz");
    // The day is a range of dt_pocz, so that the index on dt_pocz serves a day of a register of millions of bookings.
    // A booking conflicts with a block of its staff, with another booking of its staff, visit type and place that began
    // before it (or with it) less than a day earlier and still lasts, or with the want of a working window of its visit
    // type that began less than a day earlier and still lasts. Each is found for the whole day at once, from the day's
    // bookings, blocks and windows, and not row by row; the day's bounds are the parameters of the day's conditions.
    // A booking shorter than a day that still lasts began less than a day earlier, so for those the latest end of the
    // bookings before it in the order of beginnings is enough, a running maximum that the server keeps in one pass;
    // a frame that slides over the day would make it read the whole frame again for every booking, which grows with
    // the square of a busy day. The bookings that begin with it are counted apart, and the rare ones of a day or more
    // are paired with the bookings of the less than a day after their beginning. The staff, visit type and place only
    // group the bookings, so they are compared byte by byte rather than sorted in the language's order.
    Query(R"sql(
        WITH pokazane AS MATERIALIZED (
            SELECT row_number() OVER (ORDER BY w.dt_pocz, w.dt_konc, w.id_wydarzenia) AS numer, w.id_wydarzenia,
                   w.id_pac, w.status, w.dt_pocz, w.dt_konc, w.czy_platnik_nfz, w.idk_zas, w.idk_zas_miejsca,
                   w.id_r_wyd, w.uwagi, w.dt_tworz, w.id_opi,
                   z1.nazwa AS nazwa_personel, z2.nazwa AS nazwa_miejsce, r.nazwa AS nazwa_komorka,
                   CASE WHEN w.id_plan_przyj IS NULL THEN '0' ELSE '1' END AS czy_kolejka,
                   CASE WHEN w.id_pac IS NULL THEN w.pac_nii ELSE CAST(p.nazwisko || ' ' || p.imiona AS varchar(150))
                   END AS pac_nii,
                   CASE WHEN w.id_pac IS NULL THEN w.pac_pesel ELSE p.pesel END AS pac_pesel,
                   CASE WHEN w.id_pac IS NULL THEN w.pac_data_ur ELSE p.data_ur END AS pac_data_ur,
                   p.id_dodatkowy, u.nazwa AS uzytkownik,
                   EXISTS (SELECT 1 FROM ter_wydarzenie_uslugi s WHERE s.id_wydarzenia = w.id_wydarzenia)
                       AS czy_uslugi_rez,
                   coalesce(o.czy_komercyjna, false) AS czy_uslugi_wiz,
                   coalesce((SELECT CASE WHEN bool_or(s.status_platnosci_pac = 'N') THEN 'N'
                                         WHEN bool_or(s.status_platnosci_pac = 'D') THEN 'D'
                                         WHEN bool_or(s.status_platnosci_pac = 'Z') THEN 'Z'
                                         WHEN bool_or(s.status_platnosci_pac = 'U') THEN 'U' END
                               FROM opieka_wyk_uslugi s WHERE s.id_opi = w.id_opi), 'X') AS status_platnosci
              FROM ter_wydarzenie w
              JOIN zasob z1 ON z1.idk_zas = w.idk_zas
              LEFT JOIN zasob z2 ON z2.idk_zas = w.idk_zas_miejsca
              LEFT JOIN ter_r_wydarz r ON r.id_r_wyd = w.id_r_wyd
              LEFT JOIN dbap_uzytkownicy u ON u.kod = w.uzy_tworz
              LEFT JOIN pacjent p ON p.id_pac = w.id_pac
              LEFT JOIN opieka o ON o.id_opi = w.id_opi
             WHERE (1 = 1) /*@FILTER_COND_BEG0*//*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*//*@FILTER_COND_END1*/),
        dnia AS MATERIALIZED (
            SELECT cw.id_wydarzenia, cw.idk_zas, cw.id_r_wyd, cw.idk_zas_miejsca, cw.dt_pocz, cw.dt_konc
              FROM ter_wydarzenie cw
             WHERE cw.status <> 'O' AND cw.idk_zas IN (SELECT idk_zas FROM pokazane)
               AND cw.dt_pocz > CAST(:dzien_od AS timestamp) - interval '1 day' AND cw.dt_pocz < :dzien_do),
        nakladki AS (
            SELECT cw.id_wydarzenia,
                   cw.id_r_wyd IS NOT NULL AND cw.idk_zas_miejsca IS NOT NULL
                   AND (max(cw.dt_konc) FILTER (WHERE cw.dt_konc - cw.dt_pocz < interval '1 day')
                            OVER (PARTITION BY cw.idk_zas COLLATE "C", cw.id_r_wyd COLLATE "C", cw.idk_zas_miejsca COLLATE "C"
                                  ORDER BY cw.dt_pocz, cw.id_wydarzenia
                                  ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) > cw.dt_pocz
                        OR count(*) FILTER (WHERE cw.dt_konc > cw.dt_pocz)
                               OVER (PARTITION BY cw.idk_zas COLLATE "C", cw.id_r_wyd COLLATE "C", cw.idk_zas_miejsca COLLATE "C", cw.dt_pocz)
                           > CASE WHEN cw.dt_konc > cw.dt_pocz THEN 1 ELSE 0 END) AS czy_nakryta
              FROM dnia cw),
        nakryte_dlugimi AS (
            SELECT cw.id_wydarzenia
              FROM dnia cw
              JOIN (SELECT * FROM dnia WHERE dt_konc - dt_pocz >= interval '1 day') l
                ON l.idk_zas = cw.idk_zas AND l.id_r_wyd = cw.id_r_wyd AND l.idk_zas_miejsca = cw.idk_zas_miejsca
               AND l.id_wydarzenia <> cw.id_wydarzenia AND l.dt_pocz <= cw.dt_pocz
               AND l.dt_pocz > cw.dt_pocz - interval '1 day' AND l.dt_konc > cw.dt_pocz),
        blokady AS MATERIALIZED (
            SELECT idk_zas, dt_start, dt_stop FROM ter_wpis_grafik
             WHERE pow_niedost IS NOT NULL AND dt_stop > :dzien_od AND dt_start < :dzien_do),
        okna AS MATERIALIZED (
            SELECT cg.idk_zas, cg.dt_start, cg.dt_stop, cr.id_r_wyd
              FROM ter_wpis_grafik cg
              JOIN ter_grwp_rwyd cr USING (id_wpisu_grafiku)
             WHERE cg.pow_niedost IS NULL AND cr.encja_r_wyd = 'R_WYD'
               AND cg.dt_start > CAST(:dzien_od AS timestamp) - interval '1 day' AND cg.dt_start < :dzien_do),
        zablokowane AS (
            SELECT s.id_wydarzenia
              FROM pokazane s
              JOIN blokady b ON b.idk_zas = s.idk_zas AND b.dt_start <= s.dt_pocz AND b.dt_stop > s.dt_pocz),
        w_oknie AS (
            SELECT s.id_wydarzenia
              FROM pokazane s
              JOIN okna g ON g.idk_zas = s.idk_zas AND g.id_r_wyd = s.id_r_wyd AND g.dt_start <= s.dt_pocz
               AND g.dt_start > s.dt_pocz - interval '1 day' AND g.dt_stop > s.dt_pocz)
        SELECT s.*,
               (coalesce(n.czy_nakryta, false) OR s.id_wydarzenia IN (SELECT id_wydarzenia FROM nakryte_dlugimi)
                OR s.id_wydarzenia IN (SELECT id_wydarzenia FROM zablokowane)
                OR s.id_wydarzenia NOT IN (SELECT id_wydarzenia FROM w_oknie)) AS czy_konflikt
          FROM pokazane s
          LEFT JOIN nakladki n ON n.id_wydarzenia = s.id_wydarzenia
         ORDER BY s.dt_pocz, s.dt_konc)sql");
    // Without a beginning there is no length, and the cell stays empty. The grid's column formats
    // the number with FormatBookingLength.
    dsetMain.AddCalculated("dlugosc", FieldType::Integer, [](const DataRow& row) -> Variant {
        if (!row["dt_pocz"].HasValue())
            return Variant::Null();
        return TPF_Rezerwacje_FunDod::BookingLength(row["dt_pocz"].AsDateTime(), row["dt_konc"].AsDateTime());
    });
    // The letters come from the query, which takes the first of N, D, Z and U found among the
    // visit's services: one unpaid service among paid ones makes the whole row "Do zapłaty". X
    // means that none was found, also when there is no visit. An unknown letter would give an
    // empty text. The table is static, so it is not built again for each row.
    dsetMain.AddCalculated("nazwa_statusu_platnosci", FieldType::String, [](const DataRow& row) -> Variant {
        static const QHash<QString, QString> names{
            {"N", "Do zapłaty"}, {"D", "Do zwrotu"}, {"Z", "Zapłacona"}, {"U", "Zwrot"}, {"X", "Nie dotyczy"}};
        return names.value(row["status_platnosci"].AsString());
    });

    // The two filters each build their own conditions: the day's from this builder, the search
    // from the main one.
    TBrySQLQryBuilder& day = SecondFilter();
    day.onGetWhereExpr = [this] { return DayConditions(); };
    qbldrMain.onGetWhereExpr = [this] { return SearchConditions(); };
    SetFilter(Fields{
        {"Nazwisko:", Text{"nazwisko"}.MaxLength(100)},
        {"PESEL:", Text{"pesel"}.MaxLength(11)},
    });

    // Source(day) ties these fields to the day's filter instead of the main one. Only the date and
    // the staff have change handlers, because other lists depend on them; nothing here depends on
    // the visit type or the place.
    const Element dayControls =
        Form{
            {"Data:", Date{kDay}.OnChange([this] { DayChanged(); })},
            {"Personel:",
             Lookup{kResource, booking_dict::kStaffOfDay}.As(edPersonel_).OnChange([this] { ResourceChanged(); })},
            {"Komórka:", Lookup{kVisitType, booking_dict::kVisitTypesOfDay}.As(edKomorka_)},
            {"Miejsce:", Lookup{kPlace, booking_dict::kPlacesOfDay}.As(edMiejsce_)},
            {"", Row{Check{kShowRealised, "Pokaż zrealizowane"}, Check{kQueueOnly, "Tylko wymagające kolejki oczek."}}},
        }
            .Source(day);

    // czy_konflikt has no column, it shows only through the row's colour. "numer" is counted by
    // the query in the order of beginnings, among the rows that the filters let through.
    std::vector<GridColumn> columns{
        {"numer", 4, "L.p."},
        GridColumn{"dt_pocz", 6, "Godzina"}.Format("hh:nn"),
        GridColumn{"dlugosc", 5, "Czas"}.Text([](const DataRow& row) { return FormatBookingLength(row["dlugosc"]); }),
        {"pac_nii", 28, "Pacjent"},
        {"pac_pesel", 12, "PESEL"},
        {"czy_platnik_nfz", 4, "NFZ", Tick{}},
        {"czy_kolejka", 6, "Kolejka", Tick{}},
        {"uwagi", 16, "Uwagi"},
        {"nazwa_personel", 20, "Personel"},
        {"status", 16, "Status", booking_dict::kStatuses},
        {"idk_zas_miejsca", 8, "Miejsce"},
        {"id_r_wyd", 8, "Komórka"},
        {"nazwa_miejsce", 16, "Nazwa miejsca"},
        {"nazwa_komorka", 20, "Nazwa komórki"},
        {"pac_data_ur", 10, "Data ur."},
        {"id_dodatkowy", 10, "Dodatkowy ID"},
        {"uzytkownik", 16, "Wpisał"},
        GridColumn{"dt_tworz", 16, "Data wpisu"}.Format("dd-mm-yyyy hh:nn"),
        {"nazwa_statusu_platnosci", 12, "Status płatności"},
    };

    SetContent(Column{
        Row{Group{"Dzień", dayControls}.Stretch(),
            Column{Custom<MonthCalendar>().As(calendar_), Label{[] { return Clock(); }}}},
        Grid(columns).Style([](const DataRow& row) { return CellStyle{.text = RowColour(row)}; }).OnActivate([this] {
            Flow().RunCallable(kBookingData, this);
        }),
        Legend(),
    });
    // Set after SetContent, which makes the calendar that calendar_ points to. The chosen day goes
    // into the filter, so it takes the same way as a typed one. The lambda refers to the form's
    // own filter and not to a local of Build, so it stays valid after Build ends.
    calendar_->onDayChosen = [&day](QDate chosen) { day.Set(kDay, chosen); };
    // Turning the month alone leaves the day and the grid as they are; only the colours are needed
    // anew.
    calendar_->onMonthChanged = [this] { ColourCalendar(); };
}

void TfTerm_Terminarz::IntActInitiateExecute()
{
    TBrySQLQryBuilder& day = SecondFilter();
    // Both ticks get a definite value first, so that the day is set last, with the rest of the
    // filter ready.
    day.Set(kShowRealised, false);
    day.Set(kQueueOnly, false);
    // Posted as the data open, which happens once.
    day.Set(kDay, Today());
    clock_.StartRepeating();
}

// Can be invalid while the date field is empty; DayConditions and GetSelectionData test for that
// before they build on it.
QDate TfTerm_Terminarz::Day()
{
    return SecondFilter()[kDay].AsDate();
}

// The order has to be that of the fields of ScheduleScope: staff, visit type, place. A field that
// is not filled in comes as an empty text, which GetSelectionData leaves out.
ScheduleScope TfTerm_Terminarz::Scope()
{
    TBrySQLQryBuilder& day = SecondFilter();
    return {day[kResource].AsString(), day[kVisitType].AsString(), day[kPlace].AsString()};
}

void TfTerm_Terminarz::DayChanged()
{
    TBrySQLQryBuilder& day = SecondFilter();
    // The book always shows some day, so a cleared date is replaced by the calendar's. The rest is
    // left to the change that this makes.
    if (day[kDay].IsNull()) {
        day.Set(kDay, calendar_->Date());
        return;
    }
    // The lists depend on the date as well as on the staff, hence the call of ResourceChanged
    // after the calendar has moved.
    calendar_->SetDate(Day());
    ResourceChanged();
}

void TfTerm_Terminarz::ResourceChanged()
{
    // The day's staff, and the visit types and places that the chosen member of the staff serves that day.
    const QString date = FormatDate(Day(), "yyyy-mm-dd");
    const QString resource = SecondFilter()[kResource].AsString();
    // Parameters are set only when they differ, which spares the lists a needless change. The list
    // of staff depends on the day alone, so choosing another person does not touch it.
    if (edPersonel_->Params().par1 != date)
        edPersonel_->SetDictPar1(date);
    // Visit types and places share one pair of parameters, the date as text and the staff, for
    // example {"2024-03-05", "A1"}. An empty staff is passed on as an empty text.
    for (TtvSluEdit* edit : {edKomorka_, edMiejsce_})
        if (edit->Params() != DictParams{date, resource})
            edit->SetParams({date, resource});
}

QString TfTerm_Terminarz::DayConditions()
{
    TBrySQLQryBuilder& day = SecondFilter();
    QString where;
    // A field left blank adds no condition. "w.idk_zas_miejsca__EQ" loses "w." and "__EQ" and
    // gives "w.idk_zas_miejsca = :idk_zas_miejsca", with the same name for column and parameter.
    for (const char* field : {kResource, kVisitType, kPlace})
        if (!day[field].IsBlank())
            day.AddParamCondition(where, QString("w.%1 = :%1").arg(QString(field).mid(2).chopped(4)),
                                  QString(field).mid(2).chopped(4), day[field].Value());
    // Falls back to today, so both bounds get a value even while the date is empty. The query
    // names them outside the filter's conditions too and could not run without them.
    const QDate shown = Day().isValid() ? Day() : Today();
    // The query's search for conflicts reads these two as well.
    day.AddParamCondition(where, "w.dt_pocz >= :dzien_od", "dzien_od", QDateTime(shown, QTime(0, 0)));
    // The end is the next midnight and is itself left out: a booking at 23:59 belongs to this day,
    // one at 00:00 to the next, and none falls between two days.
    day.AddParamCondition(where, "w.dt_pocz < :dzien_do", "dzien_do", QDateTime(shown.addDays(1), QTime(0, 0)));
    where += day[kShowRealised].AsBool() ? " AND w.status <> 'O'" : " AND w.status IN ('P', 'G')";
    // The same test on id_plan_przyj fills the "Kolejka" column, so with this tick each row shown
    // has that column ticked.
    if (day[kQueueOnly].AsBool())
        where += " AND w.id_plan_przyj IS NOT NULL";
    return where;
}

QString TfTerm_Terminarz::SearchConditions()
{
    QString where;
    // Adds a search by the beginning of a value, regardless of case: "kow" finds "Kowalska Anna"
    // but not "Nowakowska Anna". An empty field adds nothing.
    const auto prefix = [&](const QString& field, const QString& column) {
        QString typed = qbldrMain[field].AsString();
        if (typed.isEmpty())
            return;
        // The backslash is the escape character of ILIKE, so a typed one is doubled to stand for
        // itself. A typed % or _ still works as a wildcard: "%ski" finds "ski" anywhere in the
        // value. The text travels as a parameter and is not pasted into the SQL.
        qbldrMain.AddParamCondition(where, QString("(%1) ILIKE :%2").arg(column, field), field,
                                    typed.replace("\\", "\\\\") + '%');
    };
    // Both expressions choose as the query's columns do: the patient's record if the booking has
    // one, otherwise what was written in the booking itself. Surname and first names are joined by
    // a space, so "Kowalska An" narrows the search further.
    prefix("nazwisko", "CASE WHEN w.id_pac IS NULL THEN w.pac_nii ELSE p.nazwisko || ' ' || p.imiona END");
    prefix("pesel", "CASE WHEN w.id_pac IS NULL THEN w.pac_pesel ELSE p.pesel END");
    return where;
}

// Colours after the base class has opened the data, so a filter that brought new rows brings the
// matching colours too.
void TfTerm_Terminarz::datamgrMainOpenData()
{
    TfABFDSetsBrw::datamgrMainOpenData();
    ColourCalendar();
}

void TfTerm_Terminarz::ColourCalendar()
{
    if (!calendar_)
        return;
    const ScheduleScope scope = Scope();
    // The colours depend only on the scope and the month, so moving to another day of the same
    // month or searching by name does not work them out again.
    if (scope == colouredScope_ && calendar_->Month() == colouredMonth_)
        return;
    // Noted before the colouring, so a call that came back here during it would find nothing to
    // do.
    colouredScope_ = scope;
    colouredMonth_ = calendar_->Month();
    TKalendarz::ColourMonth(*calendar_, scope);
}

// Only what is known is put in, and a missing value stays absent instead of empty. Staff, visit
// type and place come from the filter and not from the row, while the patient comes from the row:
// a new booking called from here starts with the patient of the current row and the staff of the
// filter.
TStructuredData TfTerm_Terminarz::GetSelectionData()
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    // The midnight of the day shown, not the hour of the current row. booking_path:: is spelled
    // out because kResource, kVisitType and kPlace alone mean the filter's fields in this file.
    if (Day().isValid())
        selection.Put(booking_path::kStart, QDateTime(Day(), QTime(0, 0)));
    const ScheduleScope scope = Scope();
    if (!scope.resource.isEmpty())
        selection.Put(booking_path::kResource, scope.resource);
    if (!scope.visitType.isEmpty())
        selection.Put(booking_path::kVisitType, scope.visitType);
    if (!scope.place.isEmpty())
        selection.Put(booking_path::kPlace, scope.place);
    if (HasRow()) {
        selection.Put(booking_path::kBooking, Field("id_wydarzenia"));
        selection.Put(booking_path::kStatus, Field("status"));
        // Left out for a booking without a patient record; Settle takes the absence as the sign to
        // ask for a patient.
        if (!Field("id_pac").IsNull())
            selection.Put(booking_path::kPatient, Field("id_pac"));
    }
    return selection;
}

bool TfTerm_Terminarz::IsActivityCallEnabled(int code)
{
    // Empty without a row, so the cases that compare the status come out false on their own and do
    // not reach Field on an empty grid.
    const QString status = HasRow() ? Field("status").AsString() : QString();
    switch (code) {
    case kBookingData:
    case kPrintBooking: return HasRow();
    // These need a patient record and not just a name written in the booking.
    case kPrintPatientData:
    case kPrintCoupon:
    case kRegisterCoupon:
    case kPrintBlankPrescriptions: return HasRow() && !Field("id_pac").IsNull();
    case kChangeBookEntry: return status == "P" || status == "G";
    case kRegistration: return status == "P";
    case kSettleBooking:
        // Follows Settle: a booking in "P" can be settled while it has no services yet, a later
        // status only when its visit is commercial.
        return (status == "P" && !Field("czy_uslugi_rez").AsBool()) ||
               ((status == "G" || status == "W" || status == "R") && Field("czy_uslugi_wiz").AsBool());
    default: return TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
}

void TfTerm_Terminarz::ApplyChosenTerm(const TStructuredData& term)
{
    // An activity that ended without a chosen term gives some other output or none, and the filter
    // then stays as it was.
    if (!term.IsRecord() || !term.IsNamed("termin"))
        return;
    TBrySQLQryBuilder& day = SecondFilter();
    // Set in the order in which the lists depend on each other: the staff on the day, the visit
    // type and the place on both.
    day.Set(kDay, term.ValueAt("data").AsDate());
    day.Set(kResource, term.ValueAt("personel"));
    day.Set(kVisitType, term.ValueAt("komorka"));
    day.Set(kPlace, term.ValueAt("miejsce"));
    // Posted once after all four values, so that the term is applied as a whole.
    day.Record().PostIfEditing();
}

void TfTerm_Terminarz::BookingChanged(const TStructuredData& output)
{
    // A number leads back to its row after the refresh. A deletion gives "id_wyd" with null, and
    // other activities may give a record or another name; there is no row to find then, so the
    // data are only read again.
    if (output.IsSimple() && output.IsNamed("id_wyd") && output.GetValue().HasValue())
        RefreshAndLocate("id_wydarzenia", {output.GetValue()});
    else
        RefreshData();
}
