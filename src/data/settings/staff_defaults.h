// The values that a staff member's new visits start with, kept for each year.
#pragma once

#include "data/settings/setting.h"

#include <QString>

struct TParDomPers {
    /// This staff member is the logged-on user's default doctor.
    bool IsDefaultDoctor = false;
    QString Wizyta;
    QString NrUmowyPoz;
    QString RodzPrzyj;
    QString TrybPrzyjecia;
    QString RodzWizyty;
    QString Jos;
    QString KodSwiadcz;
    QString PodtypSwiadcz;
    QString TypSwiadczHosp;
    QString ProdKontr;
    QString Wyroznik;
    QString ProdJedn;
    QString UmowaNr;
    QString SposobRozl;
    QString TypZleceniodawcy;
    QString InstZlec;
    QString KodRes8;
    QString KodRes7;

    bool operator==(const TParDomPers&) const = default;
};

/// Without a year each routine takes the working year. A user or resource that is no staff member has empty defaults.
namespace TPF_SysAdmin_FunDod {

TParDomPers LoadStaffDefaults(int staff);
TParDomPers LoadStaffDefaultsForYear(int staff, int year);
TParDomPers LoadUserStaffDefaults(int user);
TParDomPers LoadUserStaffDefaultsForYear(int user, int year);
TParDomPers LoadResourceStaffDefaults(const QString& resource);

/// The staff member (id_lekarza) whom the logged-on user works for by default.
inline constexpr TextSetting GetDefaultDoctor{"ORGANIZACJA.DOM\\LEKARZ", "U"};

/// Whether saving also stores `IsDefaultDoctor` as the logged-on user's setting.
enum class DefaultDoctor { Leave, Store };

void SaveStaffDefaults(int staff, const TParDomPers& defaults, DefaultDoctor defaultDoctor);
void SaveStaffDefaultsForYear(int staff, int year, const TParDomPers& defaults, DefaultDoctor defaultDoctor);

} // namespace TPF_SysAdmin_FunDod
