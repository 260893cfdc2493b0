// LIOCZ 2;1.1, 3;1.2 and 4;1.3 as data: the month and data type filters, the queues of the run, the reads of a batch
// of queues (their statistics of the month, the entries of the persons list with their patients and operators, the
// earlier planned dates, every entry for the mark of its reported status), the elements and the three marks of a
// queue in the file.
#include "payer_export/logic/liocz/liocz_exporter.h"

#include "platform/values/clock.h"

namespace {

constexpr Need R = Need::Required;
constexpr Need O = Need::Optional;

const TEksportLIOCZ_base& Of(const TRN_Eksporty& run)
{
    return static_cast<const TEksportLIOCZ_base&>(run);
}

bool WritesPersons(const TRN_Eksporty& run)
{
    return Of(run).WritesPersons();
}

/// The exported queues but those removed: every cell's, and a procedure's; from 2011 a procedure's queue is reported
/// on its own only when the payer lists its procedure so.
const char* Queues()
{
    return R"sql(
        SELECT k.id_kolejki, k.nazwa, k.rodzaj_kolejki, k.kod_kom_ext, k.kod_komorki, k.kod_kol_proc, k.kod_proc,
               k.akt_nr_wersji, k.kod_tech_komor_new, k.czy_usuniete
          FROM kolejka k
         WHERE k.czy_eksport IN ('1', 'T') AND coalesce(k.czy_usuniete, 'N') <> 'U'
           AND (k.rodzaj_kolejki = 'K'
                OR k.rodzaj_kolejki = 'P'
                   AND (:rok::integer < 2011
                        OR EXISTS (SELECT FROM ps_sl_kol_proc_ext kx
                                    WHERE :koniec::date BETWEEN kx.dt_od AND kx.dt_do AND kx.zakres_spraw = 'O'
                                      AND kx.kod_kol_proc = coalesce(k.kod_kol_proc, k.kod_proc))))
         ORDER BY k.id_kolejki)sql";
}

std::vector<BatchRead> Reads()
{
    return {
        {"statystyki", R"sql(SELECT * FROM kolejka_stat WHERE id_kolejki = ANY(:0) AND dt_oceny = :koniec)sql",
         "id_kolejki"},
        // The entries of the persons list: waiting at the month's end, removed or realised in it, removed after it,
        // and moved out of the queue in it. An entry struck off on the first day after the month still waited at
        // its end. Their patients are looked up by key: joined to the whole register, the server hashed all of it.
        {"wpisy", R"sql(
        WITH w AS MATERIALIZED (
                SELECT pp.id_kolejki, pp.id_plan_przyj, pp.uzy_modyf, pp.kat_medyczna, pp.powod_dezakt, pp.kod_ch,
                       pp.id_pac, pp.data_modyf, pp.data_na, pp.data_dezakt, pp.kol_nr_poz
                  FROM plan_przyjecie pp
                 WHERE pp.id_kolejki = ANY(:0) AND pp.dt_rozp < :po
                   AND ((pp.data_dezakt IS NULL AND pp.powod_dezakt = '0')
                        OR (pp.data_dezakt >= :od AND pp.data_dezakt < :po)
                        OR (pp.data_na >= :od AND pp.data_na < :po AND pp.powod_dezakt = '1'
                            AND pp.data_dezakt IS NULL)
                        OR (pp.powod_dezakt <> '0' AND coalesce(pp.data_dezakt, pp.data_na) >= :po))
                UNION
                SELECT h.id_kolejki, p.id_plan_przyj, h.uzy_modyf, p.kat_medyczna, '-1', p.kod_ch, p.id_pac,
                       h.dt_przes, h.data_na, h.dt_przes, p.kol_nr_poz
                  FROM plan_przyj_hist h JOIN plan_przyjecie p ON p.id_plan_przyj = h.id_plan_przyj
                 WHERE h.id_kolejki = ANY(:0) AND h.czy_zmiana_kol = '1' AND h.data_na >= :od AND h.data_na < :po)
        SELECT w.*, p.nazwisko, p.imiona, p.pesel, p.status_nr_pesel, p.nr_pac_ue, p.nr_paszport, p.asz_kod_teryt,
               p.kod_poczt, p.miasto, p.ulica, p.nr_domu, p.telefon, t.kraj, u.nazwisko || ' ' || u.imiona AS operator
          FROM w
          JOIN (SELECT * FROM pacjent WHERE id_pac IN (SELECT id_pac FROM w)) p ON p.id_pac = w.id_pac
          LEFT JOIN teryt t ON t.kod = p.asz_kod_teryt
          LEFT JOIN dbap_uzytkownicy u ON u.kod = w.uzy_modyf
         ORDER BY w.id_kolejki, w.kol_nr_poz, w.id_plan_przyj)sql",
         "id_kolejki", WritesPersons},
        // Keyed by the entry.
        {"historia", R"sql(
        SELECT h.id_plan_przyj, h.id_kolejki, h.m_modyf, h.data_na, h.powod_zmiany,
               u.nazwisko || ' ' || u.imiona AS operator
          FROM plan_przyj_hist h LEFT JOIN dbap_uzytkownicy u ON u.kod = h.uzy_modyf
         WHERE h.id_kolejki = ANY(:0) AND h.czy_zmiana_kol = '0'
         ORDER BY h.m_modyf, h.id_hist_plan_przyj)sql",
         "id_plan_przyj", WritesPersons},
        // Every entry of the queues for the mark of its reported status, but those reported as they are.
        {"wszystkie_wpisy", R"sql(
        SELECT id_kolejki, id_plan_przyj FROM plan_przyjecie
         WHERE id_kolejki = ANY(:0) AND status_ost IS DISTINCT FROM status)sql",
         "id_kolejki"},
    };
}

