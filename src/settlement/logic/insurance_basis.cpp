/*
 * Finds on what basis patients were entitled to a service on given days. One SQL statement
 * fetches, for each patient and day, a valid document of each kind along with the register's data,
 * and the C++ code then applies the precedence between the kinds to that row. Single lookups and
 * whole sets share this path. Documents that the caller prefers go into the statement too, so that
 * their validity comes back in the same row. Results keep the order of the patients asked for, and
 * callers match them by position.
 */
#include "settlement/logic/insurance_basis.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"

#include <algorithm>

namespace TRNFun {

namespace {

constexpr auto kEuBranch = "099";
constexpr auto kNoBranch = "00";
// The highest branch number that gives the basis "U".
constexpr int kLastBranch = 16;

// The last resort, when no document applies. The branch is returned even when the basis comes out
// empty.
TPodstUbezpRozl BasisFromRegister(const db::Row& documents)
{
    // The patient's id comes from a LEFT JOIN, so blank means that the register has no row for
    // him.
    if (documents["w_rejestrze"].IsBlank())
        return {};
    const QString branch = documents["kod_kasa_ch"].AsString();
    // For a patient with this mark the register's own entitlement counts, but just with branch
    // "00"; with another branch the basis stays empty.
    if (documents["czy_nieubezp_upraw"] == "1")
        return {branch == kNoBranch ? documents["uprawnienie"].AsString() : QString(), branch};
    const int number = branch.toInt();
    // "07" is 7 and gives "U"; "00", an empty branch or one that is no number is 0 and gives "UM";
    // "17" gives an empty basis.
    return {number == 0 ? "UM" : number >= 1 && number <= kLastBranch ? "U" : "", branch};
}

} // namespace

QString DocumentsOfPatientsOnDays(const QString& patientsOnDays)
{
    // Each lateral join yields at most one row and is joined ON true, so a patient without
    // documents keeps his row, with nulls. An EU document with neither start nor end counts from
    // its issue date; otherwise a missing bound is open. Forms with both dates come first, then
    // those with just an end, with neither, and with just a start. An entitlement document counts
    // up to dt_wazn when it has no issue date or is an "RP" with an end, and otherwise from
    // dt_wyst.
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

// The order of the tests is the precedence, and the first hit returns. A row with both an EU
// document and a decision gives "UE" with id_dec unset, which keeps at most one document in the
// result.
TPodstUbezpRozl BasisOfDocuments(const db::Row& documents)
{
    if (!documents["id_dok_ue"].IsBlank())
        return {"UE", kEuBranch, documents["id_dok_ue"].AsInt(), documents["os_nr_ewid"].AsString()};
    // A decision has no branch of its own here; the code comes from the department setting.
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

/// Whether each document that an entry prefers is still valid on its day, by the rules of the Is...ValidAt below; the
/// entitlement document's kind, which it then keeps, is empty text rather than null when it has none.
constexpr auto kPreferredValidity = R"frag(,
       EXISTS (SELECT 1 FROM dokument_ue u
                WHERE u.id_dok_ue = d.ue_wskazany AND u.status IN ('A', 'E')
                  AND CASE WHEN u.form_data_od IS NULL AND u.form_data_do IS NULL
                           THEN d.dzien >= coalesce(u.form_data_wyst, '-infinity')
                           ELSE d.dzien BETWEEN coalesce(u.form_data_od, '-infinity')
                                            AND coalesce(u.form_data_do, 'infinity') END) AS wazny_ue_wskazany,
       EXISTS (SELECT 1 FROM decyzja x
                WHERE x.id_dec = d.dec_wskazana AND d.dzien BETWEEN x.dt_od AND x.dt_do
                  AND x.status IN ('A', 'E')) AS wazna_dec_wskazana,
       (SELECT coalesce(u.r_upraw, '') FROM pac_dokum_upraw u
         WHERE u.id_dok = d.dok_wskazany AND u.status IN ('A', 'E')
           AND CASE WHEN u.r_upraw = 'RP' THEN d.dzien <= u.dt_wazn ELSE d.dzien >= u.dt_wyst END) AS rodzaj_dok_wskazanego)frag";

/// The statement that reads the documents of patients on days: with the scores of their medical data or without,
/// and with the validity of the documents that each prefers or without.
const QString& DocumentsStatement(bool withScores, bool preferring)
{
    static const auto make = [](bool scores, bool preferred) {
        // The patients are looked up in the order of their ids, so that the lookups of a set walk each index forwards
        // rather than jumping about it (for a thousand patients of a month some 1 ms less of 17); the rows still come
        // in the order they were asked for.
        const QString documents = DocumentsOfPatientsOnDays(
            preferred ? QString(R"frag((SELECT * FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS date[]),
                                                   CAST(:2 AS integer[]), CAST(:3 AS integer[]), CAST(:4 AS integer[]))
                                  WITH ORDINALITY AS k(id_pac, dzien, ue_wskazany, dec_wskazana, dok_wskazany, n)
                                 ORDER BY id_pac) k)frag")
                      : QString(R"frag((SELECT * FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS date[]))
                                  WITH ORDINALITY AS k(id_pac, dzien, n) ORDER BY id_pac) k)frag"));
        // The ordinality n is the place in the request: patients 12 and 7 are looked up as 7, 12
        // and come back as 12, 7.
        if (!scores && !preferred)
            return documents + " ORDER BY k.n";
        // The documents become a subquery `d`, so that the validity expressions can use the
        // columns of the preferred ids and the scores can be joined by patient. All four parts go
        // into one arg call, which does not search inserted text for further place markers.
        return QString(R"frag(
            SELECT d.*%1%2
              FROM (%3) d%4
             ORDER BY d.n)frag")
            .arg(scores ? QString(R"frag(, m.id_pac AS w_danych_med, m.czy_opieka_srod, m.opieka_srod_data_do,
                   m.wynik_barthel, m.spo_skala_barthel, m.spo_skala_glasgow)frag")
                        : QString(),
                 preferred ? QString(kPreferredValidity) : QString(), documents,
                 scores ? QString(R"frag(
              LEFT JOIN pac_dane_med m ON m.id_pac = d.id_pac)frag")
                        : QString());
    };
    // The four variants are built once, on the first call, and indexed by the two flags: scores
    // first, then preferring.
    static const QString statements[2][2] = {{make(false, false), make(false, true)},
                                             {make(true, false), make(true, true)}};
    return statements[withScores][preferring];
}

