/*
 * Shows the service ranges and services of one price list, lets the user edit register numbers,
 * names and prices and tick services, and sends the ticked ones to the fiscal cash register.
 * AfterStart ticks the priced services; from then on a range's tick is derived from
 * selectedInRange_, the count of ticked services per range. Program saves and validates through
 * Accepted, copies the rows into a ProgrammingJob, sends it and lets ShowResults write the outcome
 * back to the rows. Ticks and statuses live in memory fields only, and selecting_ silences
 * ServiceSelected while many rows change at once.
 */
#include "commercial/forms/cash_register/register_programming.h"

#include "commercial/forms/catalogue_parts.h"
#include "commercial/logic/catalogue.h"
#include "commercial/logic/fiscal/register_programming.h"
#include "core/activities/callable.h"
#include "data/db.h"
#include "forms/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/scoped.h"

#include <QApplication>

using namespace ui;

namespace {

using catalogue::PriceColumn;

Col NumberColumn()
{
    // The editor only bounds what can be typed; Validate later hands the number to
    // CheckDepartments or CheckGoods together with the register.
    return Col{"nr_kasa", 8, "Nr na kasie"}.Editable().Editor(Number{"nr_kasa"}.Range(0, 99999));
}

Col NameColumn(const QString& field, int characters)
{
    // Ranges keep this name in nazwa_kasa and services in nazwa_paragon, hence the parameter under
    // one shared heading.
    return Col{field, characters, "Nazwa na kasie"}.Editable().Editor(Text{field}.UpperCase());
}

/// Changes of the screen's own, which are no edits of the user's.
void Unnoticed(Dataset& dataset, const std::function<void(Dataset&)>& change)
{
    // Handlers of beforeEdit stay silent until the function ends, so writing a tick or status does
    // not count as the user starting an edit.
    const Suspend quiet(dataset.beforeEdit);
    for (Dataset& row : Walk(dataset))
        change(row);
    // The merge covers the whole dataset, not just the fields set above. Call this only when no
    // user edit is pending, or that edit would stop looking modified and SaveRanges or
    // SaveServices would skip it.
    dataset.MergeChangeLog();
}

} // namespace

