-- An invented catalogue of drugs, two packages to a product.

CREATE TEMPORARY TABLE product AS
SELECT 100 + n AS id, starts[1 + n % 40] || middles[1 + n / 40 % 25] || ends[1 + n / 1000 % 25] AS name,
       1 + n % 3 AS substance
  FROM generate_series(0, :packages / 2 - 1) n,
       (SELECT regexp_split_to_array('Ace Amo Ato Azi Beta Bis Cef Cit Dex Dic Ena Eso Fam Flu Gab Gli Hydro Ibu Keto Klo Lan
                   Lor Met Mon Nap Neb Ola Ome Pan Pol Pre Ram Ros Ser Sim Tel Tor Val Ven Zol', '\s+') AS starts,
               string_to_array('ba be ci da do fa fe ga ko la li lo ma mi na no pa pi ra ro sa ta ti va zo', ' ') AS middles,
               string_to_array('n l x r m ryl lek ten zin dex pam ton sol fen mid nor vit gen max par lan dol tin cor zan',
                               ' ') AS ends) syllables;

INSERT INTO pharm_description (productline_id, productline_name, producer, producer_id, atc_code, sklad)
SELECT id, name, 'Przykład', 1, 'C09', 'Produkt zmyślony.' FROM product;
INSERT INTO pharm_drugs (product_id, productline_id, product_name, producer_id, producer_name, form_dose, otc, drug_sort)
SELECT id, id, name, 1, 'Przykład', 'tabl. 10 mg', 0, upper(name) FROM product;
INSERT INTO pharm_drug_active_sub SELECT id, substance FROM product;
INSERT INTO pharm_drug_atc SELECT id, 'C09' FROM product;
INSERT INTO pharm_package (package_id, product_id, form, dosage, package, id_presc, id_payment, single_prescription,
                           is_reimbursed, price_full)
SELECT id * 2 + size, id, 'tabl.', '10 mg', 30 * (size + 1) || ' tabl.', 1, 1, 0, (id % 4 = 0)::integer, 1500
  FROM product, generate_series(0, 1) size;
INSERT INTO pharm_package_illness SELECT package_id, 11, 3, 450 FROM pharm_package WHERE package_id >= 200 AND is_reimbursed = 1;
INSERT INTO pharm_package_prices (package_id, price_full, price_presc)
SELECT package_id, price_full, price_full FROM pharm_package WHERE package_id >= 200;
