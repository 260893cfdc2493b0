// The visits of the history, each with the sections asked for. Each section is read once for all the visits.
#include "office/logic/history/dental_chart_pictures.h"
#include "office/logic/history/history_xml.h"
#include "office/logic/history/visit_history.h"

#include "data/db.h"
#include "platform/values/format.h"

#include <map>

using namespace visit_history;

namespace {

using S = HistorySection;

// Starts a visit at an empty string on its first row. A visit without rows gets no entry, and
// VisitElement reads that as an empty section.
void Append(ByVisit& fragments, int visit, const QString& text)
{
    fragments[visit] += text;
}

// Reads the diagnoses of the visits in one statement, as the other readers do: visits is an array
// literal such as {12,15}, cast on the server, and id_opi leads a row back to its visit.
ByVisit Diagnoses(const QString& visits)
{
    ByVisit fragments;
    // False sorts below true, so DESC puts the 'ZAS' diagnoses of a visit before those with
    // another value. The name is joined by code and classification together, since a code alone
    // need not be unique; a missing name leaves the diagnosis in.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT c.id_opi, c.kod_ch, k.nazwa
          FROM chor_rozp c LEFT JOIN kod_choroby k ON k.kod_ch = c.kod_ch AND k.klasyf_ch = c.klasyf_ch
         WHERE c.id_opi = ANY(CAST(:0 AS integer[])) AND c.id_elecz = 'ROKON'
         ORDER BY c.id_opi, c.znacz_chor = 'ZAS' DESC, c.kod_ch)sql",
                                       visits))
        Append(fragments, row["id_opi"].AsInt(),
               XmlText()
                   .Open("rozpoznanie")
                   .Leaf("kod", row["kod_ch"])
                   .Leaf("nazwa", row["nazwa"])
                   .Close("rozpoznanie")
                   .Text());
    return fragments;
}

// Joins the drugs of a visit into one list, without marking where one prescription ends and the
// next begins. The sort by id_wpisu runs across the visits, but Append parts the rows by visit, so
// the order holds within each.
ByVisit Drugs(const QString& visits)
{
    ByVisit fragments;
    // DrugLine finds its values by column name, and AddPrescriptionsWithoutVisit gives it the same
    // columns: a column added for it is needed in both statements. A stored dawkowanie wins over
    // the text made from its parts; since coalesce looks for null, an empty stored text also wins.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT r.id_opi, l.nazwa, l.postac, l.dawka, l.opakowanie, l.pojemnosc_opak, l.jednostka, x.liczba_opak, x.ilosc_w_opak,
           x.jedn_w_opak, x.adnotacja, x.zalecenia, r.upr_dod,
           coalesce(x.dawkowanie, dawkowanie_as_string(x.dawkowanie_czestosc, x.dawkowanie_ilosc, x.dawkowanie_jednostka))
               AS dawkowanie_txt
          FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty JOIN lek l ON l.id_leku = x.id_leku
         WHERE r.id_opi = ANY(CAST(:0 AS integer[]))
         ORDER BY x.id_wpisu)sql",
                                       visits))
        Append(fragments, row["id_opi"].AsInt(), DrugLine(row));
    return fragments;
}

ByVisit Referrals(const QString& visits)
{
    ByVisit fragments;
    // The detail after the name depends on t_elecz: the laboratory tests as a list, one diagnostic
    // test, or the clinic. Joining ' - ' with null gives null, so coalesce moves on to the ward
    // for 'SKSZP' and at last to an empty string, and no dash is left hanging. A referral named
    // Laboratory with tests CRP and Glucose reads 'Laboratory - CRP, Glucose'; without tests it
    // reads 'Laboratory'. The sort uses the stored name without the detail.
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
                                       visits)) {
        XmlText referral;
        referral.Open("skierowanie").Leaf("nazwa", row["nazwa"]);
        // The statement leaves the code null for 'BLXXX', 'ODODM' and 'SKPIE', so these referrals
        // carry neither element of the diagnosis.
        if (!row["kod_rozp"].AsString().isEmpty())
            referral.Leaf("kod-rozp", row["kod_rozp"]).Leaf("nazwa-rozp", row["nazwa_rozp"]);
        Append(fragments, row["id_opi"].AsInt(), referral.Close("skierowanie").Text());
    }
    return fragments;
}

