-- What the register books say, in one shape for all their kinds, each row under its book's kind.

CREATE VIEW v_tresc_ksiag (k_typu_ks, idk_ksiegi, rok, nr, dt_od, dt_do, id_pac, id_opi, nr_kuponu, id_zabiegu, id_skier,
                           idk_jos, id_uzytk, opis) AS
SELECT 'AMB'::text, k.idk_ks_przych, k.ks_przych_rok, k.ks_przych_nr, o.dt_od, o.dt_do, o.id_pac, o.id_opi,
       o.kupon_rum_nr, NULL::integer, NULL::integer, o.idk_jos, o.id_lek_prow, NULL::text
  FROM ks_amb k JOIN opieka o USING (id_opi) WHERE o.czy_aktualna
UNION ALL
SELECT 'GLO', k.idk_ks_glo, k.ks_glo_rok, k.ks_glo_nr, o.dt_od, o.dt_do, o.id_pac, o.id_opi,
       o.kupon_rum_nr, NULL, NULL, o.idk_jos, o.id_lek_prow, NULL
  FROM hospitalizacja k JOIN opieka o USING (id_opi) WHERE o.czy_aktualna
UNION ALL
SELECT 'RAT', k.idk_ks_rat, k.ks_rat_rok, k.ks_rat_nr, o.dt_od, o.dt_do, o.id_pac, o.id_opi,
       o.kupon_rum_nr, NULL, NULL, o.idk_jos, o.id_lek_prow,
       concat_ws(', ', 'zespół ' || k.rat_kod_zespolu, 'wyjazd ' || to_char(k.rat_dt_wyjazdu, 'HH24:MI'),
                 'przybycie ' || to_char(k.rat_dt_przybycia, 'HH24:MI'), k.miasto)
  FROM ksiega_rat_med k JOIN opieka o USING (id_opi) WHERE o.czy_aktualna
UNION ALL
SELECT 'ZAB', idk_ksiegi, ksiega_rok, ksiega_nr, data_wykonania::timestamp, NULL, id_pac, NULL,
       NULL, id_zabiegu, id_skier, idk_jos, id_uzytk_real, concat_ws(': ', nazwa, przebieg)
  FROM zabiegi WHERE NOT czy_usuniety;

CREATE INDEX ON zabiegi ((data_wykonania::timestamp));
