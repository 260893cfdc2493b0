-- Services sold in visits, and the receipts, bills, refunds and cash documents that settle them.
--
-- Each yearly series runs over two tables (payments and cash in; refunds and cash out; patients' and contractors'
-- bills), so no constraint can guard nr_w_roku: the program draws it under a lock.

CREATE SEQUENCE wyk_uslugi_seq AS integer;
CREATE SEQUENCE platnosc_seq AS integer;
CREATE SEQUENCE rachunek_seq AS integer;
CREATE SEQUENCE zwrot_seq AS integer;

CREATE TABLE opieka_platnosci (
    id_platnosci   integer PRIMARY KEY DEFAULT nextval('platnosc_seq'),
    id_opi         integer NOT NULL REFERENCES opieka,
    czy_paragon    boolean NOT NULL DEFAULT false, -- a fiscal receipt; otherwise a payment confirmation
    data_wpisu     timestamp NOT NULL DEFAULT localtimestamp,
    nr_w_roku      integer,
    numer          varchar(20),
    nr_drukarki    varchar(11),
    sposob_zaplaty varchar(1), -- G cash, K card
    id_kontr       integer REFERENCES kom_kontrahenci,
    id_uzytk       integer DEFAULT get_dbap_user() REFERENCES dbap_uzytkownicy
);

CREATE TABLE opieka_zwroty (
    id_zwrotu   integer PRIMARY KEY DEFAULT nextval('zwrot_seq'),
    id_opi      integer NOT NULL REFERENCES opieka,
    data_wpisu  timestamp NOT NULL DEFAULT localtimestamp,
    nr_w_roku   integer,
    numer       varchar(20),
    nr_drukarki varchar(11),
    odbierajacy varchar(100),
    przyczyna   varchar(100),
    id_uzytk    integer DEFAULT get_dbap_user() REFERENCES dbap_uzytkownicy
);

CREATE TABLE kom_wplaty (
    id_wplaty   integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    data_wpisu  timestamp NOT NULL DEFAULT localtimestamp,
    nr_w_roku   integer,
    numer       text,
    nr_drukarki varchar(11),
    kwota       numeric(10, 2) NOT NULL,
    tytul       varchar(100),
    id_uzytk    integer DEFAULT get_dbap_user() REFERENCES dbap_uzytkownicy
);

CREATE TABLE kom_wyplaty (
    id_wyplaty  integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    data_wpisu  timestamp NOT NULL DEFAULT localtimestamp,
    nr_w_roku   integer,
    numer       text,
    nr_drukarki varchar(11),
    kwota       numeric(10, 2) NOT NULL,
    tytul       varchar(100),
    id_uzytk    integer DEFAULT get_dbap_user() REFERENCES dbap_uzytkownicy
);

-- For a device's cash balance.
CREATE INDEX ON opieka_platnosci (nr_drukarki, data_wpisu);
CREATE INDEX ON opieka_zwroty (nr_drukarki, data_wpisu);
CREATE INDEX ON kom_wplaty (nr_drukarki, data_wpisu);
CREATE INDEX ON kom_wyplaty (nr_drukarki, data_wpisu);
-- For the documents of a period; the receipts of a year are a few among tens of thousands of payment confirmations.
CREATE INDEX ON opieka_platnosci (data_wpisu);
CREATE INDEX ON opieka_platnosci (data_wpisu) WHERE czy_paragon;
CREATE INDEX ON opieka_zwroty (data_wpisu);
CREATE INDEX ON kom_wplaty (data_wpisu);
CREATE INDEX ON kom_wyplaty (data_wpisu);
-- For the next number of a year.
CREATE INDEX ON opieka_platnosci (extract(YEAR FROM data_wpisu), nr_w_roku);
CREATE INDEX ON opieka_zwroty (extract(YEAR FROM data_wpisu), nr_w_roku);
CREATE INDEX ON kom_wplaty (extract(YEAR FROM data_wpisu), nr_w_roku);
CREATE INDEX ON kom_wyplaty (extract(YEAR FROM data_wpisu), nr_w_roku);

-- A patient's bill or invoice, or a correction of one. A document is corrected at most once.
CREATE TABLE opieka_rachunki (
    id_rachunku      integer PRIMARY KEY DEFAULT nextval('rachunek_seq'),
    id_opi           integer NOT NULL REFERENCES opieka,
    id_kontr         integer REFERENCES kom_kontrahenci, -- the buyer, when not the patient
    id_rachunku_kor  integer UNIQUE REFERENCES opieka_rachunki,
    data_wystawienia date NOT NULL,
    nr_w_roku        integer,
    numer            varchar(20),
    kwota_naleznosci numeric(10, 2),
    kwota_zaplacona  numeric(10, 2),
    sposob_zaplaty   varchar(1), -- G cash, K card, P transfer
    termin_zaplaty   integer, -- days
    opis_dod         varchar(200),
    data_wpisu       timestamp NOT NULL DEFAULT localtimestamp
);
CREATE INDEX ON opieka_rachunki (data_wystawienia);
CREATE INDEX ON opieka_rachunki (extract(YEAR FROM data_wystawienia), nr_w_roku);

