// The statements of the bill dialog: the positions that a bill offers and the declaration lines below them.
#pragma once

namespace payer_bill_sql {

/// The positions of a bill in view, approved or withdrawn: as they are stored, and for a bill with correction lines
/// only those.
inline constexpr auto kStoredPositions = R"sql(
    WITH a AS (SELECT CAST(:rok AS integer) AS rok, CAST(:miesiac AS integer) AS miesiac,
                      CAST(:umowa_nr AS text) AS umowa_nr, CAST(:id_rachunku AS integer) AS id_rachunku,
                      CAST(:jedn_rozl AS text) AS jedn_rozl)
    SELECT rp.id_rachunku, rp.id_pozycji, rp.id_pozycji_kor, rp.kod_prod, rp.ilosc, rp.cena, rp.kod_pozycji,
           CASE WHEN r.czy_rozbicie = 'T'
                THEN (SELECT sum(d.lb_dekl * round(d.waga_efekt * d.umowa_cena, 2)) FROM poz_rachunek_dekl d
                       WHERE d.id_rachunku = rp.id_rachunku AND d.prod_kontr = rp.kod_prod AND d.wyroznik = pl.wyroznik)
                ELSE round(rp.ilosc * rp.cena, 2) END AS wartosc,
           pk.nazwa, pk.kod_jedn_rozlicz, pk.r_dok_weryf_real, pk.typ_spec_rach,
           left(jr.nazwa, 100) AS kod_jedn_rozlicz_nazwa, pl.wyroznik, CAST(0 AS numeric) AS doplata, 1 AS czy_z_szab,
           pl.umowa_liczba - COALESCE(rw.real_wyk_zewn, 0) AS limit, rp.cena AS cena_p, rp.ilosc AS ilosc_p,
           k.ilosc AS ilosc_k, k.cena AS cena_k, CAST(0 AS numeric) AS limit_sz
      FROM a
      JOIN ps_rachunek_poz rp ON rp.id_rachunku = a.id_rachunku
      JOIN ps_rachunek r ON r.id_rachunku = rp.id_rachunku
      LEFT JOIN ps_rachunek_poz k ON k.id_rachunku = r.id_rachunku_kor AND k.id_pozycji = rp.id_pozycji_kor
      LEFT JOIN ps_sl_prod_kontr pk ON pk.rok = a.rok AND pk.kod_prod = rp.kod_prod
      LEFT JOIN ps_sl_jedn_rozlicz jr ON jr.rok = pk.rok AND jr.kod_jedn_rozlicz = pk.kod_jedn_rozlicz
      LEFT JOIN ps_plan_umow pl ON pl.umowa_rok = a.rok AND pl.miesiac = a.miesiac AND pl.umowa_nr = a.umowa_nr
                               AND pl.kod_pozycji = rp.kod_pozycji
      LEFT JOIN ps_real_wyk_zewn rw ON rw.umowa_rok = a.rok AND rw.umowa_nr = a.umowa_nr AND rw.miesiac = a.miesiac
                                   AND rw.kod_pozycji = rp.kod_pozycji
     WHERE (rp.ilosc > 0 OR rp.id_pozycji_kor IS NOT NULL)
       AND (rp.id_pozycji_kor IS NOT NULL
            OR NOT EXISTS (SELECT 1 FROM ps_rachunek_poz c WHERE c.id_rachunku = rp.id_rachunku AND c.id_pozycji_kor IS NOT NULL))
       AND (a.jedn_rozl IS NULL OR pk.kod_jedn_rozlicz = a.jedn_rozl)
     ORDER BY rp.kod_prod)sql";