// A basis or branch without a document id is no preference, so such a patient needs no validity
// check.
bool NamesDocuments(const TPodstUbezpRozl& preferred)
{
    return preferred.id_dok_ue || preferred.id_dec || preferred.id_dok;
}

/// The documents of each patient on his day, in their order, with his medical data's scores too when `withScores`,
/// and, when `preferred` is given (one for each patient), whether each document that it names is valid on his day.
/// One statement for them all; a day that is not valid finds no document.
std::vector<db::Row> ReadDocuments(const std::vector<std::pair<int, QDate>>& patientsOnDays, bool withScores = false,
                                   const std::vector<TPodstUbezpRozl>* preferred = nullptr)
{
    // Parallel arrays, which unnest joins by position into rows. Each needs one element per
    // patient, with null where there is nothing, and `preferred` must be as long as
    // `patientsOnDays`.
    Variant::List patients, days, euDocuments, decisions, documents;
    const auto idOrNull = [](const std::optional<int>& id) { return id ? Variant(*id) : Variant::Null(); };
    for (std::size_t i = 0; i < patientsOnDays.size(); ++i) {
        const auto& [patient, day] = patientsOnDays[i];
        patients.push_back(patient);
        // Comparisons with a null day are never true, so no document is found or confirmed, yet
        // the row still comes with the register's columns.
        days.push_back(day.isValid() ? Variant(day) : Variant::Null());
        if (preferred) {
            euDocuments.push_back(idOrNull((*preferred)[i].id_dok_ue));
            decisions.push_back(idOrNull((*preferred)[i].id_dec));
            documents.push_back(idOrNull((*preferred)[i].id_dok));
        }
    }
    std::vector<db::Row> found;
    const QString& statement = DocumentsStatement(withScores, preferred != nullptr);
    const db::Result rows = preferred ? db::Rows(statement, Variant(patients), Variant(days), Variant(euDocuments),
                                                 Variant(decisions), Variant(documents))
                                      : db::Rows(statement, Variant(patients), Variant(days));
    for (const db::Row& row : rows)
        found.push_back(row);
    return found;
}

db::Row DocumentsOf(int patient, QDate date)
{
    // The row exists even for an unknown patient, since everything is joined from the left, so
    // front() has an element.
    return ReadDocuments({{patient, date}}).front();
}

