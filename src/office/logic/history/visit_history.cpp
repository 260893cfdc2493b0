/*
 * Generates a patient's history in two steps: the database is read into one XML document, and the
 * style sheet turns that into HTML. With a visit number, the document is headed by the visits of
 * that visit's cell and leaves out the records outside visits; without one, it is headed by the
 * clinic and the patient. The public fields are the filter and the order, read while the document
 * is built, so they must be set before Generate. HtmlParts only cuts the finished HTML and reads
 * nothing from the database.
 */
#include "office/logic/history/visit_history.h"

#include "office/logic/history/history_xml.h"

#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/xml/xslt.h"


#include <algorithm>

using namespace visit_history;

// The rows must follow the order of HistorySection, whose values serve as indexes. The size is
// fixed, so a forgotten row would still compile and leave null pointers at the end, and a row out
// of place would give a section another's caption. A new section needs the enum, the count and
// this table changed together.
const HistorySectionName kHistorySectionNames[kHistorySectionCount] = {
    {"BAD_FIZ", "Badanie fizykalne"},
    {"CHOR_PRZEWL", "Choroby przewlekłe"},
    {"DANE_ROZL", "Dane rozliczeniowe"},
    {"DANE_WIZ", "Dane wizyty"},
    {"DIAG_ZEB", "Diagramy zębowe"},
    {"KOMENT", "Komentarz do wizyty"},
    {"ODWOL", "Odwołane wizyty"},
    {"PROC", "Procedury"},
    {"REC", "Recepty"},
    {"REC_BEZ_WIZ", "Recepty bez wizyty"},
    {"ROZP", "Rozpoznania"},
    {"SKIER", "Skierowania"},
    {"STALE_LEKI", "Stale podawane leki"},
    {"USLUGI_KOM", "Usługi komercyjne"},
    {"WYN_BAD", "Wyniki badań"},
    {"WYWIAD", "Wywiad"},
    {"ZAL", "Zalecenia"},
    {"ZWOL", "Zwolnienia"},
    {"ZWOL_OPIEKA", "Zwolnienia na opiekę"},
};

namespace {

/// Beside a visit: the comprehensive and the prescription visits of its cell, newest first, down to the newest one
/// whose confirmation status is P.
QString CellVisits(int patient, int visit)
{
    XmlText head;
    // One query reads both products, and the loops below split it. The subquery takes the cell
    // from the given visit, and the descending order is what makes the cut at the first P row mean
    // the newest one.
    const db::Result positions = db::Rows(R"sql(
        SELECT r.kod_jedn, o.dt_od, r.status_potw, slu_nazwa('QOLT', 'PS_STATUS_POTW', r.status_potw) AS status
          FROM ps_rozliczenia r JOIN opieka o ON o.id_opi = r.id_opi
         WHERE o.id_pac = :0 AND o.czy_aktualna AND r.czy_usuniete = '0'
           AND r.kod_jedn IN ('5.01.01.2000001', '5.01.01.2000003')
           AND o.idk_jos = (SELECT idk_jos FROM opieka WHERE id_opi = :1)
         ORDER BY o.dt_od DESC)sql",
                                          patient, visit);
    // Each element is written even without visits, since the style sheet shows an empty one as
    // "brak". The codes here must match those in the query.
    for (const auto& [element, product] :
         {std::pair{"wizyty-kompleksowe", "5.01.01.2000001"}, std::pair{"wizyty-recepturowe", "5.01.01.2000003"}}) {
        head.Open(element);
        for (const db::Row& row : positions) {
            // Rows of the other product are skipped before the status is looked at, so a P among
            // the prescription visits does not end the comprehensive list.
            if (row["kod_jedn"] != product)
                continue;
            head.Open("wizyta").Leaf("data", FormatDate(row["dt_od"].AsDate())).Leaf("status", row["status"]);
            head.Close("wizyta");
            // Tested after the row is written, so the P visit itself is still listed. With
            // statuses N, P, N from the newest, the first two appear. The break ends only this
            // product's list; the next starts again from the first row.
            if (row["status_potw"] == "P")
                break;
        }
        head.Close(element);
    }
    return head.Text();
}

