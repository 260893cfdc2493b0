// The sheet of recommendations that the patient takes from a visit: the drugs, the referrals and sick notes, the
// doctor's own words and the next visit.
#pragma once

#include "forms/reports/report_base.h"

#include <QDateTime>

/// What the form shows above the doctor's own text, and what the sheet prints.
struct RecommendationTexts {
    QString drugs;
    QString referrals;

    static RecommendationTexts Load(int visit);
};

class TrZaleceniaA5 : public TqrRapBaseClear {
public:
    explicit TrZaleceniaA5(int visit);

    PrinterKind GetPrinterKind() const override { return PrinterKind::A5; }

protected:
    TrZaleceniaA5(int visit, const report::PageSetup& setup);
    void Build(report::Document& page) override;

    int visit_;
};

/// The same on the prescription printer, in the place where prescriptions are printed.
class TrZaleceniaRec : public TrZaleceniaA5 {
public:
    explicit TrZaleceniaRec(int visit);

    PrinterKind GetPrinterKind() const override { return PrinterKind::Prescription; }
};

/// The font of the sheet's texts: the setting, kept between 8 and 14 points.
int RecommendationFontSize(int own);
/// The margins of the prescription-size sheet on its paper.
report::Margins PrescriptionSheetMargins(const report::Paper& paper);
