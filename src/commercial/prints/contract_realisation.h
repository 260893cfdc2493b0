// The services delivered under a commercial contract over a period, for the contractor.
#pragma once

#include "forms/reports/report_base.h"

#include <QDate>

class TrKomPrzegladRealizacjiUslugUmowy : public TqrRapBase {
public:
    TrKomPrzegladRealizacjiUslugUmowy();

    /// Null where not set.
    QDate periodStart;
    QDate periodEnd;
    /// 0 where not set.
    int contractId = 0;
    QString contractNumber;

private:
    void Build(report::Document& page) override;
};

/// What "Data:" says of the period; empty when neither end is set.
QString PeriodText(QDate start, QDate end);