/// The positions that a bill being entered or corrected offers: one for each row of its source (the plan of the
/// month, the plan with the declaration lines, a payer's template or a POZ template) that the plan of the month has,
/// with the plan's limit, the confirmed realisation and what this bill and the corrected one hold. The realisation
/// comes from the sums that the positions keep of each settlement month, a few rows for the month's ten thousand
/// positions, and is read once, not for every row offered.
inline constexpr auto kOfferedPositions = R"sql(
    WITH a AS (SELECT CAST(:rok AS integer) AS rok, CAST(:miesiac AS integer) AS miesiac,
                      CAST(:umowa_nr AS text) AS umowa_nr, CAST(:id_rachunku AS integer) AS id_rachunku,
                      CAST(:id_rachunku_kor AS integer) AS id_rachunku_kor, CAST(:id_szablonu AS integer) AS id_szablonu,
                      CAST(:rodzaj AS text) AS rodzaj, CAST(:metoda AS text) AS metoda, CAST(:czy_poz AS text) AS czy_poz,
                      CAST(:wersja AS integer) AS wersja, CAST(:jedn_rozl AS text) AS jedn_rozl),
    s AS (
        SELECT DISTINCT p.umowa_rok, p.umowa_nr, p.kod_pozycji, p.kod_prod, p.wyroznik, p.umowa_cena,
               CAST(NULL AS numeric) AS lb_jedn_rozlicz, 1 AS czy_z_szab, CAST(NULL AS numeric) AS wartosc_poz
          FROM a JOIN ps_plan_umow p ON p.umowa_rok = a.rok AND p.umowa_nr = a.umowa_nr AND p.miesiac = a.miesiac
         WHERE a.rodzaj = 'P'
        UNION ALL
        SELECT p.umowa_rok, p.umowa_nr, p.kod_pozycji, p.kod_prod, p.wyroznik,
               CASE WHEN a.metoda = 'C' AND a.rok < 2010
                    THEN COALESCE(NULLIF(sum(rd.lb_dekl * round(pp.waga_efekt * p.umowa_cena, 2))
                                         / COALESCE(NULLIF(sum(rd.lb_dekl), 0), 1), 0), p.umowa_cena)
                    ELSE p.umowa_cena END,
               CASE WHEN a.metoda = 'C' THEN sum(rd.lb_dekl)
                    WHEN p.umowa_cena = 0 THEN 0
                    ELSE sum(round(rd.lb_dekl * pp.waga_efekt * p.umowa_cena, 2)) / p.umowa_cena END,
               1, sum(round(rd.umowa_cena * rd.waga_efekt, 2) * rd.lb_dekl)
          FROM a
          JOIN ps_plan_umow p ON p.umowa_rok = a.rok AND p.umowa_nr = a.umowa_nr AND p.miesiac = a.miesiac
          LEFT JOIN poz_rachunek_dekl rd
                 ON rd.umowa_rok = p.umowa_rok AND rd.umowa_nr = p.umowa_nr AND rd.miesiac = p.miesiac
                AND rd.prod_kontr = p.kod_prod AND rd.wyroznik = p.wyroznik
                AND (rd.id_rachunku = a.id_rachunku
                     OR (a.id_rachunku IS NULL AND a.czy_poz = 'T' AND rd.id_rachunku IS NULL AND rd.wersja = a.wersja))
          LEFT JOIN ps_pakiety_pozycje pp ON pp.rok = p.umowa_rok AND pp.id_pakietu = p.id_pakietu
                                         AND pp.kod_jedn = rd.prod_jedn
         WHERE a.rodzaj = 'R'
         GROUP BY p.umowa_rok, p.umowa_nr, p.kod_pozycji, p.kod_prod, p.wyroznik, p.umowa_cena, a.metoda, a.rok
        UNION ALL
        SELECT t.okres_rok, t.umowa_nr, r.kod_pozycji, r.kod_prod, r.wyroznik, COALESCE(w.cena_stawka, r.umowa_cena),
               COALESCE(w.lb_jedn_rozlicz, r.lb_jedn_rozlicz), r.czy_z_szab, NULL
          FROM a
          JOIN ps_szablon_rach t ON t.id_szablonu = a.id_szablonu
          JOIN (SELECT id_szablonu, kod_pozycji, kod_prod, wyroznik, umowa_cena, sum(lb_jedn_rozlicz) AS lb_jedn_rozlicz,
                       count(*) AS czy_z_szab
                  FROM ps_szablon_rach_poz WHERE id_szablonu = (SELECT id_szablonu FROM a)
                 GROUP BY id_szablonu, kod_pozycji, kod_prod, wyroznik, umowa_cena) r
            ON r.id_szablonu = t.id_szablonu
          LEFT JOIN ps_szablon_rach_wart w ON w.id_szablonu = t.id_szablonu AND w.kod_pozycji = r.kod_pozycji
         WHERE a.rodzaj = 'S'
        UNION ALL
        SELECT DISTINCT t.okres_rok, t.umowa_nr, k.kod_pozycji, k.kod_prod, k.wyroznik, k.umowa_cena,
               CAST(NULL AS numeric), 0, CAST(NULL AS numeric)
          FROM a
          JOIN ps_szablon_rach t ON t.id_szablonu = a.id_szablonu
          JOIN ps_szablon_rach_poz k ON k.id_szablonu = t.id_szablonu_kor
         WHERE a.rodzaj = 'S'
           AND NOT EXISTS (SELECT 1 FROM ps_szablon_rach_poz o WHERE o.id_szablonu = t.id_szablonu AND o.kod_pozycji = k.kod_pozycji)
        UNION ALL
        SELECT z.umowa_rok, z.umowa_nr, left(l.prod_kontr || l.wyroznik, 17), l.prod_kontr, l.wyroznik, l.umowa_cena,
               sum(l.lb_dekl), count(*), NULL
          FROM a
          JOIN poz_szablon_rach z ON z.id_szablonu = a.id_szablonu
          JOIN poz_szablon_rach_poz l ON l.id_szablonu = z.id_szablonu
         WHERE a.rodzaj = 'SP'
         GROUP BY z.umowa_rok, z.umowa_nr, l.prod_kontr, l.wyroznik, l.umowa_cena),
    re AS MATERIALIZED (
        SELECT r.kod_pozycji, r.umowa_cena, sum(r.ilosc) AS ilosc
          FROM ps_rozliczenia_sumy_potw r
         WHERE r.rok_rozl = CAST(:rok AS integer) AND r.umowa_nr = CAST(:umowa_nr AS text)
           AND r.miesiac_rozl = CAST(:miesiac AS integer) AND r.pozycje > 0
         GROUP BY r.kod_pozycji, r.umowa_cena)
    SELECT s.kod_prod, s.wyroznik, s.kod_pozycji, pk.nazwa, pk.kod_jedn_rozlicz, pk.r_dok_weryf_real, pk.typ_spec_rach,
           left(jr.nazwa, 100) AS kod_jedn_rozlicz_nazwa,
           GREATEST(l.umowa_liczba - COALESCE(rz.ilosc, 0), 0) AS limit, s.umowa_cena AS cena_p,
           COALESCE(s.lb_jedn_rozlicz, rz.ilosc) AS ilosc_p, COALESCE(kp.ilosc, rp.ilosc) AS ilosc_k,
           COALESCE(kp.cena, rp.cena) AS cena_k, rp.ilosc, rp.cena,
           CASE WHEN a.rodzaj = 'R' AND a.metoda = 'C' THEN s.wartosc_poz ELSE round(rp.ilosc * rp.cena, 2) END AS wartosc,
           CAST(0 AS numeric) AS doplata, rp.id_pozycji, rp.id_pozycji_kor, s.czy_z_szab,
           COALESCE(s.lb_jedn_rozlicz, 0) AS limit_sz
      FROM a
      CROSS JOIN s
      CROSS JOIN LATERAL (SELECT count(*) AS n, sum(p.umowa_liczba) AS umowa_liczba FROM ps_plan_umow p
                           WHERE p.umowa_rok = a.rok AND p.umowa_nr = a.umowa_nr AND p.miesiac = a.miesiac
                             AND p.kod_pozycji = s.kod_pozycji
                             AND (a.id_szablonu IS NULL OR p.umowa_cena = s.umowa_cena)) l
      CROSS JOIN LATERAL (SELECT sum(re.ilosc) AS ilosc FROM re
                           WHERE re.kod_pozycji = s.kod_pozycji
                             AND (a.id_szablonu IS NULL OR re.umowa_cena = s.umowa_cena)) rz
      JOIN ps_sl_prod_kontr pk ON pk.rok = s.umowa_rok AND pk.kod_prod = s.kod_prod
      LEFT JOIN ps_sl_jedn_rozlicz jr ON jr.rok = pk.rok AND jr.kod_jedn_rozlicz = pk.kod_jedn_rozlicz
      LEFT JOIN ps_rachunek_poz rp ON rp.id_rachunku = COALESCE(a.id_rachunku, -1) AND rp.kod_prod = s.kod_prod
                                  AND rp.kod_pozycji = s.kod_pozycji
      LEFT JOIN ps_rachunek_poz kp ON kp.id_rachunku = a.id_rachunku_kor AND kp.id_pozycji = rp.id_pozycji_kor
     WHERE l.n > 0 AND (a.jedn_rozl IS NULL OR pk.kod_jedn_rozlicz = a.jedn_rozl)
     ORDER BY s.kod_prod, s.wyroznik)sql";

