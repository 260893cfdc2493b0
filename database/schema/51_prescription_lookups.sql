-- The ways in which prescriptions are looked up daily: a visit's prescriptions, a patient's drug history and
-- chronic drugs, the drugs that a doctor prescribes, and the coupon that a patient's card authorised today.

CREATE INDEX ON recepta (id_opi);
CREATE INDEX ON recepta (id_pac, dt_wyst);
CREATE INDEX ON recepta (uzy_wyst);
CREATE INDEX ON recepta_leki (id_recepty);
CREATE INDEX ON recepta_leki (id_leku);
CREATE INDEX ON rum_kupon (id_pac);