void TfKomProgramowanieKasy::Build()
{
    // Taken before anything else is built, so that Validate and Program can dereference the
    // pointer without a test.
    cashRegister_ = &RequireFiscalCashRegister();
    SetCaption("Programowanie kasy fiskalnej");
    // The master is a single row holding the list's key; the data that can be edited sits in the
    // two details.
    Query(R"sql(SELECT CAST(:id AS integer) AS id_cennika)sql").Link("id", Key{0});
    // A range is listed when at least one of its services passes the condition of the services
    // query below. Keep the two conditions alike: Program looks up each service's department among
    // the listed ranges.
    Query(ranges_, R"sql(
        SELECT z.id_zakresu, z.kod, z.nazwa, z.nazwa_kasa, z.nr_kasa
          FROM kom_zakresy_uslug z
         WHERE EXISTS (SELECT 1 FROM kom_uslugi u
                         LEFT JOIN kom_cennik_pozycje p ON p.id_uslugi = u.id_uslugi AND p.id_cennika = :id
                        WHERE u.id_zakresu = z.id_zakresu AND (u.czy_aktualna OR p.cena IS NOT NULL))
         ORDER BY z.kod)sql")
        .Link("id", Key{0});
    // The left join keeps current services that the list does not price yet. A service no longer
    // current still shows while the list has a price for it, and disappears once it has none.
    Query(services_, R"sql(
        SELECT u.id_uslugi, u.id_zakresu, u.kod, u.nazwa, u.nazwa_paragon, u.nr_kasa,
               p.cena, p.cena_min, p.cena_max, p.stawka_ptu
          FROM kom_uslugi u
          LEFT JOIN kom_cennik_pozycje p ON p.id_uslugi = u.id_uslugi AND p.id_cennika = :id
         WHERE u.czy_aktualna OR p.cena IS NOT NULL
         ORDER BY u.kod)sql")
        .Link("id", Key{0});
    for (Dataset* grid : {static_cast<Dataset*>(&ranges_), static_cast<Dataset*>(&services_)})
        (*grid).AddMemoryField("status", FieldType::String, 300);
    ranges_.AddMemoryField("czy_wybrany", FieldType::Boolean);
    // The handler runs for ticks set by code as well as by the user, which is why bulk changes
    // raise selecting_ first.
    services_.AddMemoryField("czy_wybrana", FieldType::Boolean).onChange = [this](::Field& selection) {
        ServiceSelected(selection);
    };
    // The selections and statuses are the screen's own, and would be lost by reading the rows again.
    datamgrMain.refreshAfterAccept = false;
    // Both details are fed by queries with their own conditions and joins, so their rows are
    // written by hand; only the master takes the standard path.
    datamgrMain.onApplyDSet = [this](Dataset& dataset) {
        if (&dataset == &ranges_)
            SaveRanges();
        else if (&dataset == &services_)
            SaveServices();
        else
            datamgrMain.DoApplyDSet(dataset);
    };

    AddAction("Wybierz wszystkie", [this] { SelectAll(true); })
        .Tag(register_programming_tag::kSelectAll)
        .Icon("edit-select-all");
    AddAction("Usuń wybór", [this] { SelectAll(false); })
        .Tag(register_programming_tag::kSelectNone)
        .Icon("edit-select-none");
    AddAction("Programuj kasę", [this] { Program(); })
        .Tag(register_programming_tag::kProgram)
        .Icon("document-send")
        .EnabledWhen([this] { return Unedited(); });

    // The tick column is not editable here, unlike the one for services, because a range's tick is
    // computed from its services.
    const Element rangeGrid =
        Grid{
            Col{"czy_wybrany", 3, "", Tick{true, false}},
            {"kod", 14, "Kod"},
            {"nazwa", 36, "Nazwa"},
            NumberColumn(),
            NameColumn("nazwa_kasa", 20),
            {"status", 30, "Status"},
        }
            .Source(ranges_)
            .WhenEmpty("Brak zakresów usług.");
    const Element serviceGrid =
        Grid{
            Col{"czy_wybrana", 3, "", Tick{true, false}}.Editable(),
            {"kod", 14, "Kod"},
            {"nazwa", 30, "Nazwa"},
            NumberColumn(),
            NameColumn("nazwa_paragon", 20),
            PriceColumn("cena", "Cena"),
            PriceColumn("cena_min", "Cena min."),
            PriceColumn("cena_max", "Cena max."),
            catalogue::VatColumn(),
            {"status", 30, "Status"},
        }
            .Source(services_)
            .WhenEmpty("Brak usług.");
    SetContent(Column{
        Split{Group{"Zakresy usług", rangeGrid}, Group{"Usługi", serviceGrid}}.Vertical().Stretch(),
        Group{"Ustawienia dodatkowe",
              Check{{}, "Wyczyść bazę towarów przed zaprogramowaniem"}.Initial(true).As(clearGoods_)},
    });
    SetPreferredSize(1100, 680);
}

bool TfKomProgramowanieKasy::IsActivityCallEnabled(int code)
{
    // The same condition as on the button, so the activity's call and the button are enabled
    // together.
    if (code == call::Tagged(register_programming_tag::kProgram))
        return Unedited();
    return TfABFDSetsDlg::IsActivityCallEnabled(code);
}

/// The one row of the master never moves, and reading the grids again would lose their selections and statuses.
void TfKomProgramowanieKasy::dsMainDataChange(::Field* field)
{
    // While the services are not yet open the notification goes through, so the first load can
    // happen. Later ones without a field are dropped, and changes of a particular field still
    // reach the base class.
    if (!field && services_.Active())
        return;
    TfABFDSetsDlg::dsMainDataChange(field);
}

/// What is sent is what is stored.
bool TfKomProgramowanieKasy::Unedited()
{
    return Master().State() == DatasetState::Browse && !datamgrMain.IsModified();
}

