// The invoice register of annex no. 4 (part II): every line of the drug purchase invoices issued in a month.
#pragma once

#include "forms/reports/report_base.h"

class TrFakturyLek : public TqrRapBaseClear {
public:
    /// Kind 0 chemotherapy, 1 therapeutic programmes, 2 both; another raises "Nieprawidłowy typ raportu".
    static std::unique_ptr<TrFakturyLek> CreateForPeriod(int month, int year, int kind);

private:
    TrFakturyLek(int month, int year, int kind);
    void Build(report::Document& page) override;

    int month_;
    int year_;
    int kind_;
};
