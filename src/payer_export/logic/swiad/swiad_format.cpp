// SWIAD 3;1.2 as data: its filters, the reads of a batch of episodes (seven statements whatever its size, and the
// orders that a visit issued for the branch 12), its elements with the descriptions of their fields, and its marks.
#include "payer_export/logic/swiad/swiad_exporter.h"

#include "data/settings/setting.h"

#include <list>
#include <string>

namespace {

// R and O keep the field rows of Elements short. Such a row is filled by position: name, number,
// need, a fourth value, then the Polish text. A row with a text must therefore spell out whatever
// stands before it, even as 0 and an empty string: mom-wprow gives 26, R and "" before its text.
// Dropping the "" would still compile, since both places take a string literal, but the text would
// slide into the fourth place and the field would lose its description.
constexpr Need R = Need::Required;
// O is spelled out only where a later value of the row is needed, as in panstwo with its "PL" or
// kod-pocztowy with its text; a row that ends after its name or number, such as usun, takes the
// defaults of the field type. Optional here does not mean that the writers let a gap pass:
// wart-hem is O in this table, while the rule haemoglobinRequired of the exporter decides whether
// nfz:dializa refuses a missing value. Look at the rules and the writer as well before changing a
// need.
constexpr Need O = Need::Optional;

// Start value of the filter EKSP_AUT. It has to stay an object at namespace scope, because
// SwitchedOn keeps only a reference to it and the function made there lives as long as the format.
// The doubled backslash is C++ escaping: the key itself has a single one between the section and
// the name, and a key typed with another spelling would address a different setting.
constexpr Switch OnlyClosedByDefault{"SYSTEM.NFZExpImp\\TylkoZamknWiz"};
// Start value of the filter ZABL_BEZKUP, under the same lifetime rule as the switch above. The
// third check box of the format, EKSP_PON, takes its start value from kRepeatUnconfirmedByDefault,
// which is not declared here, so a change to the defaults of this message does not end with these
// two lines. The switch only proposes a value for the filter.
constexpr Switch BlockWithoutCouponByDefault{"SYSTEM.NFZExpImp\\BlokujBezKuponu"};

// Wraps a switch in a function instead of reading it at once. Format312 builds its format a single
// time and keeps it, so a value read while building would stay frozen for the rest of the process;
// through the function the switch is asked when the default is wanted. The parameter is kept by
// reference, so pass only objects that outlive the format, such as the constants above. A
// temporary would bind to the const reference without an error and be gone by the time the
// function runs.
std::function<Variant()> SwitchedOn(const Switch& setting)
{
    // The capture refers to the caller's Switch object and not to the parameter, so it stays valid
    // after SwitchedOn has returned, as long as that object exists. The result is the number 1 or
    // 0 rather than a bool: with the switch on, the Variant is built from the integer 1, and code
    // that compares a filter's value has to expect a number.
    return [&setting] { return setting() ? 1 : 0; };
}

/// The positions of a batch of episodes that `condition` (over `pr`) chooses, with what their writers read.
constexpr auto kPositions = R"frag(
        SELECT pr.id_opi, pr.id_rozliczenia, pr.id_rozliczenia_ps, pr.nr_inst_rum, pr.nr_wersji, pr.status_potw,
               pr.id_rozl_kor, pr.umowa_rok, pr.umowa_nr, pr.miesiac, pr.kod_pozycji, pr.kod_prod, pr.kod_jedn,
               pr.wyroznik, pr.umowa_cena, pr.waga_efekt, pr.krotnosc, pr.krotn_fakt, pr.krotnosc_schemat,
               pr.data_od, pr.data_do, pr.doplata_pac, pr.czy_rat_zycie, pr.koszt, pr.spec_rozl, pr.podst_ubezp,
               pr.id_dec, pr.dok_ue_podst_re, pr.kod_kasa_ch, pr.sygn_pisma_zgody, pr.nfz_oc_status,
               pr.nfz_oc_nr_pisma, pr.id_schematu, pr.typ_param, pr.wartosc_param, pr.dawka, pr.chem_masa,
               pr.chem_pow, pr.dzien_podania, pr.podane_do_domu, pr.chem_liczba_dni, pr.id_oper_akt_dok,
               pr.umiejsc_uslug, pr.umiejsc_pow, pr.dializ_pac_typ, pr.dializ_wart_hem, pr.dializ_id_leku,
               pr.dializ_ilosc_leku, pr.dializ_jed_miary, pr.opieka_srod_barthel, pr.opieka_srod_zakw,
               pr.opieka_srod_opieka_do, pr.kod_efekt_1, pr.kod_efekt_2, pr.nr_generacji, pr.czy_usuniete,
               pr.nr_wersji_grupera, pr.taryfa, pr.taryfa_dod, pr.id_dok, pr.id_upraw, pr.typ_zgody,
               pr.dokumenty_dod, pr.fakt_zak, pr.ean, pr.spo_skala_barthel, pr.spo_skala_glasgow,
               coalesce(sl.schem_lecz, 'N') AS schem_lecz,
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
         WHERE pr.id_opi = ANY(:0))frag";