// Takes the notes tied to a visit, those for the care of another included. AddSickNotesForCare
// does not look at id_opi, so such a note can stand in both places of one report.
ByVisit SickNotes(const QString& visits)
{
    ByVisit fragments;
    // The patient named is the person cared for when id_pac_podop is set, otherwise the holder of
    // the note. The reason is looked up in ICD10 alone; a code not found there keeps the note and
    // leaves the name null.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT z.id_opi, z.czy_moze_chodzic, z.czy_opieka, z.data_konc, z.data_pocz, z.kod_niezd_do_pracy,
               z.powod_kod_chor, k.nazwa AS nazwa_rozp, p.nazwisko || ' ' || p.imiona AS pacjent
          FROM zwol_lekar z JOIN pacjent p ON p.id_pac = coalesce(z.id_pac_podop, z.id_pac)
          LEFT JOIN kod_choroby k ON k.kod_ch = z.powod_kod_chor AND k.klasyf_ch = 'ICD10'
         WHERE z.id_opi = ANY(CAST(:0 AS integer[]))
         ORDER BY z.id_zwol_lekar)sql",
                                       visits))
        Append(fragments, row["id_opi"].AsInt(),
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
    return fragments;
}

ByVisit Procedures(const QString& visits)
{
    ByVisit fragments;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT p.id_opi, p.kod_proc, k.nazwa, p.krotnosc
          FROM procedury p LEFT JOIN kod_procmed k ON k.klasyf_proc = p.klasyf_proc AND k.kod_proc = p.kod_proc
         WHERE p.id_opi = ANY(CAST(:0 AS integer[]))
         ORDER BY p.kod_proc)sql",
                                       visits)) {
        XmlText procedure;
        procedure.Open("procedura").Leaf("kod", row["kod_proc"]).Leaf("nazwa", row["nazwa"]);
        // A count of 1 is left out; 2 or more is written.
        if (row["krotnosc"].AsInt() >= 2)
            procedure.Leaf("krotnosc", row["krotnosc"]);
        Append(fragments, row["id_opi"].AsInt(), procedure.Close("procedura").Text());
    }
    return fragments;
}

ByVisit Services(const QString& visits)
{
    ByVisit fragments;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT w.id_opi, u.kod, u.nazwa, w.krotnosc, w.status_platnosci_pac,
               t.nazwa AS status
          FROM opieka_wyk_uslugi w JOIN kom_uslugi u ON u.id_uslugi = w.id_uslugi
          LEFT JOIN wart_kodowa t ON t.slownik = 'ST_PLATNOSCI_PAC' AND t.kod = w.status_platnosci_pac
         WHERE w.id_opi = ANY(CAST(:0 AS integer[]))
         ORDER BY u.kod)sql",
                                       visits)) {
        XmlText service;
        service.Open("usluga").Leaf("kod", row["kod"]).Leaf("nazwa", row["nazwa"]);
        if (row["krotnosc"].AsInt() > 1)
            service.Leaf("krotnosc", row["krotnosc"]);
        // 'X' suppresses the status; another value shows the name from the dictionary, not the
        // code.
        if (row["status_platnosci_pac"].AsString() != "X")
            service.Leaf("status", row["status"]);
        Append(fragments, row["id_opi"].AsInt(), service.Close("usluga").Text());
    }
    return fragments;
}

ByVisit Settlement(const QString& visits)
{
    ByVisit fragments;
    // liczba_wyk_jedn is (taryfa + taryfa_dod) * waga_efekt * krotnosc. A missing taryfa counts as
    // 1 and the other missing parts as 0: 2, 0.5, 4 and 3 give 30; with taryfa and taryfa_dod null
    // it is 12, and with waga_efekt null 0. wspolczynnik comes from a subquery that may yield one
    // row at most, hence LIMIT 1; no match gives 0.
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
                                       visits)) {
        XmlText position;
        position.Open("rozliczenie");
        // Pairs an element with the column it takes, and the order of the pairs is the order of
        // the elements. The first entry spells out std::pair so that the type of the list can be
        // deduced; the plain braces after it could not settle it.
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
        Append(fragments, row["id_opi"].AsInt(), position.Close("rozliczenie").Text());
    }

    return fragments;
}

