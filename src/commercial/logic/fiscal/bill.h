// What a fiscal device is given to print: a receipt with its items, or a cash document.
#pragma once

#include "platform/values/decimal.h"

#include <vector>

struct TBillItem {
    /// After the discount, and not rounded.
    Decimal Value() const;

    // For devices that take whole numbers; the quantity 1,5 is the digits 15 with 1 decimal.
    int PriceGrosze() const;
    int QuantityDecimals() const;
    int QuantityDigits() const;
    /// Before the discount.
    int ValueGrosze() const;

    QString name = {};
    Decimal quantity = {};
    /// Gross.
    Decimal unitPrice = {};
    /// "A" to "G".
    QString vatLetter = {};
    QString unit = {};
    /// A returned item.
    bool negative = false;
    Decimal discountPercent = {};
    /// For one unit. Given beside a percent, it is that percent as it was rounded and charged, and so it decides.
    Decimal discountAmount = {};
};

struct TBill {
    enum class Kind { Receipt, Invoice };

    Decimal Total() const;
    int TotalGrosze() const;

    Kind kind = Kind::Receipt;
    /// An invoice comes with its own; that of a receipt is written by the device.
    QString number = {};
    bool cardPayment = false;
    // Of an invoice.
    QString taxNumber = {};
    QString buyer = {};
    std::vector<TBillItem> items = {};
};

struct TFiscalDocument {
    enum class Kind { CashIn, CashOut };

    Kind kind = Kind::CashIn;
    /// The document's number.
    QString text = {};
    Decimal amount = {};
};
