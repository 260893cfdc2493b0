// The edit of every count, amount and measurement. Its text is always a number; leaving limits and formats it.
#pragma once

#include "forms/controls/edits.h"

class TtvNumericEdit : public TtvCustomEdit {
public:
    struct Limits {
        Decimal min;
        Decimal max;
        int textLength = 0;
    };

    TtvNumericEdit();

    /// Null when empty.
    Variant Value() const override;
    /// 0 when empty.
    Decimal Number() const;
    int AsInt() const { return Number().ToInt(); }

    /// As set, else those of a decimal field. With 0, as many are shown as the value has.
    int DecimalPlaces() const;
    /// 0 to 4.
    void SetDecimalPlaces(int places);
    void SetShowSpinButtons(bool shown);
    void StepUp() { Step(increment); }
    void StepDown() { Step(-increment); }
    /// The narrowest of the field's range, its type's, and the control's own.
    Limits EffectiveLimits() const;

    /// When false, leaving an emptied edit puts in 0, or the minimum.
    bool allowEmpty = true;
    /// Unless set: when there are decimal places, or the field holds fractions.
    std::optional<bool> allowFractional;
    bool allowNegative = false;
    Decimal increment = 1;
    std::optional<Decimal> minValue;
    std::optional<Decimal> maxValue;

protected:
    void Display(const Variant& value) override;
    void ShowField(const Field& field) override;
    void WriteField(Field& field) override;
    void Settle() override;
    bool Admits(QString& proposed) const override;
    void Typed() override;
    bool HandleKey(QKeyEvent& key) override;

private:
    bool IsFractional() const;
    Limits FieldLimits() const;
    void FormatValue(const Decimal& value);
    void Step(const Decimal& distance);

    std::optional<int> decimalPlaces_;
    QWidget* spinButtons_ = nullptr;
    bool typing_ = false;
};
