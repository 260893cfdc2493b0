// The days on which several procedures were done at once, and how many times on each.
#pragma once

#include "platform/ui/window.h"

#include <QDate>

class MonthCalendar;
class TtvNumericEdit;

class TfSluKalendarz : public Window {
public:
    struct Choice {
        /// In the order in which they were picked.
        std::vector<QDate> dates;
        int multiplicity = 1;
    };
    /// Nothing when cancelled. Without `askMultiplicity` the choice is of days alone, each once.
    static std::optional<Choice> ChooseDates(QDate start, bool askMultiplicity = true);

private:
    TfSluKalendarz(QDate start, bool askMultiplicity) : start_(start), askMultiplicity_(askMultiplicity) {}
    void Build() override;
    void Toggle(QDate day);

    QDate start_;
    bool askMultiplicity_ = true;
    std::vector<QDate> dates_;
    MonthCalendar* calendar_ = nullptr;
    TtvNumericEdit* multiplicity_ = nullptr;
};
