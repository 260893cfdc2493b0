#include "settlement/logic/insurance_basis.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"

namespace TRNFun {

namespace {

constexpr auto kEuBranch = "099";
constexpr auto kNoBranch = "00";
constexpr int kLastBranch = 16;

TPodstUbezpRozl BasisFromRegister(int patient)
{
    const auto found = db::FirstRow(
        R"sql(SELECT kod_kasa_ch, uprawnienie, czy_nieubezp_upraw FROM pacjent WHERE id_pac = :0)sql", patient);
    if (!found)
        return {};
    const db::Row& row = *found;
    const QString branch = row["kod_kasa_ch"].AsString();
    if (row["czy_nieubezp_upraw"] == "1")
        return {branch == kNoBranch ? row["uprawnienie"].AsString() : QString(), branch};
    const int number = branch.toInt();
    return {number == 0 ? "UM" : number >= 1 && number <= kLastBranch ? "U" : "", branch};
}

} // namespace

TPodstUbezpRozl DetermineInsuranceBasis(int patient, QDate date, const TPodstUbezpRozl& preferred)
{
    if (patient <= 0 || !date.isValid()) {
        TPodstUbezpRozl unchanged = preferred;
        unchanged.podst_ubezp.clear();
        return unchanged;
    }

    if (preferred.id_dok_ue && IsEuDocumentValidAt(*preferred.id_dok_ue, date))
        return {"UE", kEuBranch, preferred.id_dok_ue, preferred.os_nr_ewid};
    if (const auto document = FindValidEuDocument(patient, date))
        return {"UE", kEuBranch, document->id, document->holderNumber};

    const bool keepsDecision = preferred.id_dec && IsDecisionValidAt(*preferred.id_dec, date);
    if (const auto decision = keepsDecision ? preferred.id_dec : FindValidDecision(patient, date))
        return {.podst_ubezp = "N",
                .kod_kasa_ch = ReadSetting(GetDepartmentCode.key, "X", kNoBranch),
                .id_dec = decision};

    const bool keepsDocument = preferred.id_dok && IsEntitlementDocumentValidAt(*preferred.id_dok, date);
    if (const auto document = keepsDocument ? preferred.id_dok : FindValidEntitlementDocument(patient, date))
        return {.podst_ubezp = GetEntitlementDocumentKind(*document), .kod_kasa_ch = kNoBranch, .id_dok = document};

    return BasisFromRegister(patient);
}

bool IsEuDocumentValidAt(int document, QDate date)
{
    return date.isValid() && db::Exists(R"sql(
        SELECT 1 FROM dokument_ue
         WHERE id_dok_ue = :0 AND status IN ('A', 'E')
           AND CASE WHEN form_data_od IS NULL AND form_data_do IS NULL THEN :1 >= coalesce(form_data_wyst, '-infinity')
                    ELSE :1 BETWEEN coalesce(form_data_od, '-infinity') AND coalesce(form_data_do, 'infinity') END)sql",
                                        document, date);
}

bool IsDecisionValidAt(int decision, QDate date)
{
    return db::Exists(
        R"sql(SELECT 1 FROM decyzja WHERE id_dec = :0 AND :1 BETWEEN dt_od AND dt_do AND status IN ('A', 'E'))sql",
        decision, date);
}

bool IsEntitlementDocumentValidAt(int document, QDate date)
{
    return db::Exists(R"sql(
        SELECT 1 FROM pac_dokum_upraw
         WHERE id_dok = :0 AND status IN ('A', 'E')
           AND CASE WHEN r_upraw = 'RP' THEN :1 <= dt_wazn ELSE :1 >= dt_wyst END)sql",
                      document, date);
}

std::optional<EuDocument> FindValidEuDocument(int patient, QDate date)
{
    // The more a document says about when it ends, the better it is.
    const auto row = db::FirstRow(R"sql(
        SELECT d.id_dok_ue, d.os_nr_ewid
          FROM pac_dok_ue p JOIN dokument_ue d USING (id_dok_ue)
         WHERE p.id_pac = :0 AND d.status IN ('A', 'E')
           AND CASE WHEN form_data_od IS NULL AND form_data_do IS NULL THEN :1 >= form_data_wyst
                    ELSE :1 BETWEEN coalesce(form_data_od, '-infinity') AND coalesce(form_data_do, 'infinity') END
         ORDER BY CASE WHEN form_data_od IS NOT NULL AND form_data_do IS NOT NULL THEN 1
                       WHEN form_data_do IS NOT NULL THEN 2
                       WHEN form_data_od IS NULL THEN 3
                       ELSE 4 END
         LIMIT 1)sql",
                                  patient, date);
    return row ? std::optional(EuDocument{(*row)[0].AsInt(), (*row)[1].AsString()}) : std::nullopt;
}

std::optional<int> FindValidDecision(int patient, QDate date)
{
    return db::Scalar<std::optional<int>>(
        R"sql(SELECT id_dec FROM decyzja WHERE id_pac = :0 AND :1 BETWEEN dt_od AND dt_do AND status IN ('A', 'E'))sql",
        patient, date);
}

std::optional<int> FindValidEntitlementDocument(int patient, QDate date)
{
    return db::Scalar<std::optional<int>>(R"sql(
        SELECT id_dok FROM pac_dokum_upraw
         WHERE id_pac = :0 AND status IN ('A', 'E')
           AND CASE WHEN dt_wyst IS NULL OR (dt_wazn IS NOT NULL AND r_upraw = 'RP') THEN :1 <= dt_wazn
                    ELSE :1 >= dt_wyst END)sql",
                                          patient, date);
}

QString GetEntitlementDocumentKind(int document)
{
    return db::Scalar<QString>(R"sql(SELECT r_upraw FROM pac_dokum_upraw WHERE id_dok = :0)sql", document);
}

} // namespace TRNFun
