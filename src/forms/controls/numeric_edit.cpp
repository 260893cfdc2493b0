/*
 * Filters what is typed into an edit down to a number, and converts between that text and a
 * Decimal or Variant. Admits checks each proposed text, Typed starts the edit and passes the
 * change on, and Settle and Step bring the result inside EffectiveLimits by way of Display. Values
 * from the field arrive through ShowField, which formats without clamping. The typing_ flag holds
 * reformatting off while a keystroke is being passed on. IsFractional decides whether a comma is
 * allowed, and with it the limits, the text length and the type that Value returns.
 */
#include "forms/controls/numeric_edit.h"

#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMostPlaces = 4;
constexpr int kColumns = 9;
constexpr int kRepeatMs = 100;
// 999999999,9999: nine digits before the comma and four after it.
const Decimal kBound = Decimal::FromUnits(9'999'999'999'999, kMostPlaces);

/// 999.99 for a column of five digits, two of them after the comma.
Decimal LargestOf(const Field& field)
{
    // With precision 5 and scale 2, `whole` is 3, the power reaches 1000, and 1000 - 0.01 gives
    // 999.99. A precision of 0, or more than nine whole digits, falls back to kBound.
    const int whole = field.Precision() - field.Scale().value_or(0);
    if (field.Precision() == 0 || whole > 9)
        return kBound;
    Decimal power = 1;
    for (int digit = 0; digit < whole; ++digit)
        power *= 10;
    return power - Decimal::FromUnits(1, std::min(field.Scale().value_or(0), Decimal::kMaxScale));
}

} // namespace

TtvNumericEdit::TtvNumericEdit()
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetColumns(kColumns);
}

Variant TtvNumericEdit::Value() const
{
    if (text().isEmpty())
        return Variant::Null();
    // The same "5" is a Decimal where fractions are allowed and an Int64 where they are not.
    return IsFractional() || !Number().IsInteger() ? Variant(Number()) : Variant(Number().ToInt64());
}

Decimal TtvNumericEdit::Number() const
{
    // On the way to a number the text may lack the digits on either side of the comma.
    const QString whole = text().section(',', 0, 0).remove('+').remove('-');
    const QString fraction = text().section(',', 1);
    // The leading 0 completes ",5" to "0,5", and a comma with nothing after it is dropped, so
    // "12," reads as 12. A lone sign gives 0. The sign goes back on last, which keeps "-,5"
    // negative.
    const Decimal size = Decimal::Parse(QString('0' + whole + (fraction.isEmpty() ? "" : ",") + fraction)).value_or(0);
    return text().startsWith('-') ? -size : size;
}

int TtvNumericEdit::DecimalPlaces() const
{
    const Field* field = GetField();
    // An unset allowFractional also differs from false, so only an explicit false discards the
    // field's scale.
    const bool ownedByField = field && field->Type() == FieldType::Decimal && allowFractional != false;
    return decimalPlaces_.value_or(ownedByField ? std::min(field->Scale().value_or(0), kMostPlaces) : 0);
}

void TtvNumericEdit::SetDecimalPlaces(int places)
{
    decimalPlaces_ = std::clamp(places, 0, kMostPlaces);
    // An unmodified bound edit is shown again from its field, which may hold more digits than the
    // text; otherwise the text is the only source left to reformat.
    if (IsBound() && !IsModified())
        Refresh();
    else if (!text().isEmpty())
        FormatValue(Number());
}

void TtvNumericEdit::SetShowSpinButtons(bool shown)
{
    // The pair is built on the first call, even one that hides it, and then kept.
    if (!spinButtons_) {
        spinButtons_ = new QWidget;
        auto* pair = new QVBoxLayout(spinButtons_);
        pair->setContentsMargins({});
        pair->setSpacing(0);
        for (QToolButton* button : {NewButton("arrow-up", "Więcej", [this] { StepUp(); }),
                                    NewButton("arrow-down", "Mniej", [this] { StepDown(); })}) {
            button->setIconSize({10, 10});
            button->setAutoRepeat(true);
            button->setAutoRepeatInterval(kRepeatMs);
            pair->addWidget(button);
        }
        Trailer().addWidget(spinButtons_);
    }
    spinButtons_->setVisible(shown);
    PlaceTrailer();
}

