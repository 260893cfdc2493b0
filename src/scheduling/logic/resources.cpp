/*
 * Writes staff, places and units through to the tables zasob and ter_r_wydarz, and looks up the
 * links between resources, users and units. The inserts, updates and deletions go through Change,
 * which pairs the statement with the refresh of the dictionaries. Places and visit types are
 * deleted if possible, and otherwise switched to an inactive state.
 */
#include "scheduling/logic/resources.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

namespace {

constexpr int kNameLength = 70;
constexpr int kShortNameLength = 32;

// Kinds outside the table fall into the group "XXX".
QString StaffGroup(const QString& staffKind)
{
    static const QHash<QString, QString> groups{{"11", "LEK"}, {"12", "LEK"}, {"18", "PIE"}, {"19", "POL"}};
    return groups.value(staffKind, "XXX");
}

QString FullName(const StaffName& name)
{
    // UpdateStaffResource compares the stored name with this result, so a different format or cut
    // here would make existing names look changed by hand.
    return QString(name.surname + ' ' + name.firstNames).left(kNameLength);
}

/// Runs a change of the table and lets the dictionaries over it forget what they knew.
template <class... Values>
void Change(const QString& table, const QString& sql, const Values&... values)
{
    db::Execute(sql, values...);
    // Invalidated only after the statement, since a dictionary reloaded before it would pick up
    // the old rows again.
    Slu().InvalidateTable(table);
}

} // namespace

namespace TPF_Rezerwacje_FunDod {

// The login in upper case becomes both the key and the mnemonic code. A user id of 0 is stored as
// NULL, which GetResourceUser reports as no user.
void InsertStaffResource(const StaffResource& staff, const QString& login)
{
    Change("zasob", R"sql(
        INSERT INTO zasob (idk_zas, kod_mnem, nazwa, nazwa_krotka, stan_dostepn, typ, podtyp, zas_uzy, id_lekarza,
                           czy_predef, rowver)
        VALUES (:0, :0, :1, :2, :3, 'OSO', :4, :5, :6, '0', 1))sql",
           login.toUpper(), FullName(staff.name), staff.name.surname.left(kShortNameLength), staff.active ? "D" : "Z",
           StaffGroup(staff.staffKind), Variant(staff.userId).NullIfZero(), staff.staffId);
}

// Finds the row by id_lekarza, as the key came from the login. If the old name gives "A B", a
// stored "A B" is replaced and a stored "Dr A B" stays. The short name has no such protection and
// is overwritten each time.
void UpdateStaffResource(const StaffResource& staff, const StaffName& oldName)
{
    Change("zasob", R"sql(
        UPDATE zasob
           SET nazwa_krotka = :1, stan_dostepn = :2, typ = 'OSO', podtyp = :3, zas_uzy = :4, rowver = 1,
               nazwa = CASE nazwa WHEN :5 THEN :6 ELSE nazwa END
         WHERE id_lekarza = :0)sql",
           staff.staffId, staff.name.surname.toUpper().left(kShortNameLength), staff.active ? "D" : "Z",
           StaffGroup(staff.staffKind), Variant(staff.userId).NullIfZero(), FullName(oldName), FullName(staff.name));
}

void RemoveStaffResource(int staffId)
{
    // The database function does the work; going through Change still refreshes the dictionaries
    // over zasob.
    Change("zasob", R"sql(SELECT zasob_usunLekarza(:0))sql", staffId);
}

void DeletePlaceResource(const QString& place)
{
    // The update runs only when UnlessReferenced returns false; the row then stays for those that
    // refer to it, with the state 'Z'.
    if (!db::UnlessReferenced(
            [&] { Change("zasob", R"sql(DELETE FROM zasob WHERE idk_zas = :0 AND typ = 'MIE')sql", place); }))
        Change("zasob", R"sql(UPDATE zasob SET stan_dostepn = 'Z' WHERE idk_zas = :0)sql", place);
}

// The unit's code serves as the key of the visit type too, which is how the update and the
// deletion find the row by the unit alone.
void InsertVisitType(const VisitTypeOfUnit& type)
{
    // The lengths of the visits and their names are the table's defaults.
    Change("ter_r_wydarz", R"sql(
        INSERT INTO ter_r_wydarz (id_r_wyd, idk_jos, nazwa, dom_nr_kom_org, specj_kom_org, st_aktual)
        VALUES (:0, :0, :1, :2, :3, :4))sql",
           type.unitCode, type.name, type.cellNumber, type.speciality, type.active ? "A" : "N");
}

void UpdateVisitType(const VisitTypeOfUnit& type)
{
    Change("ter_r_wydarz", R"sql(
        UPDATE ter_r_wydarz SET idk_jos = :0, nazwa = :1, dom_nr_kom_org = :2, specj_kom_org = :3, st_aktual = :4
         WHERE id_r_wyd = :0)sql",
           type.unitCode, type.name, type.cellNumber, type.speciality, type.active ? "A" : "N");
}

void DeleteVisitType(const QString& unitCode)
{
    // Same fallback as for places, with st_aktual 'N' as the retired state.
    if (!db::UnlessReferenced(
            [&] { Change("ter_r_wydarz", R"sql(DELETE FROM ter_r_wydarz WHERE id_r_wyd = :0)sql", unitCode); }))
        Change("ter_r_wydarz", R"sql(UPDATE ter_r_wydarz SET st_aktual = 'N' WHERE id_r_wyd = :0)sql", unitCode);
}

int GetResourceUser(const QString& resource)
{
    const Variant user = db::Scalar(R"sql(SELECT zas_uzy FROM zasob WHERE idk_zas = :0)sql", resource);
    if (!user.HasValue())
        throw ConversionError(Format("Zasób [%s] nie jest powiązany z użytkownikiem.", resource));
    return user.AsInt();
}

QString GetVisitTypeUnit(const QString& visitType)
{
    if (visitType.isEmpty())
        return {};
    return db::Scalar<QString>(R"sql(SELECT idk_jos FROM ter_r_wydarz WHERE id_r_wyd = :0)sql", visitType);
}

QString GetUserResource(int userId)
{
    // One user may have several resources; the order makes the choice the same on each call.
    return db::Scalar<QString>(R"sql(SELECT idk_zas FROM zasob WHERE zas_uzy = :0 ORDER BY idk_zas LIMIT 1)sql",
                               userId != 0 ? userId : AppCtxGeneral().GetUserId());
}

} // namespace TPF_Rezerwacje_FunDod
