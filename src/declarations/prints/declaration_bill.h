// The collective bill to the payer for the declarations of one contract month.
#pragma once

#include "forms/reports/report_base.h"

class TqrDeklRachunek : public TqrRapBaseClear {
public:
    TqrDeklRachunek(int year, int month, const QString& contract);

protected:
    void Build(report::Document& page) override;

private:
    int year_, month_;
    QString contract_;
};
