// The procedures performed at a visit, each with its multiplicity; the settlement reads them later.
// A page of the office window; keys: patient and visit.
#pragma once

#include "forms/base/dialog_form.h"

class TfGabinetProcedury : public TfABFDSetsDlg {
public:
    /// Appends one row for each code, in the default edition.
    void AddProcedures(const QStringList& codes);

    Detail procedures{"procedures"};

protected:
    void Build() override;
    void Validate() override;

private:
    QString Edition() const;
    QString VisitStart() const;
    void ChooseProcedures();
    void FillNewRow();
    void LookUpName();
    void ClampMultiplicity();
};
