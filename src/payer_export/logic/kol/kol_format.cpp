// KOL 1.0, 1.03 and 1.04 as data: the procedure filter, the entries of a batch of queues and their earlier planned
// dates, and the elements with the descriptions of their fields. The selection of April 2008 is shared by the queues,
// the patients and the entries (kol_selection.h).
#include "payer_export/logic/kol/kol_exporter.h"
#include "payer_export/logic/kol/kol_selection.h"
#include "payer_export/logic/liocz/liocz_exporter.h"
#include "platform/values/clock.h"

#include <QByteArray>

namespace {

constexpr Need R = Need::Required;
constexpr Need O = Need::Optional;

std::vector<BatchRead> Reads()
{
    // Static, so that the pointer from constData() stays valid after the return. The extra
    // conditions can simply be appended, because the shared selection ends inside its WHERE clause
    // with its alternatives in brackets. Entries with neither a PESEL nor a passport number are
    // dropped here and in Queues() alike, so a queue made up only of such entries does not appear.
    static const QByteArray entries = QByteArray(R"frag(
        SELECT k.id_kolejki, pp.id_plan_przyj, pp.kol_nr_poz, pp.dt_rozp, pp.kod_ch, pp.powod_dezakt,
               pp.powod_dezakt_opis, pp.powod_dezakt_inny_kod, pp.data_dezakt, pp.data_na, pp.kat_medyczna, p.pesel,
               p.nr_paszport, p.imiona, p.nazwisko)frag") +
                                      kol::kSelected + R"frag(
           AND k.id_kolejki = ANY(:0) AND (p.pesel IS NOT NULL OR p.nr_paszport IS NOT NULL)
         ORDER BY k.id_kolejki, pp.id_plan_przyj)frag";
    // The last field of a read names the column its rows are looked up by. Entries are found by
    // their queue, which is the unit; the history by id_plan_przyj, which is why WriteOczekujacy
    // still has to compare the queue. Only changes with czy_zmiana_kol = '0' are read, and the row
    // id settles the order of changes with the same moment.
    return {
        {"wpisy", entries.constData(), "id_kolejki"},
        // Keyed by the entry, newest first.
        {"historia", R"sql(
        SELECT id_plan_przyj, id_kolejki, doklad_plan, data_na, powod_zmiany, m_modyf FROM plan_przyj_hist
         WHERE id_kolejki = ANY(:0) AND czy_zmiana_kol = '0' ORDER BY m_modyf DESC, id_hist_plan_przyj DESC)sql",
         "id_plan_przyj"},
    };
}

/// The queues, with the name of the place of the day of their last assessment, now for a queue never assessed.
QString Queues()
{
    // The inner query reduces the joined entries to one row per queue and works out the assessment
    // moment once; the outer one uses it for the date and for finding the place. An assessment of
    // 2008-04-30 looks for a code of 2008 whose months include 4, and the lowest idk_jos wins if
    // several fit. Without a match the name is null, and the required nazwa-miejsca refuses the
    // queue. The constant column kolejki is the same in all rows, so the queues share one
    // enclosing element.
    return QString(R"frag(
        SELECT q.id_kolejki, 1 AS kolejki, q.nazwa, q.kod_tech_komor_new, q.kod_proc, q.ocena::date AS data_oceny,
               (SELECT j.nazwa FROM jos j JOIN jos_kody_nfz n ON n.idk_jos = j.idk_jos
                 WHERE n.kod_nfz = q.kod_tech_komor_new AND n.rok = extract(YEAR FROM q.ocena)
                   AND extract(MONTH FROM q.ocena) BETWEEN n.miesiac_od AND n.miesiac_do
                 ORDER BY j.idk_jos LIMIT 1) AS nazwa_miejsca
          FROM (SELECT DISTINCT k.id_kolejki, k.nazwa, k.kod_tech_komor_new,
                       coalesce(k.kod_kol_proc, k.kod_proc) AS kod_proc,
                       coalesce((SELECT max(s.dt_oceny) FROM kolejka_stat s WHERE s.id_kolejki = k.id_kolejki),
                                :teraz::timestamp) AS ocena)frag") +
           kol::kSelected + R"frag(
                   AND (p.pesel IS NOT NULL OR p.nr_paszport IS NOT NULL)) q
         ORDER BY q.id_kolejki)frag";
}

/// The address of 1.0; from 1.03 on the country goes first.
ElementSpec Adres(bool withCountry)
{
    ElementSpec adres{"adres",
                      {{"kod-pocztowy", 0, R, "", "kodu pocztowego"},
                       {"kod-teryt", 0, R, "", "kodu terytorialnego"},
                       {"miejscowosc", 0, R, "", "miejscowości zamieszkania"},
                       {"ulica"},
                       {"nr-domu", 0, R, "", "numeru domu"},
                       {"nr-lok"}}};
    // The attribute can be required without refusing patients who have no known country, because
    // the query of the patients already puts PL in its place.
    if (withCountry)
        adres.attributes.insert(adres.attributes.begin(), {"kraj", 0, R, "", "kraju w adresie"});
    return adres;
}