// The name of a read is the key by which writers ask for its rows, as in Rows(read, episode), so
// renaming one means changing its callers too. The last text names the column that ties a row to
// its episode; a statement that did not select id_opi could not be split up again. :0 is the array
// of the batch's episode ids and may occur several times in one statement. The read epizody also
// needs :wycofane, the confirmation statuses that withdraw a deleted position, bound as text that
// casts to an array.
std::vector<BatchRead> Reads()
{
    // The lateral part of epizody groups by id_opi, so an episode without positions gets no row
    // from it: even columns wrapped in coalesce(..., false), such as ma_rozliczone, then arrive as
    // NULL and must be read as no. With Z and P in :wycofane, an exported position with a product
    // unit that is deleted and has status P does not count as settled, while a deleted one with
    // status W still does. In dokumenty_adresu an episode without dt_do matches no document of the
    // patient, because the date comparison gives NULL; only its positions can then supply one.
    return {
        {"epizody", R"sql(
        SELECT o.id_opi, pac.nazwisko, pac.imiona, pac.imie_1, pac.imie_2, pac.plec, pac.data_ur, pac.opiekun_pesel,
               pac.nr_pac_ue, pac.pesel, pac.status_nr_pesel, pac.nr_paszport, pac.nr_karty_ubezp, pac.kod_poczt,
               pac.miasto, pac.ulica, pac.nr_domu, pac.nr_lokalu, ter.kraj AS pac_kraj,
               o.kupon_rum_nr, o.dt_skier, o.czy_skierowanie, o.tryb_przyj_skier,
               o.jos_kier_kod_res7, o.jos_kier_kod_res8, o.uprawnienia_po, o.typ_zlec, o.ubezp_pac, o.r_wizyty, o.dt_od, o.dt_do,
               o.tryb_przyj_amb, o.kod_swiadcz, o.id_ps,
               upr.dane_dod1 AS tytul_wizyty,
               h.id_opi IS NOT NULL AS ma_pobyt, h.ks_glo_rok, h.ks_glo_nr, h.ks_glo_nr_rozsz, ks.nr_ksiegi,
               h.tryb_wypisu,
               jednostka.nazwa AS jos_nazwa, jednostka.kod_nfz, jednostka.kod_res_7,
               lek.nr_prawa_zawodu, lek.pesel AS lek_pesel, lek.r_personelu,
               inst.nazwa AS inst_nazwa, inst.regon AS inst_regon, inst.kod_resort1 AS inst_kod_resort1,
               kier.nr_prawa_zawodu AS kier_npwz, kier.pesel AS kier_pesel, kier.r_personelu AS kier_r_personelu,
               rat.id_ks_rat_med IS NOT NULL AS ma_rat, rat.ks_rat_nr, rat.rat_przycz_wyjazdu, rat.rat_miejsce_zdarz,
               rat.rat_przewoz, rat.rat_zgon,
               coalesce(kup.m_wydruku, kup.m_rejestracji, kup.m_utworzenia)::date AS kupon_data, kup.status_pers,
               ses.id_inst AS sesja_inst, ses.id_sesja AS sesja_id,
               ocz.dt_rozp AS ocz_data, ocz.kat_medyczna, ocz.kod_kol_proc, ocz.rodzaj_kolejki, ocz.kod_kom_ext,
               everything.ma_produkty, everything.podstawy, everything.porady, everything.podstawy_zywe,
               everything.ma_rozliczone, everything.adres_potrzebny, everything.dok_ue_adresu,
               everything.tytul_z_pozycji,
               o.status_potw_ub, o.eksp_nn, o.czy_rat_zycie, o.czy_aktualna, o.id_upraw, o.wer_kom_utw, o.liczba_dni,
               o.kod_swiadcz_wersja, o.kod_swiadcz_podtyp, h.swiadcz_charakter, pac.id_pac, pac.nn, pac.kod_teryt,
               extract(YEAR FROM pac.data_wpisu) AS pac_rok_wpisu, pac.asz_kod_teryt, pac.asz_ulica,
               pac.asz_kod_poczt, pac.asz_miasto, pac.asz_nr_domu, pac.asz_nr_lokalu,
               inne.id_ubezp AS inne_id, inne.nazwa AS inne_nazwa, inne.dt_od AS inne_od, inne.dt_do AS inne_do,
               ses.typ AS sesja_typ, ses.data_do AS sesja_data_do, rat.ks_rat_rok, rat.rat_przyjecie,
               rat.rat_nr_powiadomienia, rat.rat_kod_zespolu, rat.rat_dt_powiadomienia, rat.rat_dt_przekaz_dysp,
               rat.rat_dt_wyjazdu, rat.rat_dt_przybycia, rat.rat_dt_zakoncz, rat.rat_tryb_zakoncz,
               rat.rat_dt_przekaz_opieki, rat.rat_personel_1, rat.rat_personel_2,
               h.reh_uplyw_czas, h.reh_przyj_wypis, h.reh_barthel_adl, h.reh_asia, h.reh_gmfcs,
               EXISTS (SELECT FROM dysfunkcje d WHERE d.id_opi = o.id_opi) AS czy_dysf,
               coalesce(oo.kupon_rum_nr, o.kupon_rum_nr) AS z_kupon_rum_nr, coalesce(oo.typ_zlec, o.typ_zlec) AS z_typ_zlec,
               coalesce(oo.jos_kier_kod_res7, o.jos_kier_kod_res7) AS z_jos_kier_kod_res7,
               coalesce(oo.jos_kier_kod_res8, o.jos_kier_kod_res8) AS z_jos_kier_kod_res8,
               coalesce(oo.dt_skier, o.dt_skier) AS z_dt_skier, zinst.nazwa AS z_inst_nazwa,
               zinst.regon AS z_inst_regon, zinst.kod_resort1 AS z_inst_kod_resort1,
               zkier.nr_prawa_zawodu AS z_kier_npwz, zkier.pesel AS z_kier_pesel,
               zkier.r_personelu AS z_kier_r_personelu
          FROM opieka o
          LEFT JOIN opieka oo ON oo.id_opi = o.id_opi_skier
          LEFT JOIN instytucja zinst ON zinst.id_inst = coalesce(oo.id_inst_kier, o.id_inst_kier)
          LEFT JOIN lekarz zkier ON zkier.id_lekarza = coalesce(oo.id_lekarza_kier, o.id_lekarza_kier)
          JOIN pacjent pac ON pac.id_pac = o.id_pac
          LEFT JOIN inne_ubezp inne ON inne.id_ubezp = o.id_dok_inne
          LEFT JOIN teryt ter ON ter.kod = pac.asz_kod_teryt
          LEFT JOIN wart_kodowa upr ON upr.slownik = 'UPRAWNIENIE' AND upr.kod = o.uprawnienie_po
          LEFT JOIN hospitalizacja h ON h.id_opi = o.id_opi
          LEFT JOIN ksiega ks ON ks.idk_ksiegi = h.idk_ks_glo
          LEFT JOIN LATERAL (
                SELECT j.nazwa, k.kod_nfz, k.kod_res_7 FROM jos j JOIN jos_kody_nfz k ON k.idk_jos = j.idk_jos
                 WHERE k.idk_jos = o.idk_jos AND k.rok = extract(YEAR FROM coalesce(o.dt_do, o.dt_od))::integer
                   AND extract(MONTH FROM coalesce(o.dt_do, o.dt_od)) BETWEEN k.miesiac_od AND k.miesiac_do
                 LIMIT 1) jednostka ON true
          LEFT JOIN lekarz lek ON lek.kod_uz_dbap = o.id_lek_prow
          LEFT JOIN instytucja inst ON inst.id_inst = o.id_inst_kier
          LEFT JOIN lekarz kier ON kier.id_lekarza = o.id_lekarza_kier
          -- The first entry of the rescue book, for the whole batch at once.
          LEFT JOIN (SELECT DISTINCT ON (r.id_opi) * FROM ksiega_rat_med r WHERE r.id_opi = ANY(:0)
                      ORDER BY r.id_opi, r.id_ks_rat_med) rat ON rat.id_opi = o.id_opi
          LEFT JOIN rum_kupon kup ON kup.nr_kuponu = o.kupon_rum_nr
          LEFT JOIN sesja_psych ses ON ses.id_sesja = o.id_sesja
          -- What all the episode's positions say, those that are not sent included; an episode without positions
          -- has none of them. Found through the index of the episode's positions: grouped for the whole batch, they
          -- were matched by the plan that the prepared statement keeps against every episode in turn.
          LEFT JOIN LATERAL (
                SELECT p.id_opi, bool_or(p.czy_eksport = '1' AND p.kod_prod IS NOT NULL) AS ma_produkty,
                       array_agg(DISTINCT concat(p.podst_ubezp, '|', p.kod_kasa_ch)) AS podstawy,
                       count(*) FILTER (WHERE p.czy_usuniete = '0' AND sl.typ_porady IS NOT NULL) AS porady,
                       array_agg(DISTINCT p.podst_ubezp) FILTER (WHERE p.czy_usuniete = '0') AS podstawy_zywe,
                       -- Settled: sent with a product unit and not deleted once the payer knew it (as the version
                       -- reads the statuses of confirmation).
                       coalesce(bool_or(p.czy_eksport = '1' AND p.kod_jedn IS NOT NULL
                                        AND NOT (p.czy_usuniete = '1'
                                                 AND p.status_potw = ANY(CAST(:wycofane AS text[])))), false)
                           AS ma_rozliczone,
                       coalesce(bool_or(p.czy_eksport = '1' AND p.kod_jedn IS NOT NULL
                                        AND NOT (p.czy_usuniete = '1'
                                                 AND p.status_potw = ANY(CAST(:wycofane AS text[])))
                                        AND p.podst_ubezp NOT IN ('U', 'IN')), false) AS adres_potrzebny,
                       max(p.dok_ue_podst_re) FILTER (WHERE p.czy_eksport = '1' AND p.kod_jedn IS NOT NULL
                                        AND NOT (p.czy_usuniete = '1'
                                                 AND p.status_potw = ANY(CAST(:wycofane AS text[]))))
                           AS dok_ue_adresu,
                       -- Sent or confirmed on no document, decision nor fund, and not taken back by a confirmed
                       -- correction: the visit's own title entitles it.
                       coalesce(bool_or(p.status_potw IN ('W', 'P') AND coalesce(p.dok_ue_podst_re, 0) = 0
                                        AND p.id_dec IS NULL AND p.kod_kasa_ch IS NULL
                                        AND coalesce(p.fl_korekta, 'N') <> 'T'
                                        AND NOT EXISTS (SELECT FROM ps_rozliczenia k
                                                         WHERE k.id_rozl_kor = p.id_rozliczenia
                                                           AND k.fl_korekta = 'T' AND k.status_potw = 'P')), false)
                           AS tytul_z_pozycji
                  FROM ps_rozliczenia p
                  LEFT JOIN ps_sl_prod_jedn sl
                         ON sl.kod_jedn = p.kod_jedn AND sl.rok = extract(YEAR FROM p.data_od)::integer
                 WHERE p.id_opi = o.id_opi
                 GROUP BY p.id_opi) everything ON true
          -- The first entry of a waiting list that the episode ended, for the whole batch at once.
          LEFT JOIN (
                SELECT DISTINCT ON (p.id_opi_realiz) p.id_opi_realiz, p.dt_rozp, p.kat_medyczna, k.kod_kol_proc,
                       k.rodzaj_kolejki, k.kod_kom_ext
                  FROM plan_przyjecie p JOIN kolejka k ON k.id_kolejki = p.id_kolejki
                 WHERE p.powod_dezakt = '1' AND p.id_opi_realiz = ANY(:0)
                 ORDER BY p.id_opi_realiz, p.id_plan_przyj) ocz ON ocz.id_opi_realiz = o.id_opi
         WHERE o.id_opi = ANY(:0))sql",
         "id_opi"},
        {"rozpoznania", R"sql(
        SELECT id_opi, kod_ch, id_elecz, znacz_chor FROM chor_rozp WHERE id_opi = ANY(:0))sql",
         "id_opi"},
        {"procedury", R"sql(
        SELECT id_opi, klasyf_proc, id_proc, kod_proc, krotnosc, coalesce(dt_zakoncz, dt_wykon)::date AS data
          FROM procedury WHERE id_opi = ANY(:0) ORDER BY id_opi, id_proc)sql",
         "id_opi"},
        // Confirmed positions that were deleted afterwards entitle the patient no longer.
        {"decyzje", R"sql(
        SELECT DISTINCT p.id_opi, d.id_dec, d.dt_od::date AS dt_od, d.dt_do::date AS dt_do, d.numer, d.organ,
               d.kod_gminy, d.status
          FROM ps_rozliczenia p JOIN decyzja d ON d.id_dec = p.id_dec
         WHERE p.id_opi = ANY(:0) AND p.czy_eksport = '1' AND p.kod_jedn IS NOT NULL
           AND NOT (p.status_potw IN ('Z', 'P') AND p.czy_usuniete = '1')
         ORDER BY p.id_opi, d.id_dec)sql",
         "id_opi"},
        {"dokumenty_ue", R"sql(
        SELECT DISTINCT p.id_opi, d.id_dok_ue, d.dok_rodzaj, d.status, d.form_typ, d.form_nr, d.form_data_wyst,
               d.form_data_od, d.form_data_do, d.podm_fin_nfz_min, d.inst_ue_kraj, d.inst_ue_kod, d.inst_ue_akr,
               d.inst_ue_cwu, d.os_adrw_kodp, d.os_adrw_miasto, d.os_adrw_ulica, d.os_adrw_nr, d.os_adrw_nrl,
               d.os_adrt_kodp, d.os_adrt_miejsc, d.os_adrt_ulica, d.os_adrt_nrd, d.os_adrt_nrl
          FROM ps_rozliczenia p JOIN dokument_ue d ON d.id_dok_ue = p.dok_ue_podst_re
         WHERE p.id_opi = ANY(:0) AND NOT (p.status_potw IN ('Z', 'P') AND p.czy_usuniete = '1')
         ORDER BY p.id_opi, d.id_dok_ue)sql",
         "id_opi"},
        // The address comes from the EU document of the positions, or else from the patient's one valid on the last
        // day of the episode (the rule of the insurance basis: the more a document says of its end, the better).
        {"dokumenty_adresu", R"sql(
        SELECT o.id_opi, d.inst_ue_kraj, d.os_adrw_panstwo, d.os_adrw_teryt, d.os_adrt_teryt, d.os_adrw_kodp, d.os_adrw_miasto, d.os_adrw_ulica, d.os_adrw_nr, d.os_adrw_nrl,
               d.os_adrt_kodp, d.os_adrt_miejsc, d.os_adrt_ulica, d.os_adrt_nrd, d.os_adrt_nrl
          FROM opieka o
          JOIN LATERAL (
                SELECT coalesce(
                    (SELECT min(p.dok_ue_podst_re) FROM ps_rozliczenia p
                      WHERE p.id_opi = o.id_opi AND p.dok_ue_podst_re <> 0),
                    (SELECT u.id_dok_ue FROM pac_dok_ue pu JOIN dokument_ue u USING (id_dok_ue)
                      WHERE pu.id_pac = o.id_pac AND u.status IN ('A', 'E')
                        AND CASE WHEN u.form_data_od IS NULL AND u.form_data_do IS NULL
                                 THEN o.dt_do::date >= u.form_data_wyst
                                 ELSE o.dt_do::date BETWEEN coalesce(u.form_data_od, '-infinity')
                                                        AND coalesce(u.form_data_do, 'infinity') END
                      ORDER BY CASE WHEN u.form_data_od IS NOT NULL AND u.form_data_do IS NOT NULL THEN 1
                                    WHEN u.form_data_do IS NOT NULL THEN 2
                                    WHEN u.form_data_od IS NULL THEN 3
                                    ELSE 4 END
                      LIMIT 1)) AS id_dok_ue) chosen ON true
          JOIN dokument_ue d ON d.id_dok_ue = chosen.id_dok_ue
         WHERE o.id_opi = ANY(:0))sql",
         "id_opi"},
        TEksportSWIAD_base::PositionsRead(R"frag(
           AND pr.czy_eksport = '1' AND (pr.kod_prod IS NOT NULL OR pr.kod_proc IS NULL) AND pr.miesiac IS NOT NULL AND pr.umowa_rok <= 2010
           AND pr.status_potw IN ('N', 'Z', 'W', 'B'))frag"),
        // Only the branch 12 asks for the orders that a visit issued.
        {"zlecenia_wystawione", R"sql(
        SELECT r.id_opi, 'R' AS typ, r.nr_recepty AS numer, r.dt_wyst::date AS data, l.nr_prawa_zawodu,
               l.r_personelu
          FROM recepta r
          LEFT JOIN lekarz l ON l.kod_uz_dbap = r.uzy_wyst
         WHERE r.id_opi = ANY(:0)
        UNION ALL
        SELECT s.id_opi, 'S', s.nr_kuponu, s.dt_wystawienia::date, l.nr_prawa_zawodu, l.r_personelu
          FROM skierowanie s LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.id_opi = ANY(:0)
         ORDER BY 1, 2, 4)sql",
         "id_opi", [](const TRN_Eksporty& run) { return run.RecipientBranch() == u"12"; }},
    };
}

