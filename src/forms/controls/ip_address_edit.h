// The edit of an IPv4 address.
#pragma once

#include "forms/controls/edits.h"

#include <array>

struct TIPAddrRange {
    int lowerLimit = 0;
    int upperLimit = 255;
};

/// The first part is the highest byte; a part that is missing or no number counts as 0.
quint32 IPStringToAddress(const QString& text);

class TIPAddressControl : public TtvCustomEdit {
public:
    TIPAddressControl();

    /// Empty while the control is blank.
    QString IPAddress() const;
    /// Parts that the text lacks stay as they are; a wrong part blanks the control.
    void SetIPAddress(const QString& address) { SetValue(address); }
    quint32 Address() const { return IPStringToAddress(text()); }
    void SetAddress(quint32 address);
    /// Counted from 0, left to right.
    int Part(int index) const { return int(Address() >> 8 * (3 - index) & 0xFF); }
    /// Raises for a value outside the part's range.
    void SetPart(int index, int value);

    std::array<TIPAddrRange, 4> ranges;

protected:
    void Display(const Variant& value) override;
    void Settle() override;
    bool Admits(QString& proposed) const override;

private:
    void CheckRange(int index, int value) const;
};