-- The lines of a correction. A bill's own lines are the services that point at it.
CREATE TABLE opieka_rachunek_pozycje (
    id_pozycji  integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    id_rachunku integer NOT NULL REFERENCES opieka_rachunki ON DELETE CASCADE,
    id_uslugi   integer NOT NULL REFERENCES kom_uslugi,
    cena        numeric(10, 2),
    krotnosc    integer,
    rabat_pr    numeric(10, 2),
    rabat_zl    numeric(10, 2),
    stawka_ptu  varchar(1)
);
CREATE INDEX ON opieka_rachunek_pozycje (id_rachunku);

-- A contractor's bill for a month.
CREATE TABLE kom_rachunki (
    id_rachunku      integer PRIMARY KEY DEFAULT nextval('rachunek_seq'),
    id_umowy_podst   integer NOT NULL REFERENCES kom_umowy,
    rok              integer NOT NULL,
    miesiac          integer NOT NULL,
    nr_w_roku        integer,
    numer            text,
    data_wystawienia date,
    termin_zaplaty   date,
    id_nabywcy       integer REFERENCES kom_kontrahenci,
    id_odbiorcy      integer REFERENCES kom_kontrahenci,
    czy_zatwierdzony boolean NOT NULL DEFAULT false,
    opis_dod         varchar(200)
);
CREATE INDEX ON kom_rachunki (rok, nr_w_roku);

CREATE TABLE kom_rachunek_pozycje (
    id_pozycji  integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    id_rachunku integer NOT NULL REFERENCES kom_rachunki ON DELETE CASCADE,
    id_uslugi   integer NOT NULL REFERENCES kom_uslugi,
    ilosc       integer,
    cena        numeric(10, 2)
);
-- For the value of each bill in the list of bills.
CREATE INDEX ON kom_rachunek_pozycje (id_rachunku);

-- Prices, discounts and charges are for one unit.
CREATE TABLE opieka_wyk_uslugi (
    id_wyk_uslugi        integer PRIMARY KEY DEFAULT nextval('wyk_uslugi_seq'),
    id_opi               integer NOT NULL REFERENCES opieka,
    id_uslugi            integer NOT NULL REFERENCES kom_uslugi,
    rodzaj               varchar(1), -- P price list, K package, D additional service of a package
    krotnosc             integer NOT NULL DEFAULT 1,
    cena                 numeric(10, 2),
    cena_min             numeric(10, 2),
    cena_max             numeric(10, 2),
    cena_jedn_pac        numeric(10, 2),
    rabat_pac_pr         numeric(10, 2),
    rabat_pac_zl         numeric(10, 2),
    oplata_pac           numeric(10, 2),
    oplata_kontr         numeric(10, 2),
    stawka_ptu           varchar(1),
    id_umowy             integer REFERENCES kom_umowy,
    id_umowy_podst       integer REFERENCES kom_umowy,
    id_pakietu           integer REFERENCES kom_umowa_pakiety,
    id_upak              integer REFERENCES kom_pakiet_umowy_dane,
    nr_karty_pac         varchar(20),
    status_platnosci_pac varchar(1), -- N unpaid, X nothing to pay, Z paid, D to be refunded, U refunded
    id_platnosci         integer REFERENCES opieka_platnosci,
    id_rachunku_pac      integer REFERENCES opieka_rachunki,
    id_rachunku_kontr    integer REFERENCES kom_rachunki ON DELETE SET NULL,
    id_zwrotu            integer REFERENCES opieka_zwroty,
    -- The start of its visit while the visit is current, NULL once the visit is withdrawn. The triggers below keep
    -- it, whoever writes: the services of a period are then read by their own index, not joined with every visit of
    -- the period.
    dt_wizyty            timestamp
);
CREATE INDEX ON opieka_wyk_uslugi (id_opi) WHERE status_platnosci_pac = 'N';
-- The liabilities of a month: the visits of its unpaid services.
CREATE INDEX ON opieka_wyk_uslugi (dt_wizyty) INCLUDE (id_opi) WHERE status_platnosci_pac = 'N';
-- The appointment book shows the payment state of each visit of the day.
CREATE INDEX ON opieka_wyk_uslugi (id_opi);
-- Signing and terminating a contract look for the services already given under it.
CREATE INDEX ON opieka_wyk_uslugi (id_umowy) WHERE id_umowy IS NOT NULL;
-- The same under its base contract, and with the visit's date a month of them: the realisation and the bill.
CREATE INDEX ON opieka_wyk_uslugi (id_umowy_podst, dt_wizyty) WHERE id_umowy_podst IS NOT NULL;
-- The services of a period: their summary.
CREATE INDEX ON opieka_wyk_uslugi (dt_wizyty);
-- A bill's positions are the services that point at it.
CREATE INDEX ON opieka_wyk_uslugi (id_rachunku_pac) WHERE id_rachunku_pac IS NOT NULL;
CREATE INDEX ON opieka_wyk_uslugi (id_rachunku_kontr) WHERE id_rachunku_kontr IS NOT NULL;

