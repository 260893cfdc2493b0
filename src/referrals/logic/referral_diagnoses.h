// The diagnoses that a referral states: one main, kept in the referral's row, and any number of additional ones.
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct ReferralDiagnosis {
    QString klasyf_ch;
    QString kod_ch;
    bool chosen = false;
    bool main = false;
};

namespace TPF_Skierowania_FunDod {

/// Offered on the referral: those already on it, the visit's final diagnoses and the patient's chronic diseases that
/// are not cured; chosen first, then the main one, then by name. Columns klasyf_ch, kod_ch, nazwa, czy_wybrane,
/// czy_glowne; parameters idskier, idopi, idpac, czywlasne.
extern const char* const kReferralDiagnosesQuery;

/// Besides ICD-10, these kinds offer the clinic's own classifications.
bool OffersOwnClassifications(const QString& kind);
/// The refusal, or nothing for a sound choice. A row marked main but not chosen counts as neither.
std::optional<QString> CheckDiagnoses(const QString& kind, const std::vector<ReferralDiagnosis>& rows);
/// In list order: the first chosen main row becomes the referral's diagnosis and every other chosen row an additional
/// one. With none, the referral has no diagnosis.
void SaveDiagnoses(int referral, const std::vector<ReferralDiagnosis>& rows);

} // namespace TPF_Skierowania_FunDod
