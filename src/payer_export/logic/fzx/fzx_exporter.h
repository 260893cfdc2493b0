// The payer's message FZX: the purchase invoices of the drugs of chemotherapy received in a period, each invoice one
// unit of the export engine, written as one `faktura` with a `poz-faktury` for each of its positions. Its header is the
// older `komunikat`, without namespaces and without the provider's element. Version 1.02 writes as 1.01 does; 1.04
// adds the package price and the EAN of a position and refuses an invoice whose amounts cannot be.
#pragma once

#include "payer_export/logic/framework/exporter.h"

class TEksportFZX : public TRN_Eksporty {
public:
    explicit TEksportFZX(int exportId, const ExportFormat& format = Format101());

    /// The description of 1.01: its two dates, the positions of a batch of invoices and its elements.
    static const ExportFormat& Format101();
    /// 1.01 under its later number.
    static const ExportFormat& Format102();

    bool CanExport(const ExportProgress& progress) override;

protected:
    /// One position as the message writes it: its numbers rounded and without trailing zeros.
    struct Position {
        QString number;
        QString product;
        QString packages;
        QString packagePrice;
        QString pieces;
        QString substance;
        QString value;
        QString ean;
    };

    QString WriteUnit(int unit) override;

    /// Writes one `poz-faktury`, its end included; adds its errors.
    virtual void WritePozFaktury(const Position& position, QString& errors);

    QDate From();
    QDate To();
};

using TEksportFZX_1_02 = DescribedBy<TEksportFZX, TEksportFZX::Format102>;

class TEksportFZX_1_04 : public TEksportFZX {
public:
    explicit TEksportFZX_1_04(int exportId) : TEksportFZX(exportId, Format104()) {}

    /// 1.02 with the package price and the EAN of a position.
    static const ExportFormat& Format104();

protected:
    void WritePozFaktury(const Position& position, QString& errors) override;
};
