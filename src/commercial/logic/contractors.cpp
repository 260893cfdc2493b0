/*
 * Reads a contractor with its contact persons in two queries, deletes one, and checks or clears
 * its own service codes. TKontrahent and TPrzekodowanieUslug work on the same rows of
 * kom_kontrahent_kody_uslug, so codes deleted through one are gone for the other.
 */
#include "commercial/logic/contractors.h"

#include "data/db.h"

std::optional<TKontrahent> TKontrahent::LoadById(int id)
{
    const auto head = db::FirstRow(R"sql(SELECT * FROM kom_kontrahenci WHERE id_kontr = :0)sql", id);
    // An unknown id ends here, before the persons are queried.
    if (!head)
        return std::nullopt;

    const auto text = [&head](const char* column) { return (*head)[column].AsString(); };
    TKontrahent contractor{
        .id_kontr = id,
        .nazwa = text("nazwa"),
        .nip = text("nip"),
        .ulica = text("ulica"),
        .kod_poczt = text("kod_poczt"),
        .miejscowosc = text("miejscowosc"),
        .telefon = text("telefon"),
        .fax = text("fax"),
        .email = text("email"),
    };
    const db::Result persons = db::Rows(R"sql(
        SELECT nazwisko, kontakt, uwagi FROM kom_kontrahent_osoby WHERE id_kontr = :0 ORDER BY upper(nazwisko))sql",
                                        id);
    // The three fields are filled by position, so their order must stay that of TOsobaKontaktowa.
    for (const db::Row& row : persons)
        contractor.persons.push_back({row["nazwisko"].AsString(), row["kontakt"].AsString(), row["uwagi"].AsString()});
    return contractor;
}

bool TKontrahent::Delete(int id)
{
    // The delete is simply tried, and a refusal becomes the false result; no query looks for
    // references beforehand.
    return db::UnlessReferenced([id] { db::Execute(R"sql(DELETE FROM kom_kontrahenci WHERE id_kontr = :0)sql", id); });
}

bool TKontrahent::HasServiceCodes(int id)
{
    return db::Exists(R"sql(SELECT 1 FROM kom_kontrahent_kody_uslug WHERE id_kontr = :0 LIMIT 1)sql", id);
}

void TKontrahent::DeleteServiceCodes(int id)
{
    db::Execute(R"sql(DELETE FROM kom_kontrahent_kody_uslug WHERE id_kontr = :0)sql", id);
}

bool TPrzekodowanieUslug::Exists(int contractorId)
{
    return db::Exists(R"sql(SELECT 1 FROM kom_kontrahent_kody_uslug WHERE id_kontr = :0)sql", contractorId);
}

void TPrzekodowanieUslug::Delete(int contractorId)
{
    db::Execute(R"sql(DELETE FROM kom_kontrahent_kody_uslug WHERE id_kontr = :0)sql", contractorId);
}
