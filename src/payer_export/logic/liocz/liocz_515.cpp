// LIOCZ 5;1.5: every queue with its statistics of the month, and the persons list of a queue whose cell or procedure
// the payer follows in detail. A cell's queue lists also the entries of the cell's other exported queues whose
// procedures are not reported on their own.
#include "payer_export/logic/liocz/liocz_exporter.h"

namespace {

constexpr Need R = Need::Required;
constexpr Need O = Need::Optional;

/// The statistics of a category in 5;1.5: its waiting count, real wait and the three counts of removals.
struct Category515 {
    // The value of kod-kateg; WriteOczekujacy gives the persons the same codes, "1" for S and "2"
    // for P.
    const char* code;
    // This and the fields below are column names of kolejka_stat, looked up by text at run time,
    // so the compiler does not notice a misspelt one.
    const char* waiting;
    const char* real;
    const char* removed;
    const char* removedDone;
    // Covers the last six months, unlike the two counts before it, which cover the reported month.
    const char* removedDoneHalfYear;
};

// The order here is the order of the podzbior-ocz elements in the file.
constexpr Category515 kCategories515[] = {
    {"1", "lb_oczek_sta", "rz_sr_czas_ocz_sta", "lb_skresl_m_sta", "lb_skresl_m_wyk_swiad_sta",
     "lb_skresl_p_wyk_swiad_sta"},
    {"2", "lb_oczek_pil", "rz_sr_czas_ocz_pil", "lb_skresl_m_pil", "lb_skresl_m_wyk_swiad_pil",
     "lb_skresl_p_wyk_swiad_pil"},
};

// An empty column counts as zero, so the required counts are not refused when a statistic was left
// blank.
QString Count(const RowRef& row, const char* column)
{
    const QString value = row[column];
    return value.isEmpty() ? QString("0") : value;
}

// The reads for a batch of queues, limited to the month from :od up to but not including :po, so a
// moment late on the last day still counts. In "wpisy" an entry comes back under the queue being
// reported, even if it belongs to another queue of the cell. Its data_na is the day of removal,
// not the planned date: data_dezakt, else the planned day for reason '1', else null. An entry
// moved out on 12 April comes with that day and reason '5', unless it is back in that queue.
std::vector<BatchRead> Reads515()
{
    // The statistics come newest first. The scopes are subselects, so a queue without any still
    // has its row, with nulls; where validity periods overlap on :od, the one that began last
    // wins. Entries removed after the month are read too, because they were still waiting at its
    // end; WriteOczekujacy leaves their removal out.
    return {
        {"statystyki", R"sql(
        SELECT * FROM kolejka_stat WHERE id_kolejki = ANY(:0) AND dt_oceny >= :od AND dt_oceny < :po
         ORDER BY dt_oceny DESC)sql",
         "id_kolejki"},
        {"zakresy", R"sql(
        SELECT k.id_kolejki,
               (SELECT c.zakres_spraw FROM ps_sl_kol_komorki c
                 WHERE c.kod_kol_komorki = k.kod_komorki AND :od::date BETWEEN c.dt_od AND c.dt_do
                 ORDER BY c.dt_od DESC LIMIT 1) AS zakres_komorki,
               (SELECT x.zakres_spraw FROM ps_sl_kol_proc_ext x
                 WHERE x.kod_kol_proc = coalesce(k.kod_kol_proc, k.kod_proc) AND :od::date BETWEEN x.dt_od AND x.dt_do
                 ORDER BY x.dt_od DESC LIMIT 1) AS zakres_proc
          FROM kolejka k WHERE k.id_kolejki = ANY(:0))sql",
         "id_kolejki"},
        // The entries of a queue and, for a cell's queue, of the cell's other exported queues (marked '1' or 'T')
        // whose procedures the payer does not follow on their own; then those moved out of any of them in the month.
        {"wpisy", R"sql(
        WITH zrodla AS (
            SELECT q.id_kolejki AS kolejka, z.id_kolejki AS zrodlo, z.id_kolejki = q.id_kolejki AS wlasna,
                   z.czy_usuniete
              FROM kolejka q
              JOIN kolejka z ON z.id_kolejki = q.id_kolejki
                             OR (q.rodzaj_kolejki = 'K' AND z.id_kolejki <> q.id_kolejki
                                 AND z.czy_eksport IN ('1', 'T') AND z.kod_tech_komor_new = q.kod_tech_komor_new
                                 AND NOT EXISTS (SELECT FROM ps_sl_kol_proc_ext x
                                                  WHERE x.kod_kol_proc = coalesce(z.kod_kol_proc, z.kod_proc, '-')
                                                    AND :od::date BETWEEN x.dt_od AND x.dt_do))
             WHERE q.id_kolejki = ANY(:0))
        SELECT w.*, p.nazwisko, p.imiona, p.pesel
          FROM (SELECT s.kolejka AS id_kolejki, pp.id_plan_przyj, pp.id_pac, pp.kat_medyczna,
                       date_trunc('day', pp.dt_rozp) AS dt_rozp,
                       CASE WHEN pp.data_dezakt IS NOT NULL THEN date_trunc('day', pp.data_dezakt)
                            WHEN pp.powod_dezakt = '1' THEN date_trunc('day', pp.data_na) END AS data_na,
                       pp.powod_dezakt, pp.data_dezakt, pp.pac_typ_id, pp.pac_id_os
                  FROM zrodla s JOIN plan_przyjecie pp ON pp.id_kolejki = s.zrodlo
                 WHERE pp.dt_rozp < :po
                   AND ((pp.data_dezakt IS NULL AND pp.powod_dezakt = '0' AND pp.dt_rozp < pp.data_na)
                        OR (pp.data_dezakt >= :od AND pp.data_dezakt < :po)
                        OR (pp.data_na >= :od AND pp.data_na < :po AND pp.powod_dezakt = '1'
                            AND pp.data_dezakt IS NULL)
                        OR (pp.powod_dezakt <> '0' AND coalesce(pp.data_dezakt, pp.data_na) > :koniec))
                UNION ALL
                SELECT s.kolejka, p.id_plan_przyj, p.id_pac, p.kat_medyczna, date_trunc('day', p.dt_rozp),
                       date_trunc('day', coalesce(h.dt_przes, h.data_na)), '5', p.data_dezakt, p.pac_typ_id,
                       p.pac_id_os
                  FROM zrodla s
                  JOIN plan_przyj_hist h ON h.id_kolejki = s.zrodlo AND h.czy_zmiana_kol = '1'
                  JOIN plan_przyjecie p ON p.id_plan_przyj = h.id_plan_przyj
                 WHERE (s.wlasna OR s.czy_usuniete = 'N')
                   AND coalesce(h.dt_przes, h.data_na) >= :od AND coalesce(h.dt_przes, h.data_na) < :po
                   AND NOT EXISTS (SELECT FROM plan_przyjecie n
                                    WHERE n.id_plan_przyj = h.id_plan_przyj AND n.id_kolejki = h.id_kolejki)) w
          JOIN pacjent p ON p.id_pac = w.id_pac
         ORDER BY w.id_kolejki, w.dt_rozp, w.id_plan_przyj)sql",
         "id_kolejki"},
        {"wszystkie_wpisy", R"sql(SELECT id_kolejki, id_plan_przyj FROM plan_przyjecie WHERE id_kolejki = ANY(:0))sql",
         "id_kolejki"},
    };
}

} // namespace

