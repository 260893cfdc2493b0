/*
 * Builds an XML document of a patient's history and turns it into HTML with a style sheet. With a
 * visit number it shows the last three other visits in the same cell; without one it covers the
 * whole history within the chosen period, cells and doctors. Each chosen section is read by one
 * query for all visits at once, and its fragments are kept by visit until the visits are put
 * together. Finished entries carry a sortable time stamp and are ordered at the end. The filters,
 * the sections and the sort direction must be set before Generate is called.
 */
#include "office/logic/visit_history.h"

#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/xml/xslt.h"

#include <QHash>

#include <algorithm>

// The rows stand in alphabetical order of their codes. A row beyond kHistorySectionCount does not
// compile, but a missing one does and leaves an empty entry at the end.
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

// Works character by character, so the ampersand of an entity just written is not escaped a second
// time. Carriage returns are dropped, which turns "\r\n" into "\n". Quotes are escaped as well,
// though Leaf would not need it for element text.
QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar character : text) {
        switch (character.unicode()) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': break;
        default:
            // Control characters have no place in XML 1.0.
            if (character.unicode() >= 0x20 || character == u'\n' || character == u'\t')
                out += character;
        }
    }
    return out;
}

/// Elements and their texts, escaped.
class XmlText {
public:
    // Name and date are written as they are, without escaping. They must be element names from the
    // code and digits from Stamp, not text from the database.
    XmlText& Open(const QString& name, const QString& date = {})
    {
        text_ += date.isEmpty() ? "<" + name + ">" : "<" + name + " data=\"" + date + "\">";
        return *this;
    }
    XmlText& Close(const QString& name)
    {
        text_ += "</" + name + ">";
        return *this;
    }
    // An empty value still produces the element. Where a style sheet should not see it at all, the
    // caller has to skip the call, as DrugLine does for the entitlement.
    XmlText& Leaf(const QString& name, const Variant& value)
    {
        text_ += "<" + name + ">" + Escaped(value.AsString()) + "</" + name + ">";
        return *this;
    }
    // Takes markup that another XmlText has already escaped. Plain text passed here could break
    // the whole document, and a fragment passed to Leaf instead would show its tags as text.
    XmlText& Raw(const QString& markup)
    {
        text_ += markup;
        return *this;
    }
    // The reference lives no longer than the builder. Chains on a temporary XmlText are fine
    // because the text is copied within the same expression.
    const QString& Text() const { return text_; }

private:
    QString text_;
};

// Fixed width with the largest unit first, so comparing the texts compares the times: 09:07 on 5
// March 2024 gives "202403050907". An invalid moment gives an empty text, and Open then leaves out
// the data attribute.
QString Stamp(const QDateTime& moment)
{
    return moment.toString("yyyyMMddhhmm");
}

// Pads a plain day to the width of a full stamp. In ascending order it therefore comes before
// whatever happened later that day: "202403050000" before "202403050907".
QString Stamp(QDate day)
{
    return day.toString("yyyyMMdd") + "0000";
}

QString ShortTime(const QDateTime& moment)
{
    return moment.isValid() ? moment.time().toString("hh:mm") : QString();
}

// Writes a PostgreSQL array literal: 3 and 7 become "{3,7}". An empty list becomes "{}", which the
// filters read as no restriction through cardinality, while a plain = ANY matches nothing with it.
QString IntArray(const std::vector<int>& ids)
{
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return "{" + texts.join(',') + "}";
}

// Each text is quoted so that commas and braces inside it do not split the array. Backslashes are
// doubled before quotes are escaped; the other way round, the backslash just added for a quote
// would be doubled too. The loop takes copies because replace changes the text in place.
QString TextArray(const QStringList& texts)
{
    QStringList quoted;
    for (QString text : texts)
        quoted << "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    return "{" + quoted.join(',') + "}";
}

/// The fragments of one section, by visit.
using ByVisit = QHash<int, QString>;

// A visit seen for the first time starts with an empty text. Fragments follow one another in the
// order of the rows, so the ORDER BY of each query is what the reader sees within a visit.
void Append(ByVisit& fragments, int visit, const QString& text)
{
    fragments[visit] += text;
}

// Serves both the prescriptions of visits and those without a visit. The two queries must
// therefore select the same column names, dawkowanie_txt included.
QString DrugLine(const db::Row& row)
{
    XmlText lek;
    lek.Open("lek");
    lek.Leaf("dawkowanie", row["dawkowanie_txt"]);
    lek.Leaf("ilosc", row["liczba_opak"]);
    QString name = row["nazwa"].AsString();
    // Empty parts add no space: a name with form "tabl." and dose "5 mg" becomes "name tabl. 5
    // mg", without a form just "name 5 mg".
    for (const char* part : {"postac", "dawka"})
        if (!row[part].AsString().isEmpty())
            name += " " + row[part].AsString();
    lek.Leaf("nazwa", name);
    // The pack size written on the prescription matters only where it differs from the drug's own
    // in number or unit. With 30 prescribed and 60 in the drug's data the line shows 30 and its
    // unit; with equal values it shows the drug's package text.
    const bool ownPackage =
        row["ilosc_w_opak"].HasValue() && (row["ilosc_w_opak"].AsInt() != row["pojemnosc_opak"].AsInt() ||
                                           row["jedn_w_opak"].AsString() != row["jednostka"].AsString());
    lek.Leaf("opakowanie", ownPackage ? row["ilosc_w_opak"].AsString() + " " + row["jedn_w_opak"].AsString()
                                      : row["opakowanie"].AsString());
    // The annotation wins; the recommendations are shown only when it is empty. The entitlement
    // "X" is left out altogether.
    lek.Leaf("uwagi", row["adnotacja"].AsString().isEmpty() ? row["zalecenia"] : row["adnotacja"]);
    if (row["upr_dod"].AsString() != "X")
        lek.Leaf("uprawnienie", row["upr_dod"]);
    return lek.Close("lek").Text();
}

} // namespace

