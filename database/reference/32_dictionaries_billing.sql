-- The dictionaries of commercial services, of contracts with the payer and of declarations.

CALL setup.add_dictionary('KOM_ZAKRESY_USLUG', 'Zakresy usług', 'kom_zakresy_uslug', 'id_zakresu', 'nazwa',
    offered => 'czy_aktualny', edit_code => 'kod');
CALL setup.add_dictionary('KOM_USLUGI', 'Usługi', 'kom_uslugi', 'id_uslugi', 'nazwa',
    offered => $$czy_aktualna AND NOT (czy_kompleksowa AND coalesce(:par1, '0') = '1')$$, edit_code => 'kod');
CALL setup.add_dictionary('KOM_PAKIETY', 'Pakiety usług', 'kom_pakiety', 'id_pakietu', 'nazwa',
    offered => 'czy_aktualny', edit_code => 'kod');
CALL setup.add_dictionary('KOM_KONTRAHENCI', 'Kontrahenci', 'kom_kontrahenci', 'id_kontr', 'nazwa',
    offered => 'czy_aktualny');
CALL setup.add_dictionary('KOM_UMOWY', 'Umowy komercyjne', 'kom_umowy', 'id_umowy', 'nr_umowy',
    fixed => 'nr_aneksu = 0 AND (:par1 IS NULL OR id_kontr = :par1)', offered => $$status = 'P'$$);
CALL setup.add_dictionary('KOM_PAKIETY_UMOWY', 'Pakiety umowy', 'kom_umowa_pakiety', 'id_pakietu', 'nazwa',
    fixed => '(:par1 IS NULL OR id_umowy_podst = :par1)');
CALL setup.add_dictionary('KOM_BENEFICJENCI', 'Beneficjenci',
    '(SELECT p.id_pac, p.nazwisko, p.imiona, k.id_umowy_podst
        FROM kom_umowa_beneficjenci b JOIN kom_umowa_pakiety k USING (id_pakietu) JOIN pacjent p USING (id_pac))',
    'id_pac', $$nazwisko || ' ' || imiona$$, fixed => '(:par1 IS NULL OR id_umowy_podst = :par1)');
CALL setup.add_dictionary('KOM_ROK_UMOWY', 'Lata umów', '(SELECT years_since(min(data_pocz)) AS rok FROM kom_umowy)',
    'rok', 'CAST(rok AS text)');
CALL setup.add_dictionary('KOM_ROK_WIZYTY', 'Lata wizyt',
    '(SELECT years_since(CAST(min(dt_od) AS date)) AS rok FROM opieka WHERE czy_komercyjna)', 'rok',
    'CAST(rok AS text)');
CALL setup.add_dictionary('PS_UMOWY', 'Umowy', 'ps_umowy', 'umowa_nr', 'umowa_nr',
    fixed => '(:par1 IS NULL OR umowa_rok = :par1)');
CALL setup.add_dictionary('PS_UMOWY^POZ', 'Umowy POZ', 'ps_umowy', 'umowa_nr', 'umowa_nr',
    fixed => $$rodzaj_swiadcz = '01' AND (:par1 IS NULL OR umowa_rok = :par1)$$);
CALL setup.add_dictionary('PS_UMOWY^POZAOS', 'Umowy POZ i AOS', 'ps_umowy', 'umowa_nr', 'umowa_nr',
    fixed => $$rodzaj_swiadcz IN ('01', '02') AND (:par1 IS NULL OR umowa_rok = :par1)$$);
CALL setup.add_dictionary('PS_UMOWY^JOS', 'Umowy komórki', 'v_umowy_komorek', 'umowa_nr', 'umowa_nr',
    fixed => '(:par1 IS NULL OR umowa_rok = :par1) AND (:par3 IS NULL OR idk_jos = :par3)');
CALL setup.add_dictionary('PS_UMOWY^OPI', 'Umowy wizyty', 'v_umowy_komorek', 'umowa_nr', 'umowa_nr',
    fixed => ':par1 IS NULL OR (idk_jos, umowa_rok) IN (
        SELECT o.idk_jos, extract(YEAR FROM o.dt_od) FROM opieka o WHERE o.id_opi = :par1)');
CALL setup.add_dictionary('PS_RODZAJ_SWIADCZ', 'Rodzaje świadczeń', 'ps_zakresy_swiadcz', 'kod', 'nazwa',
    fixed => '(:par1 IS NULL OR rok = :par1)');
CALL setup.add_dictionary('PS_PAKIETY', 'Pakiety świadczeń', 'ps_pakiety', 'id_pakietu', 'nazwa',
    fixed => '(:par1 IS NULL OR rok = :par1)', offered => $$status_akt = 'A'$$);

-- In the next three :par1 is "year" or "year|month"; their own windows narrow the list further.
CALL setup.add_dictionary('PS_PROD_KONTR', 'Produkty kontraktowe', 'ps_sl_prod_kontr', 'kod_prod', 'nazwa',
    fixed => $$(:par1 IS NULL OR rok = try_to_int(split_part(:par1, '|', 1)))$$, offered => $$status_akt = 'A'$$);
CALL setup.add_dictionary('PS_PROD_JEDN', 'Produkty jednostkowe', 'ps_sl_prod_jedn', 'kod_jedn', 'nazwa',
    fixed => $$(:par1 IS NULL OR rok = try_to_int(split_part(:par1, '|', 1)))$$, offered => $$status_akt = 'A'$$);
