// The plain printouts of the register.
#pragma once

#include "patients/prints/patient_sheet.h"

/// What the register holds on the patient.
class TrDanePacjenta : public PatientSheet {
public:
    explicit TrDanePacjenta(int patient, report::Paper paper = report::kA4)
        : PatientSheet("Dane pacjenta", patient, paper)
    {
    }

private:
    void BuildBody(report::Document& page, const db::Row& patient) override;
};

/// Whom the patient authorises; a kind with no current entry leaves room for handwriting.
class TrOswiadczeniePacjenta : public PatientSheet {
public:
    TrOswiadczeniePacjenta(int patient, report::Paper paper)
        : PatientSheet("Oświadczenie / upoważnienie", patient, paper)
    {
    }

private:
    void BuildBody(report::Document& page, const db::Row& patient) override;
};

class TrZgodaNaBadanie : public PatientSheet {
public:
    TrZgodaNaBadanie(int patient, report::Paper paper) : PatientSheet("Zgoda na badanie", patient, paper) {}

private:
    void BuildBody(report::Document& page, const db::Row& patient) override;
};
