/*
 * Reads the positions of a bill or of an earlier correction as the start of a new correction, and
 * works out percent discounts per unit. The two queries return the same columns, so one loop
 * serves both. An error for one service ends the whole call, so no partial list is returned.
 */
#include "commercial/logic/bill_corrections.h"

#include "data/db.h"
#include "platform/values/error.h"

std::vector<CorrectionPosition> PositionsToCorrect(int documentId, bool ofCorrection)
{
    // A correction's positions are stored as such, so odmian is simply 1 and the value is price
    // less discount, times quantity. A bill has its services grouped by price, discounts and VAT
    // letter; odmian is counted after the grouping and tells how many groups a service has.
    const db::Result rows = ofCorrection ? db::Rows(R"sql(
        SELECT p.id_uslugi, u.kod, u.nazwa, p.cena, p.krotnosc, p.rabat_pr, p.rabat_zl, p.stawka_ptu,
               p.krotnosc * (p.cena - coalesce(p.rabat_zl, 0)) AS wartosc, 1 AS odmian
          FROM opieka_rachunek_pozycje p JOIN kom_uslugi u ON u.id_uslugi = p.id_uslugi
         WHERE p.id_rachunku = :0
         ORDER BY u.kod)sql",
                                                    documentId)
                                         : db::Rows(R"sql(
        SELECT w.id_uslugi, u.kod, u.nazwa, w.cena_jedn_pac AS cena, sum(w.krotnosc) AS krotnosc,
               w.rabat_pac_pr AS rabat_pr, w.rabat_pac_zl AS rabat_zl, w.stawka_ptu,
               sum(w.krotnosc * w.oplata_pac) AS wartosc, count(*) OVER (PARTITION BY w.id_uslugi) AS odmian
          FROM opieka_wyk_uslugi w JOIN kom_uslugi u ON u.id_uslugi = w.id_uslugi
         WHERE w.id_rachunku_pac = :0
         GROUP BY w.id_uslugi, u.kod, u.nazwa, w.cena_jedn_pac, w.rabat_pac_pr, w.rabat_pac_zl, w.stawka_ptu
         ORDER BY u.kod)sql",
                                                    documentId);
    std::vector<CorrectionPosition> positions;
    for (const db::Row& row : rows) {
        // A service billed twice at 50.00 and once at 40.00 forms two groups, both with odmian 2,
        // and the first one met throws.
        if (row["odmian"].AsInt() > 1)
            throw Error(QString("Nie można skorygować dokumentu: usługa %1 - %2 występuje na nim w różnych cenach, "
                                "z różnymi rabatami lub stawkami PTU.")
                            .arg(row["kod"].AsString(), row["nazwa"].AsString()));
        positions.push_back({.serviceId = row["id_uslugi"].AsInt(),
                             .code = row["kod"].AsString(),
                             .name = row["nazwa"].AsString(),
                             .price = row["cena"].AsDecimal(),
                             .quantity = row["krotnosc"].AsInt(),
                             .percent = row["rabat_pr"],
                             .amount = row["rabat_zl"],
                             .vatLetter = row["stawka_ptu"].AsString(),
                             .value = row["wartosc"].AsDecimal()});
    }
    return positions;
}

Decimal PercentOf(const Decimal& price, const Decimal& percent)
{
    const Decimal exact = price * percent / Decimal(100);
    Decimal rounded = exact.Rounded(2);
    // Ten percent of 0.25 is 0.025, rounded to 0.03; 3 is odd, so the result is 0.02. Ten percent
    // of 0.35 is 0.035, rounded to 0.04, which stays. For a negative value the step back is
    // upwards.
    const Decimal half = Decimal::Parse("0.005").value();
    // Rounded sends a half away from zero; an odd last digit then goes back by a grosz.
    if ((rounded - exact).Abs() == half && (rounded * Decimal(100)).Rounded() != (rounded * Decimal(50)).Rounded() * Decimal(2))
        rounded = rounded - (rounded > exact ? Decimal::Parse("0.01").value() : -Decimal::Parse("0.01").value());
    return rounded;
}
