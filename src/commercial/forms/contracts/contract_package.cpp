/*
 * Edits one package of a contract version as a tab of the contract window: a head row, its
 * services and the additional services sold at a discount. Rows come from the catalogue, a
 * workbook import or a package of another version. Handlers on the fee and discount fields keep
 * the related fields in step, and the quiet_ flag stops them from starting one another. The
 * version's status, held in key 1, decides what may be edited and how strict the validation is.
 * The contract window calls ValidatePackage first and Save later, once the contract row has its
 * id.
 */
#include "commercial/forms/contracts/contract_package.h"

#include "commercial/forms/catalogue_parts.h"
#include "commercial/forms/imports/workbook_import_dialog.h"
#include "commercial/logic/amounts.h"
#include "commercial/logic/catalogue.h"
#include "commercial/logic/contracts.h"
#include "commercial/logic/workbook_import/workbook_import.h"
#include "core/message_box.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/scoped.h"

using namespace ui;

namespace {

constexpr auto kPeriods = "QOLT&KOM_OKRESY_LIMITU";

} // namespace

void TfKomPakietUmowy::Build()
{
    SetCaption("Pakiet usług");
    // The name lives in kom_umowa_pakiety, while the package row holds only id_pakietu. A typed
    // name therefore reaches the row as the identity that the contract window looks up for it and
    // passes to Save.
    Query(R"sql(
        SELECT d.id_upak, d.id_umowy, d.id_pakietu, d.cena, p.nazwa
          FROM kom_pakiet_umowy_dane d LEFT JOIN kom_umowa_pakiety p ON p.id_pakietu = d.id_pakietu
         WHERE d.id_upak = :id)sql")
        .Link("id", Key{0})
        .Id("id_upak", "komercja_seq");
    datamgrMain.refreshAfterAccept = false;
    // A service is identified within the package by id_upak and id_uslugi together, so it can
    // stand here once; the methods that add rows use Locate to keep to that.
    Query(services_, R"sql(
        SELECT s.id_upak, s.id_uslugi, s.cena, s.stawka_ptu, s.oplata_pac_pr, s.oplata_pac_zl, s.limit_wartosc,
               s.limit_okres, s.czy_wymaga_skier, u.kod, u.nazwa
          FROM kom_pakiet_umowy_uslugi s JOIN kom_uslugi u USING (id_uslugi)
         WHERE s.id_upak = :id
         ORDER BY u.kod)sql")
        .Link("id", "id_upak", "id_upak")
        .UpdateByKey("id_upak;id_uslugi");
    // The code and name belong to kom_uslugi. They are still filled in for new rows, so that the
    // grid can show them before anything is saved.
    services_.NeverWrite("kod;nazwa");
    // The price is that of the price list for the current day, shown beside the discount. The left
    // join keeps a service that has no price today.
    Query(additional_, R"sql(
        SELECT s.id_upak, s.id_uslugi, s.rabat_pr, s.rabat_zl, u.kod, u.nazwa, p.cena
          FROM kom_pakiet_umowy_uslugi_dod s JOIN kom_uslugi u USING (id_uslugi)
          LEFT JOIN price_list_on(current_date) p USING (id_uslugi)
         WHERE s.id_upak = :id
         ORDER BY u.kod)sql")
        .Link("id", "id_upak", "id_upak")
        .Table("kom_pakiet_umowy_uslugi_dod")
        .UpdateByKey("id_upak;id_uslugi");
    additional_.NeverWrite("kod;nazwa;cena");
    // The percent takes precedence over the amount: 10 percent of 80.00 shows 8.00. Without a
    // price the value stays empty, even when the discount is an amount.
    additional_.AddCalculated("rabat_wartosc", FieldType::Decimal, [](const DataRow& row) {
        if (row["cena"].IsNull())
            return Variant::Null();
        if (row["rabat_pr"].IsNull())
            return Variant(row["rabat_zl"]);
        return Variant(row["rabat_pr"].AsDecimal() * row["cena"].AsDecimal() / Decimal(100));
    });
    // The handlers capture the pointer by value, as the loop variable is gone when they run; it
    // points to a string literal, which lives as long as the program.
    for (const char* fee : {"cena", "oplata_pac_pr", "oplata_pac_zl"})
        services_[fee].onChange = [this, fee] { FeeChanged(fee); };
    for (const char* discount : {"rabat_pr", "rabat_zl"})
        additional_[discount].onChange = [this, discount] { DiscountChanged(discount); };

    // Two rights apply in the grids. The package's own services can change only while the version
    // is an offer, but the cells of the additional services stay editable on a signed version too.
    const auto services = [this] { return CanEditServices(); };
    const auto serviceRow = [this](const DataRow&) { return CanEditServices(); };
    const auto additionalRow = [this](const DataRow&) { return CanEdit(); };
    Action& copy =
        AddAction(". . .", [this] { CopyFromCatalogue(); }).Hint("Kopiuj pakiet z katalogu...").EnabledWhen(services);
    Action& add = AddAction("Dodaj usługę...", [this] { AddServices(); }).Icon("list-add").EnabledWhen(services);
    Action& remove = AddAction("Usuń usługę", [this] { services_.Delete(); }).Icon("list-remove").EnabledWhen([this] {
        return CanEditServices() && !services_.IsEmpty();
    });
    Action& import = AddAction("Import z XLS", [this] { Import(int(komimport::Kind::PackageServices)); })
                         .Icon("document-import")
                         .EnabledWhen(services);
    Action& addMore =
        AddAction("Dodaj usługę dodatkową", [this] { AddAdditionalServices(); }).Icon("list-add").EnabledWhen([this] {
            return CanEdit();
        });
    Action& removeMore =
        AddAction("Usuń usługę dodatkową", [this] { additional_.Delete(); }).Icon("list-remove").EnabledWhen([this] {
            return CanEdit() && !additional_.IsEmpty();
        });
    Action& importMore = AddAction("Import z XLS", [this] { Import(int(komimport::Kind::AdditionalServices)); })
                             .Hint("Import usług dodatkowych z XLS")
                             .Icon("document-import")
                             .EnabledWhen(services);

    // True when the version is not an offer, which is the condition for making the name and price
    // read-only.
    const auto offerOnly = [this] { return ContractStatus() != "O"; };
    SetContent(Column{
        Form{{"Nazwa:", Row{Text{"nazwa"}.MaxLength(60).ReadOnlyWhen(offerOnly).Stretch(), copy}},
             {"Cena:", Number{"cena"}.Decimals(2).Min(0).Width(12).ReadOnlyWhen(offerOnly)}},
        Fields{
            {"Usługi pakietu",
             Grid{{"kod", 12, "Kod usługi"},
                  {"nazwa", 28, "Nazwa usługi"},
                  Col{"cena", 10, "Cena"}.Money().Editable(serviceRow).Editor(Number{"cena"}.Decimals(2).Min(0)),
                  Col{"stawka_ptu", 5, "PTU"}.Editable(serviceRow).Editor(Choice{"stawka_ptu", catalogue::kVatLetters}),
                  Col{"oplata_pac_pr", 5, "%"}
                      .Group("Opłata pacjenta")
                      .Editable(serviceRow)
                      .Editor(Number{"oplata_pac_pr"}.Range(0, 100)),
                  Col{"oplata_pac_zl", 9, "kwota"}
                      .Money()
                      .Group("Opłata pacjenta")
                      .Editable(serviceRow)
                      .Editor(Number{"oplata_pac_zl"}.Decimals(2).Min(0)),
                  Col{"limit_wartosc", 7, "Wartość"}
                      .Group("Limit")
                      .Editable(serviceRow)
                      .Editor(Number{"limit_wartosc"}.Range(1, 99)),
                  Col{"limit_okres", 10, "Okres", kPeriods}
                      .Group("Limit")
                      .Editable(serviceRow)
                      .Editor(Combo{"limit_okres", kPeriods}.AllowEmpty().SortedBy(DictOrder::Code)),
                  Col{"czy_wymaga_skier", 9, "Wymaga~skierowania", Tick{true, false}}.Editable(serviceRow)}
                 .Source(services_)
                 .Named("uslugi")
                 .WhenEmpty("Brak usług w pakiecie.")
                 .Stretch()}},
        Row{add, remove, import, Spacer{}},
        Fields{
            {"Usługi dodatkowe",
             Grid{
                 {"kod", 12, "Kod usługi"},
                 {"nazwa", 28, "Nazwa usługi"},
                 Col{"rabat_pr", 6, "%"}.Group("Rabat").Editable(additionalRow).Editor(Number{"rabat_pr"}.Range(1, 99)),
                 Col{"rabat_zl", 10, "kwota"}
                     .Money()
                     .Group("Rabat")
                     .Editable(additionalRow)
                     .Editor(Number{"rabat_zl"}.Decimals(2).Min(0)),
                 Col{"rabat_wartosc", 10, "Wartość"}.Money().Group("Rabat")}
                 .Source(additional_)
                 .Named("uslugi_dod")
                 .WhenEmpty("Brak usług dodatkowych.")
                 .Stretch()}},
        Row{addMore, removeMore, importMore, Spacer{}},
    });
}

