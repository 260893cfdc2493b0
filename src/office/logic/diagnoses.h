// The diagnoses of a visit (chor_rozp).
#pragma once

#include <QString>

#include <vector>

namespace Diagnosis {
// id_elecz: the visit's own diagnosis, and that of the incoming referral.
inline constexpr auto kFinal = "ROKON";
inline constexpr auto kOfReferral = "ROSKI";
/// znacz_chor
inline constexpr auto kMain = "ZAS";
/// klasyf_ch
inline constexpr auto kIcd10 = "ICD10";
} // namespace Diagnosis

struct TRozpoznanie {
    int id_opi = 0;
    /// The code as stored; empty for an entry that is not stored yet.
    QString previousCode = {};
    /// Empty when the stored row is to be deleted.
    QString kod_ch = {};
    QString klasyf_ch = Diagnosis::kIcd10;
    QString znacz_chor = Diagnosis::kMain;
    QString id_elecz = Diagnosis::kFinal;
    /// Filled only by GetPreviousVisitDiagnoses.
    QString diseaseName = {};
};

namespace TPF_Gabinet_FunDod {

void AddVisitDiagnosis(int visit, const QString& classification, const QString& entryKind, const QString& marker,
                       const QString& code);
/// Inserts, changes or deletes each one, as its previous and present codes say.
void SaveVisitDiagnoses(const std::vector<TRozpoznanie>& diagnoses);
std::vector<TRozpoznanie> GetVisitDiagnoses(int visit);
/// Empty when there is none.
QString GetDiagnosisCode(int visit, const QString& entryKind = Diagnosis::kFinal,
                         const QString& classification = Diagnosis::kIcd10, const QString& marker = Diagnosis::kMain);

} // namespace TPF_Gabinet_FunDod
