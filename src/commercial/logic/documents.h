// Bills and cash documents: their yearly numbers, and deleting them.
//
// No constraint guards a number, as each series runs over two tables. NextNumber only proposes one; inside the saving
// transaction call the series' Lock, which waits for other desks and lasts until the commit, and then NumberExists.
#pragma once

#include <QDate>
#include <QString>

/// Patients' and contractors' bills share one series.
namespace TRachunek {
int NextNumber(int year);
QString NumberText(int number, int year, int month);
void Lock(int year);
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
}

namespace TKorektaRachunku {
int NextNumber(int year);
bool NumberExists(int year, int number);
QString NumberText(int number, QDate date);
void Lock(int year);
} // namespace TKorektaRachunku

/// Payment confirmations and cash paid in.
namespace TWplata {
int NextNumber(int year);
bool NumberExists(int year, int number);
QString NumberText(int number, QDate date);
void Lock(int year);
} // namespace TWplata

/// Refunds and cash paid out.
namespace TWyplata {
int NextNumber(int year);
bool NumberExists(int year, int number);
QString NumberText(int number, QDate date);
void Lock(int year);
} // namespace TWyplata

namespace TWizytaKom {
/// Deletes the visit with its payments, bills and refunds, and gives its bookings back to the schedule.
void DeleteCommercialData(int visitId);
} // namespace TWizytaKom
