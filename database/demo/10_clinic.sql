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

-- They get the ids 11 to 15.
SELECT setup.add_user('rejestracja', 'Wrona', 'Barbara', '{REJESTRACJA}');
SELECT setup.add_user('pielegniarka', 'Sikora', 'Ewa', '{PIELEGNIARKA}');
SELECT setup.add_user('lekarz1', 'Zielińska', 'Anna', '{LEKARZ}');
SELECT setup.add_user('lekarz2', 'Wójcik', 'Piotr', '{LEKARZ}');
SELECT setup.add_user('admin', 'Malinowski', 'Tomasz', '{ADMINISTRATOR}');