/// The declaration lines of a broken-down bill: one for each service of the package of each plan row of the month,
/// with this bill's line (or for a new POZ bill the unbilled one of the version) and the corrected bill's.
inline constexpr auto kPlanLines = R"sql(
    WITH a AS (SELECT CAST(:rok AS integer) AS rok, CAST(:miesiac AS integer) AS miesiac,
                      CAST(:umowa_nr AS text) AS umowa_nr, CAST(:id_rachunku AS integer) AS id_rachunku,
                      CAST(:id_rachunku_kor AS integer) AS id_rachunku_kor, CAST(:czy_poz AS text) AS czy_poz,
                      CAST(:wersja AS integer) AS wersja)
    SELECT p.umowa_rok, p.kod_prod, p.wyroznik, pp.kod_jedn, j.nazwa, u.aneks_nr, p.umowa_cena, pp.waga_efekt,
           COALESCE(prd.lb_dekl, prk.lb_dekl, 0) AS lb_dekl, COALESCE(prd.lb_dekl, 0) AS lb_dekl_old,
           prk.lb_dekl AS lb_dekl_kor, prk.nr_pozycji AS nr_pozycji_kor, prd.wlasne, prd.lid_pozycji, prd.id_rachunku,
           prd.id_pozycji, prd.nr_pozycji, p.miesiac, p.umowa_nr
      FROM a
      JOIN ps_plan_umow p ON p.umowa_rok = a.rok AND p.miesiac = a.miesiac AND p.umowa_nr = a.umowa_nr
      JOIN ps_pakiety_pozycje pp ON pp.rok = p.umowa_rok AND pp.id_pakietu = p.id_pakietu
      LEFT JOIN ps_sl_prod_jedn j ON j.rok = p.umowa_rok AND j.kod_jedn = pp.kod_jedn
      LEFT JOIN ps_umowy u ON u.umowa_rok = p.umowa_rok AND u.umowa_nr = p.umowa_nr
      LEFT JOIN poz_rachunek_dekl prd
             ON prd.umowa_rok = p.umowa_rok AND prd.umowa_nr = p.umowa_nr AND prd.miesiac = p.miesiac
            AND prd.prod_kontr = p.kod_prod AND prd.wyroznik = p.wyroznik AND prd.prod_jedn = pp.kod_jedn
            AND (prd.id_rachunku = a.id_rachunku
                 OR (a.id_rachunku IS NULL AND a.czy_poz = 'T' AND prd.id_rachunku IS NULL AND prd.wersja = a.wersja))
      LEFT JOIN poz_rachunek_dekl prk
             ON prk.umowa_rok = p.umowa_rok AND prk.umowa_nr = p.umowa_nr AND prk.miesiac = p.miesiac
            AND prk.prod_kontr = p.kod_prod AND prk.wyroznik = p.wyroznik AND prk.prod_jedn = pp.kod_jedn
            AND prk.id_rachunku = a.id_rachunku_kor
     WHERE (a.id_rachunku IS NULL OR prd.lid_pozycji IS NOT NULL)
       AND (a.czy_poz IS DISTINCT FROM 'T' OR prd.lid_pozycji IS NOT NULL)
     ORDER BY p.kod_prod, pp.kod_jedn)sql";

