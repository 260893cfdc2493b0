// Polish numerals.
#pragma once

#include <QStringList>

/// The words of 0 to 999 in the masculine; none for 0.
QStringList BelowThousandInWords(int number);

/// Whether a noun takes the form of "2 tysiące" and "23 złote" after this number.
bool CountsAsFew(int number);
