// The installation as the payer knows it, for the tests and benchmarks of the messages exchanged with it.
#pragma once

#include "data/settings/setting.h"
#include "platform/postgres/db.h"

/// Branch `branch`, provider "070001", installation "INST1".
inline void SetPayerInstallation(const QString& branch = "07")
{
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', branch);
    WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "070001");
    WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "INST1");
}

/// A finished export run, not yet confirmed by the payer.
inline void AddExportRun(int number, const QString& type = "SWIAD", const QString& version = "6")
{
    db::Execute(R"(INSERT INTO ps_eksporty (nr_eksportu, status, komunikat_typ, komunikat_wersja, potw_status)
                   VALUES (:0, 'Z', :1, :2, 'N'))",
                number, type, version);
}
