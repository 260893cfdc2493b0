// What the writers of a batch of episodes read: seven statements for the whole batch, whatever its size.
#include "payer_export/logic/swiad/swiad_exporter.h"

#include "data/db.h"

// Fills the member row sets for the units from first up to, but not including, first + count: with
// first 200 and count 100 that is units 200 to 299. The results are given id_opi as their key
// column, so the writers can ask for the rows of one episode without a query of their own. The
// previous batch's rows are replaced, so an episode has to be written before the next batch is
// loaded. The range is not checked here; the caller keeps it inside episodes_.
void TEksportSWIAD_base::LoadUnits(int first, int count)
{
    // This one list is bound to every statement below. The -1 added when a batch holds only
    // deleted episodes keeps the array from being empty, so the statements still run and the row
    // sets of the previous batch are still replaced.
    std::vector<int> ids;
    // Half-open range. Only ids are collected, so the order of the units here does not decide the
    // order of the rows; the statements sort for themselves where order matters.
    for (int unit = first; unit < first + count; ++unit)
        if (episodes_[unit].czy_usunieta != 1)
            ids.push_back(episodes_[unit].id_opi);
    // A deleted episode is written from what the selection read.
    if (ids.empty())
        ids.push_back(-1);

    // Meant to give one row per episode, so lookups that could match several rows are LATERAL with
    // LIMIT 1; a new join needs the same care. An episode without a patient row drops out, because
    // pacjent is an inner join. Unit codes follow the end date, or the start date when there is no
    // end: a stay from 2009-12-30 to 2010-01-02 takes the codes of January 2010. The ma_ flags
    // tell a missing joined row from one with empty columns. In podstawy, concat turns null into
    // nothing, so basis U without a branch becomes "U|".
    episodeRows_ = RowSet(db::Rows(R"sql(
        SELECT o.id_opi, pac.nazwisko, pac.imiona, pac.imie_1, pac.imie_2, pac.plec, pac.data_ur, pac.opiekun_pesel,
               pac.nr_pac_ue, pac.pesel, pac.status_nr_pesel, pac.nr_paszport, pac.nr_karty_ubezp, pac.kod_poczt,
               pac.miasto, pac.ulica, pac.nr_domu, pac.nr_lokalu, ter.kraj AS pac_kraj,
               o.kupon_rum_nr, o.dt_skier, o.id_inst_kier, o.id_lekarza_kier, o.czy_skierowanie, o.tryb_przyj_skier,
               o.jos_kier_kod_res7, o.uprawnienia_po, o.typ_zlec, o.ubezp_pac, o.r_wizyty, o.dt_od, o.dt_do,
               o.id_lek_prow, o.tryb_przyj_amb, o.kod_swiadcz, o.id_ps,
               upr.dane_dod1 AS tytul_wizyty,
               h.id_opi IS NOT NULL AS ma_pobyt, h.ks_glo_rok, h.ks_glo_nr, h.ks_glo_nr_rozsz, ks.nr_ksiegi,
               h.tryb_wypisu,
               jednostka.nazwa AS jos_nazwa, jednostka.kod_nfz, jednostka.kod_res_7,
               lek.nr_prawa_zawodu, lek.pesel AS lek_pesel, lek.r_personelu,
               inst.nazwa AS inst_nazwa, inst.regon AS inst_regon, inst.kod_resort1 AS inst_kod_resort1,
               kier.nr_prawa_zawodu AS kier_npwz, kier.pesel AS kier_pesel, kier.r_personelu AS kier_r_personelu,
               rat.id_ks_rat_med IS NOT NULL AS ma_rat, rat.ks_rat_nr, rat.rat_przycz_wyjazdu, rat.rat_miejsce_zdarz, rat.rat_przewoz, rat.rat_zgon,
               kup.nr_kuponu IS NOT NULL AS ma_kupon,
               coalesce(kup.m_wydruku, kup.m_rejestracji, kup.m_utworzenia)::date AS kupon_data, kup.status_pers,
               ses.id_inst AS sesja_inst, ses.id_sesja AS sesja_id,
               ocz.dt_rozp AS ocz_data, ocz.kat_medyczna, ocz.kod_kol_proc, ocz.rodzaj_kolejki, ocz.kod_kom_ext,
               EXISTS (SELECT FROM ps_rozliczenia p
                        WHERE p.id_opi = o.id_opi AND p.czy_eksport = '1' AND p.kod_prod IS NOT NULL) AS ma_produkty,
               (SELECT count(*) FROM ps_rozliczenia p
                  JOIN ps_sl_prod_jedn sl ON sl.kod_jedn = p.kod_jedn AND sl.rok = extract(YEAR FROM p.data_od)
                 WHERE p.id_opi = o.id_opi AND p.czy_usuniete = '0' AND sl.typ_porady IS NOT NULL) AS porady,
               ARRAY(SELECT DISTINCT concat(p.podst_ubezp, '|', p.kod_kasa_ch) FROM ps_rozliczenia p
                      WHERE p.id_opi = o.id_opi ORDER BY 1) AS podstawy
          FROM opieka o
          JOIN pacjent pac ON pac.id_pac = o.id_pac
          LEFT JOIN teryt ter ON ter.kod = pac.asz_kod_teryt
          LEFT JOIN wart_kodowa upr ON upr.slownik = 'UPRAWNIENIE' AND upr.kod = o.uprawnienie_po
          LEFT JOIN hospitalizacja h ON h.id_opi = o.id_opi
          LEFT JOIN ksiega ks ON ks.idk_ksiegi = h.idk_ks_glo
          LEFT JOIN LATERAL (
                SELECT j.nazwa, k.kod_nfz, k.kod_res_7 FROM jos j JOIN jos_kody_nfz k ON k.idk_jos = j.idk_jos
                 WHERE k.idk_jos = o.idk_jos AND k.rok = extract(YEAR FROM coalesce(o.dt_do, o.dt_od))
                   AND extract(MONTH FROM coalesce(o.dt_do, o.dt_od)) BETWEEN k.miesiac_od AND k.miesiac_do
                 LIMIT 1) jednostka ON true
          LEFT JOIN LATERAL (SELECT * FROM lekarz l WHERE l.kod_uz_dbap = o.id_lek_prow
                              ORDER BY l.czy_aktualny = 'A' DESC, l.id_lekarza LIMIT 1) lek ON true
          LEFT JOIN instytucja inst ON inst.id_inst = o.id_inst_kier
          LEFT JOIN lekarz kier ON kier.id_lekarza = o.id_lekarza_kier
          LEFT JOIN LATERAL (SELECT * FROM ksiega_rat_med r WHERE r.id_opi = o.id_opi
                              ORDER BY r.id_ks_rat_med LIMIT 1) rat ON true
          LEFT JOIN rum_kupon kup ON kup.nr_kuponu = o.kupon_rum_nr
          LEFT JOIN sesja_psych ses ON ses.id_sesja = o.id_sesja
          LEFT JOIN LATERAL (
                SELECT p.dt_rozp, p.kat_medyczna, k.kod_kol_proc, k.rodzaj_kolejki, k.kod_kom_ext
                  FROM plan_przyjecie p JOIN kolejka k ON k.id_kolejki = p.id_kolejki
                 WHERE p.powod_dezakt = '1' AND p.id_opi_realiz = o.id_opi
                 ORDER BY p.id_plan_przyj LIMIT 1) ocz ON true
         WHERE o.id_opi = ANY(:0))sql",
                                   ids),
                          "id_opi");

    // There is no ORDER BY, so code that reads these rows must tell the diagnoses apart by
    // znacz_chor and not by their place in the result.
    diagnosisRows_ = RowSet(db::Rows(R"sql(
        SELECT id_opi, kod_ch, id_elecz, znacz_chor FROM chor_rozp WHERE id_opi = ANY(:0))sql",
                                     ids),
                            "id_opi");

    // The date is that of completion, or of performance when completion is null, with the time of
    // day cut off. Sorting by id_proc within the episode gives LoadProcedury the same order of
    // elements on each run.
    procedureRows_ = RowSet(db::Rows(R"sql(
        SELECT id_opi, klasyf_proc, id_proc, kod_proc, krotnosc, coalesce(dt_zakoncz, dt_wykon)::date AS data
          FROM procedury WHERE id_opi = ANY(:0) ORDER BY id_opi, id_proc)sql",
                                     ids),
                            "id_opi");

    // Confirmed positions that were deleted afterwards entitle the patient no longer.
    decisionRows_ = RowSet(db::Rows(R"sql(
        SELECT DISTINCT p.id_opi, d.id_dec, d.dt_od::date AS dt_od, d.dt_do::date AS dt_do, d.numer, d.organ,
               d.kod_gminy, d.status
          FROM ps_rozliczenia p JOIN decyzja d ON d.id_dec = p.id_dec
         WHERE p.id_opi = ANY(:0) AND p.czy_eksport = '1' AND p.kod_jedn IS NOT NULL
           AND NOT (p.status_potw IN ('Z', 'P') AND p.czy_usuniete = '1')
         ORDER BY p.id_opi, d.id_dec)sql",
                                    ids),
                           "id_opi");

    // DISTINCT folds positions that share a document: three positions with the same
    // dok_ue_podst_re give one row. The condition on deleted positions is the one used for
    // decisions, but czy_eksport and kod_jedn are not asked for here, so a document counts even if
    // its position is not exported.
    euDocumentRows_ = RowSet(db::Rows(R"sql(
        SELECT DISTINCT p.id_opi, d.id_dok_ue, d.dok_rodzaj, d.status, d.form_typ, d.form_nr, d.form_data_wyst,
               d.form_data_od, d.form_data_do, d.podm_fin_nfz_min, d.inst_ue_kraj, d.inst_ue_kod, d.inst_ue_akr,
               d.inst_ue_cwu, d.os_adrw_kodp, d.os_adrw_miasto, d.os_adrw_ulica, d.os_adrw_nr, d.os_adrw_nrl,
               d.os_adrt_kodp, d.os_adrt_miejsc, d.os_adrt_ulica, d.os_adrt_nrd, d.os_adrt_nrl
          FROM ps_rozliczenia p JOIN dokument_ue d ON d.id_dok_ue = p.dok_ue_podst_re
         WHERE p.id_opi = ANY(:0) AND NOT (p.status_potw IN ('Z', 'P') AND p.czy_usuniete = '1')
         ORDER BY p.id_opi, d.id_dok_ue)sql",
                                     ids),
                            "id_opi");

    // Parameter :1 narrows the read to one position, and 0 means no narrowing. A position needs a
    // month, a contract in ps_umowy and a contract year up to 2010 to be read at all, and one with
    // a procedure code but no product code is left out. The plan is matched by year, contract,
    // position code and month together. Without a plan row w_pakiecie is false, because id_pakietu
    // is null, so ma_plan has to be looked at first. The kor_ columns describe the position that
    // this one corrects and are null when it corrects none.
    positionRows_ = RowSet(db::Rows(R"sql(
        SELECT pr.id_opi, pr.id_rozliczenia, pr.id_rozliczenia_ps, pr.nr_inst_rum, pr.nr_wersji, pr.status_potw,
               pr.id_rozl_kor, pr.umowa_rok, pr.umowa_nr, pr.miesiac, pr.kod_pozycji, pr.kod_prod, pr.kod_jedn,
               pr.wyroznik, pr.umowa_cena, pr.waga_efekt, pr.krotnosc, pr.krotn_fakt, pr.krotnosc_schemat,
               pr.data_od, pr.data_do, pr.doplata_pac, pr.czy_rat_zycie, pr.koszt, pr.spec_rozl, pr.podst_ubezp,
               pr.id_dec, pr.dok_ue_podst_re, pr.kod_kasa_ch, pr.sygn_pisma_zgody, pr.nfz_oc_status,
               pr.nfz_oc_nr_pisma, pr.id_schematu, pr.typ_param, pr.wartosc_param, pr.dawka, pr.chem_masa,
               pr.chem_pow, pr.dzien_podania, pr.podane_do_domu, pr.chem_liczba_dni, pr.id_oper_akt_dok,
               pr.umiejsc_uslug, pr.umiejsc_pow, pr.dializ_pac_typ, pr.dializ_wart_hem, pr.dializ_id_leku,
               pr.dializ_ilosc_leku, pr.dializ_jed_miary, pr.opieka_srod_barthel, pr.opieka_srod_zakw,
               pr.opieka_srod_opieka_do, pr.kod_efekt_1, pr.kod_efekt_2, pr.nr_generacji, pr.status_rozl,
               pr.rok_rozl, pr.miesiac_rozl,
               u.model_rozl,
               sl.kod_jedn IS NOT NULL AS ma_jedn, sl.plec AS jedn_plec, sl.data_wykonania, sl.icd9,
               pl.umowa_rok IS NOT NULL AS ma_plan, pl.kod_prod AS plan_kod_prod, pl.wyroznik AS plan_wyroznik,
               EXISTS (SELECT FROM ps_pakiety_pozycje pp WHERE pp.rok = pr.umowa_rok AND pp.id_pakietu = pl.id_pakietu
                          AND pp.kod_jedn = pr.kod_jedn) AS w_pakiecie,
               kor.status_potw AS kor_status, kor.nr_inst_rum AS kor_inst, kor.id_rozliczenia_ps AS kor_id_ps
          FROM ps_rozliczenia pr
          JOIN ps_umowy u ON u.umowa_rok = pr.umowa_rok AND u.umowa_nr = pr.umowa_nr
          LEFT JOIN ps_sl_prod_jedn sl ON sl.rok = pr.umowa_rok AND sl.kod_jedn = pr.kod_jedn
          LEFT JOIN ps_plan_umow pl ON pl.umowa_rok = pr.umowa_rok AND pl.umowa_nr = pr.umowa_nr
                                   AND pl.kod_pozycji = pr.kod_pozycji AND pl.miesiac = pr.miesiac
          LEFT JOIN ps_rozliczenia kor ON kor.id_rozliczenia = pr.id_rozl_kor
         WHERE pr.id_opi = ANY(:0) AND pr.czy_eksport = '1' AND (:1::integer = 0 OR pr.id_rozliczenia = :1::integer)
           AND (pr.kod_prod IS NOT NULL OR pr.kod_proc IS NULL) AND pr.miesiac IS NOT NULL AND pr.umowa_rok <= 2010
           AND pr.status_potw IN ('N', 'Z', 'W', 'B')
         ORDER BY pr.id_opi, pr.id_rozliczenia)sql",
                                    ids, positionId_),
                           "id_opi");

    // Only branch 12 reports issued orders, and WriteSwiadczenie asks for the same branch before
    // it writes them, so the two conditions have to change together. The sort puts an episode's
    // prescriptions (R) before its referrals (S), and each group by date. The columns of both
    // halves must keep the same order and types, since UNION ALL pairs them by place and takes the
    // names from the first half. For other branches the row set is emptied, so it holds nothing
    // from an earlier load.
    if (OwnBranch() == u"12")
        issuedOrderRows_ = RowSet(db::Rows(R"sql(
            SELECT r.id_opi, 'R' AS typ, r.nr_recepty AS numer, r.dt_wyst::date AS data, l.nr_prawa_zawodu,
                   l.r_personelu
              FROM recepta r
              LEFT JOIN LATERAL (SELECT * FROM lekarz WHERE kod_uz_dbap = r.uzy_wyst ORDER BY id_lekarza LIMIT 1) l
                   ON true
             WHERE r.id_opi = ANY(:0)
            UNION ALL
            SELECT s.id_opi, 'S', s.nr_kuponu, s.dt_wystawienia::date, l.nr_prawa_zawodu, l.r_personelu
              FROM skierowanie s LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
             WHERE s.id_opi = ANY(:0)
             ORDER BY 1, 2, 4)sql",
                                              ids),
                                  "id_opi");
    else
        issuedOrderRows_ = RowSet();
}
