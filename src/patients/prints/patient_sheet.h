// The base of the sheets that are printed for one patient: the clinic's stamp, the title and who the patient is.
#pragma once

#include "forms/reports/report_base.h"
#include "platform/postgres/result.h"

class PatientSheet : public TqrRapBaseClear {
protected:
    PatientSheet(const QString& title, int patient, report::Paper paper);

    /// `patient` is the row of the register.
    virtual void BuildBody(report::Document& page, const db::Row& patient) = 0;
    static void AddSignatures(report::Document& page);

private:
    void Build(report::Document& page) final;

    int patient_;
};