ElementTable Elements()
{
    return {{
        {"spraw-l-oczek",
         {{"rok", 0, R, "", "roku, którego dotyczy sprawozdanie"},
          {"miesiac", 0, R, "", "miesiąca, którego dotyczy sprawozdanie"}}},
        {"lista-oczek",
         {{"zakres-danych", 0, R, "", "zakresu przekazywanych danych listy oczekujących"},
          {"id-kom-org", 0, R, "", "identyfikatora komórki organizacyjnej wg księgi rejestrowej RZOZ"},
          {"nfz:id-tech-kom-org", 0, R, "",
           "identyfikatora technicznego komórki organizacyjnej świadczeniodawcy, nadanego przez płatnika"},
          {"kod-proc"},
          {"data-oceny", 0, R, "", "daty dokonania ostatniej oceny kolejki"},
          {"wersja", 0, R, "", "numeru wersji danych dotyczących określonej listy oczekujących"},
          {"usun", 0, O, "N"}}},
        {"stat-listy-oczek"},
        {"podzbior-ocz",
         {{"kod-kateg", 0, R, "", "kodu kategorii osób oczekujących"},
          {"lb-oczekuj", 0, R, "", "liczby osób oczekujących"},
          {"szac-czas-oczek"},
          {"nfz:lb-oczekuj-od", 0, R, "", "liczby osób oczekujących wpisanych na listę od 1 stycznia 2007 roku"},
          {"rzecz-czas-oczek", 0, R, "", "średniego rzeczywistego czasu oczekiwania"}}},
        {"lista-osob"},
        {"oczekujacy",
         {{"nr-na-liscie", 0, R, "", "numeru na liście w roku zapisania"},
          {"rozpoznanie", 0, R, "", "rozpoznania lub powodu przyjęcia"}}},
        {"ident-pacj", {{"typ-id", 0, O, "P"}, {"id-osoby", 0, R, "", "identyfikatora pacjenta"}}},
        {"dane-osob",
         {{"imie", 0, R, "", "imienia pacjenta"},
          {"imie2"},
          {"nazwisko", 0, R, "", "nazwiska pacjenta"},
          {"nazwisko2"}}},
        {"adres",
         {{"kod-pocztowy"},
          {"miejscowosc", 0, R, "", "miejscowości zamieszkania"},
          {"ulica"},
          {"nr-domu", 0, R, "", "numeru domu"},
          {"nr-lok", 255}}},
        {"kontakt", {{"nr-tel"}, {"inny"}}},
        {"termin",
         {{"mom-zapisu", 0, R, "", "momentu dokonania ustalenia planowanego terminu realizacji"},
          {"operator", 0, R, "", "imienia i nazwiska osoby, która zapisała planowany termin"},
          {"data-plan", 0, R, "", "planowanej daty udzielenia świadczenia"},
          {"doklad-plan", 0, R, "", "dokładności zaplanowania daty realizacji"},
          {"kateg", 0, R, "", "kategorii zastosowanej przy planowaniu daty realizacji"},
          {"przycz-zmiany"}}},
        {"skreslenie",
         {{"data-skresl", 0, R, "", "daty skreślenia"}, {"kod-skresl", 0, R, "", "kodu przyczyny skreślenia"}}},
    }};
}

