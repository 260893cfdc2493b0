/*
 * Reads contracts with their packages, answers questions about periods, numbers and beneficiaries,
 * and deletes offers. Small mappers turn rows into structs; TUmowa::LoadById builds a full
 * contract package by package, while InForce folds a single joined query into contracts with bare
 * packages. Beneficiaries are tied to id_pakietu, which all versions share, and contents to
 * id_upak, which belongs to one version, so several queries join the two to get from a patient to
 * a version.
 */
#include "commercial/logic/contracts.h"

#include "data/db.h"

namespace {

// The query has to supply the package's name under the alias `pakiet`. The two service lists stay
// empty here; only TPakietUmowy::LoadById fills them.
TPakietUmowy PackageOf(const db::Row& row)
{
    return {
        .id_upak = row["id_upak"].AsInt(),
        .id_pakietu = row["id_pakietu"].AsInt(),
        .id_umowy = row["id_umowy"].AsInt(),
        .nazwa = row["pakiet"].AsString(),
        .cena = row["cena"].As<std::optional<Decimal>>(),
    };
}

// A NULL price or discount stays an empty optional, so it can be told from a zero.
TPozycjaDodPakietuUmowy AdditionalServiceOf(const db::Row& row)
{
    return {
        .id_uslugi = row["id_uslugi"].AsInt(),
        .kod = row["kod"].AsString(),
        .nazwa = row["nazwa"].AsString(),
        .cena = row["cena"].As<std::optional<Decimal>>(),
        .rabat_pr = row["rabat_pr"].As<std::optional<int>>(),
        .rabat_zl = row["rabat_zl"].As<std::optional<Decimal>>(),
    };
}

// Needs the aliases `kontrahent` and `platnik` for the two firms' names besides the columns of
// kom_umowy. The packages are left to the caller.
TUmowa ContractOf(const db::Row& row)
{
    const auto text = [&row](const char* column) { return row[column].AsString(); };
    return {
        .id_umowy = row["id_umowy"].AsInt(),
        .id_umowy_podst = row["id_umowy_podst"].AsInt(),
        .nr_umowy = text("nr_umowy"),
        .nr_aneksu = row["nr_aneksu"].AsInt(),
        .nazwa = text("nazwa"),
        .rodzaj = text("rodzaj"),
        .status = text("status"),
        .wariant = text("wariant"),
        .data_podp = row["data_podp"].AsDate(),
        .data_pocz = row["data_pocz"].AsDate(),
        .data_konc = row["data_konc"].AsDate(),
        .data_rozw = row["data_rozw"].AsDate(),
        .przyczyna_rozw = text("przyczyna_rozw"),
        .id_kontr = row["id_kontr"].AsInt(),
        .contractorName = text("kontrahent"),
        .kontr_nazwisko = text("kontr_nazwisko"),
        .kontr_kontakt = text("kontr_kontakt"),
        .kontr_uwagi = text("kontr_uwagi"),
        .kontr_czy_platnik = row["kontr_czy_platnik"].AsBool(),
        .id_platnika = row["id_platnika"].AsInt(),
        .payerName = text("platnik"),
        .platnik_nazwisko = text("platnik_nazwisko"),
        .platnik_kontakt = text("platnik_kontakt"),
        .platnik_uwagi = text("platnik_uwagi"),
        .limit_okres = text("limit_okres"),
        .limit_wartosc = row["limit_wartosc"].As<std::optional<Decimal>>(),
        .uwagi = text("uwagi"),
    };
}

} // namespace

// Takes an id_upak, not an id_pakietu: the same package has other contents in another version of
// the contract.
std::optional<TPakietUmowy> TPakietUmowy::LoadById(int packageDataId)
{
    const auto head = db::FirstRow(R"sql(
        SELECT d.*, p.nazwa AS pakiet FROM kom_pakiet_umowy_dane d JOIN kom_umowa_pakiety p USING (id_pakietu)
         WHERE d.id_upak = :0)sql",
                                   packageDataId);
    if (!head)
        return std::nullopt;

    TPakietUmowy package = PackageOf(*head);
    const db::Result services = db::Rows(R"sql(
        SELECT s.*, u.kod, u.nazwa FROM kom_pakiet_umowy_uslugi s JOIN kom_uslugi u USING (id_uslugi)
         WHERE s.id_upak = :0 ORDER BY u.kod)sql",
                                         packageDataId);
    for (const db::Row& row : services)
        package.services.push_back(TPozycjaPakietu::Of(row));

    // The left join keeps a service that today's price list lacks; its cena is then empty.
    const db::Result additional = db::Rows(R"sql(
        SELECT s.*, u.kod, u.nazwa, p.cena
          FROM kom_pakiet_umowy_uslugi_dod s JOIN kom_uslugi u USING (id_uslugi)
          LEFT JOIN price_list_on(current_date) p USING (id_uslugi)
         WHERE s.id_upak = :0 ORDER BY u.kod)sql",
                                           packageDataId);
    for (const db::Row& row : additional)
        package.additionalServices.push_back(AdditionalServiceOf(row));
    return package;
}