void TfKomProgramowanieKasy::AfterStart()
{
    SelectPriced();
}

/// Once, as the dialog opens: what the list prices goes to the register unless the user says otherwise.
void TfKomProgramowanieKasy::SelectPriced()
{
    {
        // Without the flag each tick would run ServiceSelected and search the ranges;
        // CountSelected does that work once, after the loop.
        const ScopedValue selecting(selecting_, true);
        Unnoticed(services_, [](Dataset& service) { service.Set({{"czy_wybrana", !service["cena"].IsBlank()}}); });
    }
    CountSelected();
    services_.First();
    ranges_.First();
}

/// The ranges follow their services.
void TfKomProgramowanieKasy::CountSelected()
{
    // Rebuilt from zero, so it is right whatever the counts were before. With two of five services
    // ticked in range 3 the entry becomes 2 and the range is ticked; a range with none reads 0
    // from the map and is unticked.
    selectedInRange_.clear();
    for (const DataRow& service : services_)
        if (service["czy_wybrana"].AsBool())
            ++selectedInRange_[service["id_zakresu"].AsInt()];
    Unnoticed(ranges_, [this](Dataset& range) {
        range.Set({{"czy_wybrany", selectedInRange_[range["id_zakresu"].AsInt()] > 0}});
    });
}

void TfKomProgramowanieKasy::SelectAll(bool selected)
{
    {
        const ScopedValue selecting(selecting_, true);
        // Rows that already have the wanted tick are passed over, so they are not marked as
        // modified for nothing.
        for (Dataset& service : Walk(services_))
            if (service["czy_wybrana"].AsBool() != selected)
                service.Set({{"czy_wybrana", selected}});
    }
    // When clearing, the map simply stays empty, since a missing entry reads as 0. The counts must
    // be right here because ServiceSelected later adds to or takes from them.
    selectedInRange_.clear();
    for (const DataRow& service : services_)
        if (selected)
            ++selectedInRange_[service["id_zakresu"].AsInt()];
    // One value fits every range, because the query lists only ranges that have a listed service.
    for (Dataset& range : Walk(ranges_))
        if (range["czy_wybrany"].AsBool() != selected)
            range.Set({{"czy_wybrany", selected}});
}

void TfKomProgramowanieKasy::ServiceSelected(::Field& selection)
{
    if (selecting_)
        return;
    // The change comes from the current row of services_, so its range is the one to adjust.
    const Variant range = services_["id_zakresu"];
    int& count = selectedInRange_[range.AsInt()];
    // Works by difference, not by recounting. Unticking one of two leaves 1 and the range stays
    // ticked; unticking the last gives 0 and clears it. The floor of 0 keeps the count from going
    // negative.
    count = std::max(0, count + (selection.AsBool() ? 1 : -1));
    MarkRange(range, count > 0);
}

void TfKomProgramowanieKasy::MarkRange(const Variant& range, bool selected)
{
    // Locate moves the cursor of ranges_; the guard puts it back, so ticking a service does not
    // shift the user's place in the upper grid.
    const CursorGuard back(ranges_);
    if (ranges_.Locate("id_zakresu", range) && ranges_["czy_wybrany"].AsBool() != selected) {
        ranges_.Set({{"czy_wybrany", selected}});
        ranges_.Post();
    }
}

