// The screens of the price lists, the cash register, packages, contractors and contracts on the demo clinic.
#include "billing.h"
#include "commercial/forms/contracts/contract_dialogs.h"
#include "commercial/forms/contracts/contract_window.h"
#include "commercial/forms/packages/packages.h"
#include "commercial/forms/pricelists/price_lists.h"
#include "commercial/logic/fiscal/device.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "support/devices/posnet_register_simulator.h"
#include "support/screens/gallery.h"
#include "support/screens/shell.h"

namespace {

// The smallest id picks the same price list for both screens that use it.
int DemoPriceList()
{
    return db::Scalar<int>("SELECT min(id_cennika) FROM kom_cenniki");
}

} // namespace

TEST_F(Gallery, TfKomCennik)
{
    Exhibit(*OpenForm<TfKomCennik>({.keys = {DemoPriceList()}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomCennik");
}

TEST_F(Gallery, TfKomPakiet)
{
    Exhibit(*OpenForm<TfKomPakiet>({.keys = {db::Scalar<int>("SELECT min(id_pakietu) FROM kom_pakiety")},
                                    .start = Op::Refresh,
                                    .allow = Op::Refresh | Op::Edit}),
            "form-TfKomPakiet");
}

/// At a desk with a register, after the register has taken the services.
TEST_F(Gallery, Activity4108)
{
    // Declared first because its device name goes into the port setting, and so that it outlives
    // the fiscal device released at the end of the test.
    PosnetRegisterSimulator simulator;
    WriteSetting("SYSTEM.FISCAL\\ACTIVE", 'X', "1");
    WriteSetting("SYSTEM.FISCAL\\TYPE", 'X', fiscal::kCashRegister);
    WriteSetting("SYSTEM.FISCAL\\MODEL", 'X', fiscal::kPosnet);
    WriteSetting("SYSTEM.FISCAL\\PORTY", 'X', "1=" + simulator.Device());
    WriteSetting("SYSTEM.FISCAL\\PARZYSTOSC", 'X', "0");
    // Gives each range a register number from 1 to 40: id 39 gives 40 and id 40 gives 1 again.
    // Names are cut to 18 characters here and in the next statement, where a service takes its own
    // id as its number.
    db::Execute("UPDATE kom_zakresy_uslug SET nr_kasa = id_zakresu % 40 + 1, nazwa_kasa = left(kod, 18)");
    db::Execute("UPDATE kom_uslugi SET nr_kasa = id_uslugi, nazwa_paragon = left(nazwa_paragon, 18)");
    // The fixture's own logon ends before the shell starts with the packages of the gallery. The
    // device is created later still, once its settings are in place.
    user.reset();
    RunningShell shell(GalleryPackages());
    CreateFiscalDevice();
    shell.Start(4108, {{"id_cennika", DemoPriceList()}});
    shell.Click("Programuj kasę");
    Exhibit(shell.window, "activity-4108");
    // The open activity is dropped while the device still exists, then the device is released, and
    // the simulator goes last.
    shell.window.FlowControl().DropAllTasks();
    ReleaseFiscalDevice();
}

GALLERY_ACTIVITY(4120)
GALLERY_ACTIVITY(4130)
GALLERY_ACTIVITY(4140)

TEST_F(Gallery, Activity4101)
{
    user.reset();
    RunningShell shell(GalleryPackages());
    const WithFiscalPrinter printer;
    shell.Start(4101);
    shell.Click("Dodaj pozycję").Grid().Fill("Nazwa", "Kserokopia dokumentacji").Fill("Cena", "12,50");
    Exhibit(shell.window, "activity-4101");
    // The added row is left unsaved, so the activity is dropped before the shell goes.
    shell.window.FlowControl().DropAllTasks();
}

GALLERY_DIALOG(TfSluKomUslugi, Slu().ChooseItem("QOLT&KOM_USLUGI"))
GALLERY_DIALOG(TfSluKomPakiety, Slu().ChooseItem("QOLT&KOM_PAKIETY"))
GALLERY_DIALOG(TfSluKomZakresyUslug, Slu().ChooseItem("QOLT&KOM_ZAKRESY_USLUG"))
GALLERY_ACTIVITY(4150)

namespace {

int DemoContract()
{
    // A base contract carries its own id in id_umowy_podst and an annex carries the base's, so
    // this condition leaves annexes out.
    return db::Scalar<int>("SELECT min(id_umowy) FROM kom_umowy WHERE id_umowy = id_umowy_podst");
}

} // namespace

TEST_F(Gallery, TfKomUmowaZbiorcza)
{
    const int contract = DemoContract();
    Exhibit(*OpenForm<TfKomUmowaZbiorcza>(
                {.keys = {contract, contract}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomUmowaZbiorcza");
    // Opened without keys, the window shows a new contract; above, the same id stands for the base
    // and for the version shown.
    Exhibit(*OpenForm<TfKomUmowaZbiorcza>({.start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomUmowaZbiorcza-new");
    Exhibit(*OpenForm<TfKomRozwiazanieUmowy>({.keys = {contract}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomRozwiazanieUmowy");
    Exhibit(*OpenForm<TfKomWyborAneksu>({.keys = {contract}, .start = Op::Refresh, .allow = Op::Refresh}),
            "form-TfKomWyborAneksu");
}