-- A service takes its visit's date whatever it is given: when it is written into a visit, or its date is written.
CREATE FUNCTION service_visit_dated() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.dt_wizyty := (SELECT o.dt_od FROM opieka o WHERE o.id_opi = NEW.id_opi AND o.czy_aktualna);
    RETURN NEW;
END $$;
CREATE TRIGGER visit_dated BEFORE INSERT OR UPDATE OF id_opi, dt_wizyty ON opieka_wyk_uslugi
    FOR EACH ROW EXECUTE FUNCTION service_visit_dated();

-- A visit moved to another day, withdrawn or restored dates its services anew. Visits are moved and withdrawn one at a
-- time, and most updates of a visit touch neither column: the trigger's condition passes those by.
CREATE FUNCTION visit_services_dated() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE opieka_wyk_uslugi SET dt_wizyty = CASE WHEN NEW.czy_aktualna THEN NEW.dt_od END WHERE id_opi = NEW.id_opi;
    RETURN NULL;
END $$;
CREATE TRIGGER services_dated AFTER UPDATE OF dt_od, czy_aktualna ON opieka FOR EACH ROW
    WHEN (NEW.dt_od IS DISTINCT FROM OLD.dt_od OR NEW.czy_aktualna IS DISTINCT FROM OLD.czy_aktualna)
    EXECUTE FUNCTION visit_services_dated();

-- The services delivered under commercial contracts, for the contract reviews and their printout: each current visit's
-- service with its patient, range, package, the contractor's own code of it and the visit's main final diagnosis.
-- A service's contract is a foreign key, so that a service with one always has it. The package and the contractor's
-- code are looked up by their keys, at most one of each, beside the joins: eight joins took the server longer to plan
-- than a month of a contract took to read.
CREATE VIEW kom_realizacja_umow AS
SELECT w.id_wyk_uslugi, w.id_umowy_podst, w.id_opi, w.dt_wizyty AS dt_od, w.dt_wizyty::date AS data,
       (SELECT pk.nazwa FROM kom_umowa_pakiety pk WHERE pk.id_pakietu = w.id_pakietu) AS nazwa_pakietu, p.nazwisko,
       p.imiona, w.nr_karty_pac, p.pesel, p.data_ur, z.kod AS kod_zakresu, z.nazwa AS nazwa_zakresu,
       s.kod AS kod_uslugi, s.nazwa AS nazwa_uslugi, kk.kod AS kod_uslugi_kontr, kk.nazwa AS nazwa_uslugi_kontr,
       w.krotnosc, w.krotnosc * w.oplata_pac AS oplata_pac, w.krotnosc * w.oplata_kontr AS oplata_kontr,
       (SELECT left(r.kod_ch, 10) FROM chor_rozp r
         WHERE r.id_opi = w.id_opi AND r.id_elecz = 'ROKON' AND r.znacz_chor = 'ZAS'
         ORDER BY r.kod_ch LIMIT 1) AS kod_rozp
  FROM opieka_wyk_uslugi w
  JOIN opieka o ON o.id_opi = w.id_opi
  JOIN pacjent p ON p.id_pac = o.id_pac
  JOIN kom_uslugi s ON s.id_uslugi = w.id_uslugi
  LEFT JOIN kom_zakresy_uslug z ON z.id_zakresu = s.id_zakresu
  LEFT JOIN LATERAL (SELECT kk.kod, kk.nazwa
                       FROM kom_umowy u JOIN kom_kontrahent_kody_uslug kk ON kk.id_kontr = u.id_kontr
                      WHERE u.id_umowy = w.id_umowy AND kk.id_uslugi = w.id_uslugi) kk ON true
 WHERE w.dt_wizyty IS NOT NULL AND w.rodzaj = 'K' AND w.id_umowy IS NOT NULL;
