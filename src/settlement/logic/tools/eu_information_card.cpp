/*
 * Gathers what an EU information card shows about one visit. LoadEuCardVisit reads the visit
 * first, then its procedures and drugs as length-limited lists, and last the patient's documents
 * valid on the day the visit began. DescribeEuDocument turns one such document into a line of
 * text.
 */
#include "settlement/logic/tools/eu_information_card.h"

#include "data/db.h"
#include "office/logic/diagnoses.h"
#include "patients/logic/address.h"

#include <QDateTime>

namespace TPF_RozlNfz_FunDod {

namespace {

/// The card's memos hold 1024 characters; a list stops growing short of that.
QString JoinUpTo(const std::vector<QString>& items, const QString& separator, int limit)
{
    QString text;
    for (const QString& item : items) {
        // The length is tested before an item is added, so items stay whole and the last one may
        // pass the limit. Callers therefore set the limit below the memo's size by the room one
        // more separator and item need.
        if (text.size() >= limit)
            break;
        text += (text.isEmpty() ? QString() : separator) + item;
    }
    return text;
}

// The first CASE branch whose dates are filled decides alone. A document issued on 1 March but
// valid from 10 to 31 March is left out on 5 March, because the start date goes before the issue
// date. A null day makes each comparison null, so no document is returned.
std::vector<EuDocument> LoadDocuments(const Variant& patient, const Variant& day)
{
    std::vector<EuDocument> documents;
    // A document counts on the day inside its dates; with no dates at all it never does.
    for (const db::Row& row : db::Rows(R"sql(
            SELECT d.id_dok_ue, d.dok_rodzaj, d.form_typ, d.form_nr, d.os_nazwisko, d.os_imiona, d.os_plec,
                   d.os_urodz_dt, d.os_nr_ewid, d.os_adrw_ulica, d.os_adrw_nr, d.os_adrw_nrl, d.os_adrw_kodp,
                   d.os_adrw_miasto, w.kod_mnem
              FROM dokument_ue d
              JOIN pac_dok_ue p ON d.id_dok_ue = p.id_dok_ue
              LEFT JOIN wart_kodowa w ON w.kod = d.ue_dok_art AND w.slownik = 'DOK_UE_ART_PRAWNY'
             WHERE p.id_pac = :0
               AND CASE WHEN d.form_data_od IS NOT NULL AND d.form_data_do IS NOT NULL
                            THEN CAST(:1 AS date) BETWEEN d.form_data_od AND d.form_data_do
                        WHEN d.form_data_wyst IS NOT NULL AND d.form_data_do IS NOT NULL
                            THEN CAST(:1 AS date) BETWEEN d.form_data_wyst AND d.form_data_do
                        WHEN d.form_data_do IS NOT NULL THEN CAST(:1 AS date) <= d.form_data_do
                        WHEN d.form_data_od IS NOT NULL THEN CAST(:1 AS date) >= d.form_data_od
                        WHEN d.form_data_wyst IS NOT NULL THEN CAST(:1 AS date) >= d.form_data_wyst
                        ELSE false END
             ORDER BY d.id_dok_ue)sql",
                                       patient, day))
        documents.push_back({
            .id = row["id_dok_ue"].AsInt(),
            .kind = row["dok_rodzaj"].AsString(),
            .formType = row["form_typ"].AsString(),
            .formNumber = row["form_nr"].AsString(),
            .article = row["kod_mnem"].AsString(),
            .surname = row["os_nazwisko"].AsString(),
            .givenNames = row["os_imiona"].AsString(),
            .sex = row["os_plec"].AsString(),
            .birthDate = row["os_urodz_dt"].IsBlank() ? QDate() : row["os_urodz_dt"].AsDate(),
            .euNumber = row["os_nr_ewid"].AsString(),
            .address = TPF_Pacjent_FunDod::FormatAddress({.street = row["os_adrw_ulica"].AsString(),
                                                          .house = row["os_adrw_nr"].AsString(),
                                                          .flat = row["os_adrw_nrl"].AsString(),
                                                          .postalCode = row["os_adrw_kodp"].AsString(),
                                                          .city = row["os_adrw_miasto"].AsString()}),
        });
    return documents;
}

} // namespace

