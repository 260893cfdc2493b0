// The parts of the history outside the visits, each dated: cancelled bookings, prescriptions without a visit, test
// results and sick notes for the care of another. They are not shown beside a visit.
#include "office/logic/history/history_xml.h"
#include "office/logic/history/visit_history.h"

#include "data/db.h"
#include "platform/values/format.h"

using namespace visit_history;

namespace {

/// What the report asks for, as the statements take it.
struct Scope {
    int patient;
    // Bounds for timestamps, the first included and the second not: the statements test t >= from
    // AND t < to, and coalesce turns a null into an infinite bound.
    Variant from, to;
    /// The first and the last day; null for no bound.
    Variant firstDay, lastDay;
    // Array literals for the server. An empty array has cardinality 0 and lifts its filter, so no
    // choice of cells or doctors means no limit.
    QString cells, doctors;
};

// Adds the bookings with status 'O'. The period is tested on the start alone, so a booking that
// starts just before the period ends counts even if it finishes later. The inner joins drop a
// booking without its ter_r_wydarz or zasob row.
void AddCancelledVisits(const Scope& scope, Dated& dated)
{
    for (const db::Row& row : db::Rows(R"sql(
        SELECT w.dt_pocz, w.dt_konc, r.nazwa AS komorka, z.nazwa AS personel
          FROM ter_wydarzenie w JOIN ter_r_wydarz r ON r.id_r_wyd = w.id_r_wyd JOIN zasob z ON z.idk_zas = w.idk_zas
         WHERE w.id_pac = :0 AND w.status = 'O'
           AND w.dt_pocz >= coalesce(CAST(:1 AS timestamp), '-infinity') AND w.dt_pocz < coalesce(CAST(:2 AS timestamp), 'infinity')
           AND (cardinality(CAST(:3 AS text[])) = 0 OR r.idk_jos = ANY(CAST(:3 AS text[])))
           AND (cardinality(CAST(:4 AS integer[])) = 0 OR z.zas_uzy = ANY(CAST(:4 AS integer[]))))sql",
                                       scope.patient, scope.from, scope.to, scope.cells, scope.doctors)) {
        const Moment start = MomentOf(row["dt_pocz"]);
        dated.emplace_back(Stamp(start), XmlText()
                                             .Open("odwolana-wizyta", Stamp(start))
                                             .Leaf("data", FormatDate(start.day))
                                             .Leaf("godzina-do", ShortTime(MomentOf(row["dt_konc"])))
                                             .Leaf("godzina-od", ShortTime(start))
                                             .Leaf("komorka", row["komorka"])
                                             .Leaf("personel", row["personel"])
                                             .Close("odwolana-wizyta")
                                             .Text());
    }
}

// Works in two passes, the drugs first and then the record around them, because a single joined
// query would repeat the prescription for each of its drugs.
void AddPrescriptionsWithoutVisit(const Scope& scope, Dated& dated)
{
    // Keyed by prescription id. The drugs are read for the whole patient, and the second query
    // applies the period, cells and doctors. Rows come by id_wpisu, so the drugs of a prescription
    // stay in that order.
    QHash<int, QString> lines;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT r.id_recepty, l.nazwa, l.postac, l.dawka, l.opakowanie, l.pojemnosc_opak, l.jednostka, x.liczba_opak, x.ilosc_w_opak,
           x.jedn_w_opak, x.adnotacja, x.zalecenia, r.upr_dod,
           coalesce(x.dawkowanie, dawkowanie_as_string(x.dawkowanie_czestosc, x.dawkowanie_ilosc, x.dawkowanie_jednostka))
               AS dawkowanie_txt
          FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty JOIN lek l ON l.id_leku = x.id_leku
         WHERE r.id_pac = :0 AND r.id_opi IS NULL ORDER BY x.id_wpisu)sql",
                                       scope.patient))
        lines[row["id_recepty"].AsInt()] += DrugLine(row);
    // The doctors are matched with uzy_wyst, not with uzy_wpis, and the outer joins keep a
    // prescription whose users are not found. A row with no dt_wyst fits no period, even an open
    // one, because a comparison with null is not true.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT r.id_recepty, r.dt_wyst, r.upr_dod, e.nazwisko || ' ' || e.imiona AS wpisujacy,
               i.nazwisko || ' ' || i.imiona AS wystawiajacy
          FROM recepta r LEFT JOIN dbap_uzytkownicy e ON e.kod = r.uzy_wpis
          LEFT JOIN dbap_uzytkownicy i ON i.kod = r.uzy_wyst
         WHERE r.id_pac = :0 AND r.id_opi IS NULL
           AND r.dt_wyst >= coalesce(CAST(:1 AS timestamp), '-infinity') AND r.dt_wyst < coalesce(CAST(:2 AS timestamp), 'infinity')
           AND (cardinality(CAST(:3 AS text[])) = 0 OR r.idk_jos_wyst = ANY(CAST(:3 AS text[])))
           AND (cardinality(CAST(:4 AS integer[])) = 0 OR r.uzy_wyst = ANY(CAST(:4 AS integer[]))))sql",
                                       scope.patient, scope.from, scope.to, scope.cells, scope.doctors)) {
        const Moment issued = MomentOf(row["dt_wyst"]);
        XmlText prescription;
        prescription.Open("recepta-bez-wizyty", Stamp(issued))
            .Leaf("data-wyst", FormatDate(issued.day))
            .Leaf("wpisujacy", row["wpisujacy"])
            .Leaf("wystawiajacy", row["wystawiajacy"]);
        if (row["upr_dod"].AsString() != "X")
            prescription.Leaf("uprawnienie", row["upr_dod"]);
        // A prescription without drugs has no entry; value() then gives an empty string and the
        // record stands without drug lines. Raw is used because the lines are elements already.
        prescription.Raw(lines.value(row["id_recepty"].AsInt())).Close("recepta-bez-wizyty");
        dated.emplace_back(Stamp(issued), prescription.Text());
    }
}

