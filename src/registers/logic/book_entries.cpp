#include "registers/logic/book_entries.h"

#include "registers/logic/books.h"

namespace TKsiega {

const BookKind kAdmissionsBook{kAdmissions, "Księga przyjęć", "Rozpoznania"};
const BookKind kProceduresBook{kProcedures, "Księga zabiegów", "Zabieg", "yyyy-mm-dd"};
const BookKind kMainBook{.code = kMain, .title = "Księga główna", .subject = "Rozpoznania", .isOfStays = true};
const BookKind kAmbulanceBook{kAmbulance, "Księga ratownictwa medycznego", "Wyjazd i rozpoznania"};

db::Statement EntriesQuery(const BookKind& kind, const BookExcerpt& excerpt)
{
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
         WHERE w.rodzaj = :0 AND (:1 IS NULL OR w.dt_od >= :1) AND (:2 IS NULL OR w.dt_od < :2)
           AND (:3 IS NULL OR w.idk_ksiegi = :3)
         ORDER BY w.dt_od, w.idk_ksiegi, w.nr)sql",
                         kind.code, excerpt.from, excerpt.to.addDays(1), excerpt.book, kPlaceholderBook);
}

} // namespace TKsiega
