// The header of a prescription (recepta). Its members are named after the columns; 0 and no date are stored as NULL.
#pragma once

#include "data/settings/setting.h"

struct TNumerRecepty;

struct TRecepta {
    /// "X" stands for none.
    struct PayerAndEntitlement {
        QString payer = "X";
        QString entitlement = "X";
    };

    /// Issued by the logged-on user.
    explicit TRecepta(int id = 0);

    /// False when there is no such prescription.
    bool Load();
    /// Gives it a new id_recepty.
    void Insert();
    /// Becomes a new, unnumbered prescription with the stored header. That drug line moves to it; without one, all the
    /// lines are copied. False when there is no such prescription.
    bool Duplicate(int line = 0);
    void Delete() const;

    static void SetNumber(int prescription, const TNumerRecepty& number);
    static PayerAndEntitlement GetDefaultPayerAndEntitlement(int patient, QDate day);
    /// The drugs of all the visit's prescriptions, each with its amount, dosage and recommendations.
    static QString GetVisitDrugsText(int visit, const QString& separator);

    int id_recepty;
    int id_pac = 0;
    int id_opi = 0;
    int uzy_wyst;
    /// The member of staff whose account is uzy_wyst; only read.
    int id_lekarza = 0;
    QString idk_jos_wyst;
    QDateTime dt_wyst;
    QDate dt_realizacji_od;
    QString id_plat;
    QString nr_umowy;
    QString upr_dod;
    QString upr_typu_p;
    QString adnotacja;
    bool czy_bez_numeru = false;
};

inline constexpr NumberSetting GetMaxDrugsPerPrescription{"ORGANIZACJA.RECEPTA\\LICZBA_LEKOW", "UX", 5, 1, 5};

namespace TPF_Gabinet_FunDod {

void MarkPrescriptionPrinted(int prescription);

} // namespace TPF_Gabinet_FunDod
