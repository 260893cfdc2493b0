#include "forms/controls/date_time_picker.h"

#include "platform/ui/theme.h"
#include "platform/values/clock.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace {

const QDate kFirstDay(1, 1, 1);
const QDate kLastDay(9999, 12, 31);

std::optional<DateStep> StepOf(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return {};
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Plus:
    case Qt::Key_Equal: return DateStep::Up;
    case Qt::Key_Down:
    case Qt::Key_Minus: return DateStep::Down;
    case Qt::Key_Home:
    case Qt::Key_End:
        // With Shift they select, as in any text.
        if (key.modifiers() & Qt::ShiftModifier)
            return {};
        return key.key() == Qt::Key_Home ? DateStep::Lowest : DateStep::Highest;
    default: return {};
    }
}

class CalendarPopup : public QCalendarWidget {
public:
    CalendarPopup(QWidget* owner, std::function<void(QDate)> accept)
        : QCalendarWidget(owner), accept_(std::move(accept))
    {
        setWindowFlags(Qt::Popup);
        setAttribute(Qt::WA_NoMouseReplay);
        setLocale(QLocale::Polish);
        setVerticalHeaderFormat(NoVerticalHeader);
        setContentsMargins(1, 1, 1, 1);
        if (auto* title = findChild<QWidget*>("qt_calendar_navigationbar")) {
            QPalette colours = title->palette();
            colours.setColor(QPalette::Highlight, theme::kAccentSoft);
            colours.setColor(QPalette::HighlightedText, theme::kText);
            title->setPalette(colours);
        }
        const auto choose = [this] {
            chosen_ = true;
            hide();
        };
        connect(this, &QCalendarWidget::clicked, this, choose);
        connect(this, &QCalendarWidget::activated, this, choose);
    }

    void Open(QDate date)
    {
        setSelectedDate(date);
        opening_ = selectedDate();
        chosen_ = false;
        adjustSize();
        const QWidget& owner = *parentWidget();
        const QRect room = owner.screen()->availableGeometry();
        QPoint corner = owner.mapToGlobal(QPoint(0, owner.height()));
        if (corner.y() + height() > room.bottom())
            corner.ry() -= owner.height() + height();
        move(std::min(corner.x(), room.right() - width()), std::max(corner.y(), room.top()));
        show();
        setFocus();
    }

private:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Escape)
            return QCalendarWidget::keyPressEvent(event);
        setSelectedDate(opening_);
        hide();
    }

    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), theme::kBorder); }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (!rect().contains(event->pos()))
            hide();
    }

    /// A click elsewhere accepts the day that the user has moved to.
    void hideEvent(QHideEvent*) override
    {
        if (chosen_ || selectedDate() != opening_)
            Guarded([this] { accept_(selectedDate()); });
    }

    std::function<void(QDate)> accept_;
    QDate opening_;
    bool chosen_ = false;
};

} // namespace

TtvDateTimePicker::TtvDateTimePicker(DateKind kind)
    : kind_(kind),
      mask_(kind),
      base_(Today(), QTime(0, 0)),
      button_(NewButton("view-calendar", "Kalendarz (Alt+↓)", [this] { DropDown(); }))
{
    Trailer().addWidget(button_);
    SetShowButton(kind != DateKind::Time);
    setPlaceholderText(mask_.Prompt());
    SetColumns(mask_.Length() + (kind == DateKind::Time));
}

Variant TtvDateTimePicker::Value() const
{
    switch (kind_) {
    case DateKind::Date: return Date();
    case DateKind::Time: return Time();
    default: return DateTime();
    }
}

QDateTime TtvDateTimePicker::DateTime() const
{
    return mask_.Parse(text(), base_);
}

void TtvDateTimePicker::Flush()
{
    const bool abridged = IsModified() && !text().isEmpty() && text().size() != mask_.Length();
    DataControl::Flush();
    if (abridged)
        Announce();
}

void TtvDateTimePicker::SetShowButton(bool shown)
{
    button_->setVisible(shown);
    PlaceTrailer();
}

void TtvDateTimePicker::DropDown()
{
    if (!CanModify() || kind_ == DateKind::Time)
        return;
    if (!calendar_)
        calendar_ = new CalendarPopup(this, [this](QDate day) {
            Pick({day, Time().isValid() ? Time() : base_.time()});
        });
    calendar_->setDateRange(minDate.isValid() ? minDate : kFirstDay, maxDate.isValid() ? maxDate : kLastDay);
    static_cast<CalendarPopup*>(calendar_)->Open(Date().isValid() ? Date() : Today());
}

