/*
 * Keeps a staff member's visit defaults as code and value rows in par_dom_pers, one set for each
 * staff member and year. A load starts from an empty TParDomPers and fills the members whose codes
 * have rows; a save deletes the set and inserts it anew, leaving out empty texts. Both walk the
 * same key table, which keeps reading and writing in step. The user and resource variants first
 * look up the staff id, then take the same path. The default doctor flag is no row of the set but
 * comes from the separate DefaultDoctorId setting.
 */
#include "data/settings/staff_defaults.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"

namespace TPF_SysAdmin_FunDod {

namespace {

// An entry here makes a member both loaded and saved. A text member without one would come back
// empty after a save and a load.
constexpr std::pair<const char*, QString TParDomPers::*> kKeys[] = {
    {"WIZYTA", &TParDomPers::Wizyta},
    {"NR_UMOWY_POZ", &TParDomPers::NrUmowyPoz},
    {"RODZ_PRZYJ", &TParDomPers::RodzPrzyj},
    {"TRYB_PRZYJECIA", &TParDomPers::TrybPrzyjecia},
    {"RODZ_WIZYTY", &TParDomPers::RodzWizyty},
    {"JOS", &TParDomPers::Jos},
    {"KOD_SWIADCZ", &TParDomPers::KodSwiadcz},
    {"PODTYP_SWIADCZ", &TParDomPers::PodtypSwiadcz},
    {"TYP_SWIADCZ_HOSP", &TParDomPers::TypSwiadczHosp},
    {"PROD_KONTR", &TParDomPers::ProdKontr},
    {"WYROZNIK", &TParDomPers::Wyroznik},
    {"PROD_JEDN", &TParDomPers::ProdJedn},
    {"UMOWA_NR", &TParDomPers::UmowaNr},
    {"SPOSOB_ROZL", &TParDomPers::SposobRozl},
    {"TYP_ZLECENIODAWCY", &TParDomPers::TypZleceniodawcy},
    {"INST_ZLEC", &TParDomPers::InstZlec},
    {"KODRES8", &TParDomPers::KodRes8},
    {"KODRES7", &TParDomPers::KodRes7},
};

} // namespace

TParDomPers LoadStaffDefaults(int staff)
{
    return LoadStaffDefaultsForYear(staff, AppCtxGeneral().GetWorkYear());
}

TParDomPers LoadStaffDefaultsForYear(int staff, int year)
{
    TParDomPers defaults;
    for (const db::Row& row :
         db::Rows(R"sql(SELECT kod, wartosc FROM par_dom_pers WHERE id_pers = :0 AND rok = :1)sql", staff, year))
        for (const auto& [key, member] : kKeys)
            if (row["kod"] == key)
                defaults.*member = row["wartosc"].AsString();
    // The setting holds the id as text, so the number is turned into text for the comparison.
    defaults.IsDefaultDoctor = DefaultDoctorId() == QString::number(staff);
    return defaults;
}

TParDomPers LoadUserStaffDefaults(int user)
{
    return LoadUserStaffDefaultsForYear(user, AppCtxGeneral().GetWorkYear());
}

TParDomPers LoadUserStaffDefaultsForYear(int user, int year)
{
    const int staff = db::Scalar<int>(R"sql(SELECT id_lekarza FROM lekarz WHERE kod_uz_dbap = :0)sql", user);
    // An id of 0 means that no staff member was found; the flag IsDefaultDoctor then stays false
    // too.
    return staff ? LoadStaffDefaultsForYear(staff, year) : TParDomPers{};
}

TParDomPers LoadResourceStaffDefaults(const QString& resource)
{
    const int staff = db::Scalar<int>(R"sql(SELECT id_lekarza FROM zasob WHERE idk_zas = :0)sql", resource);
    return staff ? LoadStaffDefaults(staff) : TParDomPers{};
}

void SaveStaffDefaults(int staff, const TParDomPers& defaults, DefaultDoctor defaultDoctor)
{
    SaveStaffDefaultsForYear(staff, AppCtxGeneral().GetWorkYear(), defaults, defaultDoctor);
}

void SaveStaffDefaultsForYear(int staff, int year, const TParDomPers& defaults, DefaultDoctor defaultDoctor)
{
    // The delete and the inserts take effect together at Commit, so a failed insert cannot leave
    // the year with half a set.
    db::Transaction transaction;
    db::Execute(R"sql(DELETE FROM par_dom_pers WHERE id_pers = :0 AND rok = :1)sql", staff, year);
    for (const auto& [key, member] : kKeys)
        if (!(defaults.*member).isEmpty())
            db::Execute(R"sql(INSERT INTO par_dom_pers (id_pers, rok, kod, wartosc) VALUES (:0, :1, :2, :3))sql", staff,
                        year, key, defaults.*member);
    // Leave keeps the setting as it is, whatever the flag in `defaults` says.
    if (defaultDoctor == DefaultDoctor::Store)
        DefaultDoctorId.Save(defaults.IsDefaultDoctor ? QString::number(staff) : QString());
    transaction.Commit();
}

} // namespace TPF_SysAdmin_FunDod
