/*
 * Loads services, price lists and packages from the database and answers the checks made before
 * they are saved or deleted. A load reads the main row first and gives up if it is missing, then
 * adds the dependent rows in a fixed order. The checks leave out the edited record itself, so
 * saving it unchanged does not clash with its own values. Nothing is kept between calls, and only
 * the two Delete methods and ReplacePosition write.
 */
#include "commercial/logic/catalogue.h"

#include "data/db.h"

bool TZakresUslug::CodeExists(int id, const QString& code)
{
    return db::Exists(R"sql(SELECT 1 FROM kom_zakresy_uslug WHERE id_zakresu <> :0 AND kod = :1)sql", id, code);
}

bool TZakresUslug::RegisterNameExists(int id, const QString& name)
{
    // Both sides are put in capitals, so a name that differs only in case counts as taken.
    return db::Exists(R"sql(
        SELECT 1 FROM kom_zakresy_uslug WHERE id_zakresu <> :0 AND upper(nazwa_kasa) = upper(:1))sql",
                      id, name);
}

bool TZakresUslug::RegisterNumberExists(int id, int number)
{
    return db::Exists(R"sql(SELECT 1 FROM kom_zakresy_uslug WHERE id_zakresu <> :0 AND nr_kasa = :1)sql", id, number);
}

bool TZakresUslug::IsUnused(int id)
{
    // Services no longer current count as well, since the query does not look at czy_aktualna.
    return !db::Exists(R"sql(SELECT 1 FROM kom_uslugi WHERE id_zakresu = :0 LIMIT 1)sql", id);
}

bool TZakresUslug::Delete(int id)
{
    // The delete is simply tried, and a refusal because of references becomes the result, so
    // callers need not ask IsUnused first.
    return db::UnlessReferenced(
        [id] { db::Execute(R"sql(DELETE FROM kom_zakresy_uslug WHERE id_zakresu = :0)sql", id); });
}

std::optional<TUsluga> TUsluga::LoadById(int id)
{
    // The price is an outer join: a service without a price today still loads, with cena empty
    // rather than 0. Components are read only while the service is marked as complex, so rows left
    // in kom_usluga_skladniki are ignored once the mark is off.
    const auto found = db::FirstRow(R"sql(
        SELECT u.*, p.cena, p.stawka_ptu,
               ARRAY(SELECT idk_jos FROM kom_usluga_komorki WHERE id_uslugi = :0 ORDER BY idk_jos) AS komorki,
               ARRAY(SELECT s.id_uslugi_skl
                       FROM kom_usluga_skladniki s JOIN kom_uslugi part ON part.id_uslugi = s.id_uslugi_skl
                      WHERE s.id_uslugi = :0 AND u.czy_kompleksowa ORDER BY part.kod) AS skladniki
          FROM kom_uslugi u LEFT JOIN price_list_on(current_date) p USING (id_uslugi)
         WHERE u.id_uslugi = :0)sql",
                                    id);
    if (!found)
        return std::nullopt;

    const db::Row& row = *found;
    TUsluga service{
        .id_uslugi = id,
        .id_zakresu = row["id_zakresu"].AsInt(),
        .kod = row["kod"].AsString(),
        .nazwa = row["nazwa"].AsString(),
        .nazwa_paragon = row["nazwa_paragon"].AsString(),
        .czy_aktualna = row["czy_aktualna"].AsBool(),
        .czy_kompleksowa = row["czy_kompleksowa"].AsBool(),
        .czy_platna_z_gory = row["czy_platna_z_gory"].AsBool(),
        .czy_wymaga_skier = row["czy_wymaga_skier"].AsBool(),
        .cena = row["cena"].As<std::optional<Decimal>>(),
        .stawka_ptu = row["stawka_ptu"].AsString(),
    };
    for (const Variant& cell : row["komorki"].AsList())
        service.cells << cell.AsString();
    // Each component is loaded in full by the same method, with its own components; a complex
    // service of three plain parts takes four queries. The recursion ends only if no service
    // contains itself, directly or through its parts.
    for (const Variant& part : row["skladniki"].AsList())
        if (const auto component = LoadById(part.AsInt()))
            service.components.push_back(*component);
    return service;
}

bool TUsluga::CodeExists(int id, const QString& code)
{
    return db::Exists(R"sql(SELECT 1 FROM kom_uslugi WHERE id_uslugi <> :0 AND kod = :1)sql", id, code);
}

bool TUsluga::ReceiptNameExists(int id, const QString& name)
{
    // The name printed on receipts must differ by more than case, as the comparison is made in
    // capitals.
    return db::Exists(R"sql(
        SELECT 1 FROM kom_uslugi WHERE id_uslugi <> :0 AND upper(nazwa_paragon) = upper(:1))sql",
                      id, name);
}

bool TUsluga::RegisterNumberExists(int id, int number)
{
    return db::Exists(R"sql(SELECT 1 FROM kom_uslugi WHERE id_uslugi <> :0 AND nr_kasa = :1)sql", id, number);
}