// Ties a section to the function that reads it, so that AddVisits needs one loop for them. The
// order of the elements in a visit comes from VisitElement, not from the table of these.
// DentalCharts is left out of that table because a pointer to a member function does not fit read.
struct SectionReader {
    HistorySection section;
    ByVisit (*read)(const QString& visits);
};
/// In the order in which they are read.
constexpr SectionReader kSectionReaders[] = {
    {S::Diagnoses, Diagnoses},   {S::Prescriptions, Drugs},   {S::Referrals, Referrals},
    {S::SickNotes, SickNotes},   {S::Procedures, Procedures}, {S::CommercialServices, Services},
    {S::Settlement, Settlement},
};
using Sections = std::map<HistorySection, ByVisit>;

// Reads the visits newest first, with their doctors, in one statement. visit 0 asks for those of
// the period, and LIMIT null then means no limit; another id asks for at most three of the same
// patient and cell, without that visit itself, and the period, cells and doctors are ignored.
db::Result ReadVisits(const THistoriaWizyt& report, int patient, int visit)
{
    // Each doctor's groups once, and the names of plain code lists joined: a function call a visit adds up
    // over hundreds of them. Left to itself the server folds the doctors into the join and sums their groups again
    // for each visit.
    // Beside a visit: the last three others of its cell; otherwise those of the period, cells and doctors asked.
    // The results of a visit are read only for a section that shows them, and of the visits only the columns used:
    // their set is kept and sorted for the two uses.
    const bool results = report.Has(S::Interview) || report.Has(S::PhysicalExamination) ||
                         report.Has(S::Recommendations) || report.Has(S::Comment);
    // With results false the join to wyniki_wizyta matches nothing, so its columns are null while
    // the visits stay. The cell and the user are inner joins, so a visit lacking either drops out,
    // whereas missing doctor data leaves nulls. The final ORDER BY is needed although v is sorted:
    // a join does not promise to keep the order of its input.
    return db::Rows(R"sql(
        WITH v AS (SELECT o.id_opi, o.dt_od, o.dt_do, o.idk_jos, o.id_lek_prow, o.tryb_przyj_amb FROM opieka o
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
        d AS MATERIALIZED (SELECT l.kod_uz_dbap, l.nr_prawa_zawodu,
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
          LEFT JOIN wyniki_wizyta w ON w.id_opi = v.id_opi AND CAST(:6 AS boolean)
         ORDER BY v.dt_od DESC)sql",
                    patient, visit, PeriodStart(report.dateFrom), PeriodEnd(report.dateTo), TextArray(report.cells),
                    IntArray(report.doctors), results);
}

/// The visit's stamp and its element.
std::pair<QString, QString> VisitElement(const THistoriaWizyt& report, const db::Row& v, const Sections& sections)
{
    const int id = v["id_opi"].AsInt();
    const Moment start = MomentOf(v["dt_od"]);
    // The same stamp goes into the element and into the pair, so the two agree on the visit's
    // place in time.
    const QString stamp = Stamp(start);
    XmlText visit;
    visit.Open("wizyta", stamp)
        .Leaf("data", FormatDate(start.day))
        .Leaf("godzina-od", ShortTime(start))
        .Leaf("godzina-do", ShortTime(MomentOf(v["dt_do"])))
        .Leaf("komorka", v["komorka"])
        .Leaf("lekarz", v["lekarz"])
        .Leaf("nr-prawa-lek", v["nr_prawa_zawodu"])
        .Leaf("grupa-zaw-lek", v["grupy"])
        .Leaf("spec-lek", v["specjalnosci"])
        .Leaf("tryb-przyjecia", v["tryb"]);
    // This text and the others from wyniki_wizyta are filled because ReadVisits tests the same
    // sections. A further section that shows a column of that table has to be added to results
    // there, or it gets nulls.
    if (report.Has(S::Interview))
        visit.Leaf("wywiad", v["wywiad"]);
    if (report.Has(S::PhysicalExamination))
        visit.Open("badanie-fiz")
            .Leaf("badanie", v["badanie_fiz"])
            .Leaf("cisnienie-rozkurcz", v["cisnienie_rozkurcz"])
            .Leaf("cisnienie-skurcz", v["cisnienie_skurcz"])
            .Leaf("temperatura", v["temperatura"])
            .Leaf("tetno", v["tetno"])
            .Close("badanie-fiz");
    // Wraps the fragments of one section. A section asked for gets its element even when the visit
    // has nothing in it, so empty differs from not asked. at() throws for a key the map lacks,
    // hence contains() first; value() gives an empty string for a visit without an entry.
    const auto group = [&](S section, const char* element) {
        if (report.Has(section))
            visit.Open(element)
                .Raw(sections.contains(section) ? sections.at(section).value(id) : QString())
                .Close(element);
    };
    // The order of these calls is the order of the elements in the visit.
    group(S::Diagnoses, "rozpoznania");
    group(S::Prescriptions, "recepty");
    group(S::Referrals, "skierowania");
    group(S::SickNotes, "zwolnienia");
    if (report.Has(S::Recommendations))
        visit.Leaf("zalecenia", v["zalecenia"]);
    if (report.Has(S::Comment))
        visit.Leaf("komentarz", v["komentarz"]);
    group(S::Procedures, "procedury");
    group(S::CommercialServices, "uslugi-kom");
    group(S::DentalCharts, "diagramy-zebowe");
    group(S::Settlement, "rozliczenia");
    return {stamp, visit.Close("wizyta").Text()};
}

} // namespace