/// Key 2 names the package of another version that a new one copies.
void TfKomPakietUmowy::InitNewRecord()
{
    Field("nazwa") = "Pakiet usług";
    // TfKomUmowa passes 0 here for a blank package. If the source cannot be loaded, the page stays
    // blank under the default name.
    if (const int source = GetKeyValue(2).AsInt(); source > 0)
        if (const std::optional<TPakietUmowy> package = TPakietUmowy::LoadById(source))
            CopyFromPackage(*package);
}

/// The patient's fee: price, percent and amount follow one another as the user types; no rule starts another.
void TfKomPakietUmowy::FeeChanged(const QString& changed)
{
    // A cleared field starts no calculation, so emptying the percent leaves the price and amount
    // as they are.
    if (quiet_ || services_[changed].IsNull())
        return;
    // The assignments below change fields that have this same handler. Without the flag, a rounded
    // percent would at once recalculate the amount that the user has just typed.
    const ScopedValue<bool> quiet(quiet_, true);
    ::Field& price = services_["cena"];
    ::Field& percent = services_["oplata_pac_pr"];
    ::Field& amount = services_["oplata_pac_zl"];
    const Decimal hundred(100);
    if (changed == "cena") {
        // A new price keeps the percent if there is one: 25 percent with a price of 200.00 gives
        // an amount of 50.00. Without a percent the amount is kept and the percent is derived:
        // 20.00 of 80.00 gives 25. The test for a positive price also prevents a division by zero.
        if (percent.IsNull() && !amount.IsNull() && price.AsDecimal() > Decimal())
            percent = RoundHalfToEven(amount.AsDecimal() * hundred / price.AsDecimal(), 0).ToInt();
        else if (!percent.IsNull())
            amount = (percent.AsDecimal() * price.AsDecimal() / hundred).Rounded(2);
    } else if (changed == "oplata_pac_pr") {
        // With the price missing, it is worked out from the other two: 20.00 at 25 percent gives
        // 80.00. Otherwise the price stands and the amount follows the percent.
        if (price.IsNull() && !amount.IsNull() && percent.AsDecimal() > Decimal())
            price = (amount.AsDecimal() * hundred / percent.AsDecimal()).Rounded(2);
        else if (!price.IsNull())
            amount = (price.AsDecimal() * percent.AsDecimal() / hundred).Rounded(2);
    } else if (price.AsDecimal() > Decimal()) {
        // The percent is a whole number, with halves going to the even neighbour: 1.00 of 8.00 is
        // 12.5 and becomes 12. The typed amount stays exact, so the percent may only approximate
        // it.
        percent = RoundHalfToEven(amount.AsDecimal() * hundred / price.AsDecimal(), 0).ToInt();
    } else if (percent.AsDecimal() > Decimal()) {
        // Reached when there is no positive price to divide by, so the percent serves to find the
        // price: 20.00 at 50 percent gives 40.00.
        price = (amount.AsDecimal() * hundred / percent.AsDecimal()).Rounded(2);
    }
}

