// Programming a cash register from a price list of 3,000 services: every row is checked against the others for its
// number and name on the register before anything is sent.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "commercial/forms/cash_register/register_programming.h"
#include "commercial/logic/fiscal/cash_register.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/database.h"
#include "support/devices/scripted_cash_register.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class RegisterProgramming : public DemoTest {
protected:
    RegisterProgramming()
    {
        db::Execute("UPDATE kom_cenniki SET data_do = current_date - 1");
        list = db::Scalar<int>(
            "INSERT INTO kom_cenniki (nazwa, data_od) VALUES ('Cennik kasy', current_date) RETURNING id_cennika");
        db::Execute("INSERT INTO kom_zakresy_uslug (kod, nazwa, nr_kasa, nazwa_kasa) VALUES ('MASOWE', 'Masowe', 9, 'MASOWE')");
        db::Execute(R"(
            INSERT INTO kom_uslugi (id_zakresu, kod, nazwa, nazwa_paragon, nr_kasa)
            SELECT z.id_zakresu, 'M' || n, 'Usługa ' || n, 'USŁUGA ' || n, 100 + n
              FROM kom_zakresy_uslug z, generate_series(1, 3000) n WHERE z.kod = 'MASOWE')");
        db::Execute("UPDATE kom_uslugi SET czy_aktualna = false WHERE kod NOT LIKE 'M%'");
        db::Execute(R"(
            INSERT INTO kom_cennik_pozycje (id_cennika, id_uslugi, cena, stawka_ptu)
            SELECT :0, id_uslugi, 50, 'A' FROM kom_uslugi WHERE czy_aktualna)",
                    list);
        SetFiscalDevice(std::make_unique<ScriptedCashRegister>());
    }
    ~RegisterProgramming() override { ReleaseFiscalDevice(); }

    LoggedOnUser user{{TPF_Komercja}};
    /// The list of 3,000 services ends every other list and leaves only its own services current: all of it is undone
    /// at the end, the prices first.
    const KeptRows ranges{"kom_zakresy_uslug", {"id_zakresu"}, "true"};
    const KeptRows services{"kom_uslugi", {"id_uslugi"}, "true"};
    const KeptRows lists{"kom_cenniki", {"id_cennika"}, "true"};
    const KeptRows prices{"kom_cennik_pozycje", {"id_cennika", "id_uslugi"}, "true"};
    int list = 0;
};

TEST_F(RegisterProgramming, ThreeThousandServices)
{
    if (!IsLargeRun())
        return;
    std::unique_ptr<DrivenForm<TfKomProgramowanieKasy>> form;
    Measure("commercial: check 3,000 services and program the register with them", [&] { (*form)->Program(); },
            {.count = 5, .before = [&] {
                 form.reset();
                 BeginDriving();
                 form = std::make_unique<DrivenForm<TfKomProgramowanieKasy>>(ShowModeless<TfKomProgramowanieKasy>(
                     {.keys = {list}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}));
             }});
}

} // namespace
