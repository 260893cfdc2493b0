/*
 * Loads and stores prescriptions (TRecepta) and referrals (TSkierowanie), one table row for each
 * object. An insert gives the object its new id, by which update and delete then find the row.
 * Each write runs inside db::InTransaction.
 */
#include "settlement/logic/visits/coupon_documents.h"

#include "data/db.h"

namespace RozlNfz {

namespace {

// Keeps an empty field as NULL in the table instead of an empty text.
Variant TextOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

/// A referral is classified only when it has a diagnosis.
Variant ClassificationOf(const Variant& diagnosis)
{
    return diagnosis.AsString().isEmpty() ? Variant::Null() : Variant("ICD10");
}

} // namespace

void TRecepta::DbLoad(const Variant& rowId)
{
    *this = {};
    // Set before the row is looked for, so after a failed search the object holds the requested id
    // and otherwise default fields. A filled id is therefore no proof that the row exists.
    id = rowId;
    const auto row = db::FirstRow(R"sql(SELECT * FROM recepta WHERE id_recepty = :0)sql", rowId);
    if (!row)
        return;
    patient = (*row)["id_pac"];
    visit = (*row)["id_opi"];
    issuingCell = (*row)["idk_jos_wyst"].AsString();
    issuingUser = (*row)["uzy_wyst"];
    issueDate = (*row)["dt_wyst"];
    number = (*row)["nr_recepty"].AsString();
    payer = (*row)["id_plat"].AsString();
    diagnosis = (*row)["kod_ch"].AsString();
}

void TRecepta::DbInsert()
{
    db::InTransaction([&] {
        // Replaces any id the object had, so inserting a loaded prescription makes a copy under a
        // new number.
        id = db::NextId();
        db::Execute(R"sql(
            INSERT INTO recepta (id_recepty, id_pac, id_opi, idk_jos_wyst, uzy_wyst, dt_wyst, nr_recepty, id_plat, kod_ch)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8))sql",
                    id, patient, visit, TextOrNull(issuingCell), issuingUser, issueDate, TextOrNull(number),
                    TextOrNull(payer), TextOrNull(diagnosis));
    });
}

// Writes all the columns listed from the fields, so the object should be loaded first: a field
// left empty clears its column.
void TRecepta::DbUpdate()
{
    db::InTransaction([&] {
        db::Execute(R"sql(
            UPDATE recepta
               SET id_pac = :1, id_opi = :2, idk_jos_wyst = :3, uzy_wyst = :4, dt_wyst = :5, nr_recepty = :6,
                   id_plat = :7, kod_ch = :8
             WHERE id_recepty = :0)sql",
                    id, patient, visit, TextOrNull(issuingCell), issuingUser, issueDate, TextOrNull(number),
                    TextOrNull(payer), TextOrNull(diagnosis));
    });
}

// Only the row goes; the object keeps its fields and its id.
void TRecepta::DbDelete()
{
    db::InTransaction([&] { db::Execute(R"sql(DELETE FROM recepta WHERE id_recepty = :0)sql", id); });
}

void TSkierowanie::DbLoad(const Variant& rowId)
{
    *this = {};
    id = rowId;
    const auto row = db::FirstRow(R"sql(SELECT * FROM skierowanie WHERE id_skier = :0)sql", rowId);
    if (!row)
        return;
    resortCode7 = (*row)["jos_kier_kod_res7"];
    resortCode8 = (*row)["jos_kier_kod_res8"];
    category = (*row)["kat_skier"];
    name = (*row)["nazwa"];
    referringDoctor = (*row)["id_lekarza_kier"];
    patient = (*row)["id_pac"];
    visit = (*row)["id_opi"];
    issueDate = (*row)["dt_wystawienia"];
    diagnosis = (*row)["kod_ch"];
    // Read for the caller's use only: both writes derive the classification afresh from the
    // diagnosis.
    classification = (*row)["klasyf_ch"];
    referringInstitution = (*row)["id_inst_kier"];
    referringCell = (*row)["idk_jos_kier"];
    payer = (*row)["id_inst_platnik"];
    coupon = (*row)["nr_kuponu"];
}

void TSkierowanie::DbInsert()
{
    db::InTransaction([&] {
        // Referrals are numbered from a sequence of their own, unlike prescriptions, which use the
        // default of NextId.
        id = db::NextId("nrskierowania_seq");
        db::Execute(R"sql(
            INSERT INTO skierowanie (id_skier, kat_skier, nazwa, id_pac, id_opi, dt_wystawienia, id_lekarza_kier, kod_ch,
                                     klasyf_ch, idk_jos_kier, jos_kier_kod_res7, jos_kier_kod_res8, id_inst_kier,
                                     id_inst_platnik, nr_kuponu)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14))sql",
                    id, category, name, patient, visit, issueDate, referringDoctor, diagnosis,
                    ClassificationOf(diagnosis), referringCell, resortCode7, resortCode8, referringInstitution, payer,
                    coupon);
    });
}

// The values are bound by position, in the same order as in DbInsert, so a new column has to be
// added to the statement and to the list at the same place. Clearing the diagnosis also clears
// klasyf_ch.
void TSkierowanie::DbUpdate()
{
    db::InTransaction([&] {
        db::Execute(R"sql(
            UPDATE skierowanie
               SET kat_skier = :1, nazwa = :2, id_pac = :3, id_opi = :4, dt_wystawienia = :5, id_lekarza_kier = :6,
                   kod_ch = :7, klasyf_ch = :8, idk_jos_kier = :9, jos_kier_kod_res7 = :10, jos_kier_kod_res8 = :11,
                   id_inst_kier = :12, id_inst_platnik = :13, nr_kuponu = :14
             WHERE id_skier = :0)sql",
                    id, category, name, patient, visit, issueDate, referringDoctor, diagnosis,
                    ClassificationOf(diagnosis), referringCell, resortCode7, resortCode8, referringInstitution, payer,
                    coupon);
    });
}

void TSkierowanie::DbDelete()
{
    db::InTransaction([&] { db::Execute(R"sql(DELETE FROM skierowanie WHERE id_skier = :0)sql", id); });
}

} // namespace RozlNfz
