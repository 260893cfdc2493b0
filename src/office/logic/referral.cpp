/*
 * Creates, stores and deletes referrals, and keeps their status and coupon in step. A referral is
 * filled in memory, from a visit or by hand, and Insert then writes it with its texts and ties a
 * coupon to it; Delete removes the row and releases that coupon. The static methods work straight
 * on the database by id and do not touch a loaded object. The table of kinds gives Insert the
 * group and tells UpdateStatusFromResults where to look for results.
 */
#include "office/logic/referral.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "office/logic/visit_coupons.h"
#include "patients/logic/coupons.h"

namespace {

struct Kind {
    const char* code;
    const char* group;
    /// The table of the results that realise it.
    const char* results = nullptr;
};

// Kinds are matched by code, not by group. A row without a third value has no results table, so
// UpdateStatusFromResults leaves such referrals alone.
constexpr Kind kKinds[] = {
    {"BDXXX", "BDXXX", "wyniki_badania_diag"},
    {"BLXXX", "BLXXX", "wyniki_badania_lab"},
    {"KNXXX", "KNXXX", "wyniki_konsultacje"},
    {"RHXXX", "RHXXX", "wyniki_rehab"},
    {"RHOGO", "RHXXX"},
    {"SKPIE", "SKXXX", "zabiegi"},
    {"SKSAN", "SKXXX", "pobyty_uzdr"},
    {"SKSZP", "SKXXX"},
    {"ODODM", "ODXXX"},
    {"TRZEW", "TRZEW"},
    {"TRZEWPOZ", "TRZEW"},
    {"ZAKIE", "ZAXXX"},
    {"ZALEK", "ZAXXX"},
    {"ZANPS", "ZAXXX"},
    {"ZASTZ", "ZAXXX"},
    {"ZASZCZ", "ZAXXX"},
    {"ZAOPA", "ZAOPA"},
    {"ZAOPAMIES", "ZAOPA"},
};

Kind KindOf(const QString& code)
{
    for (const Kind& kind : kKinds) {
        if (code == QLatin1String(kind.code))
            return kind;
    }
    // An unknown code gets an empty group and no results table, so Insert stores an empty t_elecz
    // and status updates do nothing.
    return {"", ""};
}

// Uses the coupon found for the patient and the issue date, or creates a free one, then marks it
// as used by the referral's visit. It must run in the same transaction as InsertRow, or a failed
// insert would leave a coupon marked with no referral.
QString TakeCoupon(const TSkierowanie& referral)
{
    QString coupon = TPF_Gabinet_FunDod::FindPatientCoupon(referral.id_pac, referral.dt_wystawienia);
    if (coupon.isEmpty())
        coupon = TKupony::CreateCoupon(TKupony::Source::Free, referral.id_pac);
    db::Execute(R"sql(
        UPDATE rum_kupon
           SET status_real = 'Z', rodzaj_danych = 'Z', fl_recepta = '0', id_opi_zlec = :1, m_rejestracji = localtimestamp
         WHERE nr_kuponu = :0)sql",
                coupon, Variant(referral.id_opi).NullIfZero());
    return coupon;
}

int InsertRow(const TSkierowanie& r, const QString& coupon)
{
    // Only ids for which 0 means none go through this. id_inst_kier is bound as it is, since its
    // default is -1.
    const auto orNull = [](int id) { return Variant(id).NullIfZero(); };
    // Values are bound by position, so a new column needs its place in the column list, the
    // placeholders and the arguments alike; the coupon is last, as :28.
    return db::Scalar<int>(R"sql(
        INSERT INTO skierowanie (
            id_pac, id_opi, kod_elecz, t_elecz, nazwa, status, nr_skierowania, nr_umowy, kat_skier, dt_wystawienia,
            id_inst_kier, id_lekarza_kier, idk_jos_kier, jos_kier_kod_res7, jos_kier_kod_res8,
            id_inst_do, adres_inst_do, kod_res_8_do, kod_ch, dt_pierwszego_rozp,
            data_wyk_do, czestosc_wyk, liczba_wyk, id_sz_kal, czy_wymaga_leczenia_spec, czy_zdolny_do_podrozy,
            powod_niezd_do_podrozy, dokument, nr_kuponu)
        VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15, :16, :17, :18, :19,
                :20, :21, :22, :23, :24, :25, :26, :27, :28)
        RETURNING id_skier)sql",
                           r.id_pac, orNull(r.id_opi), r.kod_elecz, r.t_elecz, r.nazwa, r.status, r.nr_skierowania,
                           r.nr_umowy, r.kat_skier, r.dt_wystawienia, r.id_inst_kier, orNull(r.id_lekarza_kier),
                           r.idk_jos_kier, r.jos_kier_kod_res7, r.jos_kier_kod_res8, orNull(r.id_inst_do),
                           r.adres_inst_do, r.kod_res_8_do, r.kod_ch, r.dt_pierwszego_rozp, r.data_wyk_do,
                           r.czestosc_wyk, r.liczba_wyk, orNull(r.id_sz_kal), r.czy_wymaga_leczenia_spec,
                           r.czy_zdolny_do_podrozy, r.powod_niezd_do_podrozy, r.dokument, coupon);
}

} // namespace

