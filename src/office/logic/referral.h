// A referral, order or certificate (skierowanie) with its named texts. Members are named after the columns; 0 and no
// date are stored as NULL.
#pragma once

#include <QDate>
#include <QMap>
#include <QString>

#include <optional>

namespace ReferralStatus {
inline constexpr auto kIssued = "W";
inline constexpr auto kRealised = "Z";
inline constexpr auto kOutdated = "N";
inline constexpr auto kRejected = "O";
} // namespace ReferralStatus

struct TSkierowanie {
    explicit TSkierowanie(int id = 0) : id_skier(id) {}
    static TSkierowanie CreateForVisit(int visit);

    /// Takes the patient, the date, the unit with its codes, the doctor and the main diagnosis from the visit id_opi.
    void LoadVisitDefaults();
    /// Stored by Insert. An empty text removes the name.
    void SetText(const QString& name, const QString& text);

    /// Gives it an id, a number and a coupon.
    void Insert();
    /// Frees its coupon.
    void Delete() const;

    static bool IsAutoNumbering();
    static bool PatientHasReferral(int patient, const QString& kind, const QString& status);
    static void SetStatus(int referral, const QString& status);
    /// Realised while a live result of that kind refers to it, otherwise issued. Other statuses stay.
    static void UpdateStatusFromResults(int referral, const QString& kind);
    /// An empty text deletes the stored one.
    static void SaveText(int referral, const QString& name, const QString& text);
    /// One line for each referral of the visit, with what it asks for.
    static QString GetVisitReferralsText(int visit, const QString& separator);

    int id_skier;
    int id_pac = 0;
    int id_opi = 0;
    /// The kind, such as "BLXXX", and its group, which Insert derives when it is empty.
    QString kod_elecz;
    QString t_elecz;
    QString nazwa;
    QString status = ReferralStatus::kIssued;
    QString nr_skierowania;
    QString nr_umowy;
    QString kat_skier;
    QDate dt_wystawienia;

    // Who refers; the institution -1 is the clinic itself.
    int id_inst_kier = -1;
    int id_lekarza_kier = 0;
    QString idk_jos_kier;
    QString jos_kier_kod_res7;
    QString jos_kier_kod_res8;

    // Where to
    int id_inst_do = 0;
    QString adres_inst_do;
    QString kod_res_8_do;

    // Why, and what for
    QString kod_ch;
    QDate dt_pierwszego_rozp;
    QDate data_wyk_do;
    QString czestosc_wyk;
    std::optional<int> liczba_wyk;
    int id_sz_kal = 0;
    QString czy_wymaga_leczenia_spec;
    QString czy_zdolny_do_podrozy;
    QString powod_niezd_do_podrozy;
    QString dokument;

    QMap<QString, QString> texts;
};
