-- The Pharmindex drug database, for clinics that subscribe to it. The import fills these tables in any order, so their
-- foreign keys can be deferred, and it takes them off while it empties and refills whole tables (pharm_foreign_key,
-- at the end). Texts may hold HTML, and prices are in grosze.

CREATE TABLE pharm_company (
    company_id   integer PRIMARY KEY,
    company_name text,
    adres        text,
    tel          text,
    www          text,
    email        text,
    otc_desc     text
);

CREATE TABLE pharm_producer (
    producer_id     integer PRIMARY KEY,
    company_id      integer,
    producer_name   text,
    producer_name_2 text
);

CREATE TABLE pharm_description (
    productline_id   integer PRIMARY KEY,
    productline_name text,
    active_sub       text,
    producer         text,
    producer_id      integer,
    atc_code         text,
    packages         text,
    reg_nr           text,
    sklad            text,
    dzial            text,
    wskaz            text,
    przec            text,
    niepo            text,
    inter            text,
    dawko            text,
    uwagi            text,
    ciaza            text,
    ostro            text
);

CREATE TABLE pharm_drugs (
    product_id     integer PRIMARY KEY,
    productline_id integer,
    product_name   text,
    producer_id    integer,
    producer_name  text,
    form_dose      text,
    otc            integer,
    drug_sort      text,
    new_reg        varchar(1)
);
CREATE INDEX ON pharm_drugs (upper(product_name) text_pattern_ops);
-- The name as it is shown, which the chooser searches: without its tags and numeric entities.
CREATE INDEX ON pharm_drugs (upper(regexp_replace(product_name, '<[^>]*>|&#[0-9]+;', '', 'g')) text_pattern_ops);
CREATE INDEX ON pharm_drugs (upper(drug_sort));
CREATE INDEX ON pharm_drugs (producer_id);

CREATE TABLE pharm_package (
    package_id          integer PRIMARY KEY,
    product_id          integer,
    form                text,
    dosage              text,
    package             text,
    regnr               text,
    id_presc            integer,
    id_payment          integer,
    single_prescription integer,
    is_reimbursed       integer,
    price_full          integer,
    price_limit         integer
);
CREATE INDEX ON pharm_package (product_id);

CREATE TABLE pharm_active_sub (
    active_sub_id   integer PRIMARY KEY,
    active_sub_name text,
    sort            text
);

CREATE TABLE pharm_drug_active_sub (
    productline_id integer,
    active_sub_id  integer
);

CREATE TABLE pharm_atc (
    atc_code   text PRIMARY KEY,
    atc_code_2 text,
    atc_desc   text
);

CREATE TABLE pharm_drug_atc (
    productline_id integer,
    atc_code       text
);

CREATE TABLE pharm_prescriptions (
    id_presc  integer PRIMARY KEY,
    shortname text,
    fullname  text
);

-- Refunds: the levels of payment, and the indications that they hold for.

CREATE TABLE pharm_payments (
    id_payment integer PRIMARY KEY,
    shortname  text,
    fullname   text
);

CREATE TABLE pharm_illness_payments (
    id_illness_payment integer PRIMARY KEY,
    shortname          text,
    fullname           text
);

CREATE TABLE pharm_illness (
    id_illness integer PRIMARY KEY,
    shortname  text,
    fullname   text
);

CREATE TABLE pharm_illness_names (
    id_illness  integer,
    description text,
    type        text
);
CREATE INDEX ON pharm_illness_names (id_illness);

CREATE TABLE pharm_illness_icd (
    id_illness integer,
    icd_code   text[] -- LIKE patterns, all of which the patient must match
);
CREATE INDEX ON pharm_illness_icd (id_illness);

CREATE TABLE pharm_package_illness (
    package_id         integer,
    id_illness         integer,
    id_illness_payment integer,
    price_patient      integer
);
CREATE INDEX ON pharm_package_illness (package_id);

