/*
 * Fills a TLek from the clinic's own table lek and gathers how the current user has prescribed
 * that drug before. It also deletes drugs and looks after the chronic flag on the lines of a
 * patient's prescriptions. Loading starts from id_leku, which has to be set beforehand.
 */
#include "office/logic/drug.h"

#include "core/app_context.h"
#include "core/text/tokens.h"
#include "data/db.h"

QString TLek::FullName() const
{
    return JoinWithSeparator(JoinWithSeparator(nazwa, " ", postac), " ", dawka);
}

bool TLek::LoadFromDb()
{
    // A drug that Delete has only marked counts as missing here.
    const db::Result found = db::Rows(R"sql(SELECT * FROM lek WHERE id_leku = :0 AND NOT czy_usuniety)sql", id_leku);
    if (found.IsEmpty())
        return false;
    const db::Row row = found[0];
    czy_recepturowy = row["czy_recepturowy"].AsBool();
    // For a compounded drug these columns are passed over whatever the row holds, and an empty
    // Variant is converted instead. That also replaces values left in the object from an earlier
    // load.
    const auto ofReadyMade = [&](const char* column) { return czy_recepturowy ? Variant() : row[column]; };

    nazwa = row["nazwa"].AsString();
    opis = czy_recepturowy ? row["opis"].AsString() : QString();
    postac = ofReadyMade("postac").AsString();
    dawka = ofReadyMade("dawka").AsString();
    opakowanie = ofReadyMade("opakowanie").AsString();
    jednostka = ofReadyMade("jednostka").AsString();
    pojemnosc_opak = ofReadyMade("pojemnosc_opak").AsInt();
    czy_ilosc_slownie = ofReadyMade("czy_ilosc_slownie").AsBool();
    // A compounded drug gets this flag regardless of its row.
    czy_osobna_rec = czy_recepturowy || row["czy_osobna_rec"].AsBool();
    czy_lek_typu_p = false;

    LoadUsedDosages();
    LoadUsedAdministrations();
    return true;
}

// Takes only prescriptions whose uzy_wyst is the current user. A line counts when frequency and
// amount are both above zero, or when it has a unit. The nulls are turned into 0 or empty text
// before DISTINCT, so that null and 0 do not give two equal entries.
void TLek::LoadUsedDosages()
{
    usedDosages.clear();
    for (const db::Row& row : db::Rows(R"sql(
             SELECT DISTINCT coalesce(l.dawkowanie_czestosc, 0), coalesce(l.dawkowanie_ilosc, 0),
                             coalesce(l.dawkowanie_jednostka, '')
               FROM recepta_leki l JOIN recepta r USING (id_recepty)
              WHERE l.id_leku = :0 AND r.uzy_wyst = :1
                AND (l.dawkowanie_czestosc > 0 AND l.dawkowanie_ilosc > 0 OR l.dawkowanie_jednostka <> '')
              ORDER BY 1, 2, 3)sql",
                                       id_leku, AppCtxGeneral().GetUserId()))
        usedDosages.push_back({row[0].AsInt(), row[1].AsDecimal(), row[2].AsString()});
}

// Works like LoadUsedDosages; a line counts when at least one of the two texts is filled in.
void TLek::LoadUsedAdministrations()
{
    usedAdministrations.clear();
    for (const db::Row& row : db::Rows(R"sql(
             SELECT DISTINCT coalesce(l.podanie_sposob, ''), coalesce(l.podanie_czas, '')
               FROM recepta_leki l JOIN recepta r USING (id_recepty)
              WHERE l.id_leku = :0 AND r.uzy_wyst = :1 AND (l.podanie_sposob <> '' OR l.podanie_czas <> '')
              ORDER BY 1, 2)sql",
                                       id_leku, AppCtxGeneral().GetUserId()))
        usedAdministrations.push_back({row[0].AsString(), row[1].AsString()});
}

void TLek::Delete(int drug)
{
    // The real delete is tried first. When other rows still refer to the drug, it stays in the
    // table for them and is only marked.
    if (!db::UnlessReferenced([&] { db::Execute(R"sql(DELETE FROM lek WHERE id_leku = :0)sql", drug); }))
        db::Execute(R"sql(UPDATE lek SET czy_usuniety = true WHERE id_leku = :0)sql", drug);
}

bool TLek::PatientHasChronicDrugs(int patient)
{
    return db::Exists(R"sql(
        SELECT 1 FROM recepta r JOIN recepta_leki l USING (id_recepty) WHERE r.id_pac = :0 AND l.czy_lek_staly)sql",
                      patient);
}

void TLek::ClearChronicFlag(int drug, int patient)
{
    // Covers the lines of all the patient's prescriptions with this drug, not just the latest, so
    // PatientHasChronicDrugs no longer counts it.
    db::Execute(R"sql(
        UPDATE recepta_leki l SET czy_lek_staly = false FROM recepta r
         WHERE r.id_recepty = l.id_recepty AND l.id_leku = :0 AND r.id_pac = :1 AND l.czy_lek_staly)sql",
                drug, patient);
}

QString GetRefundLevelMnemonic(const TLek& drug)
{
    return db::Scalar<QString>(
        R"sql(SELECT kod_mnem FROM wart_kodowa WHERE slownik = 'REC_ODPLATNOSC' AND kod = :0)sql", drug.odplatnosc);
}
