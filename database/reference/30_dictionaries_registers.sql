-- The dictionaries over the registers: people, places, patients and their documents, and the schedule.

CALL setup.add_dictionary('UZYTK', 'Użytkownicy', 'dbap_uzytkownicy', 'kod', $$nazwisko || ' ' || imiona$$,
    offered => $$kod > 10 AND status = 'A'$$);
CALL setup.add_dictionary('UZYTK^PERS', 'Personel medyczny', 'v_uzytkownicy_personel', 'kod',
    $$nazwisko || ' ' || imiona$$, offered => 'czy_aktualny');
CALL setup.add_dictionary('UZYTK^PERS_NRP', 'Personel medyczny', 'v_uzytkownicy_personel', 'kod',
    $$nazwisko || ' ' || imiona$$, offered => 'czy_aktualny', edit_code => 'nr_prawa_zawodu');
CALL setup.add_dictionary('UZYTK^PERS_PESEL', 'Personel medyczny', 'v_uzytkownicy_personel', 'kod',
    $$nazwisko || ' ' || imiona$$, offered => 'czy_aktualny', edit_code => 'pesel');
CALL setup.add_dictionary('PERSONEL', 'Personel', 'lekarz', 'id_lekarza', $$nazwisko || ' ' || imie$$,
    offered => $$czy_aktualny = 'A'$$);
CALL setup.add_dictionary('PERSONEL_NRP', 'Personel', 'lekarz', 'id_lekarza', $$nazwisko || ' ' || imie$$,
    offered => $$czy_aktualny = 'A'$$, edit_code => 'nr_prawa_zawodu');
CALL setup.add_dictionary('PERSONEL_PESEL', 'Personel', 'lekarz', 'id_lekarza', $$nazwisko || ' ' || imie$$,
    offered => $$czy_aktualny = 'A'$$, edit_code => 'pesel');
-- Parameter 1, when given, is a list of declarations: only the professions that it takes.
CALL setup.add_dictionary('PERSONEL_POZ', 'Personel POZ', 'lekarz', 'id_lekarza', $$nazwisko || ' ' || imie$$,
    fixed => $$(:par1 IS NULL OR (r_personelu, :par1) IN (('11', 'L'), ('7', 'S'), ('8', 'S'), ('18', 'P'), ('18', 'S'),
                                                          ('19', 'O'), ('19', 'S')))$$,
    offered => $$czy_aktualny = 'A'$$);
CALL setup.add_dictionary('LEKARZ', 'Lekarze', 'lekarz', 'id_lekarza', $$nazwisko || ' ' || imie$$,
    offered => $$czy_aktualny = 'A' AND kod_uz_dbap IS NOT NULL AND r_personelu IN ('11', '12')$$);
CALL setup.add_dictionary('LEKARZ_JOS', 'Lekarze', 'lekarz', 'id_lekarza', $$nazwisko || ' ' || imie$$,
    offered => $$czy_aktualny = 'A' AND kod_uz_dbap IS NOT NULL AND r_personelu IN ('11', '12')$$);
CALL setup.add_dictionary('LEKARZ_KUPON_JOS', 'Lekarze', 'lekarz', 'id_lekarza', $$nazwisko || ' ' || imie$$,
    offered => $$czy_aktualny = 'A' AND kod_uz_dbap IS NOT NULL AND r_personelu IN ('11', '12')$$);
CALL setup.add_dictionary('JOS', 'Komórki organizacyjne', 'jos', 'idk_jos', 'nazwa',
    offered => $$stan_dostepn = 'D' AND (:par1 IS NULL OR idk_jos IN (
        SELECT k.idk_jos FROM jos_kody_nfz k
         WHERE k.rok = try_to_int(split_part(:par1, '|', 1))
           AND k.miesiac_do >= coalesce(try_to_int(:par2), 1) AND k.miesiac_od <= coalesce(try_to_int(:par3), 12)))$$,
    edit_code => 'coalesce(kod_mnem, idk_jos)');
CALL setup.add_dictionary('PS_KOD_JEDN_NFZ', 'Kody komórek w NFZ', 'komorki_swiadcz', 'kod_nfz', 'nazwa',
    fixed => '(:par1 IS NULL OR rok = :par1)', offered => $$status_akt = 'A'$$,
    description => 'concat(kod_res_8, chr(9), kod_res_7)');
CALL setup.add_dictionary('KSIEGA^TYP', 'Księgi', 'ksiega', 'idk_ksiegi', 'nr_ksiegi',
    fixed => '(:par1 IS NULL OR k_typu_ks = :par1)', offered => $$idk_ksiegi <> 'XXXXXX'$$);