/// A queue in the file: its data version sent and the run; its statistics of the month sent; each entry's status
/// as last reported.
std::vector<MarkSpec> Marks()
{
    return {
        {"kolejka",
         "kolejka",
         "id_kolejki",
         {{"dzien", "date"}},
         {{"eksp_nr_wersji", "coalesce(t.akt_nr_wersji, 1)"},
          {"akt_nr_wersji", "coalesce(t.akt_nr_wersji, 1)"},
          {"nr_generacji", ":run::integer"},
          {"data_eksportu_ost", "m.dzien"}},
         "",
         "t.nr_generacji = :run::integer"},
        {"kolejka_stat",
         "kolejka_stat",
         "id_stat",
         {},
         {{"nr_generacji", ":run::integer"}, {"status", "'W'"}},
         "",
         "t.nr_generacji = :run::integer"},
        // An entry whose status was reported as it is keeps its row as it is.
        {"plan_przyjecie",
         "plan_przyjecie",
         "id_plan_przyj",
         {},
         {{"status_ost", "t.status"}},
         "t.status_ost IS DISTINCT FROM t.status"},
    };
}

/// The item index of the data written: 0 the statistics, 1 the persons list. Nothing stored is the statistics, and
/// the control shows them.
FilterSpec DataTypeFilter(const char* caption)
{
    return {.code = "TYP_DANYCH",
            .caption = caption,
            .control = FilterControl::Choice,
            .fallback = [] { return Variant(0); },
            .choices = {"Statystyka", "Lista osób"},
            .label = "Typ danych"};
}

} // namespace

const ExportFormat& TEksportLIOCZ_base::Format211()
{
    static const ExportFormat format{
        .type = "LIOCZ",
        .version = "2",
        .subVersion = "1.1",
        .packageExtension = ".klx",
        .mailKey = "SYSTEM.NFZMail\\AdresRozl_LIOCZ",
        .filters = {{.code = "MIESIAC",
                     .caption = "Miesiąc",
                     .control = FilterControl::Month,
                     .fallback = [] { return Variant(Today().month()); },
                     .label = "Miesiąc sprawozdawczy"},
                    DataTypeFilter("Typ Danych")},
        .period = RunPeriod::MonthAndYear,
        .selection =
            {.sql = Queues(),
             .parameters = {{.name = "koniec",
                             .value = [](const TRN_Eksporty& run) { return Variant(Of(run).MonthEnd()); }},
                            {.name = "od",
                             .value = [](const TRN_Eksporty& run) { return Variant(Of(run).MonthStart()); }},
                            {.name = "po",
                             .value = [](const TRN_Eksporty& run) { return Variant(Of(run).MonthEnd().addDays(1)); }},
                            {.name = "rok", .value = [](const TRN_Eksporty& run) { return Variant(Of(run).Year()); }}}},
        .unitKey = "id_kolejki",
        .reads = Reads(),
        .elements = Elements(),
        .marks = Marks(),
        // Fifty queues a batch: of the large clinic's hundred, the server marks the first half while the program writes
        // the second.
        .batchSize = 50,
        .counts = {.noun = "kolejek", .selected = false},
    };
    return format;
}

int TEksportLIOCZ_3_1_2::ProposedMonth(const QDate& today)
{
    if (today.month() == 1 || today.addDays(1).month() != today.month())
        return today.month();
    return today.month() - 1;
}

const ExportFormat& TEksportLIOCZ_3_1_2::Format312()
{
    static const ExportFormat format = [] {
        ExportFormat format = Format211();
        format.version = "3";
        format.subVersion = "1.2";
        format.filters = {{.code = "MIESIAC",
                           .caption = "Miesiąc",
                           .control = FilterControl::Month,
                           .fallback = [] { return Variant(ProposedMonth(Today())); },
                           .label = "Miesiąc sprawozdawczy"},
                          DataTypeFilter("Typ danych")};
        format.elements = format.elements.With({
            {"podzbior-ocz",
             {{"kod-kateg", 0, R, "", "kodu kategorii osób oczekujących"},
              {"lb-oczekuj", 0, R, "", "liczby osób oczekujących"},
              {"szac-czas-oczek"},
              {"rzecz-czas-oczek", 0, R, "", "średniego rzeczywistego czasu oczekiwania"}}},
        });
        return format;
    }();
    return format;
}

const ExportFormat& TEksportLIOCZ_3_1_2::Format413()
{
    static const ExportFormat format = [] {
        ExportFormat format = Format312();
        format.version = "4";
        format.subVersion = "1.3";
        format.recipientSystemId = false;
        format.elements = format.elements.With({
            {"podzbior-ocz",
             {{"kod-kateg", 0, R, "", "kodu kategorii osób oczekujących"},
              {"lb-oczekuj", 0, R, "", "liczby osób oczekujących"},
              {"rzecz-czas-oczek", 0, R, "", "średniego rzeczywistego czasu oczekiwania"}}},
            {"adres",
             {{"kod-pocztowy"},
              {"panstwo"},
              {"miejscowosc", 0, R, "", "miejscowości zamieszkania"},
              {"ulica"},
              {"nr-domu", 0, R, "", "numeru domu"},
              {"nr-lok", 255}}},
        });
        return format;
    }();
    return format;
}
