-- The demo clinic and the people who work in it. Everything here is invented.

UPDATE instytucja
   SET nazwa = 'Przychodnia Pod Lipami sp. z o.o.', kod_inst = '70001234', kod_kasa_ch = '07',
       regon = '146123459', nip = '8222345672', nr_wpisu_rej = '000000012345', kod_resort1 = '0012345',
       kod_teryt = '1412011', adr_ulica_nr = 'ul. Lipowa 12', adr_kod_poczt = '05-300',
       adr_miejsc = 'Mińsk Mazowiecki', ofic_tel = '25 700 10 20', email = 'rejestracja@podlipami.example',
       nazwa_banku = 'Bank Przykładowy S.A.', nr_konta = '61 1090 1014 0000 0712 1981 2874'
 WHERE id_inst = -1;

SELECT setup.set_setting('SYSTEM.WLASCIWY_ODDZIAL_NFZ', '07'),
       setup.set_setting('SYSTEM.KOD_SWIADCZENIODAWCY', '70001234'),
       setup.set_setting('SYSTEM.ID_INSTALACJI', '1');

-- They get the ids 11 to 16. The clerk settles the clinic's months with the payer and bills its contractors.
SELECT setup.add_user('rejestracja', 'Wrona', 'Barbara', '{REJESTRACJA}');
SELECT setup.add_user('pielegniarka', 'Sikora', 'Ewa', '{PIELEGNIARKA}');
SELECT setup.add_user('lekarz1', 'Zielińska', 'Anna', '{LEKARZ}');
SELECT setup.add_user('lekarz2', 'Wójcik', 'Piotr', '{LEKARZ}');
SELECT setup.add_user('admin', 'Malinowski', 'Tomasz', '{ADMINISTRATOR}');
SELECT setup.add_user('rozliczenia', 'Kaczmarek', 'Joanna', '{ROZLICZENIA,KOMERCJA}');

INSERT INTO teryt (kod, nazwa, x_nazwa, rodzaj, x_rodzaj) VALUES
    ('1412011', 'Mińsk Mazowiecki', 'Mińsk Mazowiecki', 'G', 'gmina miejska'),
    ('1412151', 'Sulejówek', 'Sulejówek', 'G', 'gmina miejska'),
    ('1412132', 'Siennica', 'Siennica', 'G', 'gmina wiejska'),
    ('1465011', 'Warszawa', 'Warszawa', 'G', 'gmina miejska');
INSERT INTO miejscowosc (kod_miejsc, kod_gminy, nazwa) VALUES
    ('0975687', '1412011', 'Mińsk Mazowiecki'), ('0921668', '1412151', 'Sulejówek'), ('0687445', '1412132', 'Siennica'),
    ('0918123', '1465011', 'Warszawa');

SELECT setup.add_unit('1', 'POZ', 'Poradnia lekarza POZ', '001', '0010', '0100121');
SELECT setup.add_unit('2', 'KARD', 'Poradnia kardiologiczna', '002', '1100', '0100123');
SELECT setup.add_unit('3', 'ZAB', 'Gabinet pielęgniarki POZ', '003', '0032', '0100125');
SELECT setup.set_payer_code(idk_jos, kod_nfz, rok - 1) FROM jos_kody_nfz;

SELECT setup.add_staff('lekarz1', '11', '5425740', '75031208460', '{0711}');
SELECT setup.add_staff('lekarz2', '11', '3123456', '69110503412', '{0705,0748}');
SELECT setup.add_staff('pielegniarka', '18', '0712345P', '82071904825');

SELECT setup.add_prescription_pool('lekarz1', with_check_digit('0700000000005000018', '{1,3,7,9}'), 300);
SELECT setup.add_prescription_pool('lekarz2', with_check_digit('0700000000006000018', '{1,3,7,9}'), 300);
-- Private prescriptions, written at commercial visits, come from a pool of their own contract.
SELECT setup.add_prescription_pool('lekarz1', with_check_digit('0700000000007000018', '{1,3,7,9}'), 100,
                                   contract => 'PRYWATNA');
SELECT setup.add_prescription_pool('lekarz2', with_check_digit('0700000000008000018', '{1,3,7,9}'), 100,
                                   contract => 'PRYWATNA');
UPDATE lekarz SET min_liczba_nr_recept = 20 WHERE r_personelu = '11';

-- Where patients are referred to, and a doctor who refers them here.
WITH partner (kod_typu, nazwa, ulica, telefon) AS (VALUES
    ('LAB', 'Laboratorium Analityczne Próbka', 'ul. Polna 3', '25 700 31 00'),
    ('PDG', 'Pracownia Diagnostyki Obrazowej Widok', 'ul. Szpitalna 8', '25 700 42 00'),
    ('SZP', 'Szpital Powiatowy Na Wzgórzu', 'ul. Szpitalna 1', '25 700 50 00'),
    ('RTR', 'Transport Sanitarny Kareta', 'ul. Kolejowa 20', '25 700 63 00'),
    ('SWD', 'Praktyka Lekarza Rodzinnego Zdrowie', 'ul. Rynek 5', '25 700 74 00')
), added AS (
    INSERT INTO instytucja (t_inst, nazwa, adr_ulica_nr, adr_kod_poczt, adr_miejsc, ofic_tel, czy_adres_na_skier)
    SELECT 'SWD', nazwa, ulica, '05-300', 'Mińsk Mazowiecki', telefon, true FROM partner
    RETURNING id_inst, nazwa
)
INSERT INTO typy_inst (id_inst, kod_typu, czy_domyslny)
SELECT id_inst, kod_typu, '1' FROM added JOIN partner USING (nazwa);
UPDATE instytucja SET regon = '123456785', kod_inst = '70005678', kod_resort7 = '001', kod_resort8 = '0010'
 WHERE nazwa LIKE 'Praktyka%';
INSERT INTO lekarz (nazwisko, imie, r_personelu, nr_prawa_zawodu) VALUES ('Jabłoński', 'Marek', '11', '4654327');
