/*
 * Keeps a payer contract as it stood before an import and afterwards brings the clinic's registers
 * into line with the payer's cells. Snapshot and ArchivePreviousVersion share state through
 * temporary tables: the copies must be taken before the import changes a contract table, and both
 * calls must run in the same transaction. The archive is then filled from the copies alone, so it
 * does not matter that the live plan has been replaced by then. FollowCell does not use the
 * copies; for the clinic's own cells it reads the live plan, which must be written first.
 */
#include "payer_import/logic/formats/contract_archive.h"

#include "data/db.h"
#include "platform/postgres/db.h"
#include "scheduling/logic/resources.h"

#include <array>

namespace contract_archive {

// The copies are temporary tables of the import's transaction, so the statements that read them are fragments:
// no schema knows them, and this module's tests run each of them.

/// The contract tables that the archive draws on, with the column of their year.
struct CopiedTable {
    // Also the stem of the copy's name: ps_umowy is copied to ps_umowy_temp, which
    // ArchivePreviousVersion spells out in its statements.
    const char* table;
    const char* yearColumn;
};
constexpr CopiedTable kCopiedTables[] = {{"ps_umowy", "umowa_rok"},
                                         {"ps_plan_miejsca", "umowa_rok"},
                                         {"ps_plan_umow", "umowa_rok"},
                                         {"ps_pakiety", "rok"},
                                         {"ps_pakiety_pozycje", "rok"}};

// Runs once per transaction, as a second call would find the temporary names taken. It needs an
// open transaction: under autocommit, ON COMMIT DROP would remove a copy as soon as it was
// created.
void Snapshot(int year)
{
    // Only the year's rows: the archive takes one contract of the year, and a clinic keeps years of them.
    for (const CopiedTable& copied : kCopiedTables) {
        // LIKE gives the copy the same columns in the same order, which the SELECT * of the next
        // statement relies on. A table name cannot be a bound parameter, so arg() puts it into the
        // text.
        db::Execute(QString(R"frag(CREATE TEMPORARY TABLE %1_temp (LIKE %1) ON COMMIT DROP)frag").arg(copied.table));
        db::Execute(QString(R"frag(INSERT INTO %1_temp SELECT * FROM %1 WHERE %2 = :0)frag")
                        .arg(copied.table, copied.yearColumn),
                    year);
    }
}

void ArchivePreviousVersion(const QString& contract, int year)
{
    // An empty archive starts at 1, and a highest id of 41 gives 42. This id ties the rows of the
    // five inserts below together.
    const int id = db::Scalar<int>(R"sql(SELECT COALESCE(MAX(id_umowy), 0) + 1 FROM ps_umowy_arch)sql");
    // The values are bound in the order contract, year, id, so the id is :2 although it stands
    // first in the select list. A contract that the copy does not hold adds no row.
    db::Execute(R"frag(
        INSERT INTO ps_umowy_arch (id_umowy, umowa_rok, umowa_nr, aneks_nr, data_podpisania, data_od, data_do,
                                   umowa_kwota, delegatura_rozliczajaca, rodzaj_swiadcz, kod_kontrah,
                                   aneks_data_podpisania, model_rozl)
        SELECT CAST(:2 AS integer), umowa_rok, umowa_nr, aneks_nr, data_podpisania, data_od, data_do, umowa_kwota,
               delegatura_rozliczajaca, rodzaj_swiadcz, kod_kontrah, aneks_data_podpisania, model_rozl
          FROM ps_umowy_temp WHERE umowa_nr = :0 AND umowa_rok = :1)frag",
                contract, year, id);
    db::Execute(R"frag(
        INSERT INTO ps_plan_miejsca_arch (id_umowy, kod_pozycji, kod_prod, wyroznik, miesiac, kod_nfz, komorka_liczba,
                                          maks_proc_utyl)
        SELECT CAST(:2 AS integer), kod_pozycji, kod_prod, wyroznik, miesiac, kod_nfz, komorka_liczba, maks_proc_utyl
          FROM ps_plan_miejsca_temp WHERE umowa_nr = :0 AND umowa_rok = :1)frag",
                contract, year, id);
    db::Execute(R"frag(
        INSERT INTO ps_plan_umow_arch (id_umowy, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu, umowa_liczba,
                                       umowa_cena, status_akt, nr_importu, okres_rozl, okres_spraw, schemat_rozl,
                                       proc_przen, umowa_wsp_cena, kod_grupy)
        SELECT CAST(:2 AS integer), kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu, umowa_liczba, umowa_cena, status_akt,
               nr_importu, okres_rozl, okres_spraw, schemat_rozl, proc_przen, umowa_wsp_cena, kod_grupy
          FROM ps_plan_umow_temp WHERE umowa_nr = :0 AND umowa_rok = :1)frag",
                contract, year, id);
    // The packages of the contract's own year: another year's package of the same id is another package.
    db::Execute(R"frag(
        INSERT INTO ps_pakiety_arch (id_umowy, id_pakietu, nazwa, rodzaj, kod_prod)
        SELECT DISTINCT CAST(:2 AS integer), pp.id_pakietu, pp.nazwa, pp.rodzaj, pp.kod_prod
          FROM ps_pakiety_temp pp, ps_plan_umow_temp pu
         WHERE pu.umowa_nr = :0 AND pu.umowa_rok = :1 AND pp.id_pakietu = pu.id_pakietu AND pp.rok = pu.umowa_rok)frag",
                contract, year, id);
    // The join yields a row for every plan row that names the package, so DISTINCT is needed:
    // twelve monthly rows naming a package with 3 positions join to 36 rows and end as 3.
    db::Execute(R"frag(
        INSERT INTO ps_pakiety_pozycje_arch (id_umowy, id_pakietu, kod_jedn, waga_bazowa, wspolczynnik, waga_efekt,
                                             krotnosc_schemat, miesiac_schemat)
        SELECT DISTINCT CAST(:2 AS integer), pp.id_pakietu, pp.kod_jedn, pp.waga_bazowa, pp.wspolczynnik, pp.waga_efekt,
               pp.krotnosc_schemat, pp.miesiac_schemat
          FROM ps_pakiety_pozycje_temp pp, ps_plan_umow_temp pu
         WHERE pu.umowa_nr = :0 AND pu.umowa_rok = :1 AND pp.id_pakietu = pu.id_pakietu AND pp.rok = pu.umowa_rok)frag",
                contract, year, id);
}

