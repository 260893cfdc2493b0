#include "settlement/logic/insurance_basis.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"

namespace TRNFun {

namespace {

constexpr auto kEuBranch = "099";
constexpr auto kNoBranch = "00";
constexpr int kLastBranch = 16;

TPodstUbezpRozl BasisFromRegister(const db::Row& documents)
{
    if (documents["w_rejestrze"].IsBlank())
        return {};
    const QString branch = documents["kod_kasa_ch"].AsString();
    if (documents["czy_nieubezp_upraw"] == "1")
        return {branch == kNoBranch ? documents["uprawnienie"].AsString() : QString(), branch};
    const int number = branch.toInt();
    return {number == 0 ? "UM" : number >= 1 && number <= kLastBranch ? "U" : "", branch};
}

} // namespace

QString DocumentsOfPatientsOnDays(const QString& patientsOnDays)
{
    return QString(R"frag(
            SELECT k.*, eu.id_dok_ue, eu.os_nr_ewid, de.id_dec, du.id_dok, du.r_upraw,
                   p.id_pac AS w_rejestrze, p.kod_kasa_ch, p.uprawnienie, p.czy_nieubezp_upraw
              FROM %1
              LEFT JOIN pacjent p ON p.id_pac = k.id_pac
              LEFT JOIN LATERAL (
                    SELECT d.id_dok_ue, d.os_nr_ewid
                      FROM pac_dok_ue pd JOIN dokument_ue d USING (id_dok_ue)
                     WHERE pd.id_pac = k.id_pac AND d.status IN ('A', 'E')
                       AND CASE WHEN form_data_od IS NULL AND form_data_do IS NULL THEN k.dzien >= form_data_wyst
                                ELSE k.dzien BETWEEN coalesce(form_data_od, '-infinity')
                                                 AND coalesce(form_data_do, 'infinity') END
                     ORDER BY CASE WHEN form_data_od IS NOT NULL AND form_data_do IS NOT NULL THEN 1
                                   WHEN form_data_do IS NOT NULL THEN 2
                                   WHEN form_data_od IS NULL THEN 3
                                   ELSE 4 END
                     LIMIT 1) eu ON true
              LEFT JOIN LATERAL (
                    SELECT id_dec FROM decyzja
                     WHERE id_pac = k.id_pac AND k.dzien BETWEEN dt_od AND dt_do AND status IN ('A', 'E') LIMIT 1) de ON true
              LEFT JOIN LATERAL (
                    SELECT id_dok, r_upraw FROM pac_dokum_upraw
                     WHERE id_pac = k.id_pac AND status IN ('A', 'E')
                       AND CASE WHEN dt_wyst IS NULL OR (dt_wazn IS NOT NULL AND r_upraw = 'RP') THEN k.dzien <= dt_wazn
                                ELSE k.dzien >= dt_wyst END
                     LIMIT 1) du ON true)frag")
        .arg(patientsOnDays);
}

TPodstUbezpRozl BasisOfDocuments(const db::Row& documents)
{
    if (!documents["id_dok_ue"].IsBlank())
        return {"UE", kEuBranch, documents["id_dok_ue"].AsInt(), documents["os_nr_ewid"].AsString()};
    if (!documents["id_dec"].IsBlank())
        return {.podst_ubezp = "N",
                .kod_kasa_ch = ReadSetting(GetDepartmentCode.key, "X", kNoBranch),
                .id_dec = documents["id_dec"].AsInt()};
    if (!documents["id_dok"].IsBlank())
        return {.podst_ubezp = documents["r_upraw"].AsString(),
                .kod_kasa_ch = kNoBranch,
                .id_dok = documents["id_dok"].AsInt()};
    return BasisFromRegister(documents);
}

namespace {

/// The documents of each patient on his day, in their order, with his medical data's scores too when `withScores`.
/// One statement for them all; a day that is not valid finds no document.
std::vector<db::Row> ReadDocuments(const std::vector<std::pair<int, QDate>>& patientsOnDays, bool withScores = false)
{
    Variant::List patients, days;
    for (const auto& [patient, day] : patientsOnDays) {
        patients.push_back(patient);
        days.push_back(day.isValid() ? Variant(day) : Variant::Null());
    }
    // The patients are looked up in the order of their ids, so that the lookups of a set walk each index forwards
    // rather than jumping about it (for a thousand patients of a month some 1 ms less of 17); the rows still come in
    // the order they were asked for.
    static const QString documents = DocumentsOfPatientsOnDays(
        "(SELECT * FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS date[])) WITH ORDINALITY AS k(id_pac, dzien, n)"
        " ORDER BY id_pac) k");
    static const QString statement = documents + " ORDER BY k.n";
    static const QString withTheScores = QString(R"frag(
            SELECT d.*, m.id_pac AS w_danych_med, m.czy_opieka_srod, m.opieka_srod_data_do, m.wynik_barthel,
                   m.spo_skala_barthel, m.spo_skala_glasgow
              FROM (%1) d
              LEFT JOIN pac_dane_med m ON m.id_pac = d.id_pac
             ORDER BY d.n)frag")
                                             .arg(documents);
    std::vector<db::Row> found;
    for (const db::Row& row : db::Rows(withScores ? withTheScores : statement, Variant(patients), Variant(days)))
        found.push_back(row);
    return found;
}

db::Row DocumentsOf(int patient, QDate date)
{
    return ReadDocuments({{patient, date}}).front();
}

} // namespace

TPodstUbezpRozl DetermineInsuranceBasis(int patient, QDate date, const TPodstUbezpRozl& preferred)
{
    if (patient <= 0 || !date.isValid()) {
        TPodstUbezpRozl unchanged = preferred;
        unchanged.podst_ubezp.clear();
        return unchanged;
    }
    if (!preferred.id_dok_ue && !preferred.id_dec && !preferred.id_dok)
        return BasisOfDocuments(DocumentsOf(patient, date));

    if (preferred.id_dok_ue && IsEuDocumentValidAt(*preferred.id_dok_ue, date))
        return {"UE", kEuBranch, preferred.id_dok_ue, preferred.os_nr_ewid};
    const db::Row documents = DocumentsOf(patient, date);
    if (!documents["id_dok_ue"].IsBlank())
        return BasisOfDocuments(documents);

    const bool keepsDecision = preferred.id_dec && IsDecisionValidAt(*preferred.id_dec, date);
    if (keepsDecision || !documents["id_dec"].IsBlank())
        return {.podst_ubezp = "N",
                .kod_kasa_ch = ReadSetting(GetDepartmentCode.key, "X", kNoBranch),
                .id_dec = keepsDecision ? preferred.id_dec : std::optional(documents["id_dec"].AsInt())};

    const bool keepsDocument = preferred.id_dok && IsEntitlementDocumentValidAt(*preferred.id_dok, date);
    if (keepsDocument)
        return {.podst_ubezp = GetEntitlementDocumentKind(*preferred.id_dok),
                .kod_kasa_ch = kNoBranch,
                .id_dok = preferred.id_dok};
    return BasisOfDocuments(documents);
}

std::vector<TPodstUbezpRozl> DetermineInsuranceBases(const std::vector<std::pair<int, QDate>>& patientsOnDays)
{
    std::vector<TPodstUbezpRozl> bases;
    for (const db::Row& documents : ReadDocuments(patientsOnDays))
        bases.push_back(BasisOfDocuments(documents));
    return bases;
}

std::vector<std::pair<TPodstUbezpRozl, db::Row>>
DetermineInsuranceBasesAndScores(const std::vector<std::pair<int, QDate>>& patientsOnDays)
{
    std::vector<std::pair<TPodstUbezpRozl, db::Row>> found;
    for (const db::Row& documents : ReadDocuments(patientsOnDays, true))
        found.emplace_back(BasisOfDocuments(documents), documents);
    return found;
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
    const db::Row documents = DocumentsOf(patient, date);
    if (documents["id_dok_ue"].IsBlank())
        return std::nullopt;
    return EuDocument{documents["id_dok_ue"].AsInt(), documents["os_nr_ewid"].AsString()};
}

std::optional<int> FindValidDecision(int patient, QDate date)
{
    return DocumentsOf(patient, date)["id_dec"].As<std::optional<int>>();
}

std::optional<int> FindValidEntitlementDocument(int patient, QDate date)
{
    return DocumentsOf(patient, date)["id_dok"].As<std::optional<int>>();
}

QString GetEntitlementDocumentKind(int document)
{
    return db::Scalar<QString>(R"sql(SELECT r_upraw FROM pac_dokum_upraw WHERE id_dok = :0)sql", document);
}

} // namespace TRNFun