// An element's row holds its name, its fields, a key of its own and texts for extra names. The key
// is needed where one element has two descriptions: adres occurs twice, and the second row is told
// apart by adres-ue. The fourth list describes names that are not among the fields, such as pesel
// in personel-zlec or id-tech-kom-org in z-listy-oczek; nullptr before it only fills the place of
// the key. Names include their prefix, so nfz:id-upraw of uprawnienie and id-upraw of
// nfz:dane-poz-rozl are different fields and must be asked for exactly so.
ElementTable Elements()
{
    // Elements without fields, such as dane-zestawu or pacjent, are still listed; a later version
    // can give dane-zestawu attributes by replacing its row. The three address rows look alike but
    // must not be merged: nr-domu has 9 in both adres rows and 8 in adres-w-polsce, kod-pocztowy
    // 10 against 6, nr-lok 10 against 5, and their texts say which address is at fault. The texts
    // are fragments rather than sentences, such as "płci pacjenta" in the genitive, so a new one
    // should have the same form to fit where they are built in.
    return {{
        {"zestaw-swiadczen",
         {{"id-inst", 38},
          {"id-zest-swiad", 0, R, "", "identyfikatora technicznego wizyty \"zestawu świadczeń\""},
          {"nr-wersji", 24, R, "", "aktualnego numeru wersji wizyty"},
          {"nfz:nr-wersji-rozl", 24, R, "", "aktualnego numeru wersji danych rozliczeniowych w ramach wizyty"},
          {"typ", 0, R, "", "typu wizyty"},
          {"usun"},
          {"mom-wprow", 26, R, "", "daty pierwszej rejestracji wizyty"},
          {"mom-modyf", 26, R, "", "daty ostatniej modyfikacji wizyty"}}},
        {"dane-zestawu"},
        {"pacjent"},
        {"ident-pacj",
         {{"typ-osoby", 0, R, "", "informacji, dla jakiej osoby przekazano dane identyfikacyjne"},
          {"typ-id", 0, O, "P"},
          {"id-osoby", 20, R, "", "identyfikatora pacjenta bądź opiekuna (PESEL lub paszport lub nr pacjenta w UE"}}},
        {"pacjent-stat", {{"plec", 0, R, "", "płci pacjenta"}, {"data-urodz", 0, R, "", "daty urodzenia pacjenta"}}},
        {"dane-osob",
         {{"imie", 30, R, "", "imienia pacjenta"},
          {"imie2", 30},
          {"nazwisko", 40, R, "", "nazwiska pacjenta"},
          {"nazwisko2", 40}}},
        {"adres",
         {{"panstwo", 2},
          {"kod-pocztowy", 10, O, "", "kodu pocztowego w adresie zamieszkania pacjenta"},
          {"miejscowosc", 56, R, "", "miejscowości w adresie zamieszkania pacjenta"},
          {"ulica", 65},
          {"nr-domu", 9, R, "", "numeru domu w adresie zamieszkania pacjenta"},
          {"nr-lok", 10}}},
        {"adres",
         {{"panstwo", 2},
          {"kod-pocztowy", 10, O, "", "kodu pocztowego w adresie zamieszkania pacjenta"},
          {"miejscowosc", 56, R, "", "miejscowości w adresie właściwym na jednym z dokumentów UE podpiętym pod wizytę"},
          {"ulica", 65},
          {"nr-domu", 9, R, "", "numeru domu w adresie właściwym na jednym z dokumentów UE podpiętym pod wizytę"},
          {"nr-lok", 10}},
         "adres-ue"},
        {"adres-w-polsce",
         {{"kod-pocztowy", 6},
          {"miejscowosc", 56, R, "",
           "miejscowości w adresie tymczasowym na jednym z dokumentów UE podpiętym pod wizytę"},
          {"ulica", 65},
          {"nr-domu", 8, R, "", "numeru domu w adresie tymczasowym na jednym z dokumentów UE podpiętym pod wizytę"},
          {"nr-lok", 5}}},
        {"uprawnienie",
         {{"nfz:id-upraw", 0, R, "", "unikalnego identyfikatora uprawnienia w ramach zestawu świadczeń"},
          {"panstwo", 0, O, "PL"},
          {"tytul-uprawn", 0, O, "U"}}},
        {"podmiot-fin"},
        {"nfz-min", {{"kod", 0, R, "", "kodu oddziału NFZ"}}},
        {"instytucja",
         {{"kod-inst", 10, R, "", "kodu instytucji właściwej na jednym z dokumentów UE podpiętym pod wizytę"},
          {"akronim-nazwy", 25},
          {"nfz:id-inst-cwu", 30}}},
        {"gmina",
         {{"teryt", 7}, {"organ", 50, R, "", "nazwy organu wydającego na jednej z decyzji podpiętych pod wizytę"}}},
        {"dokument"},
        {"dokum-ue"},
        {"karta", {{"numer", 20, R, "", "numeru karty ubezpieczenia zdrowotnego"}}},
        {"decyzja",
         {{"numer", 30, R, "", "numeru decyzji wójta/burmistrza na jednej z decyzji podpiętych pod wizytę"},
          {"data-od", 0, R, "",
           "daty początkowej okresu obowiązywania decyzji wójta/burmistrza na jednej z decyzji podpiętych pod wizytę"},
          {"data-do", 0, R, "",
           "daty końcowej okresu obowiązywania decyzji wójta/burmistrza na jednej z decyzji podpiętych pod wizytę"}}},
        {"ekuz",
         {{"numer", 20, R, "", "numeru formularza EKUZ na jednym z dokumentów UE podpiętym pod wizytę"},
          {"data-do", 0, R, "",
           "daty końcowej okresu ważności formularza EKUZ (dokument upoważniający) na jednym z dokumentów UE podpiętym pod wizytę"}}},
        {"certyfikat",
         {{"nfz:numer-cert", 20},
          {"data-wyst"},
          {"data-od"},
          {"data-do", 0, R, "",
           "daty końcowej okresu ważności certyfikatu (dokument upoważniający) na jednym z dokumentów UE podpiętym pod wizytę"}}},
        {"poswiadcz",
         {{"numer", 20, R, "",
           "numeru poświadczenia (dokument upoważniający) na jednym z dokumentów UE podpiętym pod wizytę"},
          {"data-wyst", 0, R, "",
           "daty wystawienia poświadczenia (dokument upoważniający) na jednym z dokumentów UE podpiętym pod wizytę"},
          {"data-od", 0, R, "",
           "daty początkowej okresu ważności poświadczenia (dokument upoważniający) na jednym z dokumentów UE podpiętym pod wizytę"},
          {"data-do"}}},
        {"druk-e",
         {{"rodzaj", 4, R, "",
           "rodzaju formularza typu E (dokument upoważniający) na jednym z dokumentów UE podpiętym pod wizytę"},
          {"data-wyst", 0, R, "",
           "daty wystawienia formularza typu E (dokument upoważniający) na jednym z dokumentów UE podpiętym pod wizytę"},
          {"data-od"},
          {"data-do"}}},
        {"upraw-dodatkowe", {{"upraw-dod", 7, R, "", "kodu dodatkowego uprawnienia pacjenta"}}},
        // Written from version 4;1.4 on; its description belongs to every version.
        {"dok-upr-dod", {{"nazwa", 0, R, "", "nazwy dokumentu potwierdzający uprawnienia dodatkowe"}}},
        {"zlecenie",
         {{"typ", 0, O, "S"}, {"id-zlec", 20}, {"data", 0, R, "", "daty zlecenia dla skierowania na wizytę"}}},
        {"instyt-zlec", {{"nazwa", 50, R, "", "nazwy instytucji zlecającej dla skierowania na wizytę"}}},
        {"swd-zlec",
         {{"typ-id"},
          {"id-swd", 9, O, "", "regonu instytucji zlecającej dla skierowania na wizytę"},
          {"id-kom-org", 0, O, "", "VII części kodu resortowego dla skierowania  na wizytę"}}},
        {"personel-zlec",
         {{"typ-pers"},
          {"npwz", 20, O, "", "numeru prawa wykonywania zawodu personelu zlecającego dla skierowania na wizytę"}},
         nullptr,
         {{"pesel", "numeru pesel personelu zlecającego dla skierowania na wizytę"}}},
        {"ratow-zlec", {{"nr-wpis", 20, R, "", "numeru wpisu w księdze pogotowia ratunkowego"}}},
        {"hospitalizacja"},
        {"ksiega",
         {{"rok", 0, R, "", "roku księgi głównej"},
          {"nr", 0, R, "", "numeru księgi głównej"},
          {"poz", 0, R, "", "numeru pozycji w księdze głównej"},
          {"nr-dziecka"}}},
        {"przyjecie", {{"tryb", 0, R, "", "trybu przyjęcia"}, {"data", 0, R, "", "daty przyjęcia"}}},
        {"wypis", {{"tryb", 0, R, "", "trybu wypisu"}, {"data", 0, R, "", "daty wypisu"}, {"przycz-zgonu"}}},
        {"swiadczenie",
         {{"id-swiad", 12, R, "", "identyfikatora wizyty"},
          {"kod-swiad", 5, R, "", "kodu świadczenia dla wizyty"},
          {"data-od", 0, R, "", "daty początku realizacji wizyty"},
          {"data-do"},
          {"dni-lecz", 3},
          {"tryb", 0, O, "", "trybu przyjęcia pacjenta dla zestawu świadczeń ambulatoryjnych"}}},
        {"z-listy-oczek",
         {{"data-oczekiw", 0, R, "", "daty wpisu na listę oczekujących"},
          {"kod-kateg", 0, R, "", "kategorii medycznej przypisanej pacjentowi na liście oczekujących"},
          {"kod-proc", 20},
          {"id-kom-org", 0, O, "", "kodu resortowego (cz. VII) komórki organizacyjnej dla kolejki oczekujących"}},
         nullptr,
         {{"id-tech-kom-org", "centralnego kodu komórki dla kolejki oczekujących"}}},
        {"kom-org",
         {{"id-kom-org", 0, O, "", "kodu resortowego (cz. VII) komórki organizacyjnej, w której realizowano wizytę"},
          {"nfz:id-tech-kom-org", 0, O, "", "kodu wg NFZ komórki organizacyjnej, w której realizowano wizytę"}}},
        {"personel-real",
         {{"typ-pers"},
          {"npwz", 20, O, "", "numeru prawa wykonywania zawodu lekarza realizującego wizytę"},
          {"pesel", 0, O, "", "numeru PESEL personelu realizującego wizytę"}}},
        {"nfz:autoryzacja",
         {{"typ", 0, R, "", "sposobu autoryzacji świadczenia"},
          {"ident", 20, R, "", "identyfikatora autoryzacji świadczenia (Nr kuponu RUM)"},
          {"data", 0, R, "", "daty operacji autoryzacji świadczenia (Nr kuponu RUM)"}}},
        {"przyczyna", {{"glowna", 5, R, "", "rozpoznania dla wizyty"}, {"wsp1", 5}, {"wsp2", 5}, {"wsp3", 5}}},
        {"sesja",
         {{"id-inst", 38},
          {"id-sesji", 0, R, "", "jednoznacznego identyfikatora sesji w ramach instalacji świadczeniodawcy"}}},
        {"ratownictwo",
         {{"typ"},
          {"rejon-zdarz", 0, R, "", "miejsca zdarzenia"},
          {"przewoz", 0, R, "", "informacji o przewozie pacjenta"},
          {"zgon"}}},
        {"procedura",
         {{"id-proc", 0, R, "", "identyfikatora procedury ewidencyjnej dla wizyty"},
          {"typ-kodu"},
          {"kod", 8, R, "", "kodu procedury medycznej dla wizyty"},
          {"krotnosc", 0, O, "1"},
          {"data-wyk"}}},
        {"nfz:wystawione-zlecenia",
         {{"typ-zlecenia", 0, R, "", "typu zlecenia"},
          {"typ-numeracji-zlecenia", 0, R, "", "typu numeracji zlecenia"},
          {"ident", 20, R, "", "identyfikatora zlecenia"},
          {"przyczyna", 5},
          {"data", 0, R, "", "daty zlecenia"},
          {"typ-pers"},
          {"npwz", 20, O, "", "numeru prawa wykonywania zawodu osoby zlecającej"}}},
        {"nfz:pozycja-rozl",
         {{"id-inst", 38},
          {"id-poz-rozlicz", 10, R, "",
           "jednoznacznego identyfikatora pozycji rozliczenia w ramach instalacji świadczeniodawcy"},
          {"nr-wersji-pr", 4, R, "", "numeru kolejnego wersji danych rozliczenia"}}},
        {"nfz:pozycja-kor",
         {{"id-inst", 38},
          {"id-poz-koryg", 10, R, "",
           "jednoznacznego identyfikatora korygowanej pozycji rozliczenia w ramach instalacji świadczeniodawcy"}}},
        {"nfz:dane-poz-rozl",
         {{"id-upraw", 0, R, "", "identyfikatora uprawnienia dla pozycji rozliczeniowej"},
          {"prod-jedn", 0, R, "", "kodu świadczenia (produkt jednostkowy)"},
          {"prod-kontr", 0, R, "", "kodu zakresu świadczeń (produkt kontraktowy)"},
          {"wyroznik", 0, R, "", "wyróżnika (wariantu) zakresu świadczeń"},
          {"nr-umowy", 24, R, "", "numeru umowy o udzielanie świadczeń zdrowotnych"},
          {"rok", 0, R, "", "roku umowy o udzielanie świadczeń zdrowotnych"},
          {"miesiac", 0, R, "", "miesiąca umowy o udzielanie świadczeń zdrowotnych"},
          {"swiadcz-ratuj-zycie", 0, R, "", "flagi oznaczającej świadczenie ratujące życie"},
          {"data-od", 0, R, "", "daty początku wykonania świadczenia z katalogu płatnika"},
          {"data-do", 0, R, "", "daty końca wykonania świadczenia z katalogu płatnika"},
          {"cena", 0, R, "", "ceny 1 jednostki rozliczeniowej wynikającej z planu rzeczowo-finansowego umowy"},
          {"waga-pkt", 0, R, "", "wagi punktowej świadczenia"},
          {"krotnosc", 0, R, "", "krotności realizacji w danych rozliczeniowych"},
          {"krotn-fakt", 0, R, "", "faktycznej krotności"},
          {"specj-rozlicz", 3},
          {"lb-jedn-rozlicz", 0, R, "", "liczby jednostek rozliczeniowych zgłaszanych przez świadczeniodawcę"},
          {"doplata-pacj"},
          {"koszt"}}},
        {"nfz:oc",
         {{"status", 0, R, "", "statusu rozliczenia z tytułu OC"},
          {"nr-pisma", 20, O, "",
           "numeru pisma OW NFZ do świadczeniodawcy potwierdzającego możliwość dokonania rozliczenia z tytułu OC"}}},
        {"nfz:zgoda-plat",
         {{"typ-zgody", 0, R, "", "typu zgody płatnika"}, {"nr-zgody", 17, R, "", "numeru zgody płatnika"}}},
        {"nfz:chemioterapia",
         {{"id-schematu", 10, R, "", "schematu leczenia"},
          {"grupa-subst", 13},
          {"dzien-podania"},
          {"typ-param", 0, R, "",
           "typu wartości na podstawie którego wyznaczono krotność dawki produktu leczniczego do podania pacjentowi"},
          {"masa", 0, O, "", "masy ciała pacjenta (chemioterapia)"},
          {"powierzchnia", 0, O, "", "powierzchni ciała pacjenta (chemioterapia)"},
          {"podane-do-domu", 0, R, "", "flagi podania leków do domu"},
          {"liczba-dni", 0, O, "", "liczby dni, na które wydano pacjentowi leki do zażycia w domu"},
          {"il-subst-cz", 0, R, "", "ilości podanej substancji czynnej"}}},
        {"nfz:dod-dok",
         {{"id-oper-akt-dok", 0, R, "", "identyfikatora operacji podczas której powstała dodatkowa dokumentacja"}}},
        {"nfz:umiej-wyk",
         {{"typ-kodu", 0, R, "", "typu kodu umiejscowienia"}, {"kod", 2, R, "", "kodu umiejscowienia"}}},
        {"nfz:pow-zeba", {{"kod-pow", 0, R, "", "kodu powierzchni zęba"}}},
        {"nfz:dializa",
         {{"pac-typ", 0, R, "", "typu leczenia pacjenta u świadczeniodawcy"},
          {"wart-hem", 0, O, "", "poziomu stężenia hemoglobiny"}}},
        {"nfz:lek",
         {{"id-leku", 0, R, "", "identyfikatora leku (hemodializa)"},
          {"jed-miary", 0, R, "", "jednostki miary leku (hemodializa)"},
          {"ilosc-leku", 0, R, "", "ilości leku podanego pacjentowi wyrażonej w jednostkach miary (hemodializa)"}}},
        {"nfz:poz"},
        {"nfz:efekty-programu", {{"kod-efektu", 0, R, "", "kod efektu w programie profilaktycznym"}}},
        {"nfz:opieka-srod",
         {{"barthel", 0, R, "", "wyniku wg zmodyfikowanej skali Barthel"},
          {"zakwalifikowany", 0, O, "", "informacji czy pacjent zakwalifikowany do objęcia opieką środowiskową"},
          {"opieka-do"}}},
    }};
}