namespace {

// Finds an available unit by the payer code, or creates one. The code may come from any year, so a
// cell known from last year keeps its unit; the newest year decides when several match.
QString UnitOfCell(const Cell& cell)
{
    const QString found = db::Scalar<QString>(R"sql(
        SELECT j.idk_jos FROM jos j, jos_kody_nfz k
         WHERE k.idk_jos = j.idk_jos AND k.kod_nfz = :0 AND j.stan_dostepn = 'D'
         ORDER BY k.rok DESC LIMIT 1)sql",
                                              cell.code);
    if (!found.isEmpty())
        return found;
    // Units whose ids are not numbers take no part in the numbering.
    const QString id = db::Scalar<QString>(R"sql(
        SELECT CAST(COALESCE(MAX(CAST(idk_jos AS integer)), 0) + 1 AS text) FROM jos
         WHERE try_to_int(idk_jos) IS NOT NULL)sql")
                           .left(6)
                           .trimmed();
    // The id is one above the highest numeric one: ids 7, 12 and A3 give 13. The state 'D' is what
    // the lookup above demands; with another state the new unit would be passed over.
    db::Execute(R"sql(
        INSERT INTO jos (idk_jos, nazwa, kod_mnem, stan_dostepn, kod_teryt, adr_miejsc, adr_kod_poczt, adr_ulica_nr)
        VALUES (:0, :1, :0, 'D', :2, :3, :4, :5))sql",
                id, cell.name.left(128), cell.teryt, cell.town, cell.postalCode, cell.street);
    TPF_Rezerwacje_FunDod::InsertVisitType(
        {.unitCode = id, .name = cell.name.left(60), .cellNumber = cell.resort7, .speciality = cell.resort8});
    return id;
}

