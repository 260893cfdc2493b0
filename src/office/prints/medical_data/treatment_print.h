// One treatment on A5: the patient, the date and kinds, who did it where, its course and description.
#pragma once

#include "forms/reports/report_base.h"

class TrZabiegA5 : public TqrRapBase {
public:
    explicit TrZabiegA5(int treatment);

private:
    void Build(report::Document& page) override;

    int treatment_;
};