// Names the charts with status 0 and draws none. With no drawing function in the hook the
// statement is not even sent, and the element of the section stays empty.
ByVisit THistoriaWizyt::DentalCharts(const QString& visits) const
{
    ByVisit fragments;
    const DentalChartPictures& draw = GetDentalChartPictures();
    if (!draw)
        return fragments;
    // Chart 17 with a size of 300 by 150 becomes a diagram element with szerokosc 300, wysokosc
    // 150 and the text diagram:17. The size goes in so that the layout can reserve the room
    // without drawing.
    const db::Result charts = db::Rows(R"sql(
        SELECT id_opi, id_diagramu FROM diag3_diagram
         WHERE id_opi = ANY(CAST(:0 AS integer[])) AND status = 0
         ORDER BY id_opi, id_diagramu)sql",
                                       visits);
    if (charts.IsEmpty())
        return fragments;
    // Only named here: the document that shows the report draws a chart when it comes into view.
    for (const db::Row& row : charts)
        Append(fragments, row["id_opi"].AsInt(),
               QString(R"(<diagram szerokosc="%1" wysokosc="%2">%3</diagram>)")
                   .arg(draw.size.width())
                   .arg(draw.size.height())
                   .arg(DentalChartUrl(row["id_diagramu"].AsInt()).toString()));
    return fragments;
}

// Reads the visits first, since the section readers search by their ids, then the sections, then
// puts both together. The number of statements follows the sections and not the visits: 200 visits
// with diagnoses and referrals take three.
void THistoriaWizyt::AddVisits(Dated& dated) const
{
    // VisitData has no reader and no test in VisitElement: asked for alone it gives visits with
    // their basic data. A new section of a visit has to be listed here, or asking for it alone
    // reads nothing.
    const bool anyVisitSection = [&] {
        for (const S section : {S::PhysicalExamination, S::Settlement, S::VisitData, S::DentalCharts, S::Comment,
                                S::Procedures, S::Prescriptions, S::Diagnoses, S::Referrals, S::CommercialServices,
                                S::Interview, S::Recommendations, S::SickNotes})
            if (Has(section))
                return true;
        return false;
    }();
    if (!anyVisitSection)
        return;

    const db::Result visits = ReadVisits(*this, patient_, visit_);
    // Without visits there is nothing for the sections to add to.
    if (visits.IsEmpty())
        return;
    std::vector<int> ids;
    for (const db::Row& row : visits)
        ids.push_back(row["id_opi"].AsInt());
    const QString idList = IntArray(ids);
    Sections sections;
    for (const auto& [section, read] : kSectionReaders)
        if (Has(section))
            sections[section] = read(idList);
    if (Has(S::DentalCharts))
        sections[S::DentalCharts] = DentalCharts(idList);

    // Adds the visits newest first, as ReadVisits gave them, after what dated already holds.
    for (const db::Row& v : visits)
        dated.push_back(VisitElement(*this, v, sections));
}
