-- The monthly reports: every month that the positions were settled into has its basic report, closed, and the
-- positions bear its number. The month still being settled has none yet.

INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw, data_potw)
SELECT rok_rozl, umowa_nr, miesiac_rozl, 0, report_name(umowa_nr, miesiac_rozl, 0), 'Z',
       make_timestamp(rok_rozl, miesiac_rozl, 1, 12, 0, 0) + interval '1 month 4 days'
  FROM (SELECT DISTINCT rok_rozl, umowa_nr, miesiac_rozl FROM ps_rozliczenia WHERE rok_rozl IS NOT NULL) settled;
UPDATE ps_rozliczenia SET nr_korekty = 0 WHERE rok_rozl IS NOT NULL;