CREATE TABLE pharm_package_prices (
    package_id           integer,
    id_illness_1         integer,
    id_illness_payment_1 integer,
    id_illness_2         integer,
    id_illness_payment_2 integer,
    id_illness_3         integer,
    id_illness_payment_3 integer,
    price_full           integer,
    price_limit          integer,
    price_presc          integer,
    price_illness_1      integer,
    price_illness_2      integer,
    price_illness_3      integer
);
CREATE INDEX ON pharm_package_prices (package_id);

-- The REC_ODPLATNOSC code of a level of payment, told by its short name.
CREATE FUNCTION pharm_payment_code(shortname text) RETURNS varchar LANGUAGE sql IMMUTABLE
RETURN CASE WHEN shortname ~* '^\s*b' THEN 'B'
            WHEN shortname ~* '^\s*r' THEN 'R'
            WHEN shortname ~ '^\s*30' THEN '30'
            WHEN shortname ~ '^\s*50' THEN '50'
            WHEN shortname ~ '^\s*100' THEN 'PP' END;

-- The same, told by the level's number.
CREATE FUNCTION getpharmpayment(payment integer) RETURNS varchar LANGUAGE sql STABLE
RETURN (SELECT pharm_payment_code(shortname) FROM pharm_illness_payments WHERE id_illness_payment = payment);

-- One row for each refunded package. All three texts have a group for each level of payment, split by "/". The
-- levels are joined rather than looked up one by one: a list reads this for each package of its packet.
CREATE VIEW v_pharm_illness_payments AS
SELECT package_id,
       string_agg(pay, '/' ORDER BY level)::varchar(64) AS pays,
       string_agg(coalesce(ills, ''), '/' ORDER BY level)::varchar(255) AS ills,
       string_agg(price, '/' ORDER BY level) AS prices
  FROM (SELECT p.package_id, p.id_illness_payment AS level, pharm_payment_code(l.shortname) AS pay,
               string_agg(DISTINCT replace(array_to_string(i.icd_code, ','), '%', ''), ',') AS ills,
               replace(round(min(p.price_patient) / 100.0, 2)::text, '.', ',') AS price
          FROM pharm_package_illness p
          LEFT JOIN pharm_illness_icd i USING (id_illness)
          LEFT JOIN pharm_illness_payments l ON l.id_illness_payment = p.id_illness_payment
         GROUP BY p.package_id, p.id_illness_payment, l.shortname) levels
 GROUP BY package_id;

-- Interactions. Only the vendor's library reads these.

CREATE TABLE pharm_active_substance_molecule (
    activesubstanceid   integer,
    activesubstancename text,
    moleculeid          text
);

CREATE TABLE pharm_package_active_substance (
    productline_id    integer,
    product_id        integer,
    package_id        integer,
    activesubstanceid integer
);

CREATE TABLE pharm_drug_class_int_precaution (
    precautionid         text,
    druginteractclassid1 text,
    druginteractclassid2 text,
    orderid              text
);

CREATE TABLE pharm_drug_class_interaction (
    druginteractclassid1   text,
    druginteractclassid2   text,
    forwardobservationid   text,
    reverseobservationid   text,
    severityid             text,
    likelihoodid           text,
    druginteractionnotesen text,
    drugconsumertexten     text,
    datetextmodified       text,
    releasestatusid        text
);

CREATE TABLE pharm_drug_interact_class_l (
    druginteractclassid          text,
    languagecode                 text,
    druginteractclassdesc        text,
    druginteractclassdescription text,
    datetextmodified             text
);

CREATE TABLE pharm_drug_interaction_l (
    druginteractclassid1 text,
    druginteractclassid2 text,
    languagecode         text,
    interactionnotes     text,
    consumertext         text,
    datetextmodified     text
);

CREATE TABLE pharm_drug_interaction_reference (
    druginteractionreferenceid text,
    druginteractclassid1       text,
    druginteractclassid2       text,
    reference                  text
);

CREATE TABLE pharm_drug_molecule_route_interact (
    moleculeid          text,
    druginteractclassid text,
    dsmrouteid          text
);

CREATE TABLE pharm_likelihood_l (
    likelihoodid          text,
    languagecode          text,
    likelihooddesc        text,
    likelihooddescription text,
    datetextmodified      text
);