// Rebuilds the unit's code rows from the plan cells of all contracts of the year, not just the
// imported one.
void FollowOwnCell(const Cell& cell, int year)
{
    const QString unit = UnitOfCell(cell);
    // Removing the old rows first keeps a repeated import from piling up month ranges, and a code
    // that no plan month uses any more ends with no row for the year.
    db::Execute(R"sql(DELETE FROM jos_kody_nfz WHERE idk_jos = :0 AND kod_nfz = :1 AND rok = :2)sql", unit, cell.code,
                year);
    // Indexed by the month itself, so index 0 stays unused.
    std::array<bool, 13> planned{};
    for (const int month : db::Column<int>(R"sql(
             SELECT miesiac FROM ps_plan_miejsca WHERE umowa_rok = :0 AND kod_nfz = :1 GROUP BY 1 ORDER BY 1)sql",
                                           year, cell.code))
        // A month outside the year is no month of the unit's codes.
        if (month >= 1 && month <= 12)
            planned[month] = true;
    // Planned months 1, 2, 3 and 7 give the rows 1 to 3 and 7 to 7. The inner loop moves the outer
    // counter to the last month of a run, and it tests month < 12 first so that index 13 is not
    // read.
    for (int month = 1; month <= 12; ++month) {
        if (!planned[month])
            continue;
        const int first = month;
        while (month < 12 && planned[month + 1])
            ++month;
        db::Execute(R"sql(
            INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, kod_res_8, kod_res_7, miesiac_od, miesiac_do)
            VALUES (:0, :1, :2, :3, :4, :5, :6))sql",
                    unit, cell.code, year, cell.resort8, cell.resort7, first, month);
    }
}

// IS NOT DISTINCT FROM lets two null addresses count as equal, where = would not. The town is cut
// to 60 characters in the lookup and the insert alike; otherwise a longer name would miss its own
// stored row and be added again.
void FollowOtherProvidersCell(const Cell& cell, const QString& branch)
{
    // Plain texts, without regard to case: a "%" in a street is a character of the street.
    if (db::Exists(R"sql(
            SELECT 1 FROM instytucja
             WHERE kod_inst = :0 AND upper(adr_miejsc) IS NOT DISTINCT FROM upper(:1)
               AND upper(adr_ulica_nr) IS NOT DISTINCT FROM upper(:2))sql",
                   cell.provider, cell.town.left(60), cell.street))
        return;
    const int id = db::NextId();
    db::Execute(R"sql(
        INSERT INTO instytucja (id_inst, t_inst, nazwa, adr_miejsc, adr_kod_poczt, adr_ulica_nr, kod_inst, kod_kasa_ch)
        VALUES (:0, 'SWD', :1, :2, :3, :4, :5, :6))sql",
                id, cell.name.left(254), cell.town.left(60), cell.postalCode, cell.street, cell.provider, branch);
    db::Execute(R"sql(INSERT INTO typy_inst (id_inst, kod_typu, czy_domyslny) VALUES (:0, 'SWD', '0'))sql", id);
}

} // namespace

void FollowCell(const Cell& cell, int year, const QString& ownProvider, const QString& branch)
{
    // An empty provider counts as the clinic itself, which is how cells of editions that name no
    // provider arrive here.
    if (cell.provider.isEmpty() || cell.provider == ownProvider)
        FollowOwnCell(cell, year);
    else
        FollowOtherProvidersCell(cell, branch);
}

} // namespace contract_archive
