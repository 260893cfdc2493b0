/*
 * Reads, copies, withdraws and deletes rows of poz_deklaracja, with the rules kept inside the SQL
 * statements themselves. Copying, withdrawing and deleting match nr_inst_rum against
 * OwnInstallation() with IS NOT DISTINCT FROM, so an absent number matches rows without one; the
 * lookups by patient or id ignore the installation. Replacing a declaration takes two calls,
 * WithdrawDeclarations for the old row and CreateDeclarationVersion for its copy. The routines for
 * many ids return the ids that the statement touched, and their single-id forms succeed when that
 * list holds one.
 */
#include "declarations/logic/declarations.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"

namespace TPF_Dekl_FunDod {

namespace {

// One allowed pair of profession and list. A profession with two lists has two rows, so the
// lookups in both directions can scan the same table.
struct Eligibility {
    const char* profession;
    const char* list;
};

/// Doctors, school hygienists, nurses and midwives; the lists of doctors, school medicine, nurses and midwives.
constexpr Eligibility kEligibility[] = {{"11", "L"}, {"7", "S"},  {"8", "S"}, {"18", "P"},
                                        {"18", "S"}, {"19", "O"}, {"19", "S"}};

// The INSERT names no columns, so the SELECT must keep the column order of poz_dekl_zamr. The left
// joins keep declarations without a submitter or doctor; with no submitter the residence-card flag
// becomes 'N'.
void FreezeDeclarations(const Variant& declarations)
{
    db::Execute(R"sql(
        INSERT INTO poz_dekl_zamr
        SELECT d.lid_dekl, l.pesel, l.nr_prawa_zawodu, z.nazwisko, z.imie_1, z.imie_2, z.data_ur,
               CASE WHEN z.nr_kartypobytu IS NULL THEN 'N' ELSE 'T' END,
               p.miasto, p.kod_miejsc, p.kod_teryt, p.kod_poczt, p.ulica, p.nr_domu, p.nr_lokalu,
               p.asz_miasto, p.asz_kod_miejsc, p.asz_kod_teryt, p.asz_kod_poczt, p.asz_ulica, p.asz_nr_domu, p.asz_nr_lokalu
          FROM poz_deklaracja d
          JOIN pacjent p ON p.id_pac = d.id_pac_podop
          LEFT JOIN pacjent z ON z.id_pac = d.id_pac_zglasz
          LEFT JOIN lekarz l ON l.id_lekarza = d.id_pers
         WHERE d.lid_dekl = ANY(:0))sql",
                declarations);
}

} // namespace

Variant ToList(const std::vector<int>& ids)
{
    return Variant(Variant::List(ids.begin(), ids.end()));
}

QString OwnInstallation()
{
    return GetInstallationNumber();
}

bool HasDeclarationOnDate(int patient, QDate date)
{
    // BETWEEN includes both ends, so a declaration still counts on its day of withdrawal. One that
    // was never withdrawn runs to infinity.
    return db::Exists(R"sql(
        SELECT 1 FROM poz_deklaracja
         WHERE id_pac_podop = :0 AND :1 BETWEEN d_podpisania AND coalesce(d_wycof, 'infinity'))sql",
                      patient, date.isValid() ? date : Today());
}

int CountDeclarationsWithStatus(int patient, const QString& status)
{
    return db::Scalar<int>(R"sql(SELECT count(*) FROM poz_deklaracja WHERE id_pac_podop = :0 AND st_deklar = :1)sql",
                           patient, status);
}

int GetDeclarationPatient(int declaration)
{
    return db::Scalar<int>(R"sql(SELECT id_pac_podop FROM poz_deklaracja WHERE lid_dekl = :0)sql", declaration);
}

std::optional<DeclarationOnList> FindDeclarationOfType(int patient, const QString& list)
{
    // Descending order puts true before false, so an active row wins over withdrawn ones. Among
    // several withdrawn rows the choice is not defined.
    const auto row = db::FirstRow(R"sql(
        SELECT lid_dekl, st_deklar = '0' FROM poz_deklaracja WHERE id_pac_podop = :0 AND typ_dekl = :1
         ORDER BY 2 DESC LIMIT 1)sql",
                                  patient, list);
    return row ? std::optional(DeclarationOnList{(*row)[0].AsInt(), (*row)[1].AsBool()}) : std::nullopt;
}

