// The firms and institutions that buy services.
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct TOsobaKontaktowa {
    QString nazwisko = {};
    QString kontakt = {};
    QString uwagi = {};
};

struct TKontrahent {
    static std::optional<TKontrahent> LoadById(int id);
    /// False when something refers to it.
    static bool Delete(int id);
    /// Its own codes and names of services.
    static bool HasServiceCodes(int id);
    static void DeleteServiceCodes(int id);

    int id_kontr = 0;
    QString nazwa = {};
    QString nip = {};
    QString ulica = {};
    QString kod_poczt = {};
    QString miejscowosc = {};
    QString telefon = {};
    QString fax = {};
    QString email = {};
    std::vector<TOsobaKontaktowa> persons = {};
};

/// A contractor's own codes and names of the catalogue's services.
namespace TPrzekodowanieUslug {
bool Exists(int contractorId);
/// The contractor's mapping goes; the contractor stays.
void Delete(int contractorId);
} // namespace TPrzekodowanieUslug