// The list hangs on the package and not on a version, so the answer is the same for the base
// contract and its annexes.
bool TPakietUmowy::IsBeneficiary(int packageId, int patientId)
{
    return db::Exists(R"sql(
        SELECT 1 FROM kom_umowa_beneficjenci WHERE id_pakietu = :0 AND id_pac = :1)sql",
                      packageId, patientId);
}

std::optional<TUmowa> TUmowa::LoadById(int id)
{
    // Both firms are joined from the same table, and by left joins, so that a contract without a
    // payer is still found.
    const auto head = db::FirstRow(R"sql(
        SELECT u.*, k.nazwa AS kontrahent, p.nazwa AS platnik
          FROM kom_umowy u
          LEFT JOIN kom_kontrahenci k ON k.id_kontr = u.id_kontr
          LEFT JOIN kom_kontrahenci p ON p.id_kontr = u.id_platnika
         WHERE u.id_umowy = :0)sql",
                                   id);
    if (!head)
        return std::nullopt;

    TUmowa contract = ContractOf(*head);
    const auto packageIds = db::Column<int>(R"sql(
        SELECT id_upak FROM kom_pakiet_umowy_dane WHERE id_umowy = :0 ORDER BY id_upak)sql",
                                            id);
    // Each package costs three more queries, so a contract with four packages takes 2 + 4 * 3 =
    // 14. Where only names and ids are needed, InForce gets by with one.
    for (const int packageId : packageIds)
        if (const auto package = TPakietUmowy::LoadById(packageId))
            contract.packages.push_back(*package);
    return contract;
}

std::vector<TUmowa> TUmowa::InForce(QDate date)
{
    // The loop below relies on this order: id_umowy after the number keeps the rows of one
    // contract together even if two contracts bear the same number.
    const db::Result rows = db::Rows(R"sql(
        SELECT d.*, p.nazwa AS pakiet, u.id_umowy_podst, u.nr_umowy, u.id_kontr
          FROM contracts_in_force(:0) u
          JOIN kom_pakiet_umowy_dane d USING (id_umowy)
          JOIN kom_umowa_pakiety p USING (id_pakietu)
         ORDER BY u.nr_umowy, u.id_umowy, upper(p.nazwa))sql",
                                     date);

    std::vector<TUmowa> contracts;
    for (const db::Row& row : rows) {
        const TPakietUmowy package = PackageOf(row);
        // A new contract starts when the id differs from the last one's. Rows with id_umowy 5, 5,
        // 8 give two contracts, the first with two packages and the second with one; were the rows
        // not adjacent, a contract would appear twice.
        if (contracts.empty() || contracts.back().id_umowy != package.id_umowy)
            contracts.push_back({
                .id_umowy = package.id_umowy,
                .id_umowy_podst = row["id_umowy_podst"].AsInt(),
                .nr_umowy = row["nr_umowy"].AsString(),
                .id_kontr = row["id_kontr"].AsInt(),
            });
        contracts.back().packages.push_back(package);
    }
    return contracts;
}

// Only rows with nr_aneksu 0 are compared, so an annex that bears its base contract's number is no
// clash.
bool TUmowa::NumberExists(int id, const QString& number)
{
    return db::Exists(R"sql(
        SELECT 1 FROM kom_umowy WHERE id_umowy <> :0 AND nr_aneksu = 0 AND nr_umowy = :1)sql",
                      id, number);
}

bool TUmowa::HasVisitsInPeriod(int id, QDate from, QDate to)
{
    // The last day counts whole: with `to` on 31 March the bound is 1 April at midnight, so a
    // visit at 18:00 on the 31st is found. A NULL `to` leaves the end open, and visits that are no
    // longer current are ignored.
    return db::Exists(R"sql(
        SELECT 1 FROM opieka_wyk_uslugi w JOIN opieka o USING (id_opi)
         WHERE (w.id_umowy = :0 OR w.id_umowy_podst = :0) AND o.czy_aktualna
           AND o.dt_od >= :1 AND (:2 IS NULL OR o.dt_od < CAST(:2 AS date) + 1)
         LIMIT 1)sql",
                      id, from, to);
}

