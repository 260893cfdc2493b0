-- What a running export has marked, so that the marks of a file that is not kept are taken back from here, whatever
-- becomes of the station that wrote it. Each batch journals its marks in its own transaction; a finished run's
-- entries are dropped with its last status.

-- One row while a run is unfinished: where its file is written, and the server process of the station's
-- connection, which tells another station whether the run's station is still there.
CREATE TABLE ps_eksporty_przebiegi (
    nr_eksportu integer PRIMARY KEY,
    plik        text NOT NULL, -- the file's whole name; its text grows under this name and ".part"
    sesja       integer,       -- pg_backend_pid() of the station
    sesja_od    timestamptz    -- and its backend_start, since process numbers come round again
);

-- The rows that one mark of one batch changed, and what their marked columns held before: one row a batch, since a
-- row of the journal for each marked row cost the export as much as the marks themselves.
CREATE TABLE ps_eksporty_znaczniki (
    id          integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, -- the order of the batches
    nr_eksportu integer NOT NULL,
    znacznik    text NOT NULL,      -- the format's name of the mark
    klucze      integer[] NOT NULL, -- the rows' keys
    poprzednie  jsonb[] NOT NULL    -- and what each held
);
CREATE INDEX ON ps_eksporty_znaczniki (nr_eksportu, znacznik);
