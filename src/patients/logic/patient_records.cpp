/*
 * Changes the register and the list of employers with direct SQL. An id of 0 stands for none, both
 * for a number that does not parse and for an employer not yet known. Where several statements
 * belong together, a db::Transaction holds them until Commit.
 */
#include "patients/logic/patient_records.h"

#include "data/db.h"
#include "patients/logic/identity.h"

namespace TPF_Pacjent_FunDod {

int InsertPatientFromPesel(const QString& pesel)
{
    const auto data = ParsePesel(pesel);
    if (!data)
        return 0;
    // The number says nothing of the names, so they get '?'; status, sex and birth date come from
    // the parsed PESEL.
    return db::Scalar<int>(R"sql(
        INSERT INTO pacjent (nazwisko, imiona, imie_1, pesel, status_nr_pesel, plec, data_ur)
        VALUES ('?', '?', '?', :0, :1, :2, :3) RETURNING id_pac)sql",
                           pesel, data->status, data->sex, data->birthDate);
}

void UpdateWardsData(int guardian)
{
    // One transaction for both roles: a ward who has this patient as first and second guardian
    // gets rowver raised by 2.
    db::Transaction transaction;
    db::Execute(R"sql(
        UPDATE pacjent ward
           SET opiekun_nii = g.nazwisko || ' ' || g.imiona, opiekun_pesel = g.pesel, opiekun_adr_ulica = g.ulica,
               opiekun_adr_nr_domu = g.nr_domu, opiekun_adr_nr_lokalu = g.nr_lokalu, opiekun_adr_kpoczt = g.kod_poczt,
               opiekun_adr_miejsc = g.miasto, opiekun_telefon = g.telefon, opiekun_telefon2 = g.telefon2,
               rowver = ward.rowver + 1
          FROM pacjent g WHERE g.id_pac = :0 AND ward.id_opiekuna = g.id_pac)sql",
                guardian);
    db::Execute(R"sql(
        UPDATE pacjent ward
           SET opiekun2_nii = g.nazwisko || ' ' || g.imiona, opiekun2_pesel = g.pesel, rowver = ward.rowver + 1
          FROM pacjent g WHERE g.id_pac = :0 AND ward.id_opiekuna2 = g.id_pac)sql",
                guardian);
    transaction.Commit();
}

int FindOrAddEmployer(const QString& name, const QString& nip)
{
    // IS NOT DISTINCT FROM lets a null tax number match a null one, which = would not; min takes
    // the lowest id among duplicates.
    const int known = db::Scalar<int>(R"sql(
        SELECT min(id_miejsca_pracy) FROM miejsca_pracy WHERE nazwa = :0 AND nip IS NOT DISTINCT FROM :1)sql",
                                      name, nip);
    if (known != 0)
        return known;
    return db::Scalar<int>(R"sql(
        INSERT INTO miejsca_pracy (nazwa, nip) VALUES (:0, :1) RETURNING id_miejsca_pracy)sql",
                           name, nip);
}

int GetFirstFreeAdditionalId(Counter counter)
{
    db::Transaction transaction;
    // Must precede the read: the lock lasts until the transaction ends, so if one station gets 120
    // and stores 121, the next reads 121. Counter::Leave reserves nothing.
    if (counter == Counter::Advance)
        db::Execute(R"sql(SELECT pg_advisory_xact_lock(hashtext('pacjent.id_dodatkowy')))sql");
    // Not from the cache of settings: other stations advance the counter too.
    const int id = db::Scalar<int>(R"sql(
        SELECT pac_pierwszy_wolny_id_dod(
            (SELECT try_to_int(wartosc) FROM kfg_wart_param
              WHERE (kod_systemu, sekcja_kfg, kod_par_kfg, r_obiektu) = ('QOLT', 'SYSTEM', 'AUTONUM_ID_DOD\BIEZ', 'X'))))sql");
    if (counter == Counter::Advance)
        WriteSetting("SYSTEM.AUTONUM_ID_DOD\\BIEZ", 'X', id + 1);
    transaction.Commit();
    return id;
}

} // namespace TPF_Pacjent_FunDod