const ExportFormat& TEksportLIOCZ_5_1_5::Format515()
{
    static const ExportFormat format = [] {
        // A copy of 4;1.3 that is changed step by step, so the older format stays untouched. What
        // is not assigned below, such as the selection of the queues, is inherited.
        ExportFormat format = Format413();
        format.version = "5";
        format.subVersion = "1.5";
        format.reads = Reads515();
        // The message's own list of categories: the data type has no say.
        for (FilterSpec& filter : format.filters)
            if (filter.code == std::string_view("TYP_DANYCH"))
                filter.disabled = true;
        // Refers to the table that the next statement replaces. This works because the new table
        // is complete before it is assigned; after that the name would mean the new one.
        const ElementTable& before = format.elements;
        // Reshaped takes the new attributes with the one they follow, nullptr meaning the front,
        // and then the names to drop. In podzbior-ocz the second and third additions follow an
        // attribute added just before them, so their order in the list matters. The result is
        // rzecz-czas-oczek, then the removals of the month, those with the service done, and those
        // of six months.
        format.elements = before.With({
            // The cell by the seventh part of its code; the kind of data is the message's own.
            Reshaped(before["lista-oczek"], {{nullptr, {"kod-res-7", 0, R, "", "VII części kodu resortowego"}}},
                     {"zakres-danych", "id-kom-org"}),
            Reshaped(before["podzbior-ocz"],
                     {{"rzecz-czas-oczek",
                       {"lb-skreslonych-msc", 0, R, "", "liczby osób skreślonych w danym miesiącu"}},
                      {"lb-skreslonych-msc",
                       {"lb-skreslonych-msc-wyk-s", 0, R, "",
                        "liczby osób skreślonych w danym miesiącu z powodu wykonania świadczenia"}},
                      {"lb-skreslonych-msc-wyk-s",
                       {"lb-skreslonych-pol-wyk-s", 0, R, "",
                        "liczby osób skreślonych w ostatnich sześciu miesiącach z powodu wykonania świadczenia"}}}),
            {"oczekujacy"},
            {"lista", {{"kategoria", 0, R, "", "kryterium medycznego zastosowanego przy planowaniu daty realizacji"}}},
            {"lista-o"},
            {"termin", {{"data", 0, R}}},
        });
        return format;
    }();
    return format;
}

TEksportLIOCZ_5_1_5::TEksportLIOCZ_5_1_5(int exportId, const ExportFormat& format)
    : TEksportLIOCZ_3_1_2(exportId, format)
{
}

QString TEksportLIOCZ_5_1_5::UnitErrors(int unit, const QString& errors) const
{
    // A queue being deleted says only what it lacks.
    return UnitRow(unit)["czy_usuniete"] == u"T" ? errors : TEksportLIOCZ_3_1_2::UnitErrors(unit, errors);
}

