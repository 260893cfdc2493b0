/*
 * Builds the filters and the query from which one commercial service is picked. Changes run
 * downwards: a new date or contractor rebuilds the list of contracts, a contract refills its
 * packages, and a posted refresh follows. Just before the query opens, BuildQuery reads the
 * controls into its parameters, with the chosen package deciding between price list and contract.
 * Choosing a row creates a TWybranaUsluga for the day, package and patient, and hands it to the
 * host through OnServiceChosen.
 */
#include "commercial/forms/services/service_choice.h"

#include "commercial/logic/amounts.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"

#include <QKeyEvent>

using namespace ui;

namespace {

QString CodeAndName(const DataRow& row)
{
    return Markup("<B>%1</B><BR>%2", row["kod"].AsString(), row["nazwa"].AsString());
}

QString Prices(const DataRow& row)
{
    // The contractor's price goes on a second line, and is left out where the row has none.
    const QString patient = AmountText(row["cena_pac"].AsDecimal());
    return row["cena_kontr"].HasValue() ? patient + "\n" + AmountText(row["cena_kontr"].AsDecimal()) : patient;
}

} // namespace

void TfTerWyborUslugi::Build()
{
    SetCaption("Wybór usługi");
    dsMain.autoEdit = false;
    // The package decides the source: with :idupak null the rows of rodzaj 'P' pass, with a
    // package the others do. Rows of rodzaj 'K' stay even when the service is no longer
    // czy_aktualna. The typed text has to begin the code or the name, whatever the case: "kon"
    // finds "Konsultacja" but not "Telekonsultacja".
    Query(R"sql(
        SELECT u.id_uslugi, u.kod, u.nazwa, c.cena_pac, c.cena_kontr, c.rodzaj
          FROM service_prices(:data, :idupak) c
          JOIN kom_uslugi u USING (id_uslugi)
          JOIN kom_usluga_komorki k USING (id_uslugi)
         WHERE k.idk_jos = :idkjos AND (c.rodzaj = 'P') = (:idupak IS NULL) AND (u.czy_aktualna OR c.rodzaj = 'K')
           AND (:idzakresu IS NULL OR u.id_zakresu = :idzakresu)
           AND (:usluga IS NULL OR starts_with(upper(u.kod), upper(:usluga))
                                OR starts_with(upper(u.nazwa), upper(:usluga)))
         ORDER BY upper(u.nazwa))sql");
    dsetMain.beforeOpen = [this] { BuildQuery(); };

    const Element services =
        Grid{
            Col{"nazwa", 24, "Kod~Nazwa"}.Text(CodeAndName).Rich(),
            Col{"cena_pac", 11, "Cena pac.~Cena kontr."}.Text(Prices).Wrap().Right(),
        }
            .WhenEmpty("Brak usług")
            .OnActivate(ActChoice);
    SetContent(Column{Filters(), services, Row{Spacer{}, Button{ActChoice}.Icon("list-add")}});
    // edKomorka_ starts as null and is bound through Filters, so this has to come after the
    // content is set.
    edKomorka_->SetDictPar1(Today().toString(Qt::ISODate));
}

