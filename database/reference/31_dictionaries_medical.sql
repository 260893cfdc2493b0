-- The dictionaries of the office: diseases, procedures, tests, drugs, vaccinations and the dental chart.

CALL setup.add_dictionary('KOD_CHOR', 'Kody chorób', 'kod_choroby', 'kod_ch', 'nazwa');
CALL setup.add_dictionary('KOD_CHOR^ICD10', 'Kody chorób ICD-10', 'kod_choroby', 'kod_ch', 'nazwa',
    fixed => $$klasyf_ch = 'ICD10'$$);
CALL setup.add_dictionary('KOD_CHOR^OPI', 'Rozpoznania wizyty', 'kod_choroby', 'kod_ch', 'nazwa',
    fixed => $$:par2 IS NULL OR klasyf_ch = 'ICD10'$$,
    offered => ':par1 IS NULL OR (klasyf_ch, kod_ch) IN (
        SELECT r.klasyf_ch, r.kod_ch FROM chor_rozp r WHERE r.id_opi = :par1)');
CALL setup.add_dictionary('KOD_PROC^ICD9', 'Procedury ICD-9', 'kod_procmed', 'kod_proc', 'nazwa',
    fixed => $$klasyf_proc = 'ICD9'$$,
    offered => $$czy_aktualna = '1' AND (czy_wlasciwy = '1' OR coalesce(:par1, '0') = '1')
        AND (:par2 IS NULL OR CAST(:par2 AS date) BETWEEN data_od AND data_do)$$);
CALL setup.add_dictionary('KOD_PROC^ICD94', 'Procedury ICD-9', 'kod_procmed', 'kod_proc', 'nazwa',
    fixed => $$klasyf_proc <> 'ICD9'$$,
    offered => $$czy_aktualna = '1' AND (czy_wlasciwy = '1' OR coalesce(:par1, '0') = '1')
        AND (:par2 IS NULL OR CAST(:par2 AS date) BETWEEN data_od AND data_do)$$);
CALL setup.add_dictionary('BADANIE_DIAG', 'Badania diagnostyczne', 'badania_diag', 'id_badania', 'nazwa',
    offered => 'czy_aktualne');
CALL setup.add_dictionary('BADANIE_LAB', 'Badania laboratoryjne', 'badania_lab', 'id_badania', 'nazwa',
    offered => 'czy_aktualne');
CALL setup.add_dictionary('ZABIEG_REHAB', 'Zabiegi rehabilitacyjne', 'zabiegi_rehab', 'id_zabiegu', 'nazwa',
    offered => 'czy_aktualny');
CALL setup.add_dictionary('LEKI', 'Leki', 'lek', 'id_leku', 'nazwa', offered => 'NOT czy_usuniety');
CALL setup.add_dictionary('LEKI_RECEPTUROWE', 'Leki recepturowe', 'lek', 'id_leku', 'nazwa',
    fixed => $$czy_recepturowy = '1'$$, offered => 'NOT czy_usuniety');
CALL setup.add_dictionary('LEKI_WLASNE', 'Leki własne', 'lek', 'id_leku', 'nazwa',
    fixed => $$czy_recepturowy = '0' AND id_bazyl IS NULL AND id_pharmind IS NULL$$, offered => 'NOT czy_usuniety');
CALL setup.add_dictionary('SZCZEPIENIA', 'Szczepienia', 'szczepienie_rodzaj', 'kod', 'nazwa');
CALL setup.add_dictionary('SZCZEPIENIA^KAL', 'Szczepienia z kalendarza', 'szczepienie_rodzaj', 'kod', 'nazwa',
    offered => $$kod IN (SELECT k.kod_szczep FROM szczepienie_kal k WHERE k.st_aktual = 'A')$$);
CALL setup.add_dictionary('ZAOPATRZ_PRZEDM', 'Przedmioty ortopedyczne i środki pomocnicze', 'zaopatrzenie_przedmioty',
    'id_przedm', 'nazwa', edit_code => 'kod');
CALL setup.add_dictionary('ZAOPATRZ_PRZEDM^SP', 'Środki pomocnicze', 'zaopatrzenie_przedmioty', 'id_przedm', 'nazwa',
    fixed => $$rodzaj = 'SP'$$, edit_code => 'kod');
CALL setup.add_dictionary('WIZYTA_H', 'Rodzaje wizyt', 'wart_kodowa', 'kod', 'nazwa', fixed => $$slownik = 'WIZYTA'$$,
    offered => $$status = 'A'$$);
CALL setup.add_dictionary('REC_UMOWA_UPRAW', 'Umowy upoważniające', 'pula_recept', 'nr_umowy', 'nr_umowy',
    fixed => 'czy_komercyjna AND (:par1 IS NULL OR id_uzytk = :par1)
        AND (:par3 IS NULL OR coalesce(idk_jos = :par3, true))');
CALL setup.add_dictionary('REC_UMOWA_BEZ_WIZ', 'Umowy',
    '(SELECT umowa_nr, umowa_rok, idk_jos, NULL AS id_uzytk FROM v_umowy_komorek
        UNION ALL SELECT nr_umowy, NULL, idk_jos, id_uzytk FROM pula_recept WHERE czy_komercyjna)',
    'umowa_nr', 'umowa_nr',
    fixed => '(umowa_rok = :par1 AND idk_jos = :par3) IS NOT FALSE AND (id_uzytk = :par2) IS NOT FALSE');
CALL setup.add_dictionary('DIAG3_DEF', 'Definicje elementów', 'diag3_def', 'id_def', 'nazwa',
    fixed => $$coalesce(:par1, '0') <> '1' OR rodzaj IN ('M', 'F')$$);
CALL setup.add_dictionary('DIAG3_GRAFIKI', 'Obrazy dla diagramu zębowego', 'diag3_obraz', 'id_obrazu', 'nazwa',
    fixed => '(:par1 IS NULL OR rodzaj = :par1)');
CALL setup.add_dictionary('DIAG3_POW', 'Powierzchnie zęba', 'diag3_pow_msk', 'pow', 'coalesce(nazwa, pow)');
CALL setup.add_dictionary('DIAG3_WARSTWA', 'Warstwy diagramu', 'diag3_warstwa', 'kod', 'nazwa');

-- The clinic's own clinics and wards are listed together with those of the resort codes.
UPDATE slu_defin_sl
   SET sprecyz_lok = format($$%s OR (slownik = 'KOD_RESORT8_SPEC_2' AND kod LIKE %L)$$, sprecyz_lok,
                            CASE id_slow WHEN 'PORADNIA_SPEC' THEN '1%' ELSE '4%' END)
 WHERE id_slow IN ('PORADNIA_SPEC', 'ODDZIAL_SZPIT');

-- Code lists that a parameter narrows.
UPDATE slu_filtr SET wyrazenie = wyrazenie || ' AND (:par1 IS NULL OR ' || narrowed.condition || ')'
  FROM (VALUES ('DIAG3_VALIGN', 'grupa = :par1'), ('RUM_SW_UMIEJSC', 'dane_dod1 IS NOT DISTINCT FROM :par1'),
               ('EKSPORT_RODZ', $$kod <> 'BACKUP'$$)) narrowed (list, condition)
 WHERE id_slow = narrowed.list;
