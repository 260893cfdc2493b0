// The diagnoses on a referral's editor: those relevant to it, ticked when chosen, one of them marked main.
#pragma once

#include "forms/base/form_query.h"
#include "referrals/logic/referral_diagnoses.h"
#include "platform/ui/element.h"

class TfrmSkierRozpoznania {
public:
    /// The name of its grid, which a refusal focuses.
    static constexpr auto kGridName = "grdRozpoznania";

    explicit TfrmSkierRozpoznania(QString kindCode);

    const QString& KindCode() const { return kind_; }
    /// Before the list opens: whether it offers more than ICD-10.
    void PrepareOpen();
    /// Chooses the visit's main final ICD-10 diagnosis, when it has one, as the main one.
    void SelectVisitMainDiagnosis(int visit);
    void MarkMainDiagnosis(const QString& code);
    std::vector<ReferralDiagnosis> Rows();
    std::optional<QString> ValidateDiagnoses();
    void SaveDiagnoses(int referral);

    ui::Element Layout();

    Detail list{"dsetRozpoznania"};

private:
    QString kind_;
};
