-- The ways in which prescriptions are looked up daily: a visit's prescriptions, a patient's drug history and
-- chronic drugs, the drugs that a doctor prescribes, and the coupon that a patient's card authorised today.

CREATE INDEX ON recepta (id_opi);
CREATE INDEX ON recepta (id_pac, dt_wyst);
-- A doctor's prescriptions, with the drugs beside them: the compounded drugs that a doctor prescribes.
CREATE INDEX ON recepta (uzy_wyst, id_recepty);
-- The prescriptions written during visits, newest first, a year at a time.
CREATE INDEX ON recepta (dt_wyst);
CREATE INDEX ON recepta_leki (id_recepty, id_leku);
CREATE INDEX ON recepta_leki (id_leku);
-- Each drug that a doctor has prescribed is one step through this index, however long the doctor's history.
CREATE INDEX ON recepta_leki (uzy_wyst, id_leku);

-- A drug line takes its prescription's issuer whatever it is given: when it is written, moved to another
-- prescription, or its issuer is written.
CREATE FUNCTION prescription_line_issuer() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.uzy_wyst := (SELECT r.uzy_wyst FROM recepta r WHERE r.id_recepty = NEW.id_recepty);
    RETURN NEW;
END $$;
CREATE TRIGGER line_issuer BEFORE INSERT OR UPDATE OF id_recepty, uzy_wyst ON recepta_leki
    FOR EACH ROW EXECUTE FUNCTION prescription_line_issuer();

-- A prescription given another issuer hands it to its lines.
CREATE FUNCTION prescription_lines_issuer() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE recepta_leki SET uzy_wyst = NEW.uzy_wyst WHERE id_recepty = NEW.id_recepty;
    RETURN NULL;
END $$;
CREATE TRIGGER lines_issuer AFTER UPDATE OF uzy_wyst ON recepta FOR EACH ROW
    WHEN (NEW.uzy_wyst IS DISTINCT FROM OLD.uzy_wyst)
    EXECUTE FUNCTION prescription_lines_issuer();
CREATE INDEX ON rum_kupon (id_pac);
