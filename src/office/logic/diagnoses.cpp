/*
 * Reads and writes the chor_rozp rows of a visit. Saving compares the previous code of each entry
 * with its present one to choose between insert, update and delete, and handles a whole list in
 * one transaction.
 */
#include "office/logic/diagnoses.h"

#include "data/db.h"

namespace TPF_Gabinet_FunDod {

namespace {

// With previousCode "J06", a kod_ch of "J20" updates the row and an empty one deletes it. Without
// a previousCode, "J20" is inserted, and an entry with both codes empty is ignored.
void SaveDiagnosis(const TRozpoznanie& entry)
{
    const bool isStored = !entry.previousCode.isEmpty();
    const bool isWanted = !entry.kod_ch.isEmpty();
    // The stored row is found by visit, id_elecz and znacz_chor, so those must still hold their
    // stored values; only the classification and the code can change.
    if (isStored && isWanted)
        db::Execute(R"sql(
            UPDATE chor_rozp SET klasyf_ch = :3, kod_ch = :4 WHERE id_opi = :0 AND id_elecz = :1 AND znacz_chor = :2)sql",
                    entry.id_opi, entry.id_elecz, entry.znacz_chor, entry.klasyf_ch, entry.kod_ch);
    else if (isStored)
        db::Execute(R"sql(DELETE FROM chor_rozp WHERE id_opi = :0 AND id_elecz = :1 AND znacz_chor = :2)sql",
                    entry.id_opi, entry.id_elecz, entry.znacz_chor);
    else if (isWanted)
        AddVisitDiagnosis(entry.id_opi, entry.klasyf_ch, entry.id_elecz, entry.znacz_chor, entry.kod_ch);
}

} // namespace

void AddVisitDiagnosis(int visit, const QString& classification, const QString& entryKind, const QString& marker,
                       const QString& code)
{
    db::Execute(R"sql(
        INSERT INTO chor_rozp (id_opi, klasyf_ch, id_elecz, znacz_chor, kod_ch) VALUES (:0, :1, :2, :3, :4))sql",
                visit, classification, entryKind, marker, code);
}

void SaveVisitDiagnoses(const std::vector<TRozpoznanie>& diagnoses)
{
    db::InTransaction([&] {
        for (const TRozpoznanie& entry : diagnoses)
            SaveDiagnosis(entry);
    });
}

// The entries come back with previousCode empty, which SaveVisitDiagnoses takes for "not stored
// yet". A caller who wants to change or delete them has to set it to the stored code first.
std::vector<TRozpoznanie> GetVisitDiagnoses(int visit)
{
    std::vector<TRozpoznanie> diagnoses;
    for (const db::Row& row :
         db::Rows(R"sql(SELECT kod_ch, klasyf_ch, znacz_chor, id_elecz FROM chor_rozp WHERE id_opi = :0)sql", visit))
        diagnoses.push_back({.id_opi = visit,
                             .kod_ch = row["kod_ch"].AsString(),
                             .klasyf_ch = row["klasyf_ch"].AsString(),
                             .znacz_chor = row["znacz_chor"].AsString(),
                             .id_elecz = row["id_elecz"].AsString()});
    return diagnoses;
}

QString GetDiagnosisCode(int visit, const QString& entryKind, const QString& classification, const QString& marker)
{
    return db::Scalar<QString>(R"sql(
        SELECT kod_ch FROM chor_rozp WHERE id_opi = :0 AND id_elecz = :1 AND klasyf_ch = :2 AND znacz_chor = :3)sql",
                               visit, entryKind, classification, marker);
}

} // namespace TPF_Gabinet_FunDod
