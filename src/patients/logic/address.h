// A postal address as it is shown and printed.
#pragma once

#include <QString>

struct Address {
    QString street = {};
    QString house = {};
    QString flat = {};
    QString postalCode = {};
    QString city = {};

    /// From a query's row or a dataset with the columns ulica, nr_domu, nr_lokalu, kod_poczt and miasto.
    /// The prefix "asz_" gives a patient's registered address.
    template <class Record>
    static Address Of(Record&& record, const QString& prefix = {})
    {
        const auto text = [&](const char* column) { return record[QString(prefix + column)].AsString(); };
        return {text("ulica"), text("nr_domu"), text("nr_lokalu"), text("kod_poczt"), text("miasto")};
    }

    bool operator==(const Address&) const = default;
};

namespace TPF_Pacjent_FunDod {

enum class AddressLines { One, Two };

/// "00-950 Warszawa, ul. Prosta 5/2", leaving out what is missing; `fallback` when everything is.
QString FormatAddress(const Address& address, AddressLines lines = AddressLines::One, const QString& fallback = {});

} // namespace TPF_Pacjent_FunDod