/// The clinic and the patient, with the chronic diseases and drugs where they are asked for.
QString ClinicAndPatient(const THistoriaWizyt& report, int patientId)
{
    using S = HistorySection;
    XmlText head;
    // The clinic is joined as the row with id -1, so patient and clinic come in a single row. If
    // either is missing there is no row, and the document's head holds just the report date.
    const auto patient = db::FirstRow(R"sql(
        SELECT p.data_ur, p.imiona, p.kod_poczt, p.miasto, p.nazwisko, p.nr_domu, p.nr_lokalu, p.kod_kasa_ch,
               p.pesel, p.plec, p.ulica, i.adr_kod_poczt, i.adr_miejsc, i.nazwa, i.ofic_tel, i.adr_ulica_nr
          FROM pacjent p JOIN instytucja i ON i.id_inst = -1
         WHERE p.id_pac = :0)sql",
                                      patientId);
    head.Leaf("data-raportu", FormatDate(Today()));
    if (patient) {
        const db::Row& p = *patient;
        head.Open("instytucja")
            .Leaf("kod-pocztowy", p["adr_kod_poczt"])
            .Leaf("miejscowosc", p["adr_miejsc"])
            .Leaf("nazwa", p["nazwa"])
            .Leaf("telefon", p["ofic_tel"])
            .Leaf("ulica", p["adr_ulica_nr"])
            .Close("instytucja");
        // This element stays open across the two optional lists, because the style sheet looks for
        // them among the patient's children.
        head.Open("pacjent")
            .Leaf("data-urodzenia", FormatDate(p["data_ur"].AsDate()))
            .Leaf("imiona", p["imiona"])
            .Leaf("kod-pocztowy", p["kod_poczt"])
            .Leaf("miasto", p["miasto"])
            .Leaf("nazwisko", p["nazwisko"])
            .Leaf("nr-domu", p["nr_domu"])
            .Leaf("nr-lokalu", p["nr_lokalu"])
            .Leaf("oddzial-nfz", p["kod_kasa_ch"])
            .Leaf("pesel", p["pesel"])
            .Leaf("plec", p["plec"])
            .Leaf("ulica", p["ulica"]);
        if (report.Has(S::ChronicDiseases)) {
            head.Open("choroby-przewlekle");
            // Only diseases without an end date are listed. The outer join keeps one whose code
            // the dictionary lacks, with a blank name, and NULLS LAST is needed because PostgreSQL
            // puts nulls first in descending order.
            for (const db::Row& row : db::Rows(R"sql(
                SELECT c.data_od, c.kod_ch, k.nazwa
                  FROM chor_przewl c LEFT JOIN kod_choroby k ON k.kod_ch = c.kod_ch AND k.klasyf_ch = c.klasyf_ch
                 WHERE c.id_pac = :0 AND c.data_do IS NULL ORDER BY c.data_od DESC NULLS LAST)sql",
                                               patientId))
                head.Open("choroba")
                    .Leaf("data-od", FormatDate(row["data_od"].AsDate()))
                    .Leaf("kod", row["kod_ch"])
                    .Leaf("nazwa", row["nazwa"])
                    .Close("choroba");
            head.Close("choroby-przewlekle");
        }
        if (report.Has(S::ChronicDrugs)) {
            head.Open("leki-stale");
            // DISTINCT folds repeated prescriptions of a drug with the same dosage into one line;
            // a different dosage gives another line. The dosage entered as text takes precedence
            // over the one composed from frequency, amount and unit.
            for (const db::Row& row : db::Rows(R"sql(
                SELECT DISTINCT l.nazwa, coalesce(x.dawkowanie, dawkowanie_as_string(x.dawkowanie_czestosc,
                                                  x.dawkowanie_ilosc, x.dawkowanie_jednostka)) AS dawka
                  FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty JOIN lek l ON l.id_leku = x.id_leku
                 WHERE r.id_pac = :0 AND x.czy_lek_staly
                 ORDER BY 1, 2)sql",
                                               patientId))
                head.Open("lek").Leaf("dawka", row["dawka"]).Leaf("nazwa", row["nazwa"]).Close("lek");
            head.Close("leki-stale");
        }
        head.Close("pacjent");
    }
    return head.Text();
}

} // namespace

