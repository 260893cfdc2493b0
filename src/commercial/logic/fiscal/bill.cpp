/*
 * Works out item values and bill totals as decimals and turns them into whole grosze at the end,
 * so Total adds unrounded items and TotalGrosze rounds once.
 */
#include "commercial/logic/fiscal/bill.h"

#include "commercial/logic/amounts.h"

namespace {

int Grosze(const Decimal& amount)
{
    return RoundHalfToEven(amount * 100, 0).ToInt();
}

} // namespace

Decimal TBillItem::Value() const
{
    // 20.00 less 10 percent is 18.00, but an amount of 1.99 beside the percent makes it 18.01.
    const bool percentOnly = discountPercent > 0 && discountAmount.IsZero();
    return (unitPrice - (percentOnly ? unitPrice * discountPercent / 100 : discountAmount)) * quantity;
}

int TBillItem::PriceGrosze() const
{
    return Grosze(unitPrice);
}

int TBillItem::QuantityDecimals() const
{
    return quantity.ToString().section(',', 1).size();
}

int TBillItem::QuantityDigits() const
{
    return quantity.ToString().remove(',').toInt();
}

int TBillItem::ValueGrosze() const
{
    // 299 grosze by 1,5 is 448.5, which rounds to the even 448.
    return RoundHalfToEven(PriceGrosze() * quantity, 0).ToInt();
}

Decimal TBill::Total() const
{
    Decimal total;
    for (const TBillItem& item : items)
        total += item.negative ? -item.Value() : item.Value();
    return total;
}

int TBill::TotalGrosze() const
{
    return Grosze(Total());
}