/// Among documents of one kind, that which `preferred` names wins if it is valid; read with its validity.
TPodstUbezpRozl BasisPreferring(const TPodstUbezpRozl& preferred, const db::Row& documents)
{
    // The preferred document is confirmed by id, status and day, not by its holder, so the ids
    // have to be this patient's already. The holder's number is taken from `preferred`, not from
    // the database.
    if (preferred.id_dok_ue && documents["wazny_ue_wskazany"].AsBool())
        return {"UE", kEuBranch, preferred.id_dok_ue, preferred.os_nr_ewid};
    // A preference does not lift a document above a stronger kind: a valid EU document that was
    // found beats a preferred decision.
    if (!documents["id_dok_ue"].IsBlank())
        return BasisOfDocuments(documents);

    // The preferred decision wins while it is valid; otherwise the one found is used. Either
    // outranks a preferred entitlement document.
    const bool keepsDecision = preferred.id_dec && documents["wazna_dec_wskazana"].AsBool();
    if (keepsDecision || !documents["id_dec"].IsBlank())
        return {.podst_ubezp = "N",
                .kod_kasa_ch = ReadSetting(GetDepartmentCode.key, "X", kNoBranch),
                .id_dec = keepsDecision ? preferred.id_dec : std::optional(documents["id_dec"].AsInt())};

    // Null means not valid, while empty text is a valid document without a kind. HasValue keeps
    // the two apart.
    if (preferred.id_dok && documents["rodzaj_dok_wskazanego"].HasValue())
        return {.podst_ubezp = documents["rodzaj_dok_wskazanego"].AsString(),
                .kod_kasa_ch = kNoBranch,
                .id_dok = preferred.id_dok};
    // Only an entitlement document that was found, or the register, is left to decide here.
    return BasisOfDocuments(documents);
}

} // namespace

TPodstUbezpRozl DetermineInsuranceBasis(int patient, QDate date, const TPodstUbezpRozl& preferred)
{
    // Without a patient or a day nothing is queried: the caller gets his own values back, document
    // ids included, with just the basis emptied.
    if (patient <= 0 || !date.isValid()) {
        TPodstUbezpRozl unchanged = preferred;
        unchanged.podst_ubezp.clear();
        return unchanged;
    }
    if (!NamesDocuments(preferred))
        return BasisOfDocuments(DocumentsOf(patient, date));
    // ReadDocuments expects one preference per patient, hence a list of one.
    const std::vector<TPodstUbezpRozl> preferring = {preferred};
    return BasisPreferring(preferred, ReadDocuments({{patient, date}}, false, &preferring).front());
}

std::vector<TPodstUbezpRozl> DetermineInsuranceBases(const std::vector<std::pair<int, QDate>>& patientsOnDays)
{
    std::vector<TPodstUbezpRozl> bases;
    for (const db::Row& documents : ReadDocuments(patientsOnDays))
        bases.push_back(BasisOfDocuments(documents));
    return bases;
}

std::vector<std::pair<TPodstUbezpRozl, db::Row>>
DetermineInsuranceBasesAndScores(const std::vector<std::pair<int, QDate>>& patientsOnDays,
                                 const std::vector<TPodstUbezpRozl>& preferred)
{
    // When no patient names a document, the simpler statement does, and an empty `preferred` is
    // never indexed. Otherwise the list must cover every patient.
    const bool preferring = std::ranges::any_of(preferred, NamesDocuments);
    std::vector<std::pair<TPodstUbezpRozl, db::Row>> found;
    const std::vector<db::Row> rows = ReadDocuments(patientsOnDays, true, preferring ? &preferred : nullptr);
    // Row i belongs to patient i, which holds as long as the joined tables have at most one row
    // per patient. In a mixed set, patients without a preference take the ordinary path.
    for (std::size_t i = 0; i < rows.size(); ++i)
        found.emplace_back(preferring && NamesDocuments(preferred[i]) ? BasisPreferring(preferred[i], rows[i])
                                                                      : BasisOfDocuments(rows[i]),
                           rows[i]);
    return found;
}

// More lenient than the search in one case: a document without any date is valid here, while the
// search passes over it. A day that is not valid gives false without a query.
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
    // Both end days count as valid. A decision that lacks either date is not valid on any day.
    return db::Exists(
        R"sql(SELECT 1 FROM decyzja WHERE id_dec = :0 AND :1 BETWEEN dt_od AND dt_do AND status IN ('A', 'E'))sql",
        decision, date);
}

// An "RP" document is judged by its last day, any other kind by its issue day with no end. If the
// date it is judged by is missing, the result is false.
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
    // Reads the documents of all kinds and takes one, so the choice among several forms is the
    // same as for the basis.
    const db::Row documents = DocumentsOf(patient, date);
    if (documents["id_dok_ue"].IsBlank())
        return std::nullopt;
    return EuDocument{documents["id_dok_ue"].AsInt(), documents["os_nr_ewid"].AsString()};
}

std::optional<int> FindValidDecision(int patient, QDate date)
{
    // No precedence applies here: a decision is returned even when the patient has an EU document
    // that day.
    return DocumentsOf(patient, date)["id_dec"].As<std::optional<int>>();
}

std::optional<int> FindValidEntitlementDocument(int patient, QDate date)
{
    return DocumentsOf(patient, date)["id_dok"].As<std::optional<int>>();
}

// Neither status nor dates are checked, so this also gives the kind of a document that is no
// longer valid.
QString GetEntitlementDocumentKind(int document)
{
    return db::Scalar<QString>(R"sql(SELECT r_upraw FROM pac_dokum_upraw WHERE id_dok = :0)sql", document);
}

} // namespace TRNFun
