-- Who may do what. The group role tavrel_users holds the privileges on the data, and every user is a login role in it.
-- The database's owner owns every object, so no user can change the schema. A table that users may only read takes
-- the rest back in 95_read_only.sql; the passwords and keys of the installation are kept from most users in
-- 96_secrets.sql.

DO $$
BEGIN
    IF to_regrole('tavrel_users') IS NULL THEN
        CREATE ROLE tavrel_users NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL; -- Roles belong to the whole server: another database has just created it.
END $$;

REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO tavrel_users;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO tavrel_users;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT ON SEQUENCES TO tavrel_users;

-- The administrator's functions live here, out of the users' reach.
CREATE SCHEMA setup;