void TfKomProgramowanieKasy::Validate()
{
    // The refusal's row is an index into the vector that was checked. It can serve as a row number
    // only because both vectors below take every row, ticked or not, in dataset order.
    const auto check = [this](Dataset& rows, const std::optional<ProgrammingRefusal>& refusal) {
        if (!refusal)
            return;
        rows.MoveTo(refusal->row);
        Refuse(true, rows[refusal->field], refusal->message);
    };
    std::vector<ProgrammedItem> ranges;
    for (const DataRow& range : ranges_)
        ranges.push_back({range["id_zakresu"].AsInt(), range["czy_wybrany"].AsBool(), range["nr_kasa"],
                          range["nazwa_kasa"].AsString()});
    check(ranges_, CheckDepartments(ranges, *cashRegister_));

    std::vector<ProgrammedGood> services;
    bool anySelected = false;
    for (const DataRow& service : services_) {
        services.push_back({{service["id_uslugi"].AsInt(), service["czy_wybrana"].AsBool(), service["nr_kasa"],
                             service["nazwa_paragon"].AsString()},
                            service["cena"],
                            service["cena_min"],
                            service["cena_max"],
                            service["stawka_ptu"].AsString()});
        anySelected = anySelected || services.back().selected;
    }
    check(services_, CheckGoods(services, *cashRegister_));
    // Applies only while Accepted has programming_ raised, so edits can be saved with nothing
    // ticked.
    Refuse(programming_ && !anySelected, services_["czy_wybrana"], "Brak wybranych usług.");
}

void TfKomProgramowanieKasy::SaveRanges()
{
    // A tick also marks a row as modified, so the two stored fields are tested one by one; a row
    // with only its tick changed costs no UPDATE.
    for (Dataset& range : Walk(ranges_))
        if (range.UpdateStatus() == RowStatus::Modified &&
            (range["nr_kasa"].IsChanged() || range["nazwa_kasa"].IsChanged()))
            db::Execute(R"sql(UPDATE kom_zakresy_uslug SET nr_kasa = :1, nazwa_kasa = :2 WHERE id_zakresu = :0)sql",
                        range["id_zakresu"], range["nr_kasa"], range["nazwa_kasa"]);
    // The rows were written by hand above, so the dataset has to be told that nothing is pending
    // any more.
    ranges_.MergeChangeLog();
}

void TfKomProgramowanieKasy::SaveServices()
{
    const Variant list = GetKeyValue(0);
    for (Dataset& service : Walk(services_)) {
        // One row can feed two tables: number and receipt name belong to the service itself,
        // prices and VAT to its position in this list. Each part is written only if it changed.
        if (service.UpdateStatus() != RowStatus::Modified)
            continue;
        if (service["nr_kasa"].IsChanged() || service["nazwa_paragon"].IsChanged())
            db::Execute(R"sql(UPDATE kom_uslugi SET nr_kasa = :1, nazwa_paragon = :2 WHERE id_uslugi = :0)sql",
                        service["id_uslugi"], service["nr_kasa"], service["nazwa_paragon"]);
        // Without this test, renaming a service that the list does not price would also write a
        // position with blank prices.
        if (!service["cena"].IsChanged() && !service["cena_min"].IsChanged() && !service["cena_max"].IsChanged() &&
            !service["stawka_ptu"].IsChanged())
            continue;
        TCennik::ReplacePosition(list, service["id_uslugi"], service["cena"], service["cena_min"], service["cena_max"],
                                 service["stawka_ptu"]);
    }
    services_.MergeChangeLog();
}

/// The edits are saved first, and even without any the rows must be fit for the register.
bool TfKomProgramowanieKasy::Accepted()
{
    // Raised for the save as well as for the plain check, and dropped again on every way out.
    const ScopedValue checking(programming_, true);
    if (IsModified()) {
        datamgrMain.AcceptData();
        // Rows still modified after AcceptData mean that the save did not go through, so nothing
        // may be sent.
        return !IsModified();
    }
    try {
        Validate();
        return true;
    } catch (const EValidateError& error) {
        // Rethrows the current exception inside Guarded, so a refusal is reported there instead of
        // leaving this method. A bare throw works only within this handler.
        Guarded([] { throw; });
        if (error.field)
            error.field->FocusControl();
        return false;
    }
}

