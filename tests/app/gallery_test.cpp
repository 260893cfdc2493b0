#include "app/packages.h"
#include "commercial/logic/fiscal/virtual_printer.h"
#include "data/db.h"
#include "support/devices/scripted_cash_register.h"
#include "support/screens/shell.h"

namespace {

/// The demo clinic's positions of this month marked into the month's open report and billed, as a clerk leaves them
/// before they go to the payer: the lists of the settlement then show a month in use.
void MarkTheMonthIntoItsReport()
{
    db::Execute(R"sql(
        INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)
        SELECT DISTINCT umowa_rok, umowa_nr, miesiac, 0, 'Sprawozdanie miesięczne', 'N' FROM ps_rozliczenia
         WHERE umowa_rok = extract(YEAR FROM current_date) AND miesiac = extract(MONTH FROM current_date))sql");
    db::Execute(R"sql(
        UPDATE ps_rozliczenia SET status_rozl = '1', status_potw = 'P', rok_rozl = umowa_rok, miesiac_rozl = miesiac,
                                  nr_korekty = 0
         WHERE umowa_rok = extract(YEAR FROM current_date) AND miesiac = extract(MONTH FROM current_date))sql");
    // And the month's bill of what was marked.
    db::Execute(R"sql(
        WITH bill AS (
            INSERT INTO ps_rachunek (nr_rachunku, data_wyst, rok, umowa_nr, miesiac, rok_rozl, miesiac_rozl)
            SELECT DISTINCT 'R/' || miesiac || '/' || umowa_rok, current_date, umowa_rok, umowa_nr, miesiac, umowa_rok,
                   miesiac
              FROM ps_rozliczenia
             WHERE umowa_rok = extract(YEAR FROM current_date) AND miesiac = extract(MONTH FROM current_date)
            RETURNING id_rachunku, rok, umowa_nr, miesiac)
        INSERT INTO ps_rachunek_poz (id_rachunku, id_pozycji, kod_prod, kod_pozycji, ilosc, cena)
        SELECT b.id_rachunku, row_number() OVER (PARTITION BY b.id_rachunku ORDER BY r.kod_pozycji), r.kod_prod,
               r.kod_pozycji, sum(r.krotnosc * r.waga_efekt), r.umowa_cena
          FROM bill b JOIN ps_rozliczenia r ON (r.umowa_rok, r.umowa_nr, r.miesiac) = (b.rok, b.umowa_nr, b.miesiac)
         GROUP BY b.id_rachunku, r.kod_prod, r.kod_pozycji, r.umowa_cena)sql");
    // Under the settlement model of the year a report holds the versions of its positions.
    db::Execute(R"sql(
        INSERT INTO ps_rozliczenia_arch
        SELECT * FROM ps_rozliczenia WHERE rok_rozl = extract(YEAR FROM current_date)
           AND miesiac_rozl = extract(MONTH FROM current_date))sql");
}

} // namespace

TEST_F(Gallery, EveryTaskOfTheStartPage)
{
    MarkTheMonthIntoItsReport();
    RunningShell shell(AllPackages());
    Exhibit(shell.window, "activity-1");
    for (const auto& [id, activity] : shell.program.All()) {
        if (!activity.start)
            continue;
        // Each screen of a fiscal device is shown as a desk with that device sees it: a register's reports read
        // their figures from a register, the cash desk works with a printer.
        if (id == 4290 || id == 4300)
            SetFiscalDevice(std::make_unique<ScriptedCashRegister>());
        else
            SetFiscalDevice(std::make_unique<TFiscal_Virtual>());
        shell.ExhibitActivity(id);
    }
    ReleaseFiscalDevice();
}

TEST_F(Gallery, TheRegistrarsStartPage)
{
    RunningShell shell(AllPackages(), "rejestracja");
    Exhibit(shell.window, "form-TfStartowa");
}
