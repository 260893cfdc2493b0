/*
 * Loads, stores, copies and numbers prescriptions, and works out the payer and entitlement to
 * offer for a new one. A TRecepta holds one header; its drug lines stay in recepta_leki and are
 * handled by SQL alone. Duplicate builds on Load and Insert and then copies or moves lines. A
 * number is not part of the object: SetNumber writes it to the row separately, after it has been
 * obtained elsewhere. The default payer for an EU patient comes from the payer information of the
 * same office logic.
 */
#include "office/logic/prescription.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "office/logic/payer_info.h"
#include "office/logic/prescription_numbers.h"
#include "patients/logic/age.h"

namespace {

/// What a patient without insurance is entitled to by law; empty when to nothing.
QString StatutoryEntitlement(const db::Row& patient, QDate day)
{
    constexpr int kAdultAge = 18;
    const QString title = patient["uprawnienie"].AsString();
    // These titles decide by themselves, whatever the patient's age or sex.
    if (QStringList{"AL", "CU", "NA", "PS", "ZA"}.contains(title))
        return "IN";
    if (title != u"I")
        return {};
    const QDate born = patient["data_ur"].AsDate();
    // Age is taken on `day`, not today. With title "I", a patient aged 17 on that day gets "DN";
    // from 18 on, sex decides. Without a valid birth date the patient is treated as an adult.
    if (born.isValid() && TPF_Pacjent_FunDod::AgeInYears(born, day) < kAdultAge)
        return "DN";
    return patient["plec"] == "K" ? "CN" : "";
}

void CopyLines(int source, int target)
{
    // Inserting in the order of id_wpisu keeps the sequence of the drugs, as the new ids are what
    // GetVisitDrugsText sorts by. A column reaches the copy only if it stands in both lists. Note
    // that :0 is the source and :1 the target.
    db::Execute(R"sql(
        INSERT INTO recepta_leki (id_recepty, id_leku, liczba_opak, ilosc_w_opak, jedn_w_opak, ilosc_slownie,
                                  dawkowanie_czestosc, dawkowanie_ilosc, dawkowanie_jednostka, podanie_sposob,
                                  podanie_czas, odplatnosc, czy_cito, czy_lek_staly, czy_lek_typu_p, czy_nie_zamieniac,
                                  czy_osobna_rec)
        SELECT :1, id_leku, liczba_opak, ilosc_w_opak, jedn_w_opak, ilosc_slownie,
               dawkowanie_czestosc, dawkowanie_ilosc, dawkowanie_jednostka, podanie_sposob,
               podanie_czas, odplatnosc, czy_cito, czy_lek_staly, czy_lek_typu_p, czy_nie_zamieniac, czy_osobna_rec
          FROM recepta_leki WHERE id_recepty = :0 ORDER BY id_wpisu)sql",
                source, target);
}

} // namespace

// The user set here is a default for a new prescription; Load replaces it with the stored issuer.
TRecepta::TRecepta(int id) : id_recepty(id), uzy_wyst(AppCtxGeneral().GetUserId()) {}

bool TRecepta::Load()
{
    // A left join, so that a prescription whose issuer has no row in lekarz still loads.
    const db::Result found = db::Rows(R"sql(
        SELECT r.*, l.id_lekarza FROM recepta r LEFT JOIN lekarz l ON l.kod_uz_dbap = r.uzy_wyst
         WHERE r.id_recepty = :0)sql",
                                      id_recepty);
    // Nothing has been assigned yet, so after a failure the object is as it was.
    if (found.IsEmpty())
        return false;
    const db::Row row = found[0];
    id_pac = row["id_pac"].AsInt();
    id_opi = row["id_opi"].AsInt();
    uzy_wyst = row["uzy_wyst"].AsInt();
    id_lekarza = row["id_lekarza"].AsInt();
    idk_jos_wyst = row["idk_jos_wyst"].AsString();
    dt_wyst = row["dt_wyst"].AsDateTime();
    dt_realizacji_od = row["dt_realizacji_od"].AsDate();
    id_plat = row["id_plat"].AsString();
    nr_umowy = row["nr_umowy"].AsString();
    upr_dod = row["upr_dod"].AsString();
    upr_typu_p = row["upr_typu_p"].AsString();
    adnotacja = row["adnotacja"].AsString();
    czy_bez_numeru = row["czy_bez_numeru"].AsBool();
    return true;
}

void TRecepta::Insert()
{
    // The new key replaces the old one, so inserting a loaded object makes a second row and leaves
    // the object pointing to it. The number and its pool are not in the list, so the new row has
    // none. id_lekarza is left out too, being derived from uzy_wyst.
    id_recepty =
        db::Scalar<int>(R"sql(
        INSERT INTO recepta (id_pac, id_opi, uzy_wyst, idk_jos_wyst, dt_wyst, dt_realizacji_od, id_plat, nr_umowy,
                             upr_dod, upr_typu_p, adnotacja, czy_bez_numeru)
        VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11)
        RETURNING id_recepty)sql",
                        id_pac, Variant(id_opi).NullIfZero(), Variant(uzy_wyst).NullIfZero(), idk_jos_wyst, dt_wyst,
                        dt_realizacji_od, id_plat, nr_umowy, upr_dod, upr_typu_p, adnotacja, czy_bez_numeru);
}