/// A discount is given one way: as a percent or as an amount.
void TfKomPakietUmowy::DiscountChanged(const QString& changed)
{
    // The test for an empty value matters: clearing one kind of discount must not wipe out the
    // other.
    if (quiet_ || additional_[changed].IsNull())
        return;
    // Clear below changes a field with the same handler, which must not answer by clearing the
    // value just typed.
    const ScopedValue<bool> quiet(quiet_, true);
    additional_[changed == "rabat_pr" ? "rabat_zl" : "rabat_pr"].Clear();
}

void TfKomPakietUmowy::AddServices()
{
    for (const TDictItem& item : Slu().ChooseItemArray("QOLT&KOM_USLUGI", {}, {.par1 = "1"})) {
        const std::optional<TUsluga> service = TUsluga::LoadById(item.code.toInt());
        if (!service)
            continue;
        // One that is listed already starts again from the price list, without its limit.
        if (services_.Locate("id_uslugi", service->id_uslugi))
            services_.Set({{"limit_wartosc", Variant::Null()}, {"limit_okres", Variant::Null()}});
        else {
            services_.Append();
            services_["id_uslugi"] = service->id_uslugi;
        }
        // quiet_ is off here, so FeeChanged works on these values: once the percent is set to 0
        // below, a price of 80.00 gives an amount of 0.00. Without a price it has nothing to
        // multiply, so the zero amount is set directly.
        if (service->cena)
            services_["cena"] = *service->cena;
        else
            services_["oplata_pac_zl"] = Decimal();
        services_.Set({{"czy_wymaga_skier", service->czy_wymaga_skier},
                       {"kod", service->kod},
                       {"nazwa", service->nazwa},
                       {"oplata_pac_pr", 0},
                       {"stawka_ptu", service->stawka_ptu}});
        services_.Post();
    }
}