// The cells and doctors of the scope do not apply here, so a report narrowed to one doctor still
// shows the patient's other results.
void AddTestResults(const Scope& scope, Dated& dated)
{
    // rodzaj tells which table a row came from. UNION ALL keeps two results that agree in date and
    // text; plain UNION would merge them into one.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT data_wykonania, opis, 'BDXXX' AS rodzaj FROM wyniki_badania_diag
         WHERE id_pac = :0 AND NOT czy_usuniety
           AND data_wykonania >= coalesce(CAST(:1 AS timestamp), '-infinity') AND data_wykonania < coalesce(CAST(:2 AS timestamp), 'infinity')
        UNION ALL
        SELECT data_wykonania, opis, 'BLXXX' FROM wyniki_badania_lab
         WHERE id_pac = :0 AND NOT czy_usuniety
           AND data_wykonania >= coalesce(CAST(:1 AS timestamp), '-infinity') AND data_wykonania < coalesce(CAST(:2 AS timestamp), 'infinity'))sql",
                                       scope.patient, scope.from, scope.to)) {
        const QDate done = row["data_wykonania"].AsDate();
        dated.emplace_back(Stamp(done), XmlText()
                                            .Open("wynik-badania", Stamp(done))
                                            .Leaf("data", FormatDate(done))
                                            .Leaf("opis", row["opis"])
                                            .Leaf("rodzaj", row["rodzaj"])
                                            .Close("wynik-badania")
                                            .Text());
    }
}

// Takes the notes that overlap the period, both days included, so it needs the days and not the
// timestamps. For 1 to 31 May a note from 28 April to 3 May is in: it ends on or after 1 May and
// begins on or before 31 May. One that ended on 30 April is out. Cells and doctors do not apply.
void AddSickNotesForCare(const Scope& scope, Dated& dated)
{
    for (const db::Row& row : db::Rows(R"sql(
        SELECT z.data_pocz, z.data_konc, p.nazwisko || ' ' || p.imiona AS pacjent
          FROM zwol_lekar z LEFT JOIN pacjent p ON p.id_pac = z.id_pac_podop
         WHERE z.id_pac = :0 AND z.czy_opieka = '1'
           AND (CAST(:1 AS date) IS NULL OR z.data_pocz >= CAST(:1 AS date) OR z.data_konc >= CAST(:1 AS date))
           AND (CAST(:2 AS date) IS NULL OR z.data_pocz <= CAST(:2 AS date) OR z.data_konc <= CAST(:2 AS date))
           AND (CAST(:1 AS date) IS NULL OR CAST(:2 AS date) IS NULL
                OR (z.data_pocz <= CAST(:2 AS date) AND z.data_konc >= CAST(:1 AS date))))sql",
                                       scope.patient, scope.firstDay, scope.lastDay)) {
        const QDate begins = row["data_pocz"].AsDate();
        dated.emplace_back(Stamp(begins), XmlText()
                                              .Open("zwolnienie-opieka", Stamp(begins))
                                              .Leaf("data-do", FormatDate(row["data_konc"].AsDate()))
                                              .Leaf("data-od", FormatDate(begins))
                                              .Leaf("pacjent", row["pacjent"])
                                              .Close("zwolnienie-opieka")
                                              .Text());
    }
}

} // namespace

// The scope is built once and shared by the readers, which run only for the sections asked for.
// Records are appended section by section, not by date.
void THistoriaWizyt::AddRecordsOutsideVisits(Dated& dated) const
{
    using S = HistorySection;
    // Designated initializers must follow the order of the fields in Scope.
    const Scope scope{.patient = patient_,
                      .from = PeriodStart(dateFrom),
                      .to = PeriodEnd(dateTo),
                      .firstDay = dateFrom.isValid() ? Variant(dateFrom) : Variant::Null(),
                      .lastDay = dateTo.isValid() ? Variant(dateTo) : Variant::Null(),
                      .cells = TextArray(cells),
                      .doctors = IntArray(doctors)};
    if (Has(S::CancelledVisits))
        AddCancelledVisits(scope, dated);
    if (Has(S::PrescriptionsWithoutVisit))
        AddPrescriptionsWithoutVisit(scope, dated);
    if (Has(S::TestResults))
        AddTestResults(scope, dated);
    if (Has(S::SickNotesForCare))
        AddSickNotesForCare(scope, dated);
}
