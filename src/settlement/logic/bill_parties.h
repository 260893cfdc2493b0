// The four parties that every bill to the payer prints: issuer, seller, recipient and buyer.
#pragma once

#include <QString>

struct TDaneWystawcy {
    QString Wystawca;
    QString Sprzedawca;
    QString Odbiorca;
    QString Nabywca;
    QString NipSprzedawcy;
    QString KontoSprzedawcy;
    QString MiejscowoscSprzedawcy;
};

namespace TPF_RozlNfz_FunDod {

/// A party that no institution row names keeps what the record held.
void FillBillParties(TDaneWystawcy& parties);

} // namespace TPF_RozlNfz_FunDod
