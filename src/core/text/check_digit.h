// The check digit of the payer's numbers: coupons, prescriptions and bar codes.
#pragma once

#include <QString>

#include <array>

/// The sum of the digits, weighted with `weights` over and over, modulo 10. Other characters count as 0.
QChar WeightedCheckDigit(const QString& digits, const std::array<int, 4>& weights = {1, 3, 7, 9});
QString WithCheckDigit(const QString& digits);
