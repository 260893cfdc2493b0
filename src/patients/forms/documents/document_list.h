// All the documents of one patient, whatever their kind. Key 0 is the patient.
#pragma once

#include "forms/base/browse_form.h"

class TfPacDokumenty : public TfABFDSetsBrw {
public:
    /// The action with this tag adds a document of the kind.
    enum Kind { kEntitlement = 1, kAuthorisation, kEuDocument, kDecision, kOtherBasis, kOtherInsurance };

    QString GetFormTitle() override { return title_; }

protected:
    void Build() override;
    void ActEditExecute() override;

private:
    void OpenDocument(int kind, const Variant& id, Op operation);
    void DeleteDocument();

    QString title_;
};
