#include "commercial/logic/contractor_bill.h"

#include "commercial/logic/settling.h"
#include "data/db.h"

std::vector<ContractorBillPosition> TRachunekKontr::BuildPositions(int baseContractId, int year, int month)
{
    // The contractor is that of the base contract; its annexes keep it. The month's services are summed by service
    // and charge first, so that the codes and names are joined, and compared in Polish order, for the few positions
    // alone, not for each of the month's thousand services. The order then names every column that the groups used
    // to be sorted by, so that positions with the same code and charge keep their places.
    const db::Result rows = db::Rows(R"sql(
        SELECT g.id_uslugi, coalesce(kk.kod, s.kod) AS kod, coalesce(kk.nazwa, s.nazwa) AS nazwa,
               kk.kod IS NOT NULL AS czy_przekodowanie, g.cena, g.ilosc, g.uslugi
          FROM (SELECT w.id_uslugi, w.oplata_kontr AS cena, sum(w.krotnosc) AS ilosc,
                       array_to_string(array_agg(w.id_wyk_uslugi ORDER BY w.id_wyk_uslugi), ',') AS uslugi
                  FROM opieka_wyk_uslugi w
                 WHERE w.id_umowy_podst = :0 AND w.id_rachunku_kontr IS NULL AND w.oplata_kontr > 0
                   AND w.dt_wizyty >= make_date(CAST(:1 AS integer), CAST(:2 AS integer), 1)
                   AND w.dt_wizyty < make_date(CAST(:1 AS integer), CAST(:2 AS integer), 1) + interval '1 month'
                 GROUP BY w.id_uslugi, w.oplata_kontr) g
          JOIN kom_uslugi s ON s.id_uslugi = g.id_uslugi
          JOIN kom_umowy u ON u.id_umowy = :0
          LEFT JOIN kom_kontrahent_kody_uslug kk
                 ON kk.id_kontr = u.id_kontr AND kk.id_uslugi = g.id_uslugi AND kk.czy_aktualny
         ORDER BY kk.kod NULLS FIRST, s.kod, g.cena, g.id_uslugi, kk.nazwa, s.nazwa)sql",
                                     baseContractId, year, month);
    std::vector<ContractorBillPosition> positions;
    for (const db::Row& row : rows)
        positions.push_back({.serviceId = row["id_uslugi"].AsInt(),
                             .code = row["kod"].AsString(),
                             .name = row["nazwa"].AsString(),
                             .recoded = row["czy_przekodowanie"].AsBool(),
                             .price = row["cena"].AsDecimal(),
                             .quantity = row["ilosc"].AsInt(),
                             .services = row["uslugi"].AsString()});
    return positions;
}

QDate TRachunekKontr::LatestVisitStart(const QString& services)
{
    return db::Scalar<QDate>(R"sql(
        SELECT CAST(max(o.dt_od) AS date)
          FROM opieka_wyk_uslugi w JOIN opieka o ON o.id_opi = w.id_opi
         WHERE w.id_wyk_uslugi = ANY(CAST(string_to_array(:0, ',') AS integer[])))sql",
                             services);
}

QDate TRachunekKontr::LatestVisitStartOfBill(int billId)
{
    return db::Scalar<QDate>(R"sql(
        SELECT CAST(max(o.dt_od) AS date)
          FROM opieka_wyk_uslugi w JOIN opieka o ON o.id_opi = w.id_opi
         WHERE w.id_rachunku_kontr = :0)sql",
                             billId);
}

void TRachunekKontr::MarkBilled(const QString& services, int billId)
{
    const int wanted = services.isEmpty() ? 0 : int(services.count(',')) + 1;
    const int marked = db::Execute(R"sql(
        UPDATE opieka_wyk_uslugi w SET id_rachunku_kontr = :1
          FROM opieka o
         WHERE o.id_opi = w.id_opi AND o.czy_aktualna AND w.id_rachunku_kontr IS NULL
           AND w.id_wyk_uslugi = ANY(CAST(string_to_array(:0, ',') AS integer[])))sql",
                                   services, billId);
    if (marked != wanted)
        throw ServicesChangedError();
}
