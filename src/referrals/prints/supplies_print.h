// The payer's forms of an order for orthopaedic devices and auxiliary supplies, once or every month, on two A4 pages.
#pragma once

#include "forms/reports/report_base.h"

class TrSkierowanieZaopatrzenieA4 : public TqrRapBaseClear {
public:
    explicit TrSkierowanieZaopatrzenieA4(int referral, bool monthly = false);

protected:
    void Build(report::Document& page) override;

private:
    int referral_;
    bool monthly_;
};

class TrSkierowanieZaopatrzenieMiesA4 : public TrSkierowanieZaopatrzenieA4 {
public:
    explicit TrSkierowanieZaopatrzenieMiesA4(int referral) : TrSkierowanieZaopatrzenieA4(referral, true) {}
};