void TfKomProgramowanieKasy::Program()
{
    if (!Accepted())
        return;

    // Results of an earlier run are wiped, so a status seen afterwards belongs to this run.
    // Merging is harmless here, since Accepted has just left nothing modified.
    Unnoticed(ranges_, [](Dataset& range) { range.Set({{"status", Variant::Null()}}); });
    Unnoticed(services_, [](Dataset& service) { service.Set({{"status", Variant::Null()}}); });
    ProgrammingJob job{.clearGoods = clearGoods_->Value().AsBool()};
    std::map<int, int> departmentOfRange;
    for (const DataRow& range : ranges_)
        departmentOfRange[range["id_zakresu"].AsInt()] = range["nr_kasa"].AsInt();
    // A good has a free price only when both cena_min and cena_max are filled; one limit alone is
    // not enough. A blank price is sent as a default Decimal, and only the first character of the
    // VAT rate goes out.
    for (const DataRow& service : services_)
        if (service["czy_wybrana"].AsBool())
            job.goods.push_back({.price = service["cena"].IsBlank() ? Decimal() : service["cena"].AsDecimal(),
                                 .freePrice = !service["cena_min"].IsBlank() && !service["cena_max"].IsBlank(),
                                 .name = service["nazwa_paragon"].AsString(),
                                 .departmentNumber = departmentOfRange[service["id_zakresu"].AsInt()],
                                 .goodsNumber = service["nr_kasa"].AsInt(),
                                 .vatLetter = service["stawka_ptu"].AsString().left(1)});
    // A ticked range has a ticked service, so the departments sent are those that the goods above
    // refer to.
    for (const DataRow& range : ranges_)
        if (range["czy_wybrany"].AsBool())
            job.departments.push_back({.name = range["nazwa_kasa"].AsString(), .number = range["nr_kasa"].AsInt()});

    QWidget* mainWindow = window();
    const ScopedProgress progress("Programowanie kasy fiskalnej");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mainWindow->setEnabled(false);
    // Declared right after the window is disabled, so the window and cursor come back on the
    // exception path too, before the caller sees the error.
    const ScopeEnd restore([mainWindow] {
        mainWindow->setEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    // The failure is held back so that ShowResults can first mark what the register had already
    // taken; only then does it go on to the caller.
    std::exception_ptr failure;
    try {
        ProgramCashRegister(*cashRegister_, job, [](const QString& status) { SetProgressCaption(status); });
    } catch (...) {
        failure = std::current_exception();
    }
    ShowResults(job);
    if (failure)
        std::rethrow_exception(failure);
}

/// Each row that was sent reads "OK" or the register's refusal; a good that was stored is no longer selected.
void TfKomProgramowanieKasy::ShowResults(const ProgrammingJob& job)
{
    // Declared first so that it runs last, after the ticks below have changed. If two of three
    // ticked services were stored the range keeps its tick with a count of 1; if all three were,
    // it loses it.
    const ScopeEnd recount([this] { CountSelected(); });
    // The job carries register numbers and no row keys, so results are matched back by number.
    // Were a number repeated, the later entry would replace the earlier one. The pointers refer
    // into job and must not outlive it.
    std::map<int, const TDaneTowaru*> goods;
    for (const TDaneTowaru& good : job.goods)
        goods[good.goodsNumber] = &good;
    std::map<int, const TDaneDzialu*> departments;
    for (const TDaneDzialu& department : job.departments)
        departments[department.number] = &department;
    {
        const ScopedValue selecting(selecting_, true);
        Unnoticed(services_, [&](Dataset& service) {
            const auto sent = goods.find(service["nr_kasa"].AsInt());
            // Rows without a number are left out even if their integer reading happened to match a
            // sent one.
            if (service["nr_kasa"].IsBlank() || sent == goods.end())
                return;
            const bool stored = sent->second->stored;
            // A refused good keeps its tick, so it is still selected after the user has corrected
            // it.
            service.Set({{"status", stored ? QString("OK") : sent->second->status},
                         {"czy_wybrana", stored ? false : service["czy_wybrana"].AsBool()}});
        });
    }
    Unnoticed(ranges_, [&](Dataset& range) {
        const auto sent = departments.find(range["nr_kasa"].AsInt());
        if (range["nr_kasa"].IsBlank() || sent == departments.end())
            return;
        range.Set({{"status", sent->second->stored ? QString("OK") : sent->second->status}});
    });
}