// What is written back to the database for the units that went into the file. In the expressions t
// is the row being changed and m the values noted for it during the run, whose names and SQL types
// the list after the key column declares. Suppose version 4 of an episode was sent and an edit has
// meanwhile raised akt_nr_wersji to 5: greatest(5, 4) keeps 5 while eksp_nr_wersji becomes 4, so
// the newer edit stays visible as not sent. Without an edit both end at 4. Setting m.akt directly
// would undo the edit's number.
std::vector<MarkSpec> Marks()
{
    // The values are SQL expressions, so a text constant carries its own quotes, as in 'E', and
    // NULL has none. The last two texts are conditions on the row: the first limits which rows
    // change, the second is what holds once a row has been marked. A decision with status A
    // becomes E; one that is E already, perhaps through another episode, fails the first condition
    // but meets the second. ps_rozliczenia gives neither, and takes its generation from
    // m.generacja, noted for the position, where opieka takes the number of the run itself.
    return {
        // The version that was sent is exported; an edit made while the file was written keeps its own higher one.
        {"opieka",
         "opieka_eksport",
         "id_opi",
         {{"akt", "integer"}, {"akt_rozl", "integer"}},
         {{"akt_nr_wersji", "greatest(t.akt_nr_wersji, m.akt)"},
          {"eksp_nr_wersji", "m.akt"},
          {"akt_nr_wersji_rozl", "greatest(t.akt_nr_wersji_rozl, m.akt_rozl)"},
          {"eksp_nr_wersji_rozl", "m.akt_rozl"},
          {"nr_generacji", ":run::integer"},
          {"status_eksp", "'E'"}},
         "",
         "t.nr_generacji = :run::integer"},
        // Sending a position takes it out of its report month.
        {"ps_rozliczenia",
         "ps_rozliczenia",
         "id_rozliczenia",
         {{"generacja", "integer"}, {"wersja", "integer"}},
         {{"nr_generacji", "m.generacja"},
          {"status_rozl", "'0'"},
          {"rok_rozl", "NULL"},
          {"miesiac_rozl", "NULL"},
          {"nr_wersji", "m.wersja"}}},
        {"decyzja", "decyzja", "id_dec", {}, {{"status", "'E'"}}, "t.status = 'A'", "t.status = 'E'"},
        {"dokument_ue", "dokument_ue", "id_dok_ue", {}, {{"status", "'E'"}}, "t.status = 'A'", "t.status = 'E'"},
    };
}

} // namespace

