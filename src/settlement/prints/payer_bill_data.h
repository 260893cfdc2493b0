// What a printed bill to the payer shows, read once for both layouts: the bill, its positions and their declaration
// lines, the bill that a correction is compared with, the totals, the parties and the texts that name the contract,
// the month and the legal basis.
#pragma once

#include "platform/postgres/result.h"
#include "platform/values/decimal.h"
#include "settlement/logic/bill_parties.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace payer_bill_print {

/// A position as printed: quantity and value already as the bill's method counts them.
struct Position {
    int id = 0;
    QString product;
    QString name;
    QString pkwiu;
    QString unit;
    QString planPosition;
    int distinguisher = 0;
    QString verification;
    Decimal price;
    Decimal quantity;
    Decimal value;
};

/// A position of the "Korekta" part: the difference between the comparison bill's position and the printed one of
/// the same plan position, both as positive amounts.
struct Difference {
    Position position;
    Decimal quantity;
    Decimal value;
};

struct DeclarationLine {
    QString service;
    QString name;
    Decimal points;
    Decimal price;
    Decimal value;
};

/// An EU patient, as the payer's template names him.
struct EuPatient {
    QString surname, firstNames, birthDate, recordNumber, country, documentKind, admissionMode, numberCaption, number,
        serviceDates;
};

/// A patient served on an administrative decision.
struct DecisionPatient {
    QString surname, firstNames, birthDate, decision;
};

struct Bill {
    int id = 0;
    QString number;
    QDate issued;
    int year = 0;
    int month = 0;
    QString contract;
    /// How the contract is named on paper.
    QString contractText;
    QString monthName;
    /// "marzec 2011".
    QString saleMonth;
    QString paymentTerm;
    QString extraDescription;
    QString templateKind;
    std::optional<int> templateId;
    std::optional<int> corrects;
    /// "C" or "L".
    bool byCoefficientOnPrice = false;
    bool pozOrSplit = false;
    /// Positions printed whole, without their declaration lines.
    bool splitWithoutLines = false;

    std::vector<Position> positions;
    Decimal total;
    /// The bill that a correction is compared with, 0 when it is no correction.
    int comparedWith = 0;
    std::vector<Position> before;
    Decimal totalBefore;
    std::vector<Difference> differences;

    TDaneWystawcy parties;
    std::vector<EuPatient> euPatients;
    std::optional<DecisionPatient> decision;
    /// Of dictionary RODZAJE_SWIAD for a contract of branch 01: "SFIN", "SPEC", "ZAL" or empty.
    QString settlementKind;

    bool IsCorrection() const { return comparedWith != 0; }
    /// Before less after, or after less before, always positive.
    Decimal CorrectionAmount() const { return (total - totalBefore).Abs(); }
    bool Lowers() const { return total < totalBefore; }
};

/// Errors of the queries reach the caller: a bill is never printed with a total that could not be read.
/// Raises "Nie znaleziono rachunku." for a bill that does not exist.
Bill Load(int billId);

/// The declaration lines of a position of the bill, with their points, prices and values by the bill's method.
std::vector<DeclarationLine> LinesOf(const Bill& bill, int billId, int positionId);

/// The bill that a correction is compared with: the corrected one, or the first of the chain of corrections.
int FindCompareBill(int billId, bool directlyCorrected);
/// "07-01-12345-01-10/12" for a contract number of 15 characters; any other stays as it is.
QString FormatContractNumber(const QString& number);

/// For an invoice of that year the rates read "23%", "8%", "5%".
QStringList VatRates(int year);

/// What the old layout prints under the title for the template's kind; empty for none.
QString OldDescription(const Bill& bill);
/// The sentence that names a position in the new layout.
QString ServiceDescription(const Bill& bill, const Position& position);

} // namespace payer_bill_print