// Visit 0 stands for no visit and selects the full report. Nothing is read here; the HTML and the
// XML stay empty until Generate.
THistoriaWizyt::THistoriaWizyt(int patient, int visit) : patient_(patient), visit_(visit) {}

THistoriaWizyt::~THistoriaWizyt() = default;

void THistoriaWizyt::Generate()
{
    // Cleared before the document is rebuilt, so that an exception on the way cannot leave the
    // HTML of an earlier generation beside a newer document.
    html_.clear();
    xml_ = BuildDocument();
    html_ = TransformXml(xml_, StyleSheet());
}

std::vector<QString> THistoriaWizyt::HtmlParts(int firstItems, int partSize) const
{
    // Every visit and record of the body begins with its rule, and a rule begins nothing else: the texts are escaped.
    static const QString kRule = "<hr>";
    // The tag is sought as exact text, so the style sheet must write it without attributes. HTML
    // without it, such as the empty text before the first Generate, comes back as a single part.
    const qsizetype bodyStart = html_.indexOf("<body>");
    if (bodyStart < 0)
        return {html_};
    // The 6 is the length of the body tag, which thus belongs to the head repeated in the later
    // parts, together with the styles.
    const QString head = html_.left(bodyStart + 6);
    // Gives the end of the text when no rule follows, also for a start beyond the end, so callers
    // can use the result as a cut without a test.
    const auto nextRule = [&](qsizetype from) {
        const qsizetype at = html_.indexOf(kRule, from);
        return at < 0 ? html_.size() : at;
    };
    // The first pass goes from the head to the rule of the first record, and each further pass
    // steps over one record; hence one pass more than firstItems. With 16, the cut falls on the
    // 17th rule. The +1 moves past the rule just found, which would otherwise be found again.
    qsizetype cut = head.size();
    for (int item = 0; item <= firstItems && cut < html_.size(); ++item)
        cut = nextRule(cut + 1);
    // No rule is left to cut at, so the document is returned whole with its own closing tags.
    if (cut >= html_.size())
        return {html_};
    // The cut falls before the document's own end, so the closing tags are added here to make the
    // first part complete.
    std::vector<QString> parts{html_.left(cut) + "</body></html>"};
    while (cut < html_.size()) {
        // The search starts partSize characters on and runs to the next rule, so a part is
        // normally longer than partSize and no record is split: from a cut at 10,000 it starts at
        // 42,000, and a rule at 43,500 gives 33,500 characters. At least 1 is added, since with 0
        // the rule at the cut itself would be found and the loop would never end.
        const qsizetype end = nextRule(cut + std::max(partSize, 1));
        // Only the last part reaches the document's own closing tags; those before it end without
        // any.
        parts.push_back(head + html_.sliced(cut, end - cut));
        cut = end;
    }
    return parts;
}

QString THistoriaWizyt::BuildDocument()
{
    const bool besideVisit = visit_ != 0;
    // The head goes before the dated parts and takes no part in the sorting.
    const QString head = besideVisit ? CellVisits(patient_, visit_) : ClinicAndPatient(*this, patient_);
    Dated dated;
    AddVisits(dated);
    if (!besideVisit)
        AddRecordsOutsideVisits(dated);
    // A stable sort keeps parts with equal stamps in the order they were added, visits before the
    // records outside them. Both directions use a strict comparison; negating the ascending one
    // would call equal stamps smaller than each other, which std::stable_sort does not allow.
    std::stable_sort(dated.begin(), dated.end(), [this](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    // The fragments are joined as they are, so each must already be escaped and closed. The root's
    // name is the one the style sheet's first template matches.
    QString document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<historia-wizyt>" + head;
    for (const auto& [stamp, fragment] : dated)
        document += fragment;
    return document + "</historia-wizyt>";
}