// Completes kPositions, which stops inside its WHERE clause after the batch's ids, so the
// condition must begin with AND, may use the aliases of that statement and must not bring an ORDER
// BY. Positions whose contract is missing from ps_umowy drop out through the inner join. A missing
// dictionary or plan row does not drop them: ma_jedn or ma_plan is then false, and schem_lecz
// reads N. The flags let a writer tell an absent row from one with empty columns, so keep them
// when changing the joins.
BatchRead TEksportSWIAD_base::PositionsRead(const char* condition)
{
    // The statements live as long as the formats that read them.
    static std::list<std::string> texts;
    // The text needs an owner because the read takes a plain character pointer. A std::list leaves
    // its elements where they are when another is added, so pointers handed out earlier stay
    // valid; a vector could move its strings on growing and break the reads of formats already
    // built. The line break before ORDER BY separates it from a condition that ends without a
    // space. Sorting by id_opi first keeps the positions of one episode together, and
    // id_rozliczenia then gives them the same order on each run.
    texts.push_back(std::string(kPositions) + condition + "\n         ORDER BY pr.id_opi, pr.id_rozliczenia");
    // back() is the string added just above, so nothing may be appended between the two lines. The
    // name is pozycje whatever the condition, which lets a later version put its own read in the
    // place of this one while the writers go on asking for the same name. Nothing is ever taken
    // out of the list, so call this once while a format is being built and not for each batch or
    // run, or the list grows with every call.
    return {"pozycje", texts.back().c_str(), "id_opi"};
}