THistoriaWizyt::THistoriaWizyt(int patient, int visit) : patient_(patient), visit_(visit) {}

// The old HTML is cleared first, so if a query or the transformation throws, no page of an earlier
// run is left beside the new state. The XML is stored before it is transformed.
void THistoriaWizyt::Generate()
{
    html_.clear();
    xml_ = BuildDocument();
    html_ = TransformXml(xml_, StyleSheet());
}

// Works in three stages. The head is written straight to its final place, the entries with a date
// are collected with their stamps, and at the end they are sorted and appended. Element names must
// match what the style sheet expects.
QString THistoriaWizyt::BuildDocument()
{
    using S = HistorySection;
    const bool visitMode = visit_ != 0;
    XmlText head;
    std::vector<std::pair<QString, QString>> dated;

    const QVariant noDate;
    // The upper bound is midnight after the last day, and the queries compare with "less than".
    // With dateTo on the 5th, an entry at 23:30 that day is in and one at 00:00 on the 6th is out.
    // An unset date goes in as null, which the queries replace with infinity.
    const Variant from = dateFrom.isValid() ? Variant(QDateTime(dateFrom, QTime(0, 0))) : Variant::Null();
    const Variant to = dateTo.isValid() ? Variant(QDateTime(dateTo.addDays(1), QTime(0, 0))) : Variant::Null();
    const QString cellList = TextArray(cells);
    const QString doctorList = IntArray(doctors);

    // Beside a visit there is no patient or institution data, only two lists of settled products.
    // They are limited to the cell of that visit and come newest first, which the loop below
    // relies on.
    if (visitMode) {
        const db::Result positions = db::Rows(R"sql(
            SELECT r.kod_jedn, o.dt_od, r.status_potw, slu_nazwa('QOLT', 'PS_STATUS_POTW', r.status_potw) AS status
              FROM ps_rozliczenia r JOIN opieka o ON o.id_opi = r.id_opi
             WHERE o.id_pac = :0 AND o.czy_aktualna AND r.czy_usuniete = '0'
               AND r.kod_jedn IN ('5.01.01.2000001', '5.01.01.2000003')
               AND o.idk_jos = (SELECT idk_jos FROM opieka WHERE id_opi = :1)
             ORDER BY o.dt_od DESC)sql",
                                              patient_, visit_);
        // The same rows are walked twice, once for each product, so one query serves both lists.
        for (const auto& [element, product] :
             {std::pair{"wizyty-kompleksowe", "5.01.01.2000001"}, std::pair{"wizyty-recepturowe", "5.01.01.2000003"}}) {
            head.Open(element);
            for (const db::Row& row : positions) {
                if (row["kod_jedn"] != product)
                    continue;
                head.Open("wizyta").Leaf("data", FormatDate(row["dt_od"].AsDate())).Leaf("status", row["status"]);
                head.Close("wizyta");
                // Each list ends with the newest position of status "P", which is itself included.
                // Statuses N, N, P, P from newest to oldest give three entries; without a "P" all
                // of them are listed.
                if (row["status_potw"] == "P")
                    break;
            }
            head.Close(element);
        }
    } else {
        // The institution is joined by its fixed number -1 with an inner join. If that row is
        // missing, the patient is not found either, and the head holds nothing but the report
        // date.
        const auto patient = db::FirstRow(R"sql(
            SELECT p.data_ur, p.imiona, p.kod_poczt, p.miasto, p.nazwisko, p.nr_domu, p.nr_lokalu, p.kod_kasa_ch,
                   p.pesel, p.plec, p.ulica, i.adr_kod_poczt, i.adr_miejsc, i.nazwa, i.ofic_tel, i.adr_ulica_nr
              FROM pacjent p JOIN instytucja i ON i.id_inst = -1
             WHERE p.id_pac = :0)sql",
                                          patient_);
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
            // The patient element stays open until after the chronic diseases and drugs, which are
            // nested in it.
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
            // Only diseases without an end date are listed, and the chosen period does not narrow
            // them. The left join keeps a disease whose code has no entry in kod_choroby, with an
            // empty name.
            if (Has(S::ChronicDiseases)) {
                head.Open("choroby-przewlekle");
                for (const db::Row& row : db::Rows(R"sql(
                    SELECT c.data_od, c.kod_ch, k.nazwa
                      FROM chor_przewl c LEFT JOIN kod_choroby k ON k.kod_ch = c.kod_ch AND k.klasyf_ch = c.klasyf_ch
                     WHERE c.id_pac = :0 AND c.data_do IS NULL ORDER BY c.data_od DESC NULLS LAST)sql",
                                                   patient_))
                    head.Open("choroba")
                        .Leaf("data-od", FormatDate(row["data_od"].AsDate()))
                        .Leaf("kod", row["kod_ch"])
                        .Leaf("nazwa", row["nazwa"])
                        .Close("choroba");
                head.Close("choroby-przewlekle");
            }
            if (Has(S::ChronicDrugs)) {
                head.Open("leki-stale");
                // DISTINCT lists a drug once however often it was prescribed at the same dose; a
                // different dose makes a second line. The dose typed as text is preferred to the
                // one composed from frequency, amount and unit.
                for (const db::Row& row : db::Rows(R"sql(
                    SELECT DISTINCT l.nazwa, coalesce(x.dawkowanie, dawkowanie_as_string(x.dawkowanie_czestosc,
                                                      x.dawkowanie_ilosc, x.dawkowanie_jednostka)) AS dawka
                      FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty JOIN lek l ON l.id_leku = x.id_leku
                     WHERE r.id_pac = :0 AND x.czy_lek_staly
                     ORDER BY 1, 2)sql",
                                                   patient_))
                    head.Open("lek").Leaf("dawka", row["dawka"]).Leaf("nazwa", row["nazwa"]).Close("lek");
                head.Close("leki-stale");
            }
            head.Close("pacjent");
        }
    }

    // These are the sections shown inside a visit. If none is chosen, the visits are not even
    // read. VisitData has no block of its own further down: choosing it alone gives the visits
    // with just their heading data. A new section inside visits has to be added here, or it stays
    // empty when it is the only one chosen.
    const bool anyVisitSection = [&] {
        for (const S section : {S::PhysicalExamination, S::Settlement, S::VisitData, S::DentalCharts, S::Comment,
                                S::Procedures, S::Prescriptions, S::Diagnoses, S::Referrals, S::CommercialServices,
                                S::Interview, S::Recommendations, S::SickNotes})
            if (Has(section))
                return true;
        return false;
    }();

    if (anyVisitSection) {
        // Each doctor's groups once, and the names of plain code lists joined: a function call a visit adds up
        // over hundreds of them.
        // Beside a visit: the last three others of its cell; otherwise those of the period, cells and doctors asked.
        const db::Result visits = db::Rows(R"sql(
            WITH v AS (SELECT o.* FROM opieka o
             WHERE o.id_pac = :0 AND o.czy_aktualna
               AND (CAST(:1 AS integer) = 0
                    OR (o.id_opi <> CAST(:1 AS integer)
                        AND o.idk_jos = (SELECT idk_jos FROM opieka WHERE id_opi = CAST(:1 AS integer))))
               AND (CAST(:1 AS integer) <> 0
                    OR (o.dt_od >= coalesce(CAST(:2 AS timestamp), '-infinity')
                        AND o.dt_od < coalesce(CAST(:3 AS timestamp), 'infinity')
                        AND (cardinality(CAST(:4 AS text[])) = 0 OR o.idk_jos = ANY(CAST(:4 AS text[])))
                        AND (cardinality(CAST(:5 AS integer[])) = 0 OR o.id_lek_prow = ANY(CAST(:5 AS integer[])))))
             ORDER BY o.dt_od DESC LIMIT CASE WHEN CAST(:1 AS integer) = 0 THEN NULL ELSE 3 END),
            d AS (SELECT l.kod_uz_dbap, l.nr_prawa_zawodu,
                         (SELECT string_agg(k.nazwa, ', ' ORDER BY upper(k.nazwa)) FROM lekarz_gr_zaw g
                            JOIN wart_kodowa k ON k.slownik = 'R_PERSONELU' AND k.kod = g.kod_g
                           WHERE g.id_lekarza = l.id_lekarza AND g.kod_g <> '0') AS grupy,
                         (SELECT string_agg(k.nazwa, ', ' ORDER BY upper(k.nazwa)) FROM lekarz_spec s
                            JOIN wart_kodowa k ON k.slownik = 'SPECJALNOSC_PERS' AND k.kod = s.kod
                           WHERE s.id_lekarza = l.id_lekarza) AS specjalnosci
                    FROM lekarz l WHERE l.kod_uz_dbap IN (SELECT id_lek_prow FROM v))
            SELECT v.id_opi, v.dt_od, v.dt_do, j.nazwa AS komorka, u.nazwisko || ' ' || u.imiona AS lekarz,
                   d.nr_prawa_zawodu, t.nazwa AS tryb, d.grupy, d.specjalnosci,
                   w.wywiad, w.badanie_fiz, w.cisnienie_rozkurcz, w.cisnienie_skurcz, w.temperatura, w.tetno,
                   w.zalecenia, w.komentarz
              FROM v JOIN jos j ON j.idk_jos = v.idk_jos JOIN dbap_uzytkownicy u ON u.kod = v.id_lek_prow
              LEFT JOIN d ON d.kod_uz_dbap = v.id_lek_prow
              LEFT JOIN wart_kodowa t ON t.slownik = 'TRYB_PRZYJ_AMB' AND t.kod = v.tryb_przyj_amb
              LEFT JOIN wyniki_wizyta w ON w.id_opi = v.id_opi
             ORDER BY v.dt_od DESC)sql",
                                           patient_, visit_, from, to, cellList, doctorList);
        std::vector<int> ids;
        for (const db::Row& row : visits)
            ids.push_back(row["id_opi"].AsInt());
        // This list drives the section queries below, so the number of queries depends on the
        // chosen sections and not on the number of visits.
        const QString idList = IntArray(ids);

        // Without visits there is nothing for the sections to add to.
        const bool some = !ids.empty();
        ByVisit body;
        // Sorting by the comparison in descending order puts the diagnoses marked 'ZAS' before
        // those with another mark, and the code decides within each group.
        if (some && Has(S::Diagnoses))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT c.id_opi, c.kod_ch, k.nazwa
                  FROM chor_rozp c LEFT JOIN kod_choroby k ON k.kod_ch = c.kod_ch AND k.klasyf_ch = c.klasyf_ch
                 WHERE c.id_opi = ANY(CAST(:0 AS integer[])) AND c.id_elecz = 'ROKON'
                 ORDER BY c.id_opi, c.znacz_chor = 'ZAS' DESC, c.kod_ch)sql",
                                               idList))
                Append(body, row["id_opi"].AsInt(),
                       XmlText()
                           .Open("rozpoznanie")
                           .Leaf("kod", row["kod_ch"])
                           .Leaf("nazwa", row["nazwa"])
                           .Close("rozpoznanie")
                           .Text());
        ByVisit drugs;
        // The fragments are single drugs. Two prescriptions of one visit are not separated in the
        // output; their drugs simply follow in the order of entry.
        if (some && Has(S::Prescriptions))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT r.id_opi, l.nazwa, l.postac, l.dawka, l.opakowanie, l.pojemnosc_opak, l.jednostka, x.liczba_opak, x.ilosc_w_opak,
                   x.jedn_w_opak, x.adnotacja, x.zalecenia, r.upr_dod,
                   coalesce(x.dawkowanie, dawkowanie_as_string(x.dawkowanie_czestosc, x.dawkowanie_ilosc, x.dawkowanie_jednostka))
                       AS dawkowanie_txt
                  FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty JOIN lek l ON l.id_leku = x.id_leku
                 WHERE r.id_opi = ANY(CAST(:0 AS integer[]))
                 ORDER BY x.id_wpisu)sql",
                                               idList))
                Append(drugs, row["id_opi"].AsInt(), DrugLine(row));
        ByVisit referrals;
        // The name is extended by what the referral is for: "Lab" with tests A and B becomes "Lab
        // - A, B". Joining text with null gives null, so coalesce moves on from the kind to the
        // hospital ward and finally to an empty text. For 'BDXXX' only the alphabetically first
        // test is named.
        if (some && Has(S::Referrals))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT s.id_opi, coalesce(s.nazwa, '') || coalesce(' - ' || CASE s.t_elecz
                           WHEN 'BLXXX' THEN (SELECT string_agg(b.nazwa, ', ' ORDER BY upper(b.nazwa))
                                                FROM skier_badania_lab x JOIN badania_lab b USING (id_badania)
                                               WHERE x.id_skier = s.id_skier)
                           WHEN 'BDXXX' THEN (SELECT min(b.nazwa) FROM skier_badania_diag x
                                                JOIN badania_diag b USING (id_badania) WHERE x.id_skier = s.id_skier)
                           WHEN 'KNXXX' THEN slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do)
                       END, CASE WHEN s.kod_elecz = 'SKSZP' THEN ' - ' || slu_nazwa('QOLT', 'ODDZIAL_SZPIT', s.kod_res_8_do) END,
                       '') AS nazwa,
                       CASE WHEN s.t_elecz <> 'BLXXX' AND s.kod_elecz NOT IN ('ODODM', 'SKPIE') THEN s.kod_ch END AS kod_rozp,
                       CASE WHEN s.t_elecz <> 'BLXXX' AND s.kod_elecz NOT IN ('ODODM', 'SKPIE') THEN k.nazwa END AS nazwa_rozp
                  FROM skierowanie s LEFT JOIN kod_choroby k ON k.kod_ch = s.kod_ch AND k.klasyf_ch = s.klasyf_ch
                 WHERE s.id_opi = ANY(CAST(:0 AS integer[]))
                 ORDER BY upper(s.nazwa))sql",
                                               idList)) {
                XmlText referral;
                referral.Open("skierowanie").Leaf("nazwa", row["nazwa"]);
                // The query blanks the diagnosis for laboratory referrals and for the codes
                // 'ODODM' and 'SKPIE'; the elements are then omitted rather than written empty.
                if (!row["kod_rozp"].AsString().isEmpty())
                    referral.Leaf("kod-rozp", row["kod_rozp"]).Leaf("nazwa-rozp", row["nazwa_rozp"]);
                Append(referrals, row["id_opi"].AsInt(), referral.Close("skierowanie").Text());
            }
        ByVisit notes;
        // The person shown is the one being cared for where the note names one, otherwise the
        // patient. The name of the diagnosis is looked up in ICD10 alone, so a code not found
        // there appears without a name.
        if (some && Has(S::SickNotes))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT z.id_opi, z.czy_moze_chodzic, z.czy_opieka, z.data_konc, z.data_pocz, z.kod_niezd_do_pracy,
                       z.powod_kod_chor, k.nazwa AS nazwa_rozp, p.nazwisko || ' ' || p.imiona AS pacjent
                  FROM zwol_lekar z JOIN pacjent p ON p.id_pac = coalesce(z.id_pac_podop, z.id_pac)
                  LEFT JOIN kod_choroby k ON k.kod_ch = z.powod_kod_chor AND k.klasyf_ch = 'ICD10'
                 WHERE z.id_opi = ANY(CAST(:0 AS integer[]))
                 ORDER BY z.id_zwol_lekar)sql",
                                               idList))
                Append(notes, row["id_opi"].AsInt(),
                       XmlText()
                           .Open("zwolnienie")
                           .Leaf("czy-moze-chodzic", row["czy_moze_chodzic"])
                           .Leaf("czy-opieka", row["czy_opieka"])
                           .Leaf("data-do", FormatDate(row["data_konc"].AsDate()))
                           .Leaf("data-od", FormatDate(row["data_pocz"].AsDate()))
                           .Leaf("kod-niezdolnosci", row["kod_niezd_do_pracy"])
                           .Leaf("kod-rozp", row["powod_kod_chor"])
                           .Leaf("nazwa-rozp", row["nazwa_rozp"])
                           .Leaf("pacjent", row["pacjent"])
                           .Close("zwolnienie")
                           .Text());
        ByVisit procedures;
        if (some && Has(S::Procedures))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT p.id_opi, p.kod_proc, k.nazwa, p.krotnosc
                  FROM procedury p LEFT JOIN kod_procmed k ON k.klasyf_proc = p.klasyf_proc AND k.kod_proc = p.kod_proc
                 WHERE p.id_opi = ANY(CAST(:0 AS integer[]))
                 ORDER BY p.kod_proc)sql",
                                               idList)) {
                XmlText procedure;
                procedure.Open("procedura").Leaf("kod", row["kod_proc"]).Leaf("nazwa", row["nazwa"]);
                // The multiplicity is written from 2 upwards, so a missing element means the
                // procedure was done once or has no number.
                if (row["krotnosc"].AsInt() >= 2)
                    procedure.Leaf("krotnosc", row["krotnosc"]);
                Append(procedures, row["id_opi"].AsInt(), procedure.Close("procedura").Text());
            }
        ByVisit services;
        if (some && Has(S::CommercialServices))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT w.id_opi, u.kod, u.nazwa, w.krotnosc, w.status_platnosci_pac,
                       t.nazwa AS status
                  FROM opieka_wyk_uslugi w JOIN kom_uslugi u ON u.id_uslugi = w.id_uslugi
                  LEFT JOIN wart_kodowa t ON t.slownik = 'ST_PLATNOSCI_PAC' AND t.kod = w.status_platnosci_pac
                 WHERE w.id_opi = ANY(CAST(:0 AS integer[]))
                 ORDER BY u.kod)sql",
                                               idList)) {
                XmlText service;
                service.Open("usluga").Leaf("kod", row["kod"]).Leaf("nazwa", row["nazwa"]);
                if (row["krotnosc"].AsInt() > 1)
                    service.Leaf("krotnosc", row["krotnosc"]);
                // Status "X" is not shown, as with the entitlement of a prescription.
                if (row["status_platnosci_pac"].AsString() != "X")
                    service.Leaf("status", row["status"]);
                Append(services, row["id_opi"].AsInt(), service.Close("usluga").Text());
            }
        ByVisit settlement;
        // The number of units is (tariff + additional tariff) * weight * multiplicity. With 1.2,
        // 0.3, 10 and 2 it is 1.5 * 10 * 2 = 30. A missing tariff counts as 1, giving 20 when
        // there is no addition either, while a missing weight or multiplicity makes the result 0.
        // The coefficient subquery needs LIMIT 1, since a second row there would be an error;
        // without a match it is 0.
        if (some && Has(S::Settlement))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT r.id_opi, r.czy_eksport, r.czy_rat_zycie, r.data_do, r.data_od,
                       slu_nazwa('QOLT', 'DECYZJE', CAST(r.id_dec AS text)) AS decyzja,
                       slu_nazwa('QOLT', 'DOKUMENT_UE', CAST(r.dok_ue_podst_re AS text)) AS dokument_ue,
                       r.kod_jedn, r.kod_prod, j.nazwa AS komorka, r.koszt, r.krotn_fakt, r.krotnosc,
                       (coalesce(r.taryfa, 1) + coalesce(r.taryfa_dod, 0)) * coalesce(r.waga_efekt, 0)
                           * coalesce(r.krotnosc, 0) AS liczba_wyk_jedn,
                       m.nazwa AS miesiac,
                       r.podst_ubezp, r.umowa_rok, slu_nazwa('QOLT', 'PS_ROZL_SPEC', r.spec_rozl) AS sposob_rozl,
                       slu_nazwa('QOLT', 'STATUS_OSOBA_UE', r.ue_dok_osoba_st) AS status_osoby, r.sygn_pisma_zgody,
                       r.umowa_nr, r.waga_efekt, coalesce((
                           SELECT pp.wspolczynnik FROM ps_pakiety_pozycje pp JOIN ps_plan_umow pu
                               ON pp.id_pakietu = pu.id_pakietu AND pp.rok = pu.umowa_rok
                            WHERE pp.rok = r.umowa_rok AND pu.umowa_nr = r.umowa_nr AND pu.kod_pozycji = r.kod_pozycji
                              AND pu.miesiac = r.miesiac AND pp.kod_jedn = r.kod_jedn
                            LIMIT 1), 0) AS wspolczynnik, r.wyroznik
                  FROM ps_rozliczenia r LEFT JOIN jos j ON j.idk_jos = r.idk_jos
                  LEFT JOIN wart_kodowa m ON m.slownik = 'MIESIACE' AND m.kod = CAST(r.miesiac AS text)
                 WHERE r.id_opi = ANY(CAST(:0 AS integer[])) AND r.czy_usuniete = '0'
                 ORDER BY r.id_rozliczenia)sql",
                                               idList)) {
                XmlText position;
                position.Open("rozliczenie");
                // Pairs of element and column, in the order they are written. The names differ in
                // places, such as "waga" from waga_efekt, so check both sides when changing one.
                // The values go out as the database text, and the dates do not pass through
                // FormatDate as they do elsewhere.
                for (const auto& [element, column] : {std::pair{"czy-eksport", "czy_eksport"},
                                                      {"czy-ratujace-zycie", "czy_rat_zycie"},
                                                      {"data-do", "data_do"},
                                                      {"data-od", "data_od"},
                                                      {"decyzja", "decyzja"},
                                                      {"dokument-ue", "dokument_ue"},
                                                      {"kod-prod-jedn", "kod_jedn"},
                                                      {"kod-prod-kontr", "kod_prod"},
                                                      {"komorka", "komorka"},
                                                      {"koszt", "koszt"},
                                                      {"krotnosc-fakt", "krotn_fakt"},
                                                      {"krotnosc-rozl", "krotnosc"},
                                                      {"liczba-wyk-jedn", "liczba_wyk_jedn"},
                                                      {"miesiac", "miesiac"},
                                                      {"podstawa-ubezp", "podst_ubezp"},
                                                      {"rok", "umowa_rok"},
                                                      {"sposob-rozl", "sposob_rozl"},
                                                      {"status-osoby", "status_osoby"},
                                                      {"sygn-pisma-zgody", "sygn_pisma_zgody"},
                                                      {"umowa", "umowa_nr"},
                                                      {"waga", "waga_efekt"},
                                                      {"wspolczynnik", "wspolczynnik"},
                                                      {"wyroznik", "wyroznik"}})
                    position.Leaf(element, row[column]);
                Append(settlement, row["id_opi"].AsInt(), position.Close("rozliczenie").Text());
            }

        // Puts each visit together from its own row and the fragments collected above. The order
        // of the calls here is the order of the elements in the document.
        for (const db::Row& v : visits) {
            const int id = v["id_opi"].AsInt();
            const QDateTime start = v["dt_od"].AsDateTime();
            XmlText visit;
            visit.Open("wizyta", Stamp(start))
                .Leaf("data", FormatDate(start.date()))
                .Leaf("godzina-od", ShortTime(start))
                .Leaf("godzina-do", ShortTime(v["dt_do"].AsDateTime()))
                .Leaf("komorka", v["komorka"])
                .Leaf("lekarz", v["lekarz"])
                .Leaf("nr-prawa-lek", v["nr_prawa_zawodu"])
                .Leaf("grupa-zaw-lek", v["grupy"])
                .Leaf("spec-lek", v["specjalnosci"])
                .Leaf("tryb-przyjecia", v["tryb"]);
            if (Has(S::Interview))
                visit.Leaf("wywiad", v["wywiad"]);
            if (Has(S::PhysicalExamination))
                visit.Open("badanie-fiz")
                    .Leaf("badanie", v["badanie_fiz"])
                    .Leaf("cisnienie-rozkurcz", v["cisnienie_rozkurcz"])
                    .Leaf("cisnienie-skurcz", v["cisnienie_skurcz"])
                    .Leaf("temperatura", v["temperatura"])
                    .Leaf("tetno", v["tetno"])
                    .Close("badanie-fiz");
            // A chosen section gets its element even when the visit has nothing in it, because
            // value gives an empty text for an unknown visit. A section that was not chosen leaves
            // no trace. The fragments are already markup, hence Raw.
            const auto group = [&](S section, const char* element, const ByVisit& fragments) {
                if (Has(section))
                    visit.Open(element).Raw(fragments.value(id)).Close(element);
            };
            group(S::Diagnoses, "rozpoznania", body);
            group(S::Prescriptions, "recepty", drugs);
            group(S::Referrals, "skierowania", referrals);
            group(S::SickNotes, "zwolnienia", notes);
            if (Has(S::Recommendations))
                visit.Leaf("zalecenia", v["zalecenia"]);
            if (Has(S::Comment))
                visit.Leaf("komentarz", v["komentarz"]);
            group(S::Procedures, "procedury", procedures);
            group(S::CommercialServices, "uslugi-kom", services);
            // The pictures of the dental chart come with the chart itself; until then the section stays empty.
            group(S::DentalCharts, "diagramy-zebowe", ByVisit());
            group(S::Settlement, "rozliczenia", settlement);
            dated.emplace_back(Stamp(start), visit.Close("wizyta").Text());
        }
    }

    // Entries that belong to no visit are added only to the whole history. They join the same list
    // as the visits, so the final sort mixes them in by date.
    if (!visitMode) {
        // Status 'O' is the one that VisitHasActiveAppointment leaves out. A booking has neither
        // cell nor doctor of its own here: the cell filter goes through its type and the doctor
        // filter through the user of its resource.
        if (Has(S::CancelledVisits))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT w.dt_pocz, w.dt_konc, r.nazwa AS komorka, z.nazwa AS personel
                  FROM ter_wydarzenie w JOIN ter_r_wydarz r ON r.id_r_wyd = w.id_r_wyd JOIN zasob z ON z.idk_zas = w.idk_zas
                 WHERE w.id_pac = :0 AND w.status = 'O'
                   AND w.dt_pocz >= coalesce(CAST(:1 AS timestamp), '-infinity') AND w.dt_pocz < coalesce(CAST(:2 AS timestamp), 'infinity')
                   AND (cardinality(CAST(:3 AS text[])) = 0 OR r.idk_jos = ANY(CAST(:3 AS text[])))
                   AND (cardinality(CAST(:4 AS integer[])) = 0 OR z.zas_uzy = ANY(CAST(:4 AS integer[]))))sql",
                                               patient_, from, to, cellList, doctorList)) {
                const QDateTime start = row["dt_pocz"].AsDateTime();
                dated.emplace_back(Stamp(start), XmlText()
                                                     .Open("odwolana-wizyta", Stamp(start))
                                                     .Leaf("data", FormatDate(start.date()))
                                                     .Leaf("godzina-do", ShortTime(row["dt_konc"].AsDateTime()))
                                                     .Leaf("godzina-od", ShortTime(start))
                                                     .Leaf("komorka", row["komorka"])
                                                     .Leaf("personel", row["personel"])
                                                     .Close("odwolana-wizyta")
                                                     .Text());
            }
        if (Has(S::PrescriptionsWithoutVisit)) {
            // Drug lines are gathered by prescription first. This query has no period, cell or
            // doctor filter; the next one has, and lines of prescriptions it does not return are
            // simply never fetched from the hash.
            QHash<int, QString> lines;
            for (const db::Row& row : db::Rows(R"sql(
                SELECT r.id_recepty, l.nazwa, l.postac, l.dawka, l.opakowanie, l.pojemnosc_opak, l.jednostka, x.liczba_opak, x.ilosc_w_opak,
                   x.jedn_w_opak, x.adnotacja, x.zalecenia, r.upr_dod,
                   coalesce(x.dawkowanie, dawkowanie_as_string(x.dawkowanie_czestosc, x.dawkowanie_ilosc, x.dawkowanie_jednostka))
                       AS dawkowanie_txt
                  FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty JOIN lek l ON l.id_leku = x.id_leku
                 WHERE r.id_pac = :0 AND r.id_opi IS NULL ORDER BY x.id_wpisu)sql",
                                               patient_))
                lines[row["id_recepty"].AsInt()] += DrugLine(row);
            for (const db::Row& row : db::Rows(R"sql(
                SELECT r.id_recepty, r.dt_wyst, r.upr_dod, e.nazwisko || ' ' || e.imiona AS wpisujacy,
                       i.nazwisko || ' ' || i.imiona AS wystawiajacy
                  FROM recepta r LEFT JOIN dbap_uzytkownicy e ON e.kod = r.uzy_wpis
                  LEFT JOIN dbap_uzytkownicy i ON i.kod = r.uzy_wyst
                 WHERE r.id_pac = :0 AND r.id_opi IS NULL
                   AND r.dt_wyst >= coalesce(CAST(:1 AS timestamp), '-infinity') AND r.dt_wyst < coalesce(CAST(:2 AS timestamp), 'infinity')
                   AND (cardinality(CAST(:3 AS text[])) = 0 OR r.idk_jos_wyst = ANY(CAST(:3 AS text[])))
                   AND (cardinality(CAST(:4 AS integer[])) = 0 OR r.uzy_wyst = ANY(CAST(:4 AS integer[]))))sql",
                                               patient_, from, to, cellList, doctorList)) {
                const QDateTime issued = row["dt_wyst"].AsDateTime();
                XmlText prescription;
                prescription.Open("recepta-bez-wizyty", Stamp(issued))
                    .Leaf("data-wyst", FormatDate(issued.date()))
                    .Leaf("wpisujacy", row["wpisujacy"])
                    .Leaf("wystawiajacy", row["wystawiajacy"]);
                if (row["upr_dod"].AsString() != "X")
                    prescription.Leaf("uprawnienie", row["upr_dod"]);
                // A prescription without drug rows still appears, with no lines. The entitlement
                // is written here for the whole prescription and also by DrugLine for each drug.
                prescription.Raw(lines.value(row["id_recepty"].AsInt())).Close("recepta-bez-wizyty");
                dated.emplace_back(Stamp(issued), prescription.Text());
            }
        }
        // Both kinds of test come from one query, and the constant in the third column tells them
        // apart. UNION ALL keeps two identical results, which a plain UNION would merge into one.
        // Only the period narrows them; the chosen cells and doctors have no effect.
        if (Has(S::TestResults))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT data_wykonania, opis, 'BDXXX' AS rodzaj FROM wyniki_badania_diag
                 WHERE id_pac = :0 AND NOT czy_usuniety
                   AND data_wykonania >= coalesce(CAST(:1 AS timestamp), '-infinity') AND data_wykonania < coalesce(CAST(:2 AS timestamp), 'infinity')
                UNION ALL
                SELECT data_wykonania, opis, 'BLXXX' FROM wyniki_badania_lab
                 WHERE id_pac = :0 AND NOT czy_usuniety
                   AND data_wykonania >= coalesce(CAST(:1 AS timestamp), '-infinity') AND data_wykonania < coalesce(CAST(:2 AS timestamp), 'infinity'))sql",
                                               patient_, from, to)) {
                const QDate done = row["data_wykonania"].AsDate();
                dated.emplace_back(Stamp(done), XmlText()
                                                    .Open("wynik-badania", Stamp(done))
                                                    .Leaf("data", FormatDate(done))
                                                    .Leaf("opis", row["opis"])
                                                    .Leaf("rodzaj", row["rodzaj"])
                                                    .Close("wynik-badania")
                                                    .Text());
            }
        // A note counts when it overlaps the period. For the 10th to the 20th, a note from the 5th
        // to the 12th is in and one from the 1st to the 9th is out. The comparison is by day and
        // includes both ends, so dateTo is passed as it is and not as the day after. Cells and
        // doctors have no effect here either.
        if (Has(S::SickNotesForCare))
            for (const db::Row& row : db::Rows(R"sql(
                SELECT z.data_pocz, z.data_konc, p.nazwisko || ' ' || p.imiona AS pacjent
                  FROM zwol_lekar z LEFT JOIN pacjent p ON p.id_pac = z.id_pac_podop
                 WHERE z.id_pac = :0 AND z.czy_opieka = '1'
                   AND (CAST(:1 AS date) IS NULL OR z.data_pocz >= CAST(:1 AS date) OR z.data_konc >= CAST(:1 AS date))
                   AND (CAST(:2 AS date) IS NULL OR z.data_pocz <= CAST(:2 AS date) OR z.data_konc <= CAST(:2 AS date))
                   AND (CAST(:1 AS date) IS NULL OR CAST(:2 AS date) IS NULL
                        OR (z.data_pocz <= CAST(:2 AS date) AND z.data_konc >= CAST(:1 AS date))))sql",
                                               patient_, dateFrom.isValid() ? Variant(dateFrom) : Variant::Null(),
                                               dateTo.isValid() ? Variant(dateTo) : Variant::Null())) {
                const QDate begins = row["data_pocz"].AsDate();
                // The entry is placed by its first day, which may lie before the start of the
                // chosen period.
                dated.emplace_back(Stamp(begins), XmlText()
                                                      .Open("zwolnienie-opieka", Stamp(begins))
                                                      .Leaf("data-do", FormatDate(row["data_konc"].AsDate()))
                                                      .Leaf("data-od", FormatDate(begins))
                                                      .Leaf("pacjent", row["pacjent"])
                                                      .Close("zwolnienie-opieka")
                                                      .Text());
            }
    }

    // Entries with equal stamps keep the order in which they were added, in both directions: a
    // visit comes before a cancelled one of the same minute. In descending order, a test result
    // stamped "0000" follows the timed entries of its day.
    std::stable_sort(dated.begin(), dated.end(), [this](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    (void)noDate;
    // The head stays in front whatever the sort direction. The stamps served the sorting and are
    // not written here; the entries carry their own in the data attribute.
    QString document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<historia-wizyt>" + head.Text();
    for (const auto& [stamp, fragment] : dated)
        document += fragment;
    return document + "</historia-wizyt>";
}