TtvNumericEdit::Limits TtvNumericEdit::EffectiveLimits() const
{
    // The largest int, 2147483647, has ten digits, hence the text length of 10.
    if (!IsBound() && !IsFractional() && !allowNegative && !minValue && !maxValue)
        return {0, std::numeric_limits<int>::max(), 10};
    Limits limits = FieldLimits();
    const Decimal floor = allowNegative ? -kBound : Decimal(0);
    limits.min = std::max({limits.min, minValue.value_or(floor), floor});
    // Raising the maximum to at least the minimum keeps the pair in order, which std::clamp in
    // Display requires.
    limits.max = std::max(std::min({limits.max, maxValue.value_or(kBound), kBound}), limits.min);
    if (!IsFractional()) {
        limits.min = limits.min.Truncated();
        limits.max = limits.max.Truncated();
    }
    // One more character for the minus sign.
    limits.textLength += allowNegative;
    return limits;
}

void TtvNumericEdit::Display(const Variant& value)
{
    if (value.IsBlank())
        return ShowText({});
    const Limits limits = EffectiveLimits();
    FormatValue(std::clamp(value.AsDecimal(), limits.min, limits.max));
}

void TtvNumericEdit::ShowField(const Field& field)
{
    if (typing_)
        return;
    if (field.IsNumeric() && !field.IsNull())
        FormatValue(field.AsDecimal());
    else
        ShowText(field.AsString());
}

void TtvNumericEdit::WriteField(Field& field)
{
    // Text fields and fields with a text handler get the characters as they stand; the others get
    // the converted value, Null when empty.
    if (field.onSetText || field.IsText())
        field.SetText(text());
    else
        field = Value();
}

void TtvNumericEdit::Settle()
{
    // Going through Number and Display completes a half-typed entry: a lone "-" becomes 0, or the
    // nearest limit when 0 is out of range.
    if (!typing_ && (!text().isEmpty() || !allowEmpty))
        Display(Number());
}

bool TtvNumericEdit::Admits(QString& proposed) const
{
    // Both groups of digits are optional because typing passes through texts such as "-" and
    // "12,".
    static const QRegularExpression number(R"(^[+-]?\d*,?\d*$)");
    // A dropped point would turn 12.5 into 125.
    proposed.replace('.', ',');
    return number.match(proposed).hasMatch() && proposed.size() <= EffectiveLimits().textLength &&
           (allowNegative || !proposed.contains('-')) && (IsFractional() || !proposed.contains(','));
}

/// An immediate update must not format the number under the user's fingers; leaving still does.
void TtvNumericEdit::Typed()
{
    bool accepted = false;
    // When the edit is refused or raises, nothing is announced or marked as modified.
    if (!Guarded([&] { accepted = BeginEdit(); }) || !accepted)
        return Refresh();
    // Set until this function returns, so ShowField and Settle do nothing if Changed leads back to
    // them.
    const ScopedValue typing(typing_, true);
    Guarded([this] { Changed(); });
    MarkModified();
}

bool TtvNumericEdit::HandleKey(QKeyEvent& key)
{
    if (!spinButtons_ || spinButtons_->isHidden() || (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down))
        return false;
    Step(key.key() == Qt::Key_Up ? increment : -increment);
    return true;
}

bool TtvNumericEdit::IsFractional() const
{
    const Field* field = GetField();
    const bool fieldHoldsFractions =
        field && (field->Type() == FieldType::Float || (field->Type() == FieldType::Decimal && field->Scale() != 0));
    // The control's own setting wins, then its decimal places, then the field's type. A Decimal
    // field without a known scale counts as fractional, since an empty optional differs from 0.
    return allowFractional.value_or(decimalPlaces_ ? *decimalPlaces_ > 0 : fieldHoldsFractions);
}

TtvNumericEdit::Limits TtvNumericEdit::FieldLimits() const
{
    Limits limits{-kBound, kBound, IsFractional() ? 14 : 10};
    const Field* field = GetField();
    if (!field)
        return limits;
    if (field->Type() == FieldType::Decimal) {
        // Precision 5 with fractions allows 6 characters, just enough for "999,99".
        const int digits = field->Precision() >= 1 && field->Precision() <= 8 ? field->Precision() : 13;
        limits = {-LargestOf(*field), LargestOf(*field), digits + IsFractional()};
    }
    limits.min = field->MinValue().value_or(limits.min);
    limits.max = field->MaxValue().value_or(limits.max);
    return limits;
}

void TtvNumericEdit::FormatValue(const Decimal& value)
{
    const int places = DecimalPlaces();
    ShowText(places > 0 ? value.Rounded(places).ToPlainString().replace('.', ',') : value.ToString());
}

void TtvNumericEdit::Step(const Decimal& distance)
{
    if (!BeginEdit())
        return;
    // Display clamps, so with a maximum of 10 a step up from 10 stays at 10. An empty edit steps
    // from 0.
    Display(Number() + distance);
    selectAll();
    MarkModified();
    Commit();
    Announce();
}
