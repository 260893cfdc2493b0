// The information card about the services given to a person entitled by an EU document, as the payer's annex lays
// it out.
#pragma once

#include "forms/reports/report_base.h"

#include <QDateTime>

struct EuCardPrint {
    QString providerTown;
    QString providerName;
    QString contractNumber;
    QString surname;
    QString givenNames;
    /// "M" or "K".
    QString sex;
    QDate birthDate;
    QString address;
    QString euNumber;
    QString formType;
    QString formNumber;
    /// 1 to 8; 8 is "inne", described by `otherService`.
    int serviceKind = 0;
    QString otherService;
    QDateTime from;
    QDateTime to;
    /// 1 urgent, 2 planned.
    int admissionMode = 0;
    /// The code and its name.
    QString diagnosis;
    QString procedures;
    QString physicalExamination;
    QString history;
    QString tests;
    QString course;
    QString treatment;
    QString recommendations;
    QString drugs;
};

class TrRozlKartaInformacyjnaUe : public TqrRapBaseClear {
public:
    explicit TrRozlKartaInformacyjnaUe(EuCardPrint card);

private:
    void Build(report::Document& page) override;

    EuCardPrint card_;
};