TSkierowanie TSkierowanie::CreateForVisit(int visit)
{
    TSkierowanie referral;
    // Must be set first, as LoadVisitDefaults finds the visit by it.
    referral.id_opi = visit;
    referral.LoadVisitDefaults();
    return referral;
}

void TSkierowanie::LoadVisitDefaults()
{
    // The left joins let a visit without a doctor, main diagnosis or unit codes still give the
    // rest. Unit codes are those valid in the month of the visit: one in May 2024 matches a row
    // for 2024 with months 1 to 6.
    const auto visit = db::FirstRow(R"sql(
        SELECT o.id_pac, o.dt_od, o.idk_jos, l.id_lekarza, k.kod_res_7, k.kod_res_8, r.kod_ch
          FROM opieka o
          LEFT JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
          LEFT JOIN chor_rozp r ON r.id_opi = o.id_opi AND r.id_elecz = 'ROKON' AND r.klasyf_ch = 'ICD10'
                                   AND r.znacz_chor = 'ZAS'
          LEFT JOIN jos_kody_nfz k ON k.idk_jos = o.idk_jos AND k.rok = extract(year FROM o.dt_od)
                                      AND extract(month FROM o.dt_od) BETWEEN k.miesiac_od AND k.miesiac_do
         WHERE o.id_opi = :0)sql",
                                    id_opi);
    // When the visit does not exist, the members below are still overwritten, from empty Variants,
    // and do not keep their former values.
    const auto value = [&](const char* column) { return visit ? (*visit)[column] : Variant(); };
    id_pac = value("id_pac").AsInt();
    dt_wystawienia = value("dt_od").AsDate();
    idk_jos_kier = value("idk_jos").AsString();
    id_lekarza_kier = value("id_lekarza").AsInt();
    jos_kier_kod_res7 = value("kod_res_7").AsString();
    jos_kier_kod_res8 = value("kod_res_8").AsString();
    kod_ch = value("kod_ch").AsString();
}

// Changes only the object. To alter the texts of a referral already stored, use SaveText.
void TSkierowanie::SetText(const QString& name, const QString& text)
{
    if (text.isEmpty())
        texts.remove(name);
    else
        texts.insert(name, text);
}

void TSkierowanie::Insert()
{
    // A number set by the caller is kept. The sequence does not go back after a failed insert, so
    // numbers may have gaps.
    if (nr_skierowania.isEmpty() && IsAutoNumbering())
        nr_skierowania = QString::number(db::NextId("nrskierowania_seq"));
    if (t_elecz.isEmpty())
        t_elecz = KindOf(kod_elecz).group;

    // Coupon, row and texts are written together. id_skier is assigned only once the transaction
    // has returned, so an exception leaves it as it was.
    id_skier = db::InTransaction([&] {
        const int id = InsertRow(*this, TakeCoupon(*this));
        for (const auto& [name, text] : texts.asKeyValueRange())
            SaveText(id, name, text);
        return id;
    });
}

void TSkierowanie::Delete() const
{
    // One statement deletes the row and uses the coupon number it returns, which could not be read
    // afterwards. It undoes the marks set by TakeCoupon. If no row is deleted, the subquery is
    // NULL and no coupon matches.
    db::Execute(R"sql(
        WITH deleted AS (DELETE FROM skierowanie WHERE id_skier = :0 RETURNING nr_kuponu)
        UPDATE rum_kupon
           SET status_real = 'P', rodzaj_danych = NULL, fl_recepta = NULL, id_opi_zlec = NULL, m_rejestracji = NULL,
               m_modyf = localtimestamp
         WHERE nr_kuponu = (SELECT nr_kuponu FROM deleted))sql",
                id_skier);
}

