// What the clinic sells: services and their ranges, price lists and ready-made packages.
// In the checks `id` is the record being edited, 0 for a new one; LoadById gives nothing for a missing row.
#pragma once

#include "platform/values/variant.h"

namespace db {
class Row;
}

struct TZakresUslug {
    static bool CodeExists(int id, const QString& code);
    static bool RegisterNameExists(int id, const QString& name);
    static bool RegisterNumberExists(int id, int number);
    static bool IsUnused(int id);
    /// False when a service belongs to it.
    static bool Delete(int id);
};

struct TUsluga {
    static std::optional<TUsluga> LoadById(int id);
    static bool CodeExists(int id, const QString& code);
    static bool ReceiptNameExists(int id, const QString& name);
    static bool RegisterNumberExists(int id, int number);
    /// False when something refers to it.
    static bool Delete(int id);

    int id_uslugi = 0;
    int id_zakresu = 0;
    QString kod = {};
    QString nazwa = {};
    QString nazwa_paragon = {};
    bool czy_aktualna = false;
    bool czy_kompleksowa = false;
    bool czy_platna_z_gory = false;
    bool czy_wymaga_skier = false;
    /// By the price list in force today, if there is one.
    std::optional<Decimal> cena = {};
    QString stawka_ptu = {};
    /// The idk_jos of the cells that offer it.
    QStringList cells = {};
    /// Of a complex service.
    std::vector<TUsluga> components = {};
};

struct TPozycjaCennika {
    int id_uslugi = 0;
    Decimal cena = {};
    QString stawka_ptu = {};
};

struct TCennik {
    static std::optional<TCennik> LoadById(int id);
    /// Another price list without an end starts before the date.
    static bool OpenListStartsBefore(int id, QDate date);
    /// An invalid `to` is an open end. Of another list without an end only the first day counts.
    static bool Overlaps(int id, QDate from, QDate to);
    /// The service's position in the list is replaced; without a price it has none.
    static void ReplacePosition(const Variant& id, const Variant& serviceId, const Variant& price,
                                const Variant& lowest, const Variant& highest, const Variant& vatLetter);

    int id_cennika = 0;
    QString nazwa = {};
    QDate data_od = {};
    QDate data_do = {};
    std::vector<TPozycjaCennika> positions = {};
};

/// A service of a ready-made package, or of a contract's.
struct TPozycjaPakietu {
    int id_uslugi = 0;
    QString kod = {};
    QString nazwa = {};
    std::optional<Decimal> cena = {};
    QString stawka_ptu = {};
    std::optional<int> oplata_pac_pr = {};
    std::optional<Decimal> oplata_pac_zl = {};
    QString limit_okres = {};
    std::optional<int> limit_wartosc = {};
    bool czy_wymaga_skier = false;

    /// From a row with columns of these names.
    static TPozycjaPakietu Of(const db::Row& row);
};

struct TPakiet {
    static std::optional<TPakiet> LoadById(int id);
    static bool CodeExists(int id, const QString& code);

    int id_pakietu = 0;
    QString kod = {};
    QString nazwa = {};
    bool czy_aktualny = false;
    std::vector<TPozycjaPakietu> positions = {};
};
