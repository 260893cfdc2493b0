/*
 * Defines the four kinds of register book and builds the query that lists their entries. The
 * screen and the printout both call EntriesQuery, so they share one set of columns, filters and
 * ordering. The admissions book reads its own tables and the other kinds go through a view; both
 * branches must return the same column names, because callers do not know which one ran.
 */
#include "registers/logic/book_entries.h"

#include "registers/logic/books.h"

#include <string_view>

namespace TKsiega {

const BookKind kAdmissionsBook{kAdmissions, "Księga przyjęć", "Rozpoznania"};
const BookKind kProceduresBook{kProcedures, "Księga zabiegów", "Zabieg", "yyyy-mm-dd"};
// Designated initializers let this kind set isOfStays, the last member, while dateFormat before it
// keeps its default.
const BookKind kMainBook{.code = kMain, .title = "Księga główna", .subject = "Rozpoznania", .isOfStays = true};
const BookKind kAmbulanceBook{kAmbulance, "Księga ratownictwa medycznego", "Wyjazd i rozpoznania"};

// The last day is included by comparing with the day after it: for 31 March the limit is dt_od < 1
// April, which keeps an entry of 31 March 23:50. The code is compared through string_view, so the
// text counts and not the pointer. A change to a column or condition here has to be made in both
// statements.
db::Statement EntriesQuery(const BookKind& kind, const BookExcerpt& excerpt)
{
    // The admissions book, the largest, straight on its tables: through the union of the books' view the server
    // cannot walk the visits in the order of time, and sorts a whole month to show its first screenful.
    // What it returns is the view's branch of that book.
    if (std::string_view(kind.code) == kAdmissions)
        return db::Statement(R"sql(
        SELECT o.id_pac, o.id_opi, o.kupon_rum_nr AS nr_kuponu, NULL::integer AS id_zabiegu, NULL::integer AS id_skier,
               o.dt_od, o.dt_do, k.nr_ksiegi, b.ks_przych_nr || '/' || b.ks_przych_rok AS numer,
               p.nazwisko || ' ' || p.imiona AS pacjent, p.data_ur, nullif(p.pesel, '00000000000') AS pesel,
               adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto) AS adres,
               j.nazwa AS komorka, u.nazwisko || ' ' || u.imiona AS personel,
               concat_ws('; ', (SELECT string_agg(r.kod_ch, ', ' ORDER BY r.znacz_chor DESC NULLS LAST, r.kod_ch)
                                  FROM chor_rozp r WHERE r.id_opi = o.id_opi AND r.id_elecz = 'ROKON')) AS opis
          FROM opieka o
          JOIN ks_amb b ON b.id_opi = o.id_opi
          JOIN ksiega k ON k.idk_ksiegi = b.idk_ks_przych AND k.idk_ksiegi <> :3
          JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
          LEFT JOIN dbap_uzytkownicy u ON u.kod = o.id_lek_prow
         WHERE o.czy_aktualna AND (:0 IS NULL OR o.dt_od >= :0) AND (:1 IS NULL OR o.dt_od < :1)
           AND (:2 IS NULL OR b.idk_ks_przych = :2)
         ORDER BY o.dt_od, b.idk_ks_przych, b.ks_przych_nr)sql",
                             excerpt.from, excerpt.to.addDays(1), excerpt.book, kPlaceholderBook);
    // The kind's code takes :0 here, so the other parameters sit one place later than in the
    // admissions statement. In opis, concat_ws skips nulls, and nullif turns an empty description
    // into one; otherwise the text would begin with a stray separator. "Szycie" with codes A and B
    // gives "Szycie; A, B".
    return db::Statement(R"sql(
        SELECT w.id_pac, w.id_opi, w.nr_kuponu, w.id_zabiegu, w.id_skier, w.dt_od, w.dt_do, k.nr_ksiegi,
               w.nr || '/' || w.rok AS numer, p.nazwisko || ' ' || p.imiona AS pacjent, p.data_ur,
               nullif(p.pesel, '00000000000') AS pesel,
               adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto) AS adres,
               j.nazwa AS komorka, u.nazwisko || ' ' || u.imiona AS personel,
               concat_ws('; ', nullif(w.opis, ''),
                         (SELECT string_agg(r.kod_ch, ', ' ORDER BY r.znacz_chor DESC NULLS LAST, r.kod_ch)
                            FROM chor_rozp r WHERE r.id_opi = w.id_opi AND r.id_elecz = 'ROKON')) AS opis
          FROM v_tresc_ksiag w
          JOIN ksiega k ON k.idk_ksiegi = w.idk_ksiegi AND k.idk_ksiegi <> :4
          JOIN pacjent p ON p.id_pac = w.id_pac
          LEFT JOIN jos j ON j.idk_jos = w.idk_jos
          LEFT JOIN dbap_uzytkownicy u ON u.kod = w.id_uzytk
         WHERE w.k_typu_ks = :0 AND (:1 IS NULL OR w.dt_od >= :1) AND (:2 IS NULL OR w.dt_od < :2)
           AND (:3 IS NULL OR w.idk_ksiegi = :3)
         ORDER BY w.dt_od, w.idk_ksiegi, w.nr)sql",
                         kind.code, excerpt.from, excerpt.to.addDays(1), excerpt.book, kPlaceholderBook);
}

} // namespace TKsiega