CALL setup.add_dictionary('PS_PAKIETY_POZYCJE', 'Pozycje pakietów', 'ps_sl_prod_jedn', 'kod_jedn', 'nazwa',
    fixed => $$(:par1 IS NULL OR rok = try_to_int(split_part(:par1, '|', 1)))
        AND (rok, kod_jedn) IN (SELECT p.rok, p.kod_jedn FROM ps_pakiety_pozycje p)$$,
    offered => $$status_akt = 'A'$$, description => 'schem_lecz');
CALL setup.add_dictionary('PS_PROD_WYROZNIK', 'Wyróżniki', 'ps_plan_umow', 'wyroznik', 'CAST(wyroznik AS text)',
    fixed => '(:par1 IS NULL OR kod_prod = :par1)');
CALL setup.add_dictionary('PS_SCHEMAT_LECZ', 'Schematy leczenia', 'ps_schemat_lecz', 'id_schematu', 'nazwa',
    fixed => '(:par1 IS NULL OR rok = :par1)');
CALL setup.add_dictionary('PS_SL_PROD_HANDL', 'Produkty handlowe', 'ps_sl_prod_handl', 'kod_leku', 'nazwa',
    offered => $$status_akt = 'A'$$);
CALL setup.add_dictionary('PS_SESJE_PSYCH', 'Sesje psychoterapii', 'sesja_psych', 'id_sesja', 'nazwa');
CALL setup.add_dictionary('WER_EKSP', 'Wersje komunikatu', 'wart_kodowa', 'kod', 'nazwa',
    fixed => $$starts_with(slownik, 'WER_EKSP_') AND (:par1 IS NULL OR slownik = :par1)$$, offered => $$status = 'A'$$);
CALL setup.add_dictionary('POZ_TYP_DEKL', 'Typy deklaracji', 'poz_typ_dekl', 'kod_listy', 'nazwa',
    offered => $$st_aktual = 'A'$$);
CALL setup.add_dictionary('POZ_ST_DEKL', 'Statusy deklaracji', 'poz_st_dekl', 'kod_st_dekl', 'nazwa',
    offered => $$st_aktual = 'A'$$);
CALL setup.add_dictionary('POZ_TYP_PODOP', 'Typy podopiecznych', 'poz_typ_podop', 'typ_podop', 'nazwa',
    offered => $$st_aktual = 'A'$$);
CALL setup.add_dictionary('POZ_TPODOP_TDEK', 'Typy podopiecznych', 'poz_typ_podop', 'typ_podop', 'nazwa',
    offered => $$st_aktual = 'A' AND EXISTS (SELECT FROM poz_tpodop_tdek t
        WHERE t.st_aktual = 'A' AND (t.typ_podop = sl.typ_podop AND t.kod_listy = :par1) IS NOT FALSE)$$);
CALL setup.add_dictionary('POZ_KOD_PROBLEMU', 'Problemy weryfikacji', 'poz_kod_problemu', 'kod', 'nazwa');
-- Parameter 1, when given, is a school type and parameter 2 a pupil type: only schools that run them now.
CALL setup.add_dictionary('MS_SZKOLY', 'Szkoły', 'ms_szkola', 'id_szkoly', 'nazwa', fixed => $$
    (:par1 IS NULL OR id_szkoly IN (SELECT t.id_szkoly FROM ms_szk_tszkoly t WHERE t.st_aktual = 'A' AND t.kod_typu_szkoly = :par1))
    AND (:par2 IS NULL OR id_szkoly IN (SELECT t.id_szkoly FROM ms_szk_tpodop t WHERE t.st_aktual = 'A' AND t.typ_podop = :par2))$$,
    offered => $$st_aktual = 'A'$$);
CALL setup.add_dictionary('MS_SZKOLY_REGON', 'Szkoły', 'ms_szkola', 'id_szkoly', 'nazwa', fixed => $$
    (:par1 IS NULL OR id_szkoly IN (SELECT t.id_szkoly FROM ms_szk_tszkoly t WHERE t.st_aktual = 'A' AND t.kod_typu_szkoly = :par1))
    AND (:par2 IS NULL OR id_szkoly IN (SELECT t.id_szkoly FROM ms_szk_tpodop t WHERE t.st_aktual = 'A' AND t.typ_podop = :par2))$$,
    offered => $$st_aktual = 'A'$$, edit_code => 'regon');
CALL setup.add_dictionary('MS_TYP_SZKOLY', 'Typy szkół', 'ms_typ_szkoly', 'kod', 'nazwa',
    offered => $$st_aktual = 'A'$$);
CALL setup.add_dictionary('MS_SZK_TSZKOLY', 'Typy szkoły', 'ms_typ_szkoly', 'kod', 'nazwa',
    offered => $$kod IN (SELECT s.kod_typu_szkoly FROM ms_szk_tszkoly s
        WHERE s.st_aktual = 'A' AND (:par1 IS NULL OR s.id_szkoly = :par1))$$);
CALL setup.add_dictionary('MS_SZK_TPODOP', 'Typy uczniów', 'poz_typ_podop', 'typ_podop', 'nazwa',
    offered => $$typ_podop IN (SELECT s.typ_podop FROM ms_szk_tpodop s
        WHERE s.st_aktual = 'A' AND (:par1 IS NULL OR s.id_szkoly = :par1))$$);

-- Filled by the program from the plan of the chosen contract.
INSERT INTO slu_defin_sl (id_slow, nazwa, rodz_lok) VALUES ('MEM_LISTA_POZYCJI', 'Pozycje planu', 'P');