/// The lines of a bill made from a POZ template: the template's, with what this bill and the corrected one (or the
/// corrected template) hold for each service.
inline constexpr auto kTemplateLines = R"sql(
    WITH a AS (SELECT CAST(:rok AS integer) AS rok, CAST(:miesiac AS integer) AS miesiac,
                      CAST(:umowa_nr AS text) AS umowa_nr, CAST(:id_rachunku AS integer) AS id_rachunku,
                      CAST(:id_rachunku_kor AS integer) AS id_rachunku_kor, CAST(:id_szablonu AS integer) AS id_szablonu)
    SELECT z.umowa_rok, l.prod_kontr AS kod_prod, l.wyroznik, l.prod_jedn AS kod_jedn, j.nazwa, z.aneks_nr,
           l.umowa_cena, l.waga_efekt, COALESCE(prd.lb_dekl, l.lb_dekl, prk.lb_dekl, sprk.lb_dekl, 0) AS lb_dekl,
           COALESCE(prd.lb_dekl, l.lb_dekl, 0) AS lb_dekl_old, COALESCE(prk.lb_dekl, sprk.lb_dekl) AS lb_dekl_kor,
           prk.nr_pozycji AS nr_pozycji_kor, prd.wlasne, prd.lid_pozycji, prd.id_rachunku, prd.id_pozycji,
           prd.nr_pozycji, z.miesiac, z.umowa_nr
      FROM a
      JOIN poz_szablon_rach z ON z.id_szablonu = a.id_szablonu AND z.umowa_rok = a.rok AND z.miesiac = a.miesiac
                             AND z.umowa_nr = a.umowa_nr
      JOIN poz_szablon_rach_poz l ON l.id_szablonu = z.id_szablonu
      LEFT JOIN ps_sl_prod_jedn j ON j.rok = z.umowa_rok AND j.kod_jedn = l.prod_jedn
      LEFT JOIN poz_szablon_rach_poz sprk ON sprk.id_szablonu = z.id_szablonu_kor AND sprk.prod_kontr = l.prod_kontr
                                         AND sprk.wyroznik = l.wyroznik AND sprk.prod_jedn = l.prod_jedn
      LEFT JOIN poz_rachunek_dekl prd
             ON prd.id_rachunku = a.id_rachunku AND prd.umowa_rok = z.umowa_rok AND prd.umowa_nr = z.umowa_nr
            AND prd.miesiac = z.miesiac AND prd.prod_kontr = l.prod_kontr AND prd.wyroznik = l.wyroznik
            AND prd.prod_jedn = l.prod_jedn
      LEFT JOIN poz_rachunek_dekl prk
             ON prk.id_rachunku = a.id_rachunku_kor AND prk.umowa_rok = z.umowa_rok AND prk.umowa_nr = z.umowa_nr
            AND prk.miesiac = z.miesiac AND prk.prod_kontr = l.prod_kontr AND prk.wyroznik = l.wyroznik
            AND prk.prod_jedn = l.prod_jedn
     ORDER BY l.prod_kontr, l.prod_jedn)sql";

} // namespace payer_bill_sql

