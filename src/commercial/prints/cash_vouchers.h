// The papers of a payment and of a refund.
#pragma once

#include "commercial/prints/document_parts.h"
#include "forms/reports/report_base.h"

// Declares papers that read their payment or refund by id when constructed and print it in
// `Build`. An unknown id therefore raises before anything is printed. The services are read only
// in `Build`. The protocol takes its VAT columns as an argument, which the last class merely fixes
// to `With`.
class TrKomPotwierdzenieZaplaty : public TqrRapBaseClear {
public:
    enum class Kind { PayersCopy, BookingOrder };

    TrKomPotwierdzenieZaplaty(int paymentId, Kind kind);

private:
    void Build(report::Document& page) override;

    db::Row payment_;
    Kind kind_;
};

class TrKomPotwierdzenieWyplaty : public TqrRapBaseClear {
public:
    explicit TrKomPotwierdzenieWyplaty(int refundId);

private:
    void Build(report::Document& page) override;

    db::Row refund_;
};

/// The protocol of a cancelled sale.
class TrKomZwrotPlatnosci : public TqrRapBaseClear {
public:
    explicit TrKomZwrotPlatnosci(int refundId, VatColumns vat = VatColumns::Without);

private:
    void Build(report::Document& page) override;

    db::Row refund_;
    VatColumns vat_;
};

class TrKomZwrotPlatnosciVat : public TrKomZwrotPlatnosci {
public:
    explicit TrKomZwrotPlatnosciVat(int refundId) : TrKomZwrotPlatnosci(refundId, VatColumns::With) {}
};