QString DescribeEuDocument(const EuDocument& document)
{
    // The label is never empty, so each later part can begin with its own comma: kind E with
    // number 123 and nothing else gives "EKUZ, nr 123".
    const QString kind = document.kind == u"C"   ? "Cert. zast."
                         : document.kind == u"E" ? "EKUZ"
                         : document.kind == u"F" ? "Form. E"
                         : document.kind == u"P" ? "Potw. form. E"
                                                 : "Rodzaj: ";
    QString text = kind;
    if (!document.formType.isEmpty())
        text += ", typ " + document.formType;
    if (!document.formNumber.isEmpty())
        text += ", nr " + document.formNumber;
    if (!document.article.isEmpty())
        text += ", art. " + document.article;
    return text;
}

EuCardVisit LoadEuCardVisit(int visit)
{
    EuCardVisit card;
    // The provider is the institution row with id -1. LIMIT 1 keeps the contract number a single
    // value when the visit has several positions; without it the subquery would fail. The ks_amb
    // key is fetched only to show whether such a row exists.
    const std::optional<db::Row> found = db::FirstRow(R"sql(
        SELECT o.id_pac, o.r_wizyty, o.tryb_przyj_skier, o.dt_od, o.dt_do, o.umowa_nr_nfz, k.id_opi AS id_opi_ks,
               (SELECT nazwa FROM instytucja WHERE id_inst = -1) AS nazwa,
               (SELECT adr_miejsc FROM instytucja WHERE id_inst = -1) AS adr_miejsc,
               (SELECT umowa_nr FROM ps_rozliczenia WHERE id_opi = o.id_opi LIMIT 1) AS umowa_nr,
               (SELECT substr(w.zalecenia, 1, 1024) FROM wyniki_wizyta w WHERE w.id_opi = o.id_opi) AS zalecenia
          FROM opieka o
          LEFT JOIN ks_amb k ON k.id_opi = o.id_opi
         WHERE o.id_opi = :0)sql",
                                                      visit);
    // An unknown visit gives a card with its default values, and the row must not be dereferenced.
    if (!found)
        return card;
    const db::Row& row = *found;
    card.providerName = row["nazwa"].AsString();
    card.providerTown = row["adr_miejsc"].AsString();
    card.contractNumber = row["umowa_nr"].AsString();
    // The order decides: a visit of kind H gives 4 even when it has a contract number, and a
    // contract number gives 1 even when a ks_amb row exists.
    card.serviceKind = row["r_wizyty"] == "H"                      ? 4
                       : !row["umowa_nr_nfz"].AsString().isEmpty() ? 1
                       : !row["id_opi_ks"].IsBlank()               ? 2
                                                                   : 0;
    const QString admission = row["tryb_przyj_skier"].AsString();
    // Admission mode 1 becomes 2, modes 2, 3 and 4 become 1, and anything else, blank included,
    // becomes 0.
    card.admissionMode = admission == u"1" ? 2 : QStringList{"2", "3", "4"}.contains(admission) ? 1 : 0;
    card.diagnosis = TPF_Gabinet_FunDod::GetDiagnosisCode(visit);
    // With the limit at 1013, a list of 1012 characters still takes a space and a code of up to
    // 11, which makes 1024.
    card.procedures =
        JoinUpTo(db::Column<QString>(R"sql(SELECT kod_proc FROM procedury WHERE id_opi = :0 ORDER BY id_proc)sql", visit),
                 " ", 1024 - 11);
    card.recommendations = row["zalecenia"].AsString();
    // Here the limit is 962, so 961 characters, a two-character separator and a name of up to 61
    // still make 1024. A drug on two prescription lines is listed twice.
    card.drugs = JoinUpTo(db::Column<QString>(R"sql(
                              SELECT l.nazwa FROM lek l
                                JOIN recepta_leki rl ON rl.id_leku = l.id_leku
                                JOIN recepta r ON r.id_recepty = rl.id_recepty
                               WHERE r.id_opi = :0 ORDER BY upper(l.nazwa))sql",
                                                  visit),
                          ", ", 1024 - 62);
    card.from = row["dt_od"].IsBlank() ? QDateTime() : row["dt_od"].AsDateTime();
    card.to = row["dt_do"].IsBlank() ? QDateTime() : row["dt_do"].AsDateTime();
    // Needs card.from set above. A visit without a start date passes null and so gets no
    // documents.
    card.documents = LoadDocuments(row["id_pac"], card.from.isValid() ? Variant(card.from.date()) : Variant::Null());
    return card;
}

} // namespace TPF_RozlNfz_FunDod
