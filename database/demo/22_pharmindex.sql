-- A handful of invented products in the outside drug database.

INSERT INTO pharm_company (company_id, company_name, adres, tel, www, email)
VALUES (1, 'Zakłady Farmaceutyczne Przykład S.A.', 'ul. Fabryczna 1, 00-001 Warszawa', '22 700 00 00',
        'www.przyklad.example', 'biuro@przyklad.example');
INSERT INTO pharm_producer (producer_id, company_id, producer_name) VALUES (1, 1, 'Przykład');
INSERT INTO pharm_prescriptions VALUES (1, 'Rp', 'Lek wydawany na receptę'), (2, 'OTC', 'Lek wydawany bez recepty');
INSERT INTO pharm_payments VALUES (1, '100%', 'Pełna odpłatność');
INSERT INTO pharm_illness_payments
VALUES (1, 'B', 'Bezpłatny'), (2, 'R', 'Ryczałt'), (3, '30%', '30%'), (4, '50%', '50%');
INSERT INTO pharm_illness VALUES (10, 'Cukrzyca', 'Cukrzyca'), (11, 'Nadciśnienie', 'Nadciśnienie tętnicze');
INSERT INTO pharm_illness_names (id_illness, description) SELECT id_illness, fullname FROM pharm_illness;
INSERT INTO pharm_illness_icd VALUES (10, '{E10%}'), (10, '{E11%}'), (11, '{I10%}');
INSERT INTO pharm_atc (atc_code, atc_desc) VALUES
    ('A', 'Przewód pokarmowy i metabolizm'), ('A10', 'Leki stosowane w cukrzycy'), ('C', 'Układ sercowo-naczyniowy'),
    ('C09', 'Leki działające na układ renina-angiotensyna'), ('N', 'Układ nerwowy'), ('N02', 'Leki przeciwbólowe');
INSERT INTO pharm_active_sub
VALUES (1, 'Metformin', 'METFORMIN'), (2, 'Ramipril', 'RAMIPRIL'), (3, 'Paracetamol', 'PARACETAMOL');

CREATE TEMPORARY TABLE product (id, name, substance, atc, dose, tablets, price, illness, payment, patient_price) AS
VALUES (1, 'Glukoprzyk', 1, 'A10', '500 mg', 60, 1240, 10, 2, 320),
       (2, 'Metfodemo', 1, 'A10', '500 mg', 60, 1090, 10, 2, 320),
       (3, 'Tensoprzyk', 2, 'C09', '5 mg', 28, 1560, 11, 3, 468),
       (4, 'Bólodemo', 3, 'N02', '500 mg', 20, 690, NULL, NULL, NULL);

INSERT INTO pharm_description (productline_id, productline_name, active_sub, producer, producer_id, atc_code, sklad,
                               wskaz, dawko, uwagi)
SELECT id, name, active_sub_name, 'Przykład', 1, atc, format('1 tabl. zawiera %s substancji czynnej.', dose),
       'Opis przykładowy.', 'Według zaleceń lekarza.', 'Produkt zmyślony na potrzeby pokazu.'
  FROM product JOIN pharm_active_sub ON active_sub_id = substance;
INSERT INTO pharm_drugs (product_id, productline_id, product_name, producer_id, producer_name, form_dose, otc,
                         drug_sort)
SELECT id, id, name, 1, 'Przykład', 'tabl. ' || dose, (illness IS NULL)::integer, upper(name) FROM product;
INSERT INTO pharm_drug_active_sub SELECT id, substance FROM product;
INSERT INTO pharm_drug_atc SELECT id, atc FROM product;
INSERT INTO pharm_package (package_id, product_id, form, dosage, package, id_presc, id_payment, single_prescription,
                           is_reimbursed, price_full)
SELECT id, id, 'tabl.', dose, tablets || ' tabl.', CASE WHEN illness IS NULL THEN 2 ELSE 1 END, 1, 0,
       (illness IS NOT NULL)::integer, price
  FROM product;
INSERT INTO pharm_package_illness SELECT id, illness, payment, patient_price FROM product WHERE illness IS NOT NULL;
INSERT INTO pharm_package_prices (package_id, id_illness_1, id_illness_payment_1, price_full, price_presc,
                                  price_illness_1)
SELECT id, illness, payment, price, price, patient_price FROM product;
DROP TABLE product;

UPDATE zainstal_skladnik SET wer_sys = '1', dt_inst = localtimestamp WHERE kod_skladn_inst = 'BD_PHR';
SELECT setup.set_setting('SYSTEM.PHARMINDEX_WLACZ', '1');
