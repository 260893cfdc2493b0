/*
 * Edits the insurance packages of one patient as a list with a details panel below it. Choosing a
 * contract runs ContractChosen, which fills the fields that depend on it and narrows the package
 * and superior combos; moving to another row narrows those combos again through
 * OfferItemsOfContract. Validate checks each row, and RefuseDuplicate turns a unique-key error
 * from the database into a message on the package field.
 */
#include "commercial/forms/insurance/patient_insurance.h"

#include "commercial/logic/codes.h"
#include "commercial/logic/contracts.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

constexpr auto kPackages = "QOLT&KOM_PAKIETY_UMOWY";

} // namespace

void TfPacUbezpieczenieKom::Build()
{
    SetCaption("Ubezpieczenie komercyjne");
    SetPreferredSize(860, 480);
    Query(R"sql(SELECT 1 AS jeden)sql");
    // The master query yields one constant row with no table behind it, so its update is reported
    // as applied and nothing is written for it.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& dummy) { dummy.applied = true; };

    Detail& list = dsetUbezpieczenia;
    // The payer is the contractor itself when kontr_czy_platnik is set, otherwise the second join
    // supplies it. ContractChosen applies the same rule to rows that have not been read back yet,
    // so the two must stay in step.
    Query(list, R"sql(
        SELECT b.*, u.id_umowy, u.nr_umowy, u.wariant, p.nazwa AS pakiet, k.nazwa AS kontrahent,
               CASE WHEN u.kontr_czy_platnik THEN k.nazwa ELSE payer.nazwa END AS platnik
          FROM kom_umowa_beneficjenci b
          JOIN kom_umowa_pakiety p USING (id_pakietu)
          JOIN kom_umowy u ON u.id_umowy = p.id_umowy_podst
          LEFT JOIN kom_kontrahenci k ON k.id_kontr = u.id_kontr
          LEFT JOIN kom_kontrahenci payer ON payer.id_kontr = u.id_platnika
         WHERE b.id_pac = :idpac ORDER BY upper(u.nr_umowy), upper(p.nazwa))sql")
        .Link("idpac", Key{0}, "id_pac")
        .UpdateByKey("id_pac;id_pakietu");
    list.provider.onUpdateError = [this](const Error& error, UpdateKind kind) { RefuseDuplicate(error, kind); };
    list["id_umowy"].onChange = [this] { ContractChosen(); };
    // The package name comes from a join and does not follow the id by itself while the row is
    // edited, so it is looked up here; a null package clears it.
    list["id_pakietu"].onChange = [&list](::Field& package) {
        list["pakiet"] = package.IsNull() ? QString() : Slu().GetItemName(kPackages, package.AsString());
    };

    const auto append = [this, &list] {
        list.Append();
        Focus("id_umowy", &list.source);
    };
    Action& add = AddAction("Dodaj ubezpieczenie", append).Icon("list-add").EnabledWhen([this] {
        return Allows(Op::Edit) && HasRow();
    });
    Action& remove =
        AddAction("Usuń ubezpieczenie", [&list] { list.Delete(); }).Icon("list-remove").EnabledWhen([this, &list] {
            return Allows(Op::Edit) && !list.IsEmpty();
        });
    const Grid grid{
        {"nr_umowy", 14, "Umowa"},        {"pakiet", 22, "Pakiet"},   {"nr_karty", 12, "Nr karty"},
        {"kontrahent", 24, "Kontrahent"}, {"platnik", 24, "Płatnik"},
    };
    SetContent(
        Column{Group{"Lista ubezpieczeń", Column{grid, Row{add, remove, Spacer{}}}}.Stretch(), Details()}.Source(list));
    // Acts only when no single field is named, so ordinary typing does not reset the combos. A
    // change of contract is covered by ContractChosen, which calls OfferItemsOfContract itself.
    list.source.onDataChange = [this](::Field* field) {
        if (!field)
            OfferItemsOfContract();
    };
}

Element TfPacUbezpieczenieKom::Details()
{
    // A superior beneficiary can be entered only under a closed contract, and wariant is refreshed
    // with each choice of contract, so the combo follows at once.
    const auto closed = [this] { return dsetUbezpieczenia["wariant"] == kClosedContract; };
    const Form fields{
        {"Umowa:", Combo{"id_umowy", "QOLT&KOM_UMOWY"}.Required(), "Kontrahent:", Text{"kontrahent"}.ReadOnly()},
        {"Pakiet:", Combo{"id_pakietu", kPackages}.As(cmbPakiet_).Required(), "Płatnik:", Text{"platnik"}.ReadOnly()},
        {"Nr karty:", Text{"nr_karty"}, "Beneficjent nadrzędny:",
         Combo{"id_pac_nadrz", "QOLT&KOM_BENEFICJENCI"}.AllowEmpty().As(cmbBeneficjent_).EnabledWhen(closed)},
        {"Uwagi:", Text{"uwagi"}},
    };
    return Group{"Dane ubezpieczenia", fields}.EnabledWhen([this] { return !dsetUbezpieczenia.IsEmpty(); });
}

void TfPacUbezpieczenieKom::ContractChosen()
{
    // An empty TUmowa stands in when no contract is found, so the assignments below overwrite
    // whatever the previous contract left in the row.
    const TUmowa contract = TUmowa::LoadById(dsetUbezpieczenia["id_umowy"].AsInt()).value_or(TUmowa{});
    OfferItemsOfContract();
    // A contract with exactly one package has it chosen at once; with none, or with two or more,
    // the package stays null and Validate refuses the row until one is picked. The superior is
    // cleared too, as it was chosen from the previous contract's beneficiaries.
    dsetUbezpieczenia.Set({
        {"nr_umowy", contract.nr_umowy},
        {"wariant", contract.wariant},
        {"kontrahent", contract.contractorName},
        {"platnik", contract.kontr_czy_platnik ? contract.contractorName : contract.payerName},
        {"id_pakietu", contract.packages.size() == 1 ? Variant(contract.packages[0].id_pakietu) : Variant::Null()},
        {"id_pac_nadrz", Variant::Null()},
    });
}

/// Without a contract there is nothing to offer, whereas no parameter would mean all contracts.
void TfPacUbezpieczenieKom::OfferItemsOfContract()
{
    const QString contract = QString::number(dsetUbezpieczenia["id_umowy"].AsInt());
    cmbPakiet_->SetDictPar1(contract);
    cmbBeneficjent_->SetDictPar1(contract);
}

void TfPacUbezpieczenieKom::Validate()
{
    datamgrMain.ForEachRecord(dsetUbezpieczenia, [this](Dataset& row) {
        Require(row["id_umowy"], "Brak umowy.");
        Require(row["id_pakietu"], "Brak pakietu umowy.");
        ::Field& superior = row["id_pac_nadrz"];
        // Key 0 is the patient whose list this is. A row without a superior passes.
        Refuse(!superior.IsNull() && superior == GetKeyValue(0), superior,
               "Pacjent nie może być swoim własnym beneficjentem nadrzędnym.");
    });
}

void TfPacUbezpieczenieKom::RefuseDuplicate(const Error& error, UpdateKind kind)
{
    // The cast gives null for an error that did not come from the database, which makes the
    // condition false, so such errors reach the form's general handler below, as do database
    // errors other than a uniqueness violation.
    const auto* refusal = dynamic_cast<const db::DatabaseError*>(&error);
    Refuse(refusal && refusal->IsUniqueViolation(), dsetUbezpieczenia["id_pakietu"],
           "Ubezpieczenie o podanych parametrach już istnieje.");
    dsetProvMainUpdateError(error, kind);
}