void TfKomPakietUmowy::AddAdditionalServices()
{
    for (const TDictItem& item : Slu().ChooseItemArray("QOLT&KOM_USLUGI", {}, {.par1 = "1"})) {
        const std::optional<TUsluga> service = TUsluga::LoadById(item.code.toInt());
        if (!service)
            continue;
        // A service already listed keeps its discount, and the lines below refresh just its price,
        // code and name. A new one starts without a discount, which ValidateAdditionalServices
        // refuses until the user gives one.
        if (!additional_.Locate("id_uslugi", service->id_uslugi)) {
            additional_.Append();
            additional_["id_uslugi"] = service->id_uslugi;
        }
        additional_.Set({{"cena", Variant(service->cena)}, {"kod", service->kod}, {"nazwa", service->nazwa}});
        additional_.Post();
    }
}

void TfKomPakietUmowy::CopyFromCatalogue()
{
    const auto chosen = Slu().ChooseItem("QOLT&KOM_PAKIETY");
    if (!chosen)
        return;
    const std::optional<TPakiet> package = TPakiet::LoadById(chosen->code.toInt());
    if (!package)
        return;
    // An empty list is replaced without asking. Answering no does not cancel the copy but merges
    // it: the name, the price and the services already listed stay, and the missing ones are
    // added.
    const bool replace = services_.IsEmpty() || TMessageBox::Question("Czy usunąć aktualnie zdefiniowane usługi?");
    if (replace) {
        // The price is emptied because the old one belonged to the replaced content; the user
        // gives a new one.
        Master().Set({{"nazwa", package->nazwa}, {"cena", Variant::Null()}});
        services_.DeleteAll();
    }
    for (const TPozycjaPakietu& position : package->positions) {
        // When merging, a service that is already listed keeps the terms it has here.
        if (services_.Locate("id_uslugi", position.id_uslugi))
            continue;
        services_.Append();
        services_.Set(catalogue::PackageServiceRow(position));
        services_.Post();
    }
    if (replace)
        services_.First();
}

void TfKomPakietUmowy::CopyFromPackage(const TPakietUmowy& source)
{
    // The stored figures must arrive unchanged. With the handlers active, a price of 30.00, a
    // percent of 33 and an amount of 10.00 could end up with 9.90, as the amount would be
    // calculated again from the rounded percent.
    const ScopedValue<bool> quiet(quiet_, true);
    Master().Set({{"cena", Variant(source.cena)}, {"nazwa", source.nazwa}});
    // Both lists are emptied first, so the page ends up with the source's rows and nothing of its
    // own.
    services_.DeleteAll();
    for (const TPozycjaPakietuUmowy& position : source.services)
        services_.AppendRow(catalogue::PackageServiceRow(position));
    additional_.DeleteAll();
    for (const TPozycjaDodPakietuUmowy& position : source.additionalServices)
        additional_.AppendRow({{"id_uslugi", position.id_uslugi},
                               {"cena", Variant(position.cena)},
                               {"kod", position.kod},
                               {"nazwa", position.nazwa},
                               {"rabat_pr", Variant(position.rabat_pr)},
                               {"rabat_zl", Variant(position.rabat_zl)}});
    services_.First();
    additional_.First();
}

void TfKomPakietUmowy::Import(int kind)
{
    Dataset& target = kind == int(komimport::Kind::PackageServices) ? static_cast<Dataset&>(services_) : additional_;
    // The dialog gets the dataset itself, so imported rows land in the page and reach the database
    // with the rest of it in Save. As it is modal, the dataset outlives it.
    TfKomImportXLS dialog{kind, &target};
    dialog.ShowModal();
    target.First();
}