bool TRecepta::Duplicate(int line)
{
    // The copy is read from the database, so unsaved changes in this object do not get into it,
    // and they are lost when the copy replaces the object.
    TRecepta copy(id_recepty);
    if (!copy.Load())
        return false;
    // Whether the copy gets a number is decided when it is printed.
    copy.czy_bez_numeru = false;
    // A full copy starts without a date of realisation, while a prescription split off for one
    // line keeps that of its source.
    if (line == 0)
        copy.dt_realizacji_od = {};

    // Header and lines belong to one transaction, or a failure between them would leave a
    // prescription without drugs. The object takes over the copy only after that, so an exception
    // leaves it on the old prescription.
    db::InTransaction([&] {
        copy.Insert();
        // The line is found by its own id alone, so the caller must pass one that belongs to this
        // prescription.
        if (line == 0)
            CopyLines(id_recepty, copy.id_recepty);
        else
            db::Execute(R"sql(UPDATE recepta_leki SET id_recepty = :1 WHERE id_wpisu = :0)sql", line, copy.id_recepty);
    });
    *this = copy;
    return true;
}

void TRecepta::Delete() const
{
    db::Execute(R"sql(DELETE FROM recepta WHERE id_recepty = :0)sql", id_recepty);
}

void TRecepta::SetNumber(int prescription, const TNumerRecepty& number)
{
    // The pool and nr_ident are stored only for a number that came from a pool. With id_puli 0 the
    // number is saved alone, and both columns are cleared of what an earlier number left.
    const bool isFromPool = !number.nr_recepty.isEmpty() && number.id_puli != 0;
    db::Execute(R"sql(
        UPDATE recepta SET nr_recepty = :1, id_puli = :2, ident_umowy_refund = :3 WHERE id_recepty = :0)sql",
                prescription, number.nr_recepty, isFromPool ? Variant(number.id_puli) : Variant::Null(),
                isFromPool ? number.nr_ident : QString());
}

TRecepta::PayerAndEntitlement TRecepta::GetDefaultPayerAndEntitlement(int patient, QDate day)
{
    constexpr auto kUninsured = "00";
    // Of the entitlements valid on `day`, both end days included, the one entered last is taken. A
    // missing data_dezakt means no end.
    const db::Result found = db::Rows(R"sql(
        SELECT p.kod_kasa_ch, p.plec, p.uprawnienie, p.data_ur,
               (SELECT u.rodzaj FROM pac_uprawnienia u
                 WHERE u.id_pac = p.id_pac AND NOT u.czy_usuniete
                   AND :1::date BETWEEN u.data_wystawienia AND coalesce(u.data_dezakt, 'infinity')
                 ORDER BY u.data_wpisu DESC LIMIT 1) AS rodzaj
          FROM pacjent p WHERE p.id_pac = :0)sql",
                                      patient, day);
    // Starts as "X" for both; below, each is replaced only when something is found, so an unknown
    // patient gets "X" twice.
    PayerAndEntitlement defaults;
    if (found.IsEmpty())
        return defaults;
    const db::Row row = found[0];

    QString payer = row["kod_kasa_ch"].AsString();
    // The EU code is exchanged for the country on the document. With no valid document the payer
    // becomes empty and "X" stays.
    if (payer == kEuPayerCode)
        payer = TPF_Gabinet_FunDod::GetPayerPrintInfo(payer, patient, day).payer;
    if (!payer.isEmpty() && Slu().ItemExists("QOLT&RECEPTA_PLATNIK", payer))
        defaults.payer = payer;

    QString entitlement = row["rodzaj"].AsString();
    // A recorded entitlement takes precedence; the statutory one is sought just for the uninsured.
    // A woman of 30 with payer "00", title "I" and nothing recorded gets "CN". The test uses the
    // patient's own code, even if the dictionary lacks it.
    if (entitlement.isEmpty() && payer == kUninsured)
        entitlement = StatutoryEntitlement(row, day);
    if (!entitlement.isEmpty())
        defaults.entitlement = entitlement;
    return defaults;
}

// Two packs with opakowanie "30 tabl." read "2 op. x 30 tabl."; if the line has its own amount of
// 20 "tabl.", differing from the drug's, it reads "2 op. x 20 tabl.". Joining a label to NULL with
// || gives NULL, so the label disappears with its value. concat_ws gives an empty string instead,
// which is why "Podanie" needs nullif.
QString TRecepta::GetVisitDrugsText(int visit, const QString& separator)
{
    // A part that is NULL is left out together with its separator.
    return db::Scalar<QString>(R"sql(
        SELECT string_agg(concat_ws(E'\r\n',
                   concat_ws(' ', k.nazwa, k.postac, k.dawka),
                   concat_ws(' x ', l.liczba_opak || ' op.',
                             CASE WHEN l.ilosc_w_opak IS NOT NULL
                                       AND (l.ilosc_w_opak IS DISTINCT FROM k.pojemnosc_opak
                                            OR l.jedn_w_opak <> k.jednostka)
                                  THEN concat_ws(' ', l.ilosc_w_opak, l.jedn_w_opak) ELSE k.opakowanie END),
                   'Dawkowanie: ' || dawkowanie_as_string(l.dawkowanie_czestosc, l.dawkowanie_ilosc,
                                                          l.dawkowanie_jednostka),
                   'Podanie: ' || nullif(concat_ws(', ', l.podanie_sposob, l.podanie_czas), ''),
                   nullif(l.zalecenia, '')), :1::text ORDER BY l.id_wpisu)
          FROM recepta r JOIN recepta_leki l USING (id_recepty) JOIN lek k USING (id_leku)
         WHERE r.id_opi = :0)sql",
                               visit, separator);
}

void TPF_Gabinet_FunDod::MarkPrescriptionPrinted(int prescription)
{
    // The time is that of the database server, and printing again overwrites it.
    db::Execute(R"sql(UPDATE recepta SET data_wydruku = localtimestamp WHERE id_recepty = :0)sql", prescription);
}