bool TUsluga::Delete(int id)
{
    return db::UnlessReferenced([id] { db::Execute(R"sql(DELETE FROM kom_uslugi WHERE id_uslugi = :0)sql", id); });
}

std::optional<TCennik> TCennik::LoadById(int id)
{
    const auto head =
        db::FirstRow(R"sql(SELECT nazwa, data_od, data_do FROM kom_cenniki WHERE id_cennika = :0)sql", id);
    if (!head)
        return std::nullopt;

    TCennik list{id, (*head)["nazwa"].AsString(), (*head)["data_od"].AsDate(), (*head)["data_do"].AsDate()};
    // The lowest and highest prices that ReplacePosition stores are not read here, so a loaded
    // list is not enough to write its positions back.
    const db::Result positions = db::Rows(R"sql(
        SELECT id_uslugi, cena, stawka_ptu FROM kom_cennik_pozycje WHERE id_cennika = :0 ORDER BY id_uslugi)sql",
                                          id);
    for (const db::Row& row : positions)
        list.positions.push_back({row["id_uslugi"].AsInt(), row["cena"].AsDecimal(), row["stawka_ptu"].AsString()});
    return list;
}

bool TCennik::OpenListStartsBefore(int id, QDate date)
{
    // Strictly earlier: an open list that starts on the very date gives false here, and Overlaps
    // reports it instead.
    return db::Exists(R"sql(
        SELECT 1 FROM kom_cenniki WHERE id_cennika <> :0 AND data_do IS NULL AND data_od < :1)sql",
                      id, date);
}

bool TCennik::Overlaps(int id, QDate from, QDate to)
{
    // Both ends belong to the period: a list for 1 to 31 March overlaps one starting on 31 March,
    // but not one starting on 1 April. An open list from 1 January counts as that single day, so a
    // new list from 1 March passes here, and OpenListStartsBefore is the check that finds it.
    return db::Exists(R"sql(
        SELECT 1 FROM kom_cenniki
         WHERE id_cennika <> :0 AND coalesce(data_do, data_od) >= :1 AND (:2 IS NULL OR data_od <= :2))sql",
                      id, from, to);
}

void TCennik::ReplacePosition(const Variant& id, const Variant& serviceId, const Variant& price, const Variant& lowest,
                              const Variant& highest, const Variant& vatLetter)
{
    // Deleting first lets one call add, change or remove a position: the old row goes in any case,
    // and a new one is written only if there is a price.
    db::Execute(R"sql(DELETE FROM kom_cennik_pozycje WHERE id_cennika = :0 AND id_uslugi = :1)sql", id, serviceId);
    if (!price.IsBlank())
        db::Execute(R"sql(
            INSERT INTO kom_cennik_pozycje (id_cennika, id_uslugi, cena, cena_min, cena_max, stawka_ptu)
            VALUES (:0, :1, :2, :3, :4, :5))sql",
                    id, serviceId, price, lowest, highest, vatLetter);
}

// The optional fields keep "not set" apart from 0: a patient's share of 0 percent is a term, an
// empty one is none. The row must carry every column read here.
TPozycjaPakietu TPozycjaPakietu::Of(const db::Row& row)
{
    return {
        .id_uslugi = row["id_uslugi"].AsInt(),
        .kod = row["kod"].AsString(),
        .nazwa = row["nazwa"].AsString(),
        .cena = row["cena"].As<std::optional<Decimal>>(),
        .stawka_ptu = row["stawka_ptu"].AsString(),
        .oplata_pac_pr = row["oplata_pac_pr"].As<std::optional<int>>(),
        .oplata_pac_zl = row["oplata_pac_zl"].As<std::optional<Decimal>>(),
        .limit_okres = row["limit_okres"].AsString(),
        .limit_wartosc = row["limit_wartosc"].As<std::optional<int>>(),
        .czy_wymaga_skier = row["czy_wymaga_skier"].AsBool(),
    };
}

std::optional<TPakiet> TPakiet::LoadById(int id)
{
    const auto head =
        db::FirstRow(R"sql(SELECT kod, nazwa, czy_aktualny FROM kom_pakiety WHERE id_pakietu = :0)sql", id);
    if (!head)
        return std::nullopt;

    TPakiet package{id, (*head)["kod"].AsString(), (*head)["nazwa"].AsString(), (*head)["czy_aktualny"].AsBool()};
    // The price and the terms come from the package's own position, not from a price list, while
    // the code and name are those the service has now in the catalogue.
    const db::Result positions = db::Rows(R"sql(
        SELECT p.*, u.kod, u.nazwa FROM kom_pakiet_pozycje p JOIN kom_uslugi u USING (id_uslugi)
         WHERE p.id_pakietu = :0 ORDER BY u.kod)sql",
                                          id);
    for (const db::Row& row : positions)
        package.positions.push_back(TPozycjaPakietu::Of(row));
    return package;
}

bool TPakiet::CodeExists(int id, const QString& code)
{
    return db::Exists(R"sql(SELECT 1 FROM kom_pakiety WHERE id_pakietu <> :0 AND kod = :1)sql", id, code);
}