int CreateDeclarationVersion(int declaration, const VersionChanges& changes)
{
    // A parameter that arrives as null keeps the old value through coalesce. The personal data
    // come from pacjent, for the new patient if one is given; the surname is split at its first
    // hyphen, so "Nowak-Kowalska" gives "Nowak" and "Kowalska", and "Nowak" gives a null second
    // part. The id, status and export state are not listed, so the table's defaults set them. The
    // old row's status is not tested, which lets callers withdraw it first and copy it afterwards.
    return db::Scalar<int>(R"sql(
        INSERT INTO poz_deklaracja (
               nr_inst_rum, typ_dekl, id_pac_zglasz, id_pers, d_podpisania,
               id_pac_podop, nazwisko, nazwisko_cz2, nazwisko_rodowe, imie, imie_2, pesel, plec, d_urodz,
               podtyp_dekl, id_dok_ue, typ_podopiecz, wskaznik, kod_platnika, tytul_prawa, nr_kol_wyb, rok_szkolny,
               ms_id_szkoly, ms_typ_szkoly, ms_klasa, ms_klasa_symbol, ms_czy_prof_fluor, idk_jos_zloz, status_nr_pesel,
               prod_jedn, kod_prod, wyroznik, id_ubezp, kapitacja)
        SELECT d.nr_inst_rum, coalesce(:2, d.typ_dekl), coalesce(:3, d.id_pac_zglasz), coalesce(:4, d.id_pers),
               coalesce(:5, d.d_podpisania),
               p.id_pac, trim(split_part(p.nazwisko, '-', 1)), nullif(trim(substring(p.nazwisko FROM '-(.*)')), ''),
               p.nazw_pan, p.imie_1, p.imie_2, p.pesel, p.plec, p.data_ur,
               d.podtyp_dekl, d.id_dok_ue, d.typ_podopiecz, d.wskaznik, d.kod_platnika, d.tytul_prawa, d.nr_kol_wyb,
               d.rok_szkolny, d.ms_id_szkoly, d.ms_typ_szkoly, d.ms_klasa, d.ms_klasa_symbol, d.ms_czy_prof_fluor,
               d.idk_jos_zloz, d.status_nr_pesel, d.prod_jedn, d.kod_prod, d.wyroznik, d.id_ubezp, d.kapitacja
          FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = coalesce(:6, d.id_pac_podop)
         WHERE d.lid_dekl = :0 AND d.nr_inst_rum IS NOT DISTINCT FROM :1
        RETURNING lid_dekl)sql",
                           declaration, OwnInstallation(), changes.list, changes.submittedBy, changes.staff,
                           changes.signedOn, changes.patient);
}

bool ChangeDeclarationStatus(int declaration, QDate withdrawnOn, const QString& status)
{
    return WithdrawDeclarations({declaration}, withdrawnOn, status).size() == 1;
}

std::vector<int> WithdrawDeclarations(const std::vector<int>& declarations, QDate withdrawnOn, const QString& status)
{
    const Variant ids = ToList(declarations);
    return db::InTransaction([&] {
        // A null date passes the signing test and makes each row end on its own d_podpisania. With
        // a date, a declaration signed on 10 March is left alone by a withdrawal on 5 March, but
        // one on 10 March itself goes through. Testing st_deklar here keeps a second call from
        // overwriting an earlier withdrawal.
        const std::vector<int> withdrawn = db::Column<int>(R"sql(
            UPDATE poz_deklaracja
               SET st_deklar = :2, d_wycof = coalesce(:3, d_podpisania),
                   m_mod = localtimestamp, uzy_mod = (SELECT get_dbap_user())
             WHERE lid_dekl = ANY(:0) AND nr_inst_rum IS NOT DISTINCT FROM :1 AND st_deklar = '0'
               AND coalesce(d_podpisania <= :3, true)
            RETURNING lid_dekl)sql",
                                                           ids, OwnInstallation(), status, withdrawnOn);
        // Freezes the returned ids, not the requested ones, so that refused declarations get no
        // frozen row. It shares the transaction with the update.
        if (!withdrawn.empty())
            FreezeDeclarations(ToList(withdrawn));
        return withdrawn;
    });
}

bool DeleteUnexportedDeclaration(int declaration)
{
    // An id that does not exist or belongs to another installation also gives false.
    return DeleteUnexportedDeclarations({declaration}).size() == 1;
}

std::vector<int> DeleteUnexportedDeclarations(const std::vector<int>& declarations)
{
    // Their frozen rows go with them.
    return db::Column<int>(R"sql(
        DELETE FROM poz_deklaracja
         WHERE lid_dekl = ANY(:0) AND nr_inst_rum IS NOT DISTINCT FROM :1 AND st_exp = 'A'
        RETURNING lid_dekl)sql",
                           ToList(declarations), OwnInstallation());
}

QStringList GetPozContractNumbers()
{
    QStringList numbers;
    for (const QString& value : db::Column<QString>(R"sql(
             SELECT wartosc FROM kfg_wart_param
              WHERE (kod_systemu, sekcja_kfg, r_obiektu, id_obiektu) = ('QOLT', 'ORGANIZACJA', 'X', 'X')
                AND kod_par_kfg LIKE 'POZ\_UMOWA\_NR\_%'
              ORDER BY kod_par_kfg)sql")) {
        // The numbers end at the first empty entry: "A,B,,C" gives A and B. Without an empty entry
        // indexOf gives -1, and mid with length -1 takes the whole list.
        const QStringList listed = value.split(',');
        numbers += listed.mid(0, listed.indexOf(QString()));
    }
    // The first occurrence stays, so the order by kod_par_kfg is kept.
    numbers.removeDuplicates();
    return numbers;
}

QStringList ProfessionCodeToListTypes(const QString& profession)
{
    // Profession "18" gives P and S; an unknown code gives an empty list, which matches no row
    // when bound to ANY.
    QStringList lists;
    for (const Eligibility& pair : kEligibility)
        if (profession == pair.profession)
            lists << pair.list;
    return lists;
}

QStringList StaffKindToProfessionCodes(const QString& list)
{
    // List "S" gives 7, 8, 18 and 19, in the order of the table.
    QStringList professions;
    for (const Eligibility& pair : kEligibility)
        if (list == pair.list)
            professions << pair.profession;
    return professions;
}

} // namespace TPF_Dekl_FunDod
