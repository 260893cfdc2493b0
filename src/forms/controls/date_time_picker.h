// The edit of a date, a time or both, which may be empty. Up, Down, + and - step the part under the caret, Home and
// End give it its lowest and highest value, and Alt+Down opens the calendar.
#pragma once

#include "forms/controls/date_mask.h"
#include "forms/controls/edits.h"

class QCalendarWidget;

/// A picker of the date alone keeps the time of a time stamp, and the other way round, so two can share one field.
class TtvDateTimePicker : public TtvCustomEdit {
public:
    explicit TtvDateTimePicker(DateKind kind = DateKind::DateTime);

    /// Null while the text is empty or no date.
    Variant Value() const override;
    QDate Date() const { return DateTime().date(); }
    QTime Time() const { return DateTime().time(); }
    QDateTime DateTime() const;

    void Flush() override;
    void SetShowButton(bool shown);
    void DropDown();

    /// No limit while invalid.
    QDate minDate;
    QDate maxDate;

protected:
    void Display(const Variant& value) override;
    void ShowField(const Field& field) override { Display(field.Value()); }
    void WriteField(Field& field) override;
    void Settle() override;
    bool Admits(QString& proposed) const override;
    bool HandleKey(QKeyEvent& key) override;
    void Typed() override;

private:
    QDateTime Limited(const QDateTime& moment) const;
    void Pick(const QDateTime& moment);
    bool Overtypes(const QKeyEvent& key);

    DateKind kind_;
    DateMask mask_;
    /// Supplies what the text does not show.
    QDateTime base_;
    QToolButton* button_;
    QCalendarWidget* calendar_ = nullptr;
};
