#include "grouper/logic/request_builder.h"

#include "data/db.h"
#include "platform/values/error.h"

bool TJGPHalvent::IsJgpProduct(const QString& productUnit)
{
    return !productUnit.isEmpty() && db::Exists(R"sql(
        SELECT 1 FROM jgp_pp_katalog WHERE kod_produktu = :0 AND lower(katalog) IN ('1a', '1r', '1s') LIMIT 1)sql",
                                                productUnit);
}

JgpTariff TJGPHalvent::ComputeHospitalTariff(int stayId, const QString& productUnit, const QString& version)
{
    const auto stay = db::FirstRow(R"sql(
        SELECT o.dt_od, o.dt_do, h.tryb_hosp, h.tryb_wypisu
          FROM opieka o LEFT JOIN hospitalizacja h ON h.id_opi = o.id_opi WHERE o.id_opi = :0)sql",
                                   stayId);
    if (!stay)
        throw Error("Nie znaleziono hospitalizacji.");
    return TJGPAnalizaXML::HospitalTariff(productUnit, (*stay)[2].AsString(), (*stay)[3].AsString(),
                                          (*stay)[0].AsDate(), (*stay)[1].AsDate(), 0, version);
}

JgpTariff TJGPHalvent::ComputeOutpatientTariff(const QString& cellPayerCode, const QString& productUnit, QDate from,
                                               QDate to, const QString& version)
{
    Q_UNUSED(cellPayerCode);
    Q_UNUSED(from);
    return TJGPAnalizaXML::OutpatientTariff(productUnit, to, version);
}

JgpTariff TJGPHalvent::ComputeRehabilitationTariff(const QString& cellPayerCode, const QString& productUnit,
                                                   QDate from, QDate to, const QString& version)
{
    Q_UNUSED(cellPayerCode);
    return TJGPAnalizaXML::RehabilitationTariff(productUnit, 0, from, to, version);
}
