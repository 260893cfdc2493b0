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

-- A marked row and what its marked columns held before.
CREATE TABLE ps_eksporty_znaczniki (
    nr_eksportu integer NOT NULL,
    znacznik    text NOT NULL,    -- the format's name of the mark
    klucz       integer NOT NULL, -- the row's key
    poprzednie  jsonb NOT NULL
);
-- A row is journalled once a run: with what it held before the run's first mark.
CREATE UNIQUE INDEX ON ps_eksporty_znaczniki (nr_eksportu, znacznik, klucz);
