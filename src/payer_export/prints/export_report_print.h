// The report of a scheme's run as the export manager prints it: its lines in 8 pt under the scheme's name.
#pragma once

#include "forms/reports/report_base.h"

#include <QStringList>

class TrRN_EksportRaport : public TqrRapBaseClear {
public:
    TrRN_EksportRaport(const QString& scheme, QStringList lines);

protected:
    void Build(report::Document& page) override;

private:
    QStringList lines_;
};
