// The price of a service chosen for a visit, from the price list or from a contract's package.
#pragma once

#include "commercial/logic/codes.h"
#include "platform/values/decimal.h"

#include <QDate>

struct TWybranaUsluga {
    /// `source` is a PriceSource and `packageId` a kom_umowa_pakiety; either id may be 0. Nothing when the service has
    /// no price from that source on that day.
    static std::optional<TWybranaUsluga> CreateForService(int serviceId, const QString& source, QDate date,
                                                          int packageId = 0, int patientId = 0);

    /// The patient's price may then be set anywhere from `cena_min` to `cena_max`.
    bool HasPriceRange() const { return cena_min > 0 && cena_max > 0; }
    /// The PaymentStatus with which it enters a visit.
    const char* FirstStatus() const;

    int id_uslugi = 0;
    QString kod = {};
    QString nazwa = {};
    /// A PriceSource.
    QString rodzaj = {};
    bool czy_platna_z_gory = false;
    bool czy_wymaga_skier = false;

    Decimal cena = {};
    Decimal cena_min = {};
    Decimal cena_max = {};
    Decimal cena_jedn_pac = {};
    Decimal oplata_kontr = {};
    QString stawka_ptu = {};

    // All empty for the price list.
    int id_pakietu = 0;
    int id_umowy = 0;
    int id_umowy_podst = 0;
    int id_upak = 0;
    /// The contract serves only its beneficiaries.
    bool czy_zamknieta = false;
    QString nr_karty = {};
};