// Writes one queue and returns its errors, empty when all went well. The statistics are required
// of a queue that is not being deleted, while the list of persons depends on the scope and on
// there being entries.
QString TEksportLIOCZ_5_1_5::WriteListaOczek(int unit)
{
    const RowRef queue = UnitRow(unit);
    const QString monthEnd = MonthEnd().toString(Qt::ISODate);
    QString errors;
    // A queue being deleted is written as a bare lista-oczek dated to the end of the month, and
    // returns before its statistics are looked at, so their absence is no error for it.
    if (queue["czy_usuniete"] == u"T") {
        WithinListaOczek(unit, {}, monthEnd, errors);
        return errors;
    }
    const RowRef statistics = Statistics(unit);
    // The day of the assessment that the figures come from. Without statistics the end of the
    // month stands in, so that the element has a date while the real error is reported below.
    const QString assessed = statistics.IsValid() ? AttributeText(statistics["dt_oceny"], ValueKind::Date) : monthEnd;
    const std::vector<int>& scopes = RowsOf("zakresy", unit);
    const RowRef scope = scopes.empty() ? RowRef() : RowRef(Batch("zakresy"), scopes.front());
    // Either scope is enough: a queue whose cell has no scope still lists its persons if its
    // procedure has "O".
    const bool persons = scope["zakres_komorki"] == u"O" || scope["zakres_proc"] == u"O";
    WithinListaOczek(unit, {}, assessed, errors, [&] {
        Within("stat-listy-oczek", {}, errors, [&] {
            for (const Category515& category : kCategories515) {
                // Checked inside the loop but left with break, so the lack of statistics is
                // reported once and not again for the second category.
                if (!statistics.IsValid()) {
                    errors += "Brak statystyk dla miesiąca sprawozdawczego." + kCrLf;
                    break;
                }
                Within("podzbior-ocz",
                       {{"kod-kateg", category.code},
                        {"lb-oczekuj", Count(statistics, category.waiting)},
                        {"rzecz-czas-oczek", Count(statistics, category.real)},
                        {"lb-skreslonych-msc", Count(statistics, category.removed)},
                        {"lb-skreslonych-msc-wyk-s", Count(statistics, category.removedDone)},
                        {"lb-skreslonych-pol-wyk-s", Count(statistics, category.removedDoneHalfYear)}},
                       errors);
            }
        });
        const std::vector<int>& entries = RowsOf("wpisy", unit);
        // The element is opened only when there is someone to list, so a followed queue without
        // entries gets no empty lista-osob.
        if (persons && !entries.empty())
            Within("lista-osob", {}, errors, [&] {
                for (const int row : entries)
                    WriteOczekujacy(RowRef(Batch("wpisy"), row), errors);
            });
    });
    return errors;
}

void TEksportLIOCZ_5_1_5::WriteOczekujacy(const RowRef& entry, QString& errors)
{
    const QString monthEnd = MonthEnd().toString(Qt::ISODate);
    // Another category gives an empty code, which the required kategoria of lista refuses, so the
    // entry is reported rather than put into a wrong category.
    const QString category = entry["kat_medyczna"] == u"S"   ? QString("1")
                             : entry["kat_medyczna"] == u"P" ? QString("2")
                                                             : QString();
    // Collects the errors of this person apart from those of the queue, so that the name can be
    // put above them at the end.
    QString person;
    Within("oczekujacy", {}, person, [&] {
        // The identification is the entry's own, as it was given when the patient was entered.
        Within("ident-pacj", {{"typ-id", entry["pac_typ_id"]}, {"id-osoby", entry["pac_id_os"]}}, person);
        Within("dane-osob", {{"imie", entry["imiona"]}, {"nazwisko", entry["nazwisko"]}}, person);
        Within("lista", {{"kategoria", category}}, person, [&] {
            Within("lista-o", {}, person, [&] {
                Within("termin", {{"data", AttributeText(entry["dt_rozp"], ValueKind::Date)}}, person);
                const QString removed = AttributeText(entry["data_na"], ValueKind::Date);
                // Both dates are ISO text, which sorts like the dates themselves. In the message
                // for April a removal on "2008-04-12" is written, while one on "2008-05-06" is
                // greater than "2008-04-30" and leaves the person listed as waiting. An entry with
                // a reason but no day of removal gets no skreslenie either.
                if (entry["powod_dezakt"] != u"0" && !removed.isEmpty() && removed <= monthEnd) {
                    QString code = RemovalCode(entry["powod_dezakt"]);
                    // In this message code 4 is reported as 9; the replacement is made here, after
                    // the common translation of the reason.
                    if (code == u"4")
                        code = "9";
                    Within("skreslenie", {{"data-skresl", removed}, {"kod-skresl", code}}, person);
                }
            });
        });
    });
    // The errors are added under the patient's name and the caller goes on to the next entry, so
    // one run shows the errors of all persons in the queue.
    if (!person.isEmpty())
        errors += "Pacjent: " + entry["imiona"] + " " + entry["nazwisko"] + " PESEL:" + entry["pesel"] + kCrLf +
                  person + kCrLf;
}
