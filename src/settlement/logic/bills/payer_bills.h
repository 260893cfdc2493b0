// The bills to the payer for a month of a contract: their numbers, their values and how they move from entered ("W")
// to approved ("Z") and withdrawn ("A").
#pragma once

#include "platform/values/decimal.h"
#include "platform/values/variant.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace PayerBills {

/// What a bill's number is made of. The pattern's tokens: "(i)" the next internal number, "(r)" the year, "(m)" the
/// month's code, "(n)" how many bills the month of that year has, plus one, "(k)" "K" or "F" for a bill from a template
/// that corrects another one or does not.
struct NumberParts {
    QString pattern;
    int nextInternal = 1;
    int year = 0;
    QString monthCode;
    /// Asked only when the pattern has "(n)"; the month and year are chosen then.
    std::function<int()> billsOfMonth;
    /// Empty for a bill not made from a template: its "(k)" stays.
    std::optional<bool> templateCorrects;
};

/// The proposed number, in upper case. Empty when the year or the month that the pattern needs is not chosen yet:
/// the number is then left as it is.
std::optional<QString> ProposeNumber(const NumberParts& parts);

/// How many bills the month of the year has, plus one.
int NextOfMonth(int year, int month);

/// The pattern and the last internal number used, from the settings.
QString NumberPattern();
/// A stored value that is not a whole number raises a conversion error.
int LastInternalNumber();
/// Inside the bill's save, so that a bill is never stored without its number being counted as used. A number below
/// the stored one leaves it.
void SaveLastInternalNumber(int number);

/// The contract's month that a bill is for.
struct BillMonth {
    Variant year;
    Variant contract;
    Variant month;
};

/// A position that a save adds to a bill.
struct NewPosition {
    Variant product;
    Variant planPosition;
    Variant quantity;
    Variant price;
    /// The position of the corrected bill that it corrects.
    Variant corrects;
};

/// A declaration line billed under a new position.
struct BilledLine {
    /// The payer's line that the bill takes over; empty for a line of the clinic's own.
    Variant payersLine;
    Variant annex;
    Variant product;
    Variant distinguisher;
    Variant service;
    Variant count;
    Variant weight;
    Variant price;
    /// The number of the corrected bill's line.
    Variant corrects;
};

/// Inside the bill's save. Each of these writes what a save of the bill's dialog changed: a new position under the
/// bill's next number, whose number it returns; its declaration lines, each under the next number of its product and
/// distinguisher in the bill's month (the numbers are kept unique by the database); a stored position's quantity and
/// price; a stored line's count.
int AddPosition(int bill, const NewPosition& position);
void AddLines(int bill, int position, const BillMonth& month, const std::vector<BilledLine>& lines);
void ChangePosition(int bill, int position, const Variant& quantity, const Variant& price);
void ChangeLineCount(const Variant& line, const Variant& count);

/// The value of a position: two decimals, halves away from zero.
Decimal PositionValue(const Decimal& quantity, const Decimal& price);
/// The value of a bill from its positions, or from its declaration lines for a bill broken down into them. Errors
/// of the query reach the caller; a bill without rows is worth 0.
Decimal BillValue(int bill, bool fromDeclarationLines);

/// Whether another bill already has this number.
bool NumberTaken(const QString& number, std::optional<int> exceptBill = std::nullopt);
/// Inside a save: waits for any other desk's save of a bill and then checks the number again, so that two desks that
/// were offered one number cannot both store it. Raises "Pole 'Numer rachunku' powinno być unikalne!".
void ClaimNumber(const QString& number, std::optional<int> exceptBill);

/// Each raises its refusal ("Tego rachunku nie można ...") and changes nothing then.
void Approve(int bill);
void Withdraw(int bill);
/// Back to entered whatever the status; for those with the right to reopen bills.
void ReturnToEntry(int bill);
/// Frees the payer's approved declaration lines of the bill and deletes its own ones, its positions and itself.
void Delete(int bill);

} // namespace PayerBills