namespace payer_bill_sql {

/// The positions that a bill of a settlement year up to 2007 offers: one for each row of the plan of the month. A
/// plain bill offers the confirmed realisation of the month less what the earlier bills of the month took; a bill
/// broken down into declaration lines offers what its lines hold, of the products billed so.
inline constexpr auto kOfferedPositionsUpTo2007 = R"sql(
    WITH a AS (SELECT CAST(:rok AS integer) AS rok, CAST(:miesiac AS integer) AS miesiac,
                      CAST(:umowa_nr AS text) AS umowa_nr, CAST(:id_rachunku AS integer) AS id_rachunku,
                      CAST(:id_rachunku_kor AS integer) AS id_rachunku_kor, CAST(:id_szablonu AS integer) AS id_szablonu,
                      CAST(:rodzaj AS text) AS rodzaj, CAST(:metoda AS text) AS metoda, CAST(:czy_poz AS text) AS czy_poz,
                      CAST(:wersja AS integer) AS wersja, CAST(:jedn_rozl AS text) AS jedn_rozl),
    re AS (
        SELECT r.kod_pozycji,
               sum(r.krotnosc * r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0))) AS ilosc
          FROM a JOIN ps_rozliczenia r ON r.umowa_nr = a.umowa_nr
         WHERE (a.rodzaj <> 'R' AND r.status_potw = 'P' AND r.rok_rozl = a.rok AND r.miesiac_rozl = a.miesiac
                AND (a.id_szablonu IS NULL
                     OR r.id_rozliczenia IN (SELECT t.id_rozliczenia FROM ps_szablon_rach_poz t
                                              WHERE t.id_szablonu = a.id_szablonu)))
            OR (a.rodzaj = 'R' AND r.status_potw <> 'N' AND r.umowa_rok = a.rok AND r.miesiac = a.miesiac)
         GROUP BY r.kod_pozycji),
    earlier AS (
        SELECT p.kod_pozycji, sum(p.ilosc) AS ilosc
          FROM a
          JOIN ps_rachunek b ON b.rok = a.rok AND b.miesiac = a.miesiac AND b.umowa_nr = a.umowa_nr
                            AND (a.id_rachunku IS NULL OR b.id_rachunku < a.id_rachunku)
          JOIN ps_rachunek_poz p ON p.id_rachunku = b.id_rachunku
         WHERE a.id_szablonu IS NULL
         GROUP BY p.kod_pozycji),
    lines AS (
        SELECT rd.prod_kontr, rd.wyroznik,
               CASE WHEN a.metoda = 'C' THEN sum(rd.lb_dekl * round(rd.waga_efekt * rd.umowa_cena, 2))
                    ELSE sum(round(rd.lb_dekl * rd.waga_efekt * rd.umowa_cena, 2)) END AS wartosc
          FROM a JOIN poz_rachunek_dekl rd ON rd.umowa_rok = a.rok AND rd.umowa_nr = a.umowa_nr AND rd.miesiac = a.miesiac
         WHERE rd.id_rachunku IS NOT DISTINCT FROM (CASE WHEN a.id_rachunku_kor IS NULL THEN a.id_rachunku END)
         GROUP BY rd.prod_kontr, rd.wyroznik, a.metoda)
    SELECT p.kod_prod, p.wyroznik, p.kod_pozycji, pk.nazwa, pk.kod_jedn_rozlicz, pk.r_dok_weryf_real, pk.typ_spec_rach,
           left(jr.nazwa, 100) AS kod_jedn_rozlicz_nazwa, p.umowa_liczba - COALESCE(rw.real_wyk_zewn, 0) AS limit,
           p.umowa_cena AS cena_p,
           CASE WHEN a.rodzaj = 'R' THEN COALESCE(rz.ilosc, 0)
                ELSE GREATEST(COALESCE(rz.ilosc, 0) - COALESCE(e.ilosc, 0), 0) END AS ilosc_p,
           COALESCE(kp.ilosc, rp.ilosc) AS ilosc_k, COALESCE(kp.cena, rp.cena) AS cena_k, rp.ilosc, rp.cena,
           round(rp.ilosc * rp.cena, 2) AS wartosc, CAST(0 AS numeric) AS doplata, rp.id_pozycji, rp.id_pozycji_kor,
           CASE WHEN a.rodzaj = 'R' OR a.id_szablonu IS NULL THEN 1
                ELSE (SELECT count(*) FROM ps_szablon_rach_poz t
                       WHERE t.id_szablonu = a.id_szablonu AND t.kod_pozycji = p.kod_pozycji AND t.kod_prod = p.kod_prod)
           END AS czy_z_szab,
           CASE WHEN a.rodzaj = 'R' THEN l.wartosc / p.umowa_cena
                ELSE (SELECT COALESCE(sum(t.lb_jedn_rozlicz), 0) FROM ps_szablon_rach_poz t
                       WHERE t.id_szablonu = a.id_szablonu AND t.kod_pozycji = p.kod_pozycji) END AS limit_sz
      FROM a
      JOIN ps_plan_umow p ON p.umowa_rok = a.rok AND p.umowa_nr = a.umowa_nr AND p.miesiac = a.miesiac
      JOIN ps_sl_prod_kontr pk ON pk.rok = p.umowa_rok AND pk.kod_prod = p.kod_prod
      LEFT JOIN ps_sl_jedn_rozlicz jr ON jr.rok = pk.rok AND jr.kod_jedn_rozlicz = pk.kod_jedn_rozlicz
      LEFT JOIN ps_real_wyk_zewn rw ON rw.umowa_rok = a.rok AND rw.umowa_nr = a.umowa_nr AND rw.miesiac = a.miesiac
                                   AND rw.kod_pozycji = p.kod_pozycji
      LEFT JOIN re rz ON rz.kod_pozycji = p.kod_pozycji
      LEFT JOIN earlier e ON e.kod_pozycji = p.kod_pozycji
      LEFT JOIN lines l ON l.prod_kontr = p.kod_prod AND l.wyroznik = p.wyroznik
      LEFT JOIN ps_rachunek_poz rp ON rp.id_rachunku = COALESCE(a.id_rachunku, -1) AND rp.kod_prod = p.kod_prod
                                  AND rp.kod_pozycji = p.kod_pozycji
      LEFT JOIN ps_rachunek_poz kp ON kp.id_rachunku = a.id_rachunku_kor AND kp.id_pozycji = rp.id_pozycji_kor
     WHERE (a.jedn_rozl IS NULL OR pk.kod_jedn_rozlicz = a.jedn_rozl)
       AND (a.rodzaj <> 'R' OR (p.umowa_cena <> 0 AND pk.typ_spec_rach = 'PP'))
     ORDER BY p.kod_prod, p.wyroznik)sql";

} // namespace payer_bill_sql