bool TSkierowanie::IsAutoNumbering()
{
    return Switch{"SYSTEM.AUTONUM\\SKIER", "X", true}();
}

bool TSkierowanie::PatientHasReferral(int patient, const QString& kind, const QString& status)
{
    // The exact kind is compared, so a referral "RHOGO" does not count as "RHXXX" although they
    // share a group.
    return db::Exists(R"sql(SELECT 1 FROM skierowanie WHERE id_pac = :0 AND kod_elecz = :1 AND status = :2)sql",
                      patient, kind, status);
}

// Overwrites any status, whereas UpdateStatusFromResults changes only 'W' and 'Z'.
void TSkierowanie::SetStatus(int referral, const QString& status)
{
    db::Execute(R"sql(UPDATE skierowanie SET status = :1 WHERE id_skier = :0)sql", referral, status);
}

void TSkierowanie::UpdateStatusFromResults(int referral, const QString& kind)
{
    // Works in both directions: a first result turns 'W' into 'Z', and when the last one is marked
    // czy_usuniety the status returns to 'W'. A table name cannot be a bound parameter, so %1 is
    // filled in as text, from kKinds only.
    constexpr auto kUpdate = R"frag(
        UPDATE skierowanie
           SET status = CASE WHEN EXISTS (SELECT FROM %1 WHERE id_skier = :0 AND NOT czy_usuniety) THEN 'Z' ELSE 'W' END
         WHERE id_skier = :0 AND status IN ('W', 'Z'))frag";
    if (const char* results = KindOf(kind).results)
        db::Execute(QString(kUpdate).arg(results), referral);
}

// The upsert relies on a unique key over id_skier and typ_tekstu, so a referral has one text of
// each name.
void TSkierowanie::SaveText(int referral, const QString& name, const QString& text)
{
    if (text.isEmpty())
        db::Execute(R"sql(DELETE FROM skier_teksty WHERE id_skier = :0 AND typ_tekstu = :1)sql", referral, name);
    else
        db::Execute(R"sql(
            INSERT INTO skier_teksty (id_skier, typ_tekstu, tresc) VALUES (:0, :1, :2)
            ON CONFLICT (id_skier, typ_tekstu) DO UPDATE SET tresc = excluded.tresc)sql",
                    referral, name, text);
}

QString TSkierowanie::GetVisitReferralsText(int visit, const QString& separator)
{
    // concat_ws skips NULL, so a referral with no detail gives its name without a trailing dash.
    // One named "Badania" with the tests "Glukoza" and "Morfologia" gives "Badania - Glukoza,
    // Morfologia". Rehabilitation is tested by kod_elecz because its group also holds "RHOGO",
    // while the laboratory, diagnostic and consultation branches go by group. The cast tells the
    // server which string_agg is meant, as the type of a bare parameter is ambiguous.
    return db::Scalar<QString>(R"sql(
        SELECT string_agg(line, :1::text ORDER BY upper(line))
          FROM (SELECT concat_ws(' - ', s.nazwa, CASE
                    WHEN s.t_elecz = 'BLXXX' THEN (SELECT string_agg(b.nazwa, ', ' ORDER BY upper(b.nazwa))
                                                     FROM skier_badania_lab JOIN badania_lab b USING (id_badania)
                                                    WHERE id_skier = s.id_skier)
                    WHEN s.t_elecz = 'BDXXX' THEN (SELECT min(b.nazwa)
                                                     FROM skier_badania_diag JOIN badania_diag b USING (id_badania)
                                                    WHERE id_skier = s.id_skier)
                    WHEN s.t_elecz = 'KNXXX' THEN slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do)
                    WHEN s.kod_elecz = 'SKSZP' THEN slu_nazwa('QOLT', 'ODDZIAL_SZPIT', s.kod_res_8_do)
                    WHEN s.kod_elecz = 'RHXXX' THEN (SELECT string_agg(z.nazwa, ', ' ORDER BY numer)
                                                       FROM skier_zabiegi_rehab JOIN zabiegi_rehab z USING (id_zabiegu)
                                                      WHERE id_skier = s.id_skier)
                    END) AS line
                  FROM skierowanie s WHERE s.id_opi = :0) lines)sql",
                               visit, separator);
}
