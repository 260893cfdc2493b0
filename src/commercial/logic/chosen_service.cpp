/*
 * Builds a chosen service with its prices from one source on a given day, together with the
 * contract and package behind them, and derives its first payment status from the patient's price.
 * One query gathers everything, and a service without a price from that source gives nothing.
 */
#include "commercial/logic/chosen_service.h"

#include "data/db.h"

std::optional<TWybranaUsluga> TWybranaUsluga::CreateForService(int serviceId, const QString& source, QDate date,
                                                               int packageId, int patientId)
{
    // The price list belongs to no package, so a package passed along with it is dropped, both in
    // the query and in the result.
    const int package = source == PriceSource::kPriceList ? 0 : packageId;
    // The bracketed join takes the package's data only with a contract in force on the date. The
    // join with service_prices is an inner one and decides whether there is a result. Whether a
    // referral is needed comes from the price's terms, and from the service where they leave it
    // empty.
    const auto found = db::FirstRow(R"sql(
        SELECT u.kod, u.nazwa, u.czy_platna_z_gory, coalesce(c.czy_wymaga_skier, u.czy_wymaga_skier) AS skierowanie,
               c.cena, c.cena_min, c.cena_max, c.cena_pac, c.cena_kontr, c.stawka_ptu,
               d.id_upak, v.id_umowy, v.id_umowy_podst, v.wariant, b.nr_karty
          FROM kom_uslugi u
          LEFT JOIN (kom_pakiet_umowy_dane d JOIN contracts_in_force(:2) v USING (id_umowy)) ON d.id_pakietu = :3
          LEFT JOIN kom_umowa_beneficjenci b ON b.id_pakietu = d.id_pakietu AND b.id_pac = :4
          JOIN service_prices(:2, d.id_upak) c ON c.id_uslugi = u.id_uslugi AND c.rodzaj = :1
         WHERE u.id_uslugi = :0)sql",
                                    serviceId, source, date, package, patientId);
    if (!found)
        return std::nullopt;

    const db::Row& row = *found;
    return TWybranaUsluga{
        .id_uslugi = serviceId,
        .kod = row["kod"].AsString(),
        .nazwa = row["nazwa"].AsString(),
        .rodzaj = source,
        .czy_platna_z_gory = row["czy_platna_z_gory"].AsBool(),
        .czy_wymaga_skier = row["skierowanie"].AsBool(),
        .cena = row["cena"].AsDecimal(),
        .cena_min = row["cena_min"].AsDecimal(),
        .cena_max = row["cena_max"].AsDecimal(),
        .cena_jedn_pac = row["cena_pac"].AsDecimal(),
        .oplata_kontr = row["cena_kontr"].AsDecimal(),
        .stawka_ptu = row["stawka_ptu"].AsString(),
        .id_pakietu = package,
        .id_umowy = row["id_umowy"].AsInt(),
        .id_umowy_podst = row["id_umowy_podst"].AsInt(),
        .id_upak = row["id_upak"].AsInt(),
        .czy_zamknieta = row["wariant"] == kClosedContract,
        .nr_karty = row["nr_karty"].AsString(),
    };
}

const char* TWybranaUsluga::FirstStatus() const
{
    // Only the patient's part counts: with 0.00 for the patient and 80.00 for the contractor there
    // is nothing to pay.
    return cena_jedn_pac > 0 ? PaymentStatus::kUnpaid : PaymentStatus::kNothingToPay;
}
