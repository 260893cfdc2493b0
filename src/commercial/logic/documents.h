// Bills and cash documents: their yearly numbers, and deleting them.
//
// No constraint guards a number, as each series runs over two tables. NextNumber only proposes one. The saving
// transaction calls Claim, which waits for other desks, keeps them out until the commit, and is false for a taken one;
// or TakeFreeNumber, which waits likewise and gives the next number free by then, for a proposal the user has kept.
#pragma once

#include <QDate>
#include <QString>

/// Patients' and contractors' bills share one series.
namespace TRachunek {
int NextNumber(int year);
int TakeFreeNumber(int year);
QString NumberText(int number, int year, int month);
bool Claim(int year, int number, int billId = 0);
} // namespace TRachunek

namespace TRachunekPac {
/// On a bill of either kind other than `billId`.
bool NumberExists(int year, int number, int billId = 0);
QString NumberTextForDate(int number, QDate date);
/// Its services can then be billed again.
void Delete(int billId);
} // namespace TRachunekPac

namespace TRachunekKontr {
bool Exists(int baseContractId, int year, int month);
/// An entered bill goes with its positions, and its services can be billed again. False for an approved or
/// vanished one, which is left as it is.
bool Delete(int billId);
} // namespace TRachunekKontr

/// The yearly series of numbers besides the bills', each kept alike.
enum class DocumentSeries {
    Corrections,
    /// Payment confirmations and cash paid in.
    Payments,
    /// Refunds and cash paid out.
    Payouts,
};

template <DocumentSeries>
struct YearlyNumbers {
    static int NextNumber(int year);
    static int TakeFreeNumber(int year);
    static bool NumberExists(int year, int number);
    static QString NumberText(int number, QDate date);
    static bool Claim(int year, int number);
};

using TKorektaRachunku = YearlyNumbers<DocumentSeries::Corrections>;
using TWplata = YearlyNumbers<DocumentSeries::Payments>;
using TWyplata = YearlyNumbers<DocumentSeries::Payouts>;

namespace TWizytaKom {
/// Deletes the visit with its payments, bills and refunds, and gives its bookings back to the schedule.
void DeleteCommercialData(int visitId);
} // namespace TWizytaKom