int TUmowa::MaxAnnexNumber(int baseId, int id)
{
    return db::Scalar<int>(R"sql(
        SELECT max(nr_aneksu) FROM kom_umowy WHERE id_umowy_podst = :0 AND id_umowy <> :1)sql",
                           baseId, id);
}

std::optional<ContractPeriod> TUmowa::GetPeriod(int baseId)
{
    // The day of termination is itself outside the period: data_rozw of 15 May gives an end of 14
    // May. A terminated base contract settles the end alone; otherwise it is the latest end among
    // the versions with status 'P', each cut short by its own termination if it has one.
    const auto row = db::FirstRow(R"sql(
        SELECT data_pocz,
               coalesce(data_rozw - 1, (SELECT max(coalesce(v.data_rozw - 1, v.data_konc)) FROM kom_umowy v
                                         WHERE v.id_umowy_podst = :0 AND v.status = 'P')),
               data_rozw IS NOT NULL
          FROM kom_umowy WHERE id_umowy = :0)sql",
                                  baseId);
    if (!row)
        return std::nullopt;
    // Read by position, as the second and third columns are expressions without a name.
    return ContractPeriod{(*row)[0].AsDate(), (*row)[1].AsDate(), (*row)[2].AsBool()};
}

std::vector<int> TUmowa::GetPatientPackages(int patientId, int baseId)
{
    return db::Column<int>(R"sql(
        SELECT id_pakietu FROM kom_umowa_beneficjenci b JOIN kom_umowa_pakiety p USING (id_pakietu)
         WHERE b.id_pac = :0 AND p.id_umowy_podst = :1 ORDER BY id_pakietu)sql",
                           patientId, baseId);
}

int TUmowa::GetBeneficiaryPackageData(int contractId, int patientId)
{
    // The join leads from the patient's package to its contents in this very version. If several
    // packages of the version list the patient, the lowest id_upak wins.
    return db::Scalar<int>(R"sql(
        SELECT min(d.id_upak) FROM kom_pakiet_umowy_dane d JOIN kom_umowa_beneficjenci b USING (id_pakietu)
         WHERE d.id_umowy = :0 AND b.id_pac = :1)sql",
                           contractId, patientId);
}

// The join goes through the package's id_umowy_podst, so the result is a base contract's id even
// when an annex is in force.
int TUmowa::FirstContractOfPatient(int patientId)
{
    return db::Scalar<int>(R"sql(
        SELECT u.id_umowy
          FROM kom_umowa_beneficjenci b
          JOIN kom_umowa_pakiety p USING (id_pakietu)
          JOIN kom_umowy u ON u.id_umowy = p.id_umowy_podst
         WHERE b.id_pac = :0 ORDER BY upper(u.nr_umowy) LIMIT 1)sql",
                           patientId);
}

void TUmowa::Delete(int id)
{
    db::InTransaction([id] {
        // The status is tested in the delete itself, so a contract that has ceased to be an offer
        // stays. Nothing is then returned, baseId is 0 and the packages are not touched.
        const int baseId = db::Scalar<int>(R"sql(
            DELETE FROM kom_umowy WHERE id_umowy = :0 AND status = 'O' RETURNING id_umowy_podst)sql",
                                           id);
        if (baseId != 0)
            DeleteUnusedPackages(baseId);
    });
}

// A package goes only when no version has contents for it any more, so Delete calls this after
// removing the version.
void TUmowa::DeleteUnusedPackages(int baseId)
{
    db::Execute(R"sql(
        DELETE FROM kom_umowa_pakiety p
         WHERE id_umowy_podst = :0
           AND NOT EXISTS (SELECT 1 FROM kom_pakiet_umowy_dane WHERE id_pakietu = p.id_pakietu))sql",
                baseId);
}

int TUmowa::PackageIdentity(int baseId, const QString& name)
{
    // The lowest id is taken if several names differ only in case. 0 stands for no match and leads
    // on to the insert, which keeps the spelling given.
    if (const int found = db::Scalar<int>(R"sql(
            SELECT min(id_pakietu) FROM kom_umowa_pakiety WHERE id_umowy_podst = :0 AND lower(nazwa) = lower(:1))sql",
                                          baseId, name))
        return found;
    return db::Scalar<int>(R"sql(
        INSERT INTO kom_umowa_pakiety (id_umowy_podst, nazwa) VALUES (:0, :1) RETURNING id_pakietu)sql",
                           baseId, name);
}