CALL setup.add_dictionary('INSTYTUCJA', 'Instytucje', 'instytucja', 'id_inst', 'nazwa',
    offered => 'nazwa IS NOT NULL
        AND (:par1 IS NULL OR id_inst IN (SELECT t.id_inst FROM typy_inst t WHERE t.kod_typu = :par1))');
CALL setup.add_dictionary('INST_KOD_SWIADCZ', 'Instytucje', 'instytucja', 'id_inst', 'nazwa',
    offered => 'nazwa IS NOT NULL', edit_code => 'kod_inst');
CALL setup.add_dictionary('INST_NIP', 'Instytucje', 'instytucja', 'id_inst', 'nazwa', offered => 'nazwa IS NOT NULL',
    edit_code => 'nip');
CALL setup.add_dictionary('INST_REGON', 'Instytucje', 'instytucja', 'id_inst', 'nazwa', offered => 'nazwa IS NOT NULL',
    edit_code => 'regon');
CALL setup.add_dictionary('PLATNIK', 'Oddziały NFZ', 'instytucja', 'kod_kasa_ch', 'nazwa', fixed => $$t_inst = 'KCH'$$);
CALL setup.add_dictionary('TERYT', 'Gminy', 'teryt', 'kod', 'nazwa', offered => 'dt_do >= current_date',
    description => 'x_rodzaj');
CALL setup.add_dictionary('MIEJSC', 'Miejscowości', 'miejscowosc', 'kod_miejsc', 'nazwa',
    offered => $$status_akt = 'A'$$);
CALL setup.add_dictionary('KRAJE', 'Państwa', 'rum_sl_kraje', 'kod_kraju', 'nazwa', offered => $$status_akt = 'A'$$);
CALL setup.add_dictionary('LATA', 'Lata',
    '(SELECT generate_series(2007, CAST(extract(YEAR FROM current_date) AS integer)) AS rok)', 'rok',
    'CAST(rok AS text)');
CALL setup.add_dictionary('PACJENCI', 'Pacjenci', 'pacjent', 'id_pac', $$nazwisko || ' ' || imiona$$);
CALL setup.add_dictionary('PACJENCI_MOD', 'Pacjenci', 'pacjent', 'id_pac', $$nazwisko || ' ' || imiona$$);
CALL setup.add_dictionary('PACJENCI_PESEL', 'Pacjenci', 'pacjent', 'id_pac', $$nazwisko || ' ' || imiona$$,
    edit_code => 'pesel');
CALL setup.add_dictionary('PACJENCI_DODID', 'Pacjenci', 'pacjent', 'id_pac', $$nazwisko || ' ' || imiona$$,
    edit_code => 'id_dodatkowy');
CALL setup.add_dictionary('DECYZJE', 'Decyzje', 'decyzja', 'id_dec', 'numer',
    fixed => '(:par1 IS NULL OR id_pac = :par1)', offered => $$status IN ('A', 'E')$$);
CALL setup.add_dictionary('DOKUMENT_UE', 'Dokumenty UE', 'dokument_ue', 'id_dok_ue', 'form_nr',
    fixed => ':par1 IS NULL OR id_dok_ue IN (SELECT p.id_dok_ue FROM pac_dok_ue p WHERE p.id_pac = :par1)',
    offered => $$status IN ('A', 'E')$$);
CALL setup.add_dictionary('DOKUM_UPRAW', 'Dokumenty uprawniające', 'pac_dokum_upraw', 'id_dok', 'r_upraw',
    fixed => '(:par1 IS NULL OR id_pac = :par1)', offered => $$status IN ('A', 'E')$$);
CALL setup.add_dictionary('INNE_UBEZP', 'Inne ubezpieczenia', 'inne_ubezp', 'id_ubezp', 'umowa_nr',
    fixed => '(:par1 IS NULL OR id_pac = :par1)');
CALL setup.add_dictionary('PAC_INNE_UBEZP', 'Inne dokumenty pacjenta', 'inne_ubezp', 'id_ubezp',
    $$concat_ws(' ', nazwa, umowa_nr)$$, fixed => '(:par1 IS NULL OR id_pac = :par1)');
CALL setup.add_dictionary('KUPON_PUSTY_PAC', 'Wolne kupony pacjenta', 'rum_kupon', 'nr_kuponu', 'nr_kuponu',
    offered => $$status_real = 'P' AND id_pac = coalesce(try_to_int(:par3), 0)$$);
CALL setup.add_dictionary('MIEJSCE_PRACY^PAC', 'Miejsca pracy', 'miejsca_pracy', 'id_miejsca_pracy', 'nazwa',
    offered => 'id_miejsca_pracy IN (SELECT p.id_miejsca_pracy FROM pac_miejsca_pracy p
        WHERE p.czy_aktualne AND (:par1 IS NULL OR p.id_pac = :par1))');
CALL setup.add_dictionary('MIEJSCE_PRACY^ZWOL', 'Miejsca pracy', 'miejsca_pracy', 'id_miejsca_pracy', 'nazwa',
    offered => ':par1 IS NULL OR EXISTS (
        SELECT FROM zwol_lekar z LEFT JOIN pac_miejsca_pracy p ON p.id_pac = z.id_pac AND p.czy_aktualne
         WHERE z.id_zwol_lekar = :par1 AND sl.id_miejsca_pracy IN (z.id_miejsca_pracy, p.id_miejsca_pracy))');
CALL setup.add_dictionary('ZASOB', 'Zasoby', 'zasob', 'idk_zas', 'nazwa', offered => $$stan_dostepn = 'D'$$);
CALL setup.add_dictionary('ZASOB^OSO', 'Personel', 'zasob', 'idk_zas', 'nazwa', fixed => $$typ = 'OSO'$$,
    offered => $$stan_dostepn = 'D'$$);
CALL setup.add_dictionary('ZASOB^MIE', 'Miejsca', 'zasob', 'idk_zas', 'nazwa', fixed => $$typ = 'MIE'$$,
    offered => $$stan_dostepn = 'D'$$);

-- The next three offer what is scheduled on the day :par1 (for the staff member :par2), or everything if nothing is.
CALL setup.add_dictionary('ZASOB^OSO^PAR1', 'Personel', 'zasob', 'idk_zas', 'nazwa', fixed => $$typ = 'OSO'$$,
    offered => $$stan_dostepn = 'D' AND (czy_predef = '1' OR (SELECT bool_or(w.idk_zas = sl.idk_zas)
        FROM scheduled_windows(CAST(:par1 AS date), NULL) w) IS NOT FALSE)$$);
CALL setup.add_dictionary('ZASOB^MIE^PAR1', 'Miejsca', 'zasob', 'idk_zas', 'nazwa', fixed => $$typ = 'MIE'$$,
    offered => $$stan_dostepn = 'D' AND (czy_predef = '1' OR (SELECT bool_or(w.idk_zas_miejsca = sl.idk_zas)
        FROM scheduled_windows(CAST(:par1 AS date), :par2) w) IS NOT FALSE)$$);
CALL setup.add_dictionary('TER_R_WYD^PAR1', 'Komórki organizacyjne', 'ter_r_wydarz', 'id_r_wyd', 'nazwa',
    offered => $$st_aktual = 'A' AND (SELECT bool_or(r.id_r_wyd = sl.id_r_wyd)
        FROM scheduled_windows(CAST(:par1 AS date), :par2) w
        JOIN ter_grwp_rwyd r USING (id_wpisu_grafiku)) IS NOT FALSE$$);
CALL setup.add_dictionary('TER_R_WYDARZ', 'Komórki organizacyjne', 'ter_r_wydarz', 'id_r_wyd', 'nazwa',
    offered => $$st_aktual = 'A'$$);
CALL setup.add_dictionary('TER_SZABLON', 'Szablony pracy', 'ter_sz_grafik', 'id_sz_grafiku', 'nazwa',
    offered => $$st_aktual = 'A'$$);
CALL setup.add_dictionary('PT_ZASOBU^OSO', 'Grupy personelu', 'wart_kodowa', 'kod', 'nazwa',
    fixed => $$slownik = 'PT_ZASOBU' AND grupa = 'O'$$, offered => $$status = 'A'$$);
CALL setup.add_dictionary('PT_ZASOBU^MIE', 'Grupy miejsc', 'wart_kodowa', 'kod', 'nazwa',
    fixed => $$slownik = 'PT_ZASOBU' AND grupa = 'M'$$, offered => $$status = 'A'$$);
CALL setup.add_dictionary('KOLEJKA', 'Kolejki oczekujących', 'kolejka', 'id_kolejki', 'nazwa',
    offered => $$czy_usuniete = 'N'$$, alt_name => $$coalesce(kod_kol_proc, kod_proc, '-')$$);
CALL setup.add_dictionary('PS_SL_KOLEJKA_PROC', 'Procedury kolejek', 'ps_sl_kolejka_proc', 'kod_kol_proc', 'nazwa',
    offered => $$status_akt = 'A'$$);
CALL setup.add_dictionary('PROC_WYSSPEC', 'Świadczenia wysokospecjalistyczne', 'ps_sl_kolejka_proc', 'kod_kol_proc',
    'nazwa', offered => $$status_akt = 'A'$$);