CREATE TABLE pharm_local_molecule_name (
    moleculeid     text,
    countrycode    text,
    moleculenameid text
);

CREATE TABLE pharm_molecule_name_l (
    moleculenameid text,
    moleculeid     text,
    languagecode   text,
    moleculename   text,
    namesourcecode text
);

CREATE TABLE pharm_observation_l (
    observationid    text,
    languagecode     text,
    observationnotes text,
    observationtext  text,
    datetextmodified text
);

CREATE TABLE pharm_precaution_l (
    precautionid     text,
    languagecode     text,
    precautionnotes  text,
    precautiontext   text,
    datetextmodified text
);

CREATE TABLE pharm_severity (
    severityid       text,
    severitydescen   text,
    severityranking  text,
    datetextmodified text,
    severitytypeid   text
);

CREATE TABLE pharm_severity_l (
    severityid          text,
    languagecode        text,
    severitydesc        text,
    severitydescription text,
    datetextmodified    text
);

-- The seven foreign keys, which the import of the drug dictionary drops (wanted false) once a distribution has been
-- accepted and adds back one by one at its end, inside its transaction. Users own no table, so this runs as the owner;
-- it knows these seven keys alone, and a key already as wanted is left as it is.
CREATE FUNCTION pharm_foreign_key(key text, wanted boolean) RETURNS void LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_temp AS $$
DECLARE
    k record;
BEGIN
    SELECT * INTO k
      FROM (VALUES ('fk_pharm_producer_pharm_company', 'pharm_producer', 'company_id', 'pharm_company'),
                   ('fk_pharm_drugs_pharm_description', 'pharm_drugs', 'productline_id', 'pharm_description'),
                   ('fk_pharm_description_pharm_producer', 'pharm_description', 'producer_id', 'pharm_producer'),
                   ('fk_pharm_drug_active_sub_pharm_active_sub', 'pharm_drug_active_sub', 'active_sub_id',
                    'pharm_active_sub'),
                   ('fk_pharm_drug_active_sub_pharm_description', 'pharm_drug_active_sub', 'productline_id',
                    'pharm_description'),
                   ('fk_pharm_drug_atc_pharm_atc', 'pharm_drug_atc', 'atc_code', 'pharm_atc'),
                   ('fk_pharm_drug_atc_pharm_description', 'pharm_drug_atc', 'productline_id', 'pharm_description'))
           AS d (name, source, source_column, target)
     WHERE d.name = key;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nieznany klucz bazy leków Pharmindex: %', key;
    END IF;
    IF wanted = EXISTS (SELECT FROM pg_constraint WHERE conname = k.name AND conrelid = k.source::regclass) THEN
        RETURN;
    END IF;
    IF wanted THEN
        EXECUTE format('ALTER TABLE %I ADD CONSTRAINT %I FOREIGN KEY (%I) REFERENCES %I DEFERRABLE', k.source, k.name,
                       k.source_column, k.target);
    ELSE
        EXECUTE format('ALTER TABLE %I DROP CONSTRAINT %I', k.source, k.name);
    END IF;
END $$;
REVOKE ALL ON FUNCTION pharm_foreign_key(text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION pharm_foreign_key(text, boolean) TO tavrel_users;

SELECT pharm_foreign_key(key, true)
  FROM unnest(ARRAY['fk_pharm_producer_pharm_company', 'fk_pharm_drugs_pharm_description',
                    'fk_pharm_description_pharm_producer', 'fk_pharm_drug_active_sub_pharm_active_sub',
                    'fk_pharm_drug_active_sub_pharm_description', 'fk_pharm_drug_atc_pharm_atc',
                    'fk_pharm_drug_atc_pharm_description']) key;

-- A complete distribution replaces each table it carries whole.
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT relname FROM pg_class WHERE relkind = 'r' AND relname LIKE 'pharm\_%' AND relnamespace = 'public'::regnamespace
    LOOP
        EXECUTE format('GRANT TRUNCATE ON %I TO tavrel_users', t.relname);
    END LOOP;
END $$;

CALL setup.finish_foreign_keys();