Element TfTerWyborUslugi::Filters()
{
    const auto refresh = [this] { PostRefresh(); };
    const auto cellChanged = [this] {
        OnKomorkaChange();
        PostRefresh();
    };
    const auto contractorChanged = [this] {
        RefreshContracts();
        PostRefresh();
    };
    // DateChanged ignores an emptied field, so the list stays as it was until leaving the field
    // puts today back.
    const auto fillInToday = [this] {
        if (!edData_->Value().HasValue())
            edData_->SetValue(Today());
    };
    const auto searchOnEnter = [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        // Enter searches at once; a timer left running would repeat the same search up to 500 ms
        // later.
        filterTimer_.Stop();
        RefreshData();
        return true;
    };

    return Form{
        {"Komórka org.:",
         Lookup{{}, "QOLT&TER_R_WYD^PAR1"}.CodeWidth(6).As(edKomorka_).OnChange(cellChanged).EnabledWhen([this] {
             return !cellReadOnly_;
         })},
        {"Data:", Date{}
                      .Initial(Today())
                      .As(edData_)
                      .OnChange([this] { DateChanged(); })
                      .OnExit(fillInToday)
                      .EnabledWhen([this] { return !dateReadOnly_; })},
        {"Kontrahent:", Lookup{{}, "QOLT&KOM_KONTRAHENCI"}.CodeWidth(6).As(edKontrahent_).OnChange(contractorChanged)},
        {"Umowa:", Choice{}.As(cmbUmowa_).OnChange([this] { ContractChanged(); })},
        {"Pakiet:", Choice{}.As(cmbPakiet_).OnChange(refresh).EnabledWhen([this] { return cmbPakiet_->ItemCount() > 0; })},
        {"Zakres usług:", Lookup{{}, "QOLT&KOM_ZAKRESY_USLUG"}.As(edZakres_).OnChange(refresh)},
        {"Usługa:",
         Text{}.MaxLength(120).As(edUsluga_).OnChange([this] { filterTimer_.Restart(); }).OnKey(searchOnEnter)},
    };
}

QDate TfTerWyborUslugi::GetServiceDate() const
{
    return edData_->Value().Or(Today()).AsDate();
}

void TfTerWyborUslugi::SetServiceDate(QDate date)
{
    // DateChanged is called by hand so that the contracts and the cell dictionary follow the new
    // day, while the suspended event keeps the host from hearing of a date that it set itself.
    const Suspend quiet(OnDateChange);
    edData_->ShowValue(date.isValid() ? date : Today());
    DateChanged();
}

QString TfTerWyborUslugi::GetKomorka() const
{
    return edKomorka_->GetCode();
}

void TfTerWyborUslugi::SetKomorka(const QString& cell)
{
    // Without this the handler of the cell would report the host's own value back to it.
    const Suspend quiet(OnKomorkaChange);
    edKomorka_->SetCode(cell);
}

void TfTerWyborUslugi::SetKomorkaPersonelFilter(const QString& resource)
{
    edKomorka_->SetDictPar2(resource);
}

void TfTerWyborUslugi::SetPatient(int patientId)
{
    // Stored before a contract is selected, because RefreshPackages reads it to find the patient's
    // own package. Zero stops here and leaves the contract as it was.
    patientId_ = patientId;
    if (patientId == 0)
        return;
    if (!contractsDate_.isValid())
        RefreshContracts();
    const QString contract = QString::number(TUmowa::FirstContractOfPatient(patientId));
    // A contract that is not in force on the day, or is hidden by the contractor filter, is not in
    // the combo, and the selection then stays unchanged.
    if (cmbUmowa_->IndexOfValue(contract) >= 0)
        cmbUmowa_->SetCode(contract);
}

void TfTerWyborUslugi::DateChanged()
{
    if (!edData_->Value().HasValue())
        return;
    edKomorka_->SetDictPar1(GetServiceDate().toString(Qt::ISODate));
    // The contracts are renewed before the host hears of the date, so a handler that looks at the
    // panel finds it in step with the new day.
    RefreshContracts();
    OnDateChange();
    PostRefresh();
}

void TfTerWyborUslugi::ContractChanged()
{
    if (const TUmowa* contract = ChosenContract()) {
        // The contractor follows the contract. Its handler is suspended because it would rebuild
        // the list of contracts from which the choice is just being made.
        const Suspend quiet(edKontrahent_->onChange);
        edKontrahent_->SetValue(Variant(contract->id_kontr).NullIfZero());
    }
    RefreshPackages();
    PostRefresh();
}

void TfTerWyborUslugi::LoadContracts()
{
    // contractsDate_ tells which day contracts_ belongs to, so a change of contractor filters the
    // vector at hand. A reload replaces the vector, and pointers obtained earlier from
    // ChosenContract or ChosenPackage must not be used after it.
    if (contractsDate_ == GetServiceDate())
        return;
    contracts_ = TUmowa::InForce(GetServiceDate());
    contractsDate_ = GetServiceDate();
}

