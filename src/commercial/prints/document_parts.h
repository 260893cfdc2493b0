// The pieces from which bills and cash documents are put together.
#pragma once

#include "platform/postgres/result.h"
#include "platform/report/table.h"

/// A caption and the lines under it; left out when there are none.
struct PartyBlock {
    QString caption;
    QString text;
};

/// Two columns with a line between them.
void PrintParties(report::Document& page, const std::vector<PartyBlock>& left, const std::vector<PartyBlock>& right);
void PrintSignatures(report::Document& page, const QString& left, const QString& right);
/// Those of whoever issues a bill, or with VAT an invoice, and of whoever receives it.
void PrintBillSignatures(report::Document& page, bool invoice);

/// Contractor: the positions of a contractor's bill, which are no services of one visit.
enum class SettledBy { Payment, Bill, Refund, Contractor };

/// By code: nazwa, krotnosc, cena_jedn_pac, rabat_pac_pr, rabat_pac_zl, oplata_pac, sum_oplata_pac,
/// status_platnosci_pac and numer_platnosci.
db::Result ServicesOfDocument(SettledBy kind, int documentId);

/// Medical services are exempt, so the VAT columns are the same in every row.
enum class VatColumns { Without, With };

/// The priced list of a bill or of a refund's protocol.
class SalesTable : public report::Table {
public:
    /// The places of the columns that a summary stands under.
    enum Column { kNet = 8, kRate, kVat, kGross };

    SalesTable(report::Document& page, SettledBy kind, VatColumns vat);

    /// Returns their value.
    Decimal Services(const db::Result& services);
    /// A contractor's bill: nazwa, ilosc, cena and wartosc. Returns their value.
    Decimal Positions(const db::Result& positions);
    void TotalRow(const Decimal& total);
};

/// The invoice's table of amounts by VAT rate, under the columns of `table`: all of `total` is exempt.
void PrintVatSummary(report::Document& page, const SalesTable& table, const Decimal& total);

/// The amount due in figures and in words, and how it is paid: from kwota_naleznosci, kwota_zaplacona,
/// kwota_pozostala, data_zaplaty and sposob.
void PrintAmountDue(report::Document& page, const db::Row& document);
