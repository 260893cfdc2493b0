/*
 * Turns a payer code into what a printout shows: a branch stands for itself, the EU code is
 * resolved through the patient's documents, and other codes give an empty result.
 */
#include "office/logic/payer_info.h"

#include "data/db.h"
#include "platform/values/clock.h"

namespace TPF_Gabinet_FunDod {

namespace {

PayerPrintInfo EuPayer(int patient, QDate day)
{
    // A missing start falls back to the issue date, then to no limit. False sorts before true, so
    // documents of kind 'P' come first, then the highest id. An empty nr_pac_ue makes the text
    // NULL, but the country is still given.
    const db::Result documents = db::Rows(R"sql(
        SELECT d.inst_ue_kraj,
               CASE WHEN d.dok_rodzaj = 'P' THEN concat('Potw. form. typu E: ', d.form_nr)
                    ELSE 'Nr ewid. w UE: ' || nullif(p.nr_pac_ue, '') END AS dokument
          FROM pacjent p
          JOIN pac_dok_ue l ON l.id_pac = p.id_pac
          JOIN dokument_ue d ON d.id_dok_ue = l.id_dok_ue
         WHERE p.id_pac = :0 AND d.status IN ('A', 'E')
           AND :1::date BETWEEN coalesce(d.form_data_od, d.form_data_wyst, '-infinity')
                            AND coalesce(d.form_data_do, 'infinity')
         ORDER BY d.dok_rodzaj IS DISTINCT FROM 'P', d.id_dok_ue DESC)sql",
                                          patient, day);
    if (documents.IsEmpty())
        return {};
    return {documents[0]["inst_ue_kraj"].AsString(), documents[0]["dokument"].AsString()};
}

} // namespace

PayerPrintInfo GetPayerPrintInfo(const QString& payerCode, int patient, QDate day)
{
    if (IsPayerBranch(payerCode))
        return {.payer = payerCode};
    return payerCode == kEuPayerCode ? EuPayer(patient, day.isValid() ? day : Today()) : PayerPrintInfo{};
}

} // namespace TPF_Gabinet_FunDod

bool IsPayerBranch(const QString& code)
{
    constexpr int kBranches = 16;
    // toInt() gives 0 for text that is no number, which the lower bound rejects: "07" passes,
    // "17", "099" and "X" do not.
    return code.toInt() >= 1 && code.toInt() <= kBranches;
}
