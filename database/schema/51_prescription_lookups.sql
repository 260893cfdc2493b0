-- The ways in which prescriptions are looked up daily: a visit's prescriptions, a patient's drug history and
-- chronic drugs, the drugs that a doctor prescribes, and the coupon that a patient's card authorised today.

CREATE INDEX ON recepta (id_opi);
CREATE INDEX ON recepta (id_pac, dt_wyst);
-- With the drug beside the prescription, the drugs that a doctor prescribes come from the indexes alone.
CREATE INDEX ON recepta (uzy_wyst, id_recepty);
CREATE INDEX ON recepta_leki (id_recepty, id_leku);
CREATE INDEX ON recepta_leki (id_leku);
CREATE INDEX ON rum_kupon (id_pac);