void TtvDateTimePicker::Display(const Variant& value)
{
    const bool timeOnly = value.GetKind() == Variant::Kind::Time || (kind_ == DateKind::Time && value.IsText());
    if (value.IsBlank())
        base_ = {Today(), QTime(0, 0)};
    else
        base_ = timeOnly ? QDateTime(Today(), value.AsTime()) : value.AsDateTime();
    ShowText(value.IsBlank() ? QString() : mask_.Text(base_));
}

void TtvDateTimePicker::WriteField(Field& field)
{
    const bool sharesStamp = field.Type() == FieldType::DateTime && kind_ != DateKind::DateTime;
    if (!sharesStamp || (kind_ == DateKind::Date && field.IsNull()))
        field = Value();
    else if (kind_ == DateKind::Date)
        field = QDateTime(Date(), field.AsTime());
    else if (!field.IsNull() || Time().isValid())
        field = QDateTime(field.IsNull() ? Today() : field.AsDate(), Time().isValid() ? Time() : QTime(0, 0));
}

void TtvDateTimePicker::Settle()
{
    if (text().isEmpty())
        return;
    const QDateTime moment = DateTime();
    if (!moment.date().isValid())
        throw Error(Format(kind_ == DateKind::Time ? "Nieprawidłowa godzina: %s." : "Nieprawidłowa data: %s.", text()));
    if (minDate.isValid() && moment.date() < minDate)
        throw Error(Format("Data nie może być wcześniejsza niż %s.", minDate));
    if (maxDate.isValid() && moment.date() > maxDate)
        throw Error(Format("Data nie może być późniejsza niż %s.", maxDate));
    ShowText(mask_.Text(moment));
}

bool TtvDateTimePicker::Admits(QString& proposed) const
{
    if (std::any_of(proposed.cbegin(), proposed.cend(), [](QChar character) { return character.isLetter(); }))
        return false;
    // A correction in the middle must not push digits from one section into the next.
    if (cursorPosition() >= proposed.size())
        proposed = mask_.Punctuated(proposed);
    return proposed.size() <= mask_.Length();
}

bool TtvDateTimePicker::HandleKey(QKeyEvent& key)
{
    if (key.key() == Qt::Key_Down && key.modifiers() & Qt::AltModifier) {
        DropDown();
        return true;
    }
    // While the text is incomplete a minus is the separator.
    if (text().size() != mask_.Length() || !CanModify())
        return false;
    const std::optional<DateStep> step = StepOf(key);
    if (!step || !Date().isValid())
        return Overtypes(key);
    const int caret = cursorPosition();
    Pick(Stepped(DateTime(), mask_.PartAt(caret), *step));
    setCursorPosition(caret);
    return true;
}

void TtvDateTimePicker::Typed()
{
    // Half a date is no change yet: handlers of onChange see a whole value, or none.
    if (text().isEmpty() || (text().size() == mask_.Length() && Date().isValid()))
        return TakeUserChange();
    Guarded([this] { BeginEdit() ? MarkModified() : Refresh(); });
}

QDateTime TtvDateTimePicker::Limited(const QDateTime& moment) const
{
    const QDate first = minDate.isValid() ? minDate : kFirstDay;
    const QDate last = maxDate.isValid() ? maxDate : kLastDay;
    return {std::clamp(moment.date(), first, std::max(first, last)), moment.time()};
}

void TtvDateTimePicker::Pick(const QDateTime& moment)
{
    if (!BeginEdit())
        return;
    ShowText(mask_.Text(Limited(moment)));
    MarkModified();
    Commit();
    Announce();
}

bool TtvDateTimePicker::Overtypes(const QKeyEvent& key)
{
    if (hasSelectedText() || key.text().size() != 1 || !key.text()[0].isDigit())
        return false;
    int caret = cursorPosition();
    if (caret < text().size() && !text()[caret].isDigit())
        ++caret;
    if (caret < text().size()) {
        ShowText(text().replace(caret, 1, key.text()));
        setCursorPosition(caret + 1);
        Typed();
    }
    return true;
}
