// The orders for sanitary transport on A4: the ordinary one with the notice on co-payment, and the request of
// primary care for more than 120 km.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieTransport : public TrSkierowanieBaseA4 {
public:
    explicit TrSkierowanieTransport(int referral);

protected:
    void Build(report::Document& page) override;
};

class TrSkierowanieTransportPoz : public TrSkierowanieBaseA4 {
public:
    explicit TrSkierowanieTransportPoz(int referral);

protected:
    void BuildTop(report::Document& page) override;
    void Build(report::Document& page) override;

private:
    std::optional<db::Row> data_;
};
