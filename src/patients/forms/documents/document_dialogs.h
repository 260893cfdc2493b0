// The documents kept on a patient, a dialog for each kind. Key 0 is the document, key 1 the patient of a new one.
#pragma once

#include "forms/base/dialog_form.h"

class PatientDocumentDialog : public TfABFDSetsDlg {
protected:
    void InitNewRecord() override { Field("id_pac") = GetKeyValue(1); }
    void AfterAccept() override;

    /// `sql` reads the row of `table` whose `idField` is :id.
    void EditRowOf(const QString& table, const QString& idField, const QString& sql);
    void RefuseReversed(const QString& from, const QString& to);
};

/// An entitlement that is printed on prescriptions. Key 2 is the kind of a new one.
class TfPacUprawnienie : public PatientDocumentDialog {
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
};

/// Who may be told about the patient's health, or be given the records.
class TfPacUpowaznienie : public PatientDocumentDialog {
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
};

/// A mayor's decision that an uninsured person is entitled to care.
class TfPacDecyzja : public PatientDocumentDialog {
    void Build() override;
    void Validate() override;
};

/// Proof of any other basis of care.
class TfPacDokumentUprawniajacy : public PatientDocumentDialog {
    void Build() override;
    void Validate() override;
};

class TfPacInneUbezpieczenie : public PatientDocumentDialog {
    void Build() override;
    void Validate() override;
    void Correct() override;
};

class TfPacDokumentUE : public PatientDocumentDialog {
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
};
