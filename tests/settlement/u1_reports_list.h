// The reports list of the settlement year 2010, filtered to U1's January, over the reports that a test stores.
#pragma once

#include "contract_u1.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/database.h"
#include "support/screens/shell.h"

/// In the settlement year 2010, the reports list filtered to U1's January.
inline void ShowU1JanuaryReports(RunningShell& shell)
{
    ExpectDialog([](FormDriver& dialog) { dialog.Fill("Rok rozliczeniowy", "2010").Click("OK"); });
    shell.Click("Rok rozliczeniowy");
    shell.Click("Sprawozdania");
    shell.Fill("Numer umowy:", "U1").Fill("Miesiąc rozliczeniowy:", "Styczeń").Click("Filtruj");
}

class U1ReportsList : public DemoTest {
protected:
    /// `reports`: the rows of ps_sprawozdania, as the VALUES of (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa,
    /// status_potw).
    explicit U1ReportsList(const char* reports)
    {
        db::Execute(QString("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)"
                            " VALUES %1")
                        .arg(reports));
        ShowU1JanuaryReports(shell);
    }

    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
};
