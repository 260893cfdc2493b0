// Printing prescriptions straight to the printer: written ones by id, a single form for a given number and text, and
// blank forms numbered from the doctor's pools.
#pragma once

#include <QString>

#include <vector>

namespace TrRecepta {

/// Each prescription is numbered, printed and marked printed in a transaction of its own; a failure undoes that
/// prescription's number and ends the run, leaving those printed before it printed.
void PrintPrescriptionsClassic(const std::vector<int>& prescriptions);
/// Two to a sheet on the coupon-style form, each pair numbered, printed and marked printed in a transaction of its own.
/// The prescriptions must be of one visit, patient, issuer, cell and contract.
void PrintPrescriptionsOnCouponForm(const std::vector<int>& prescriptions);
/// By ORGANIZACJA.RECEPTA\DRUKUJ_NA_KUPONIE: on the coupon-style form, two to a sheet, or on the classic one.
void PrintPrescriptions(const std::vector<int>& prescriptions);

/// A form of no written prescription; `struck` blacks out its title, as on a free coupon. Writes nothing.
void PrintOnePrescription(const QString& number, int patient, bool struck, const QString& content,
                          const QString& contract, const QString& cell, int doctor);
/// `copies` empty forms, each with the next number of the doctor's pools for the cell unless `withoutNumbers`; with a
/// patient every number is registered as his.
void PrintBlankPrescriptions(int copies, int patient, bool withoutNumbers, const QString& contract, int doctor,
                             const QString& cell);

} // namespace TrRecepta
