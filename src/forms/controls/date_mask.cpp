#include "forms/controls/date_mask.h"

#include "platform/values/format.h"
#include "platform/values/timestamp.h"

#include <QRegularExpression>

#include <array>

namespace {

constexpr int kEpoch = 1950;

struct PartRule {
    const char* prompt;
    int width;
    int lowest;
    int highest;
};

const PartRule& RuleOf(DatePart part)
{
    static constexpr std::array<PartRule, 5> kRules{
        {{"rrrr", 4, 1, 9999}, {"mm", 2, 1, 12}, {"dd", 2, 1, 31}, {"gg", 2, 0, 23}, {"mm", 2, 0, 59}}};
    return kRules[size_t(part)];
}

struct Parts {
    explicit Parts(const QDateTime& moment)
        : values{moment.date().year(), moment.date().month(), moment.date().day(), moment.time().hour(),
                 moment.time().minute()}
    {
    }

    int& operator[](DatePart part) { return values[size_t(part)]; }
    int DaysInMonth() const { return QDate(values[0], values[1], 1).daysInMonth(); }
    QDate Date() const { return {values[0], values[1], values[2]}; }
    QTime Time() const { return {values[3], values[4]}; }

    std::array<int, 5> values;
};

} // namespace

QDateTime Stepped(const QDateTime& moment, DatePart part, DateStep step)
{
    if (step == DateStep::Lowest || step == DateStep::Highest) {
        Parts parts(moment);
        parts[part] = step == DateStep::Lowest ? RuleOf(part).lowest : RuleOf(part).highest;
        parts[DatePart::Day] = std::min(parts[DatePart::Day], parts.DaysInMonth());
        return {parts.Date(), parts.Time()};
    }
    const int by = step == DateStep::Up ? 1 : -1;
    switch (part) {
    case DatePart::Year: return {moment.date().addYears(by), moment.time()};
    case DatePart::Month: return {moment.date().addMonths(by), moment.time()};
    case DatePart::Day: return {moment.date().addDays(by), moment.time()};
    default: return AddMinutes(moment, part == DatePart::Hour ? by * 60 : by);
    }
}

DateMask::DateMask(DateKind kind)
{
    if (kind != DateKind::Time) {
        const QString format = ShortDateFormat().toLower();
        const QString separator = QRegularExpression("[^a-z]").match(format).captured().leftJustified(1, '-');
        std::array order{std::pair{format.indexOf('y'), DatePart::Year},
                         std::pair{format.indexOf('m'), DatePart::Month},
                         std::pair{format.indexOf('d'), DatePart::Day}};
        std::sort(order.begin(), order.end());
        for (const auto& [place, part] : order)
            sections_.push_back({part, sections_.empty() ? QString() : separator});
    }
    if (kind != DateKind::Date) {
        sections_.push_back({DatePart::Hour, sections_.empty() ? "" : " "});
        sections_.push_back({DatePart::Minute, ":"});
    }
}

QString DateMask::Prompt() const
{
    QString prompt;
    for (const Section& section : sections_)
        prompt += section.separatorBefore + RuleOf(section.part).prompt;
    return prompt;
}

QString DateMask::Text(const QDateTime& moment) const
{
    if (!moment.date().isValid())
        return {};
    Parts parts(moment);
    QString text;
    for (const Section& section : sections_)
        text += section.separatorBefore +
                QString::number(parts[section.part]).rightJustified(RuleOf(section.part).width, '0');
    return text;
}

QDateTime DateMask::Parse(const QString& text, const QDateTime& base) const
{
    static const QRegularExpression separators(R"(\D+)");
    const QStringList numbers = text.split(separators, Qt::SkipEmptyParts);
    if (numbers.isEmpty() || size_t(numbers.size()) > sections_.size())
        return {};
    Parts parts(base);
    for (size_t index = 0; index < sections_.size(); ++index) {
        const DatePart part = sections_[index].part;
        const QString digits = numbers.value(qsizetype(index));
        if (digits.size() > RuleOf(part).width || (digits.isEmpty() && part < DatePart::Hour))
            return {};
        parts[part] = digits.toInt();
        if (part == DatePart::Year && digits.size() <= 2)
            parts[part] = kEpoch + (parts[part] + 100 - kEpoch % 100) % 100;
        else if (part == DatePart::Year && digits.size() == 3)
            return {};
    }
    if (!parts.Date().isValid() || !parts.Time().isValid())
        return {};
    return {parts.Date(), parts.Time()};
}

QString DateMask::Punctuated(const QString& text) const
{
    QString result;
    size_t section = 0;
    int digits = 0;
    for (const QChar character : text) {
        const bool full = digits == RuleOf(sections_[section].part).width;
        if (character.isDigit() ? full : digits > 0) {
            if (++section == sections_.size())
                break;
            result += sections_[section].separatorBefore;
            digits = 0;
        }
        if (character.isDigit()) {
            result += character;
            ++digits;
        }
    }
    return result;
}

DatePart DateMask::PartAt(int caret) const
{
    qsizetype end = 0;
    for (const Section& section : sections_) {
        end += section.separatorBefore.size() + RuleOf(section.part).width;
        if (caret <= end)
            return section.part;
    }
    return sections_.back().part;
}
