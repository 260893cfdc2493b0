// A patient's age. Without `at` it is the age today; without a birth date it is 0, or an empty text.
#pragma once

#include <QDate>
#include <QString>

namespace TPF_Pacjent_FunDod {

int AgeInYears(QDate born, QDate at = {});
int AgeInMonths(QDate born, QDate at = {});

struct AgeStyle {
    /// "7 l." in place of "7 lat".
    bool isShort = true;
    /// Adds the next smaller unit: "7 l. 2 m.".
    bool withRemainder = false;
};

/// In years; under a year in months, under a month in days.
QString FormatAge(QDate born, QDate at = {}, AgeStyle style = {});

} // namespace TPF_Pacjent_FunDod