/// The combos hold the ids that last through all annexes, so a choice survives a change of the date.
void TfTerWyborUslugi::RefreshContracts()
{
    // Read before SetItems replaces the list that the code was chosen from.
    const QString chosen = cmbUmowa_->GetCode();
    LoadContracts();

    const int contractor = edKontrahent_->Value().AsInt();
    ListItems items{""};
    for (const TUmowa& contract : contracts_)
        if (contractor == 0 || contract.id_kontr == contractor)
            items.push_back({contract.nr_umowy, QString::number(contract.id_umowy_podst)});

    const Suspend quiet(cmbUmowa_->onChange);
    cmbUmowa_->SetItems(items);
    // A contract missing from the new list gives an index below 0, which max turns into 0, the
    // empty item at the top.
    cmbUmowa_->SetItemIndex(std::max(cmbUmowa_->IndexOfValue(chosen), 0));
    // Called directly, since the combo's own handler is suspended; the package shown until now is
    // passed on as the preferred one.
    RefreshPackages(cmbPakiet_->Value().AsInt());
}

// The preferred package wins, then the patient's own if the contract has several, then the first.
// With packages 4, 7 and 9 and 7 preferred, the index is 1. The combo's handler is suspended, so
// the caller has to see to the refresh of the list. Without a contract the combo stays empty and
// is disabled.
void TfTerWyborUslugi::RefreshPackages(int preferredPackageId)
{
    const Suspend quiet(cmbPakiet_->onChange);
    cmbPakiet_->ClearItems();
    const TUmowa* contract = ChosenContract();
    if (!contract)
        return;

    const std::vector<TPakietUmowy>& packages = contract->packages;
    for (const TPakietUmowy& package : packages)
        cmbPakiet_->AddItem({package.nazwa, QString::number(package.id_pakietu)});

    auto chosen = std::ranges::find(packages, preferredPackageId, &TPakietUmowy::id_pakietu);
    if (chosen == packages.end() && packages.size() > 1 && patientId_ != 0) {
        const int own = TUmowa::GetBeneficiaryPackageData(contract->id_umowy, patientId_);
        // The beneficiary's package is compared by id_upak, whereas the combo and the preferred
        // package go by id_pakietu.
        chosen = std::ranges::find(packages, own, &TPakietUmowy::id_upak);
    }
    cmbPakiet_->SetItemIndex(chosen == packages.end() ? 0 : int(chosen - packages.begin()));
}

const TUmowa* TfTerWyborUslugi::ChosenContract() const
{
    // The result points into contracts_, or is null while the empty item is chosen.
    const auto found = std::ranges::find(contracts_, cmbUmowa_->Value().AsInt(), &TUmowa::id_umowy_podst);
    return found == contracts_.end() ? nullptr : &*found;
}

const TPakietUmowy* TfTerWyborUslugi::ChosenPackage() const
{
    const TUmowa* contract = ChosenContract();
    if (!contract)
        return nullptr;
    const auto found = std::ranges::find(contract->packages, cmbPakiet_->Value().AsInt(), &TPakietUmowy::id_pakietu);
    return found == contract->packages.end() ? nullptr : &*found;
}

void TfTerWyborUslugi::BuildQuery()
{
    // The list may be opened before a date change has loaded the contracts.
    if (!contractsDate_.isValid())
        RefreshContracts();
    const TPakietUmowy* package = ChosenPackage();
    dsetMain.SetParam("idkjos", GetKomorka())
        .SetParam("data", GetServiceDate())
        .SetParam("idupak", package ? Variant(package->id_upak) : Variant::Null())
        .SetParam("idzakresu", edZakres_->Value())
        .SetParam("usluga", edUsluga_->Value());
}

void TfTerWyborUslugi::ActChoiceExecute()
{
    // Without a package the id passed on is 0, and the row then comes from the price list. When no
    // service is created, the host is not told.
    const TPakietUmowy* package = ChosenPackage();
    const auto service =
        TWybranaUsluga::CreateForService(Field("id_uslugi").AsInt(), Field("rodzaj").AsString(), GetServiceDate(),
                                         package ? package->id_pakietu : 0, patientId_);
    if (service)
        OnServiceChosen(*service);
}