void TfKomPakietUmowy::ValidatePackage(const QStringList& earlierNames)
{
    Require("nazwa", "Brak nazwy pakietu.");
    // Only the tabs before this one are compared, so of two packages with the same name the later
    // is refused. Name() is trimmed and case is ignored: "Basic " and "basic" count as equal.
    for (const QString& earlier : earlierNames)
        Refuse(QString::compare(earlier, Name(), Qt::CaseInsensitive) == 0, "nazwa",
               "Umowa już zawiera pakiet o podanej nazwie.");
    // An offer may be saved incomplete; the terms have to be complete for a signed version. The
    // status comes from the contract window, which passes each change on through
    // SetContractStatus.
    if (ContractStatus() == "P") {
        // "uslugi" is the name given to the grid in Build, which ties the message to the whole
        // list rather than to a field.
        Refuse(services_.IsEmpty(), "uslugi", "Brak usług w pakiecie.");
        datamgrMain.ForEachRecord(services_, [this](Dataset& row) {
            Refuse(row["cena"].IsNull(), row["cena"], "Brak ceny usługi.");
            Refuse(row["stawka_ptu"].IsBlank(), row["stawka_ptu"], "Brak stawki PTU.");
            // The amount is what must be present; the percent may be missing.
            Refuse(row["oplata_pac_zl"].IsNull(), row["oplata_pac_zl"], "Brak opłaty pacjenta.");
            Refuse(!row["limit_wartosc"].IsNull() && row["limit_wartosc"].AsInt() <= 0, row["limit_wartosc"],
                   "Wartość limitu musi być dodatnia.");
            // A value without a period is refused here, but a period without a value is not:
            // Correct clears it.
            Refuse(!row["limit_wartosc"].IsNull() && row["limit_okres"].IsBlank(), row["limit_okres"],
                   "Brak okresu obowiązywania limitu.");
        });
    }
    // Outside the status test, so the discounts must be valid on an offer as well.
    ValidateAdditionalServices();
}

void TfKomPakietUmowy::ValidateAdditionalServices()
{
    // Ids of the services inside the package: one service may not be both part of it and sold
    // beside it at a discount.
    std::set<int> listed;
    for (int index = 0; index < services_.RowCount(); ++index)
        listed.insert(services_.RowAt(index)["id_uslugi"].AsInt());
    datamgrMain.ForEachRecord(additional_, [&](Dataset& row) {
        Refuse(listed.contains(row["id_uslugi"].AsInt()), row["nazwa"],
               QString("Usługa \"%1\" już znajduje się w pakiecie.").arg(row["nazwa"].AsString()));
        Refuse(row["rabat_pr"].IsNull() && row["rabat_zl"].IsNull(), row["rabat_pr"],
               "Brak procentu lub kwoty rabatu usługi.");
        Refuse(!row["rabat_pr"].IsNull() && (row["rabat_pr"].AsInt() < 1 || row["rabat_pr"].AsInt() > 99),
               row["rabat_pr"], "Procent rabatu musi się zawierać w przedziale 1 - 99.");
        // The amount is checked only when there is no percent, because Correct drops an amount
        // that stands beside a percent.
        Refuse(row["rabat_pr"].IsNull() && row["rabat_zl"].AsDecimal() <= Decimal(), row["rabat_zl"],
               "Kwota rabatu musi być dodatnia.");
    });
}

/// A signed version keeps a limit only when it is given whole; a discount given both ways keeps its percent.
void TfKomPakietUmowy::Correct()
{
    const bool signed_ = ContractStatus() == "P";
    datamgrMain.ForEachRecord(services_, [signed_](Dataset& row) {
        // The two tests differ exactly when one half of the limit is missing. A period alone gives
        // true against false, so both fields are cleared; a full or a wholly empty limit is left
        // alone. An offer keeps its half for later completion.
        if (signed_ && row["limit_wartosc"].IsNull() != row["limit_okres"].IsBlank())
            row.Set({{"limit_wartosc", Variant::Null()}, {"limit_okres", Variant::Null()}});
    });
    datamgrMain.ForEachRecord(additional_, [](Dataset& row) {
        if (!row["rabat_pr"].IsNull() && !row["rabat_zl"].IsNull())
            row.Set({{"rabat_zl", Variant::Null()}});
    });
}

void TfKomPakietUmowy::Save(int contractId, int packageId)
{
    // A new page learns the contract's id only now, and a renamed package may get another
    // identity. When both already match, the head row is not put into editing for nothing.
    if (Field("id_umowy").AsInt() != contractId || Field("id_pakietu").AsInt() != packageId) {
        Master().Edit();
        Master().Set({{"id_umowy", contractId}, {"id_pakietu", packageId}});
    }
    datamgrMain.AcceptData();
}