// Gives the one shared description of 3;1.2, which is also the default argument of the exporter's
// constructor. The first call builds it, running Reads, Elements and Marks and through Reads also
// PositionsRead; later calls only hand out the same object. The initialisation of a local static
// is guarded by the language, so two first calls at once still build it once. Nothing that depends
// on a particular run belongs in here: such things have to be functions, like the defaults of the
// filters or the condition on the branch 12.
const ExportFormat& TEksportSWIAD_base::Format312()
{
    // Designated initialisers must follow the order in which ExportFormat declares its members, so
    // a new one cannot be put just anywhere. The names of the filters, such as NR_UMOWY, are the
    // keys of the parameters and their second texts the labels for the user. batchSize and limit
    // belong together: 5,000 episodes at 2,500 a batch make two batches, hence 14 read statements,
    // or 16 for the branch 12, whose extra read runs too. Raising kMaxEpisodes alone adds batches,
    // while raising batchSize costs memory.
    static const ExportFormat format{
        .type = "SWIAD",
        .version = "3",
        .subVersion = "1.2",
        .packageExtension = ".swx",
        .mailKey = "SYSTEM.NFZMail\\AdresRozl",
        .nfzSchema = {"SYSTEM.NFZxsd\\SWX_NFZ", "SX"},
        .messageSchema = {"SYSTEM.NFZxsd\\SWX", "SX"},
        .filters = {MonthFilter(),
                    {"NR_UMOWY", "Nr umowy"},
                    {"EKSP_PON", "Eksportuj ponownie pozycje, do których nie otrzymano jeszcze potwierdzenia",
                     FilterControl::Check, SwitchedOn(kRepeatUnconfirmedByDefault)},
                    {"EKSP_AUT", "Eksportuj tylko autoryzowane hospitalizacje i zamknięte wizyty", FilterControl::Check,
                     SwitchedOn(OnlyClosedByDefault)},
                    {"ZABL_BEZKUP", "Zablokuj eksport zestawów świadczeń bez numeru kuponu", FilterControl::Check,
                     SwitchedOn(BlockWithoutCouponByDefault)}},
        .unitKey = "id_opi",
        .reads = Reads(),
        .elements = Elements(),
        .marks = Marks(),
        // A month of some 5,000 episodes goes in two batches: about one statement for a hundred episodes, some 45 MB
        // more in memory than in batches of 250, and the run within its second.
        .batchSize = 2500,
        .limit = kMaxEpisodes,
        .counts = {.noun = "zestawów świadczeń"},
    };
    // The caller gets a reference to a constant object that lasts until the program ends, so a
    // later version has to copy it before replacing reads or elements. Such a copy may go on using
    // the pointers into the texts of PositionsRead, since these are never removed. The order at
    // exit fits as well: that list is first constructed while this format is still being built,
    // and objects of static lifetime are destroyed in the reverse order of their completion, so
    // the texts outlast the format that points to them.
    return format;
}
