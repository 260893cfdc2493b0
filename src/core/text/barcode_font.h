// Digits as the characters of an Interleaved 2 of 5 font, which the bar-code element of a printout also takes.
#pragma once

#include <QString>

/// One character for each pair of digits, between "{" and "}". Raises on an odd count of digits.
QString BarcEncode(const QString& digits);