// The elements of the base version; later versions copy this table and replace single entries by
// name. In skreslenie the description and the day of the service are optional because only certain
// codes need them, and WriteSkreslenie checks that itself. A new attribute has to be added both
// here and in the Within call that fills it.
ElementTable Elements()
{
    return {{
        {"komunikat",
         {TRN_Eksporty::HeaderAttribute("typ"), TRN_Eksporty::HeaderAttribute("wersja"),
          TRN_Eksporty::HeaderAttribute("oddz-nfz", 16), TRN_Eksporty::HeaderAttribute("kod-swd", 16),
          TRN_Eksporty::HeaderAttribute("czas-gen")}},
        {"pacjenci"},
        {"pacjent",
         {{"rodz-ident", 0, O, "P"},
          {"identyfikator", 0, R, "", "identyfikatora pacjenta (pesel lub numer paszportu)"}}},
        {"dane-osob",
         {{"imie", 0, R, "", "imienia pacjenta"},
          {"imie2"},
          {"nazwisko", 0, R, "", "nazwiska pacjenta"},
          {"nazwisko2"}}},
        Adres(false),
        {"kontakt", {{"telefon"}, {"email"}}},
        {"kolejki"},
        {"dane-kolejki",
         {{"typ", 0, R, "", "typu kolejki"},
          {"kod-proc", 0, R, "", "kodu procedury"},
          {"kod-miejsca", 0, R, "", "kodu technicznego miejsca udzielenia swiadczenia"},
          {"nazwa-miejsca", 0, R, "", "nazwy miejsca udzielenia swiadczenia"},
          {"data-oceny"},
          {"aktualnosc", 0, R, "", "czy kolejka aktualna"}}},
        {"oczekujacy",
         {{"rodz-ident", 0, O, "P"},
          {"identyfikator", 0, R, "", "identyfikatora pacjenta (pesel lub numer paszportu)"},
          {"nr-na-liscie", 0, R, "", "numeru na liscie w roku zaplanowania"},
          {"data-zapisu", 0, R, "", "daty zapisania do kolejki"},
          {"czas-zapisu", 0, R, "", "czasu zapisania do kolejki"},
          {"rozpoznanie", 0, R, "", "kodu rozpoznania wg ICD10"}}},
        {"skreslenie",
         {{"data-skreslenia", 0, R, "", "daty skreslenia z listy oczekujących"},
          {"powod-skreslenia", 0, R, "", "powodu skreslenia z listy oczekujących"},
          {"powod-inne-opis", 0, O, "", "opisu powodu skreslenia z listy oczekujących"},
          {"data-wyk", 0, O, "", "rzeczywistej daty wykonania świadczenia"}}},
        {"termin",
         {{"kategoria-med", 0, R, "", "kategorii medycznej"},
          {"dokladnosc-terminu", 0, R, "", "dokładności terminu udzielenia świadczenia"},
          {"planowany-termin", 0, R, "", "daty planowanego terminu udzielenia świadczenia"},
          {"powod-zmiany", 0, R, "", "powodu zmiany terminu"},
          {"data-zmiany", 0, R, "", "daty zmiany terminu"},
          {"czas-zmiany", 0, R, "", "czasu zmiany terminu"}}},
    }};
}

} // namespace

const ExportFormat& TEksportKOL::Format10()
{
    // Built once, at the first call, and shared afterwards. The current time is therefore given as
    // a function: a value computed here would stay that of the first call for as long as the
    // program runs. The unit key has to be a column of Queues() and is also the key of the read
    // "wpisy". An empty KOD_PROC is meant to reach the selection as null, which switches it to its
    // fixed list of procedures.
    static const ExportFormat format{
        .type = "KOL",
        .version = "1.01",
        .packageExtension = ".kwx",
        // Sent to the address of the waiting lists.
        .mailKey = TEksportLIOCZ_base::Format211().mailKey,
        .header = HeaderKind::Short,
        .filters = {{.code = "KOD_PROC",
                     .caption = "Kod procedury",
                     .control = FilterControl::Choice,
                     .dictionary = "QOLT&PROC_WYSSPEC",
                     .withCodes = true}},
        // The message reports its own period.
        .period = RunPeriod::None,
        .selection = {.sql = Queues(),
                      .parameters = {{"proc", "KOD_PROC"},
                                     {.name = "teraz", .value = [](const TRN_Eksporty&) { return Variant(Now()); }}}},
        .unitKey = "id_kolejki",
        .reads = Reads(),
        .groups = {{"kolejki", "kolejki"}},
        .elements = Elements(),
        .counts = {.noun = "kolejek", .selected = false},
    };
    return format;
}

const ExportFormat& TEksportKOL::Format103()
{
    static const ExportFormat format = [] {
        // A copy, so the shared base format stays as it is. With() returns a table in which the
        // new address takes the place of the one with the same name; queries, filters and the
        // other elements carry over.
        ExportFormat format = Format10();
        format.version = "1.03";
        format.elements = format.elements.With({Adres(true)});
        return format;
    }();
    return format;
}

const ExportFormat& TEksportKOL_1_04::Format104()
{
    static const ExportFormat format = [] {
        // Starting from 1.03 keeps the country in the address.
        ExportFormat format = Format103();
        format.version = "1.04";
        // The description moves out of skreslenie into the child powod-inne, matching what
        // TEksportKOL_1_04::WriteSkreslenie writes; the two have to change together. Neither
        // attribute of the child is marked as required, since one of them is enough. The
        // description listed under the element's own name serves the message for the case when
        // both are missing.
        format.elements = format.elements.With({
            {"skreslenie",
             {{"data-skreslenia", 0, R, "", "daty skreslenia z listy oczekujących"},
              {"powod-skreslenia", 0, R, "", "powodu skreslenia z listy oczekujących"},
              {"data-wyk", 0, O, "", "rzeczywistej daty wykonania świadczenia"}}},
            {"powod-inne",
             {{"powod-inne-kod"}, {"powod-inne-opis"}},
             nullptr,
             {{"powod-inne", "uszczegółowienia przyczyny skreślenia \"Inna przyczyna\""}}},
        });
        return format;
    }();
    return format;
}
