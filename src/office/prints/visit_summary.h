// The summary of a visit that the patient takes home: who, when, what was found and what was prescribed.
#pragma once

#include "forms/reports/report_base.h"

/// All that the summary prints, as text.
struct VisitSummary {
    QString institutionName, institutionBlock;
    QString patient, pesel, sex, born, address, phone, payerBranch, motherId, representative;
    bool infant = false, needsRepresentative = false;
    QString visitTime, doctor, kind, admission, payer;
    QString interview, examination, vitalSigns, mainDiagnosis, otherDiagnoses, procedures, referrals, drugs,
        recommendations, sickNotes, comment, printedBy;

    static VisitSummary Load(int visit);
};

class TrPodsumowanieWizytyA4 : public TqrRapBaseClear {
public:
    explicit TrPodsumowanieWizytyA4(int visit);

protected:
    TrPodsumowanieWizytyA4(int visit, const report::PageSetup& setup);
    void Build(report::Document& page) override;
    bool compact_ = false;

private:
    int visit_;
};

class TrPodsumowanieWizytyA5 : public TrPodsumowanieWizytyA4 {
public:
    explicit TrPodsumowanieWizytyA5(int visit);

    PrinterKind GetPrinterKind() const override { return PrinterKind::A5; }
};
