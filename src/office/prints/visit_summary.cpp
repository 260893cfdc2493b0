/*
 * Gathers one visit from the database into a plain structure of texts and lays it out on A4 or A5.
 * VisitSummary::Load runs one wide query for the values that occur once, then separate queries for
 * the lists, and the helpers above it turn rows into finished text. Build calls Load first and
 * afterwards works only with the texts and two flags, mostly leaving out what is empty. Both paper
 * sizes share this Build; the smaller one differs in its page setup and the compact_ flag.
 */
#include "office/prints/visit_summary.h"

#include "data/db.h"
#include "patients/logic/address.h"
#include "patients/logic/identity.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace report;

namespace {

// Takes the first column of each row, so a query passed here must select its finished text there.
// No rows give an empty text, which lets Build drop the section.
QString Joined(const db::Result& rows, const QString& separator = "\n")
{
    QStringList lines;
    for (const db::Row& row : rows)
        lines << row[0].AsString();
    return lines.join(separator);
}

// An unlisted code is returned as it is, so a new one still shows on paper. An empty code stays
// empty, and DrugLine then leaves out the payment line.
QString PaymentText(const QString& code)
{
    static const std::pair<const char*, const char*> kTexts[] = {
        {"PP", "100%"}, {"R", "Ryczałt"}, {"B", "Bezpłatny"}, {"P", "P"}, {"X", "X"}, {"30", "30%"}, {"50", "50%"}};
    for (const auto& [stored, text] : kTexts)
        if (code == stored)
            return text;
    return code;
}

// Builds a drug's paragraph in a fixed order: additional rights, name with form and dose, quantity
// or composition, administration, notes, payment. Parts without a value vanish together with their
// label. A compounded drug prints its description in place of packages and dosage.
QString DrugLine(const db::Row& row)
{
    QString text;
    if (const QString rights = row["upr_dod"].AsString(); !rights.isEmpty() && rights != "X")
        text += "Upr.: " + rights + "\n";
    text += row["nazwa"].AsString();
    for (const char* part : {"postac", "dawka"})
        if (!row[part].AsString().isEmpty())
            text += " " + row[part].AsString();
    text += "\n";
    const bool compounded = row["czy_recepturowy"] == "1";
    if (compounded) {
        text += row["opis"].AsString();
    } else {
        text += row["liczba_opak"].AsString() + " op. x ";
        // The prescribed content is spelled out only when it departs from the package in the
        // drug's record. With a package of 30 and a prescribed 20 the line reads "2 op. x 20
        // tabl."; with 30 and the same unit it uses the package text of the drug instead.
        const bool ownQuantity = row["ilosc_w_opak"].HasValue() && (row["ilosc_w_opak"] != row["pojemnosc_opak"] ||
                                                                    row["jedn_w_opak"] != row["jednostka"]);
        text += ownQuantity ? row["ilosc_w_opak"].AsString() + " " + row["jedn_w_opak"].AsString()
                            : row["opakowanie"].AsString();
        if (const QString dosage = row["dawkowanie_txt"].AsString(); !dosage.isEmpty())
            text += "; dawkowanie: " + dosage;
    }
    const QString manner = row["podanie_sposob"].AsString();
    const QString time = row["podanie_czas"].AsString();
    // With only one of the two filled in, manner + time is just that one, so no stray comma
    // appears. A compounded drug starts a new line here because its description stands above.
    if (!manner.isEmpty() || !time.isEmpty())
        text += QString(compounded ? "\n" : "; ") +
                "podanie: " + (manner.isEmpty() || time.isEmpty() ? manner + time : manner + ", " + time);
    if (const QString notes = row["zalecenia"].AsString(); !notes.isEmpty())
        text += "\nuwagi: " + notes;
    if (const QString payment = PaymentText(row["odplatnosc"].AsString()); !payment.isEmpty())
        text += "\nodpłatność: " + payment;
    return text;
}

/// The institution's address and codes, and the cell with its part VII code.
QString InstitutionBlock(const db::Row& r)
{
    // The institution keeps its street with the number as one text, "ul." included.
    QStringList place{(r["adr_kod_poczt"].AsString() + " " + r["adr_miejsc"].AsString()).trimmed(),
                      r["adr_ulica_nr"].AsString()};
    // QString() compares equal to an empty text too, so this removes both null and empty parts and
    // the join leaves no loose comma.
    place.removeAll(QString());
    QStringList block{place.join(", ")};
    if (!r["ofic_tel"].AsString().isEmpty())
        block << "Tel.: " + r["ofic_tel"].AsString();
    if (!r["regon"].AsString().isEmpty())
        block << "REGON: " + r["regon"].AsString();
    if (!r["kod_resort1"].AsString().isEmpty())
        block << "Kod res. cz. I: " + r["kod_resort1"].AsString();
    else if (!r["nr_wpisu_rej"].AsString().isEmpty())
        block << "Nr wpisu do rej.: " + r["nr_wpisu_rej"].AsString();
    if (!r["kod_resort5"].AsString().isEmpty())
        block << "Kod res. cz. V: " + r["kod_resort5"].AsString() +
                     (r["nazwa_jedn_org"].AsString().isEmpty() ? "" : " - " + r["nazwa_jedn_org"].AsString());
    const QString part7 = r["kod_res_7"].AsString();
    // The unit's name prints with or without a code before it. The parentheses matter: they keep
    // the name outside the condition. If both are empty, the line is removed below.
    block << (part7.isEmpty() ? QString() : "Kod res. cz. VII: " + part7 + " - ") + r["jos_nazwa"].AsString();
    block.removeAll(QString());
    return block.join("\n");
}

/// The doctor with his groups, specialities and NPWZ; groups that the specialities begin with are not repeated.
QString DoctorLine(const db::Row& r)
{
    QString doctor = r["lekarz"].AsString();
    const QString groups = r["grupy"].AsString();
    const QString specialities = r["specjalnosci"].AsString();
    // The whole joined list of groups is compared, not group by group: "A, B" is left out only if
    // the specialities begin with exactly "A, B", whatever the letter case.
    if (!groups.isEmpty() && !specialities.startsWith(groups, Qt::CaseInsensitive))
        doctor += "; " + groups;
    if (!specialities.isEmpty())
        doctor += "; " + specialities;
    if (!r["nr_prawa_zawodu"].AsString().isEmpty())
        doctor += "; NPWZ: " + r["nr_prawa_zawodu"].AsString();
    return doctor;
}

QString VitalSigns(const db::Row& r)
{
    QString vital;
    if (r["cisnienie_skurcz"].HasValue() || r["cisnienie_rozkurcz"].HasValue())
        vital = "Ciśnienie: " + r["cisnienie_skurcz"].AsString() + "/" + r["cisnienie_rozkurcz"].AsString() + " mmHg";
    // Ten spaces part the measurements on their single line. When nothing precedes, trimmed()
    // takes them off again, so a pulse of 72 alone gives "Tętno: 72/min.".
    if (r["tetno"].HasValue())
        vital = (vital + QString(10, ' ') + "Tętno: " + r["tetno"].AsString() + "/min.").trimmed();
    if (r["temperatura"].HasValue())
        vital = (vital + QString(10, ' ') + "Temperatura: " + FormatNumber(r["temperatura"].AsDecimal(), "0.0") + " °C")
                    .trimmed();
    return vital;
}

// One paragraph per sick note of the visit, in order of id, with a blank line between them. The
// patient is joined from the left because a note need not name a person under care.
QString SickNotes(int visit)
{
    QStringList notes;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT z.czy_opieka, z.data_pocz, z.data_konc, z.czy_moze_chodzic, p.nazwisko || ' ' || p.imiona AS podopieczny
          FROM zwol_lekar z LEFT JOIN pacjent p ON p.id_pac = z.id_pac_podop
         WHERE z.id_opi = :0 ORDER BY z.id_zwol_lekar)sql",
                                       visit)) {
        const bool care = row["czy_opieka"] == "1";
        QString note = QString(care ? "Opieka od " : "Od ") + row["data_pocz"].AsDate().toString("yyyy-MM-dd") +
                       " do " + row["data_konc"].AsDate().toString("yyyy-MM-dd");
        // Not a yes/no flag despite its name: "1" prints that the patient should stay in bed, "2"
        // that he may walk, and other values print no indication.
        if (row["czy_moze_chodzic"] == "1")
            note += "\nWskazania: chory powinien leżeć";
        else if (row["czy_moze_chodzic"] == "2")
            note += "\nWskazania: chory może chodzić";
        if (care)
            note += "\nPacjent: " + row["podopieczny"].AsString();
        notes << note;
    }
    return notes.join("\n\n");
}

// The column names and aliases here are the ones DrugLine reads, so the two must change together.
// The dosage text is composed by a database function, and the drugs keep the order of their entry
// ids.
QString Drugs(int visit)
{
    QStringList drugs;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT r.upr_dod, l.nazwa, l.postac, l.dawka, l.czy_recepturowy, l.opis, l.opakowanie, l.pojemnosc_opak,
               l.jednostka, x.liczba_opak, x.ilosc_w_opak, x.jedn_w_opak, x.podanie_sposob, x.podanie_czas,
               x.zalecenia, x.odplatnosc,
               dawkowanie_as_string(x.dawkowanie_czestosc, x.dawkowanie_ilosc, x.dawkowanie_jednostka) AS dawkowanie_txt
          FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty JOIN lek l ON l.id_leku = x.id_leku
         WHERE r.id_opi = :0 ORDER BY x.id_wpisu)sql",
                                       visit))
        drugs << DrugLine(row);
    return drugs.join("\n\n");
}

} // namespace

VisitSummary VisitSummary::Load(int visit)
{
    // The unit, the patient and the leading user are inner joins, so a visit lacking one of them
    // counts as not found; the other joins are left joins and only leave fields empty. The part
    // VII code is the one valid in the visit's year and month. For the main diagnosis false sorts
    // before true, so an entry with 'ROKON' wins over others. Ages are taken on the day of the
    // visit, not of printing.
    const auto found = db::FirstRow(R"sql(
        SELECT i.nazwa AS inst_nazwa, i.adr_ulica_nr, i.adr_miejsc, i.adr_kod_poczt, i.ofic_tel, i.regon, i.kod_resort1,
               i.nr_wpisu_rej, j.kod_resort5, j.nazwa_jedn_org, j.nazwa AS jos_nazwa, n.kod_res_7,
               p.nazwisko || ' ' || p.imiona AS pacjent, p.pesel, p.plec, p.data_ur, p.ulica, p.nr_domu, p.nr_lokalu,
               p.kod_poczt, p.miasto, p.telefon, p.kod_kasa_ch, p.matka_pesel, p.matka_nr_dok_ident,
               p.przedst_ustaw_nii, p.przedst_ustaw_adres, p.czy_ubezwlasnowolniony,
               age(CAST(o.dt_od AS date), p.data_ur) <= interval '1 year' AS czy_do_roku,
               age(CAST(o.dt_od AS date), p.data_ur) <= interval '18 years' AS czy_do_18,
               o.dt_od, o.dt_do, slu_nazwa('QOLT', 'TRYB_PRZYJECIA', o.tryb_przyj_skier) AS tryb,
               slu_nazwa('QOLT', 'WIZYTA', o.r_wizyty) AS rodzaj,
               CASE WHEN o.czy_komercyjna THEN '' ELSE get_kod_oddz() END AS platnik,
               u.nazwisko || ' ' || u.imiona AS lekarz, l.nr_prawa_zawodu,
               (SELECT string_agg(slu_nazwa('QOLT', 'R_PERSONELU', g.kod_g), ', '
                                  ORDER BY upper(slu_nazwa('QOLT', 'R_PERSONELU', g.kod_g)))
                  FROM lekarz_gr_zaw g WHERE g.id_lekarza = l.id_lekarza AND g.kod_g <> '0') AS grupy,
               (SELECT string_agg(slu_nazwa('QOLT', 'SPECJALNOSC_PERS', s.kod), ', '
                                  ORDER BY upper(slu_nazwa('QOLT', 'SPECJALNOSC_PERS', s.kod)))
                  FROM lekarz_spec s WHERE s.id_lekarza = l.id_lekarza) AS specjalnosci,
               w.wywiad, w.badanie_fiz, w.zalecenia, w.komentarz, w.cisnienie_skurcz, w.cisnienie_rozkurcz, w.tetno,
               w.temperatura,
               (SELECT c.kod_ch || ' - ' || coalesce(k.nazwa, '')
                  FROM chor_rozp c LEFT JOIN kod_choroby k ON k.kod_ch = c.kod_ch AND k.klasyf_ch = c.klasyf_ch
                 WHERE c.id_opi = o.id_opi AND c.znacz_chor = 'ZAS'
                 ORDER BY c.id_elecz <> 'ROKON' LIMIT 1) AS rozpoznanie,
               (SELECT nazwisko || ' ' || imiona FROM dbap_uzytkownicy WHERE kod = get_dbap_user()) AS wydrukowal
          FROM opieka o
          JOIN jos j ON j.idk_jos = o.idk_jos
          JOIN pacjent p ON p.id_pac = o.id_pac
          JOIN dbap_uzytkownicy u ON u.kod = o.id_lek_prow
          LEFT JOIN instytucja i ON i.id_inst = -1
          LEFT JOIN jos_kody_nfz n ON n.idk_jos = o.idk_jos AND n.rok = CAST(extract(YEAR FROM o.dt_od) AS integer)
                                  AND CAST(extract(MONTH FROM o.dt_od) AS integer) BETWEEN n.miesiac_od AND n.miesiac_do
          LEFT JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
          LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
         WHERE o.id_opi = :0
         LIMIT 1)sql",
                                    visit);
    // Stops before the first field is read and before the list queries run, so no half-empty
    // summary is printed.
    if (!found)
        throw Error("Nie znaleziono wizyty.");
    const db::Row& r = *found;
    VisitSummary s;

    s.institutionName = r["inst_nazwa"].AsString();
    s.institutionBlock = InstitutionBlock(r);

    s.patient = r["pacjent"].AsString();
    s.pesel = r["pesel"].AsString();
    s.sex = r["plec"].AsString();
    s.born = FormatDate(r["data_ur"].AsDate());
    s.address = TPF_Pacjent_FunDod::FormatAddress(Address::Of(r));
    s.phone = r["telefon"].AsString();
    s.payerBranch = r["kod_kasa_ch"].AsString();
    const QString motherPesel = r["matka_pesel"].AsString();
    // The mother's identity document stands in when IsGivenPesel does not accept her PESEL as
    // given.
    s.motherId = IsGivenPesel(motherPesel) ? motherPesel : r["matka_nr_dok_ident"].AsString();
    s.representative = r["przedst_ustaw_nii"].AsString();
    // The comma goes in only between a name and an address; an address alone stands without it.
    if (const QString address = r["przedst_ustaw_adres"].AsString(); !address.isEmpty())
        s.representative += (s.representative.isEmpty() ? "" : ", ") + address;
    s.infant = r["czy_do_roku"].AsBool();
    // Either ground is enough: legal incapacity at any age, or the age limit on the day of the
    // visit. Build prints the representative's line by this flag even if the text is empty.
    s.needsRepresentative = r["czy_ubezwlasnowolniony"].AsBool() || r["czy_do_18"].AsBool();

    const QDateTime from = r["dt_od"].AsDateTime();
    const QDateTime to = r["dt_do"].AsDateTime();
    // Both dates appear only when the visit ended on another day. A missing end also differs from
    // the start date, so isValid() is needed to send it to the one-day form, where the end time
    // stays empty.
    s.visitTime = from.date() != to.date() && to.isValid()
                      ? Format("%s %s - %s %s", FormatDate(from.date()), from.time().toString("hh:mm"),
                               FormatDate(to.date()), to.time().toString("hh:mm"))
                      : Format("%s godz. %s - %s", FormatDate(from.date()), from.time().toString("hh:mm"),
                               to.time().toString("hh:mm"));
    s.doctor = DoctorLine(r);
    s.kind = r["rodzaj"].AsString();
    s.admission = r["tryb"].AsString();
    s.payer = r["platnik"].AsString();

    s.interview = r["wywiad"].AsString();
    s.examination = r["badanie_fiz"].AsString();
    s.recommendations = r["zalecenia"].AsString();
    s.comment = r["komentarz"].AsString();
    s.vitalSigns = VitalSigns(r);
    s.mainDiagnosis = r["rozpoznanie"].AsString();
    s.printedBy = r["wydrukowal"].AsString();

    // In SQL a null joined with || makes the whole text null, so coalesce keeps the code on paper
    // when the dictionary has no name for it.
    s.otherDiagnoses = Joined(db::Rows(R"sql(
        SELECT c.kod_ch || ' - ' || coalesce(k.nazwa, '')
          FROM chor_rozp c LEFT JOIN kod_choroby k ON k.kod_ch = c.kod_ch AND k.klasyf_ch = c.klasyf_ch
         WHERE c.id_opi = :0 AND c.znacz_chor = 'DOD' ORDER BY c.kod_ch)sql",
                                       visit));
    // A multiplicity of 3 puts "(3x) " before the code; 1 adds nothing.
    s.procedures = Joined(db::Rows(R"sql(
        SELECT CASE WHEN p.krotnosc > 1 THEN '(' || p.krotnosc || 'x) ' ELSE '' END
               || p.kod_proc || ' - ' || coalesce(k.nazwa, '')
          FROM procedury p LEFT JOIN kod_procmed k ON k.klasyf_proc = p.klasyf_proc AND k.kod_proc = p.kod_proc
         WHERE p.id_opi = :0 ORDER BY p.kod_proc)sql",
                                   visit));
    // For kinds outside the CASE the detail is null, and the outer coalesce then drops it together
    // with its " - ". Laboratory referrals list all their tests, diagnostic ones just the
    // alphabetically first. The outer SELECT is there because PostgreSQL does not accept a column
    // alias inside an ORDER BY expression such as upper(text).
    s.referrals = Joined(db::Rows(R"sql(
        SELECT text FROM (
            SELECT coalesce(s.nazwa, '') || coalesce(' - ' || CASE s.kod_elecz
                       WHEN 'BLXXX' THEN (SELECT string_agg(b.nazwa, ', ' ORDER BY b.nazwa)
                                            FROM skier_badania_lab x JOIN badania_lab b USING (id_badania)
                                           WHERE x.id_skier = s.id_skier)
                       WHEN 'BDXXX' THEN (SELECT min(b.nazwa) FROM skier_badania_diag x JOIN badania_diag b USING (id_badania)
                                           WHERE x.id_skier = s.id_skier)
                       WHEN 'KNXXX' THEN slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do)
                       WHEN 'SKSZP' THEN slu_nazwa('QOLT', 'ODDZIAL_SZPIT', s.kod_res_8_do)
                   END, '') AS text
              FROM skierowanie s WHERE s.id_opi = :0) t
         ORDER BY upper(text))sql",
                                  visit));
    s.sickNotes = SickNotes(visit);
    s.drugs = Drugs(visit);
    return s;
}

TrPodsumowanieWizytyA4::TrPodsumowanieWizytyA4(int visit)
    : TrPodsumowanieWizytyA4(visit, {.paper = kA4, .margins = 10, .font = Tahoma(10), .labels = kItalic})
{
}

// Shared by both sizes: a derived class passes its own page setup. Only the visit's id is kept
// here; the data is read in Build.
TrPodsumowanieWizytyA4::TrPodsumowanieWizytyA4(int visit, const PageSetup& setup)
    : TqrRapBaseClear("Podsumowanie wizyty", setup), visit_(visit)
{
}

TrPodsumowanieWizytyA5::TrPodsumowanieWizytyA5(int visit)
    : TrPodsumowanieWizytyA4(visit, {.paper = kA5, .margins = 7, .font = Tahoma(9), .labels = kItalic})
{
    // The flag belongs to the base class, so it can be set only in the body, after the base is
    // constructed. Build reads it later to choose heights, title size and the patient's columns.
    compact_ = true;
}

void TrPodsumowanieWizytyA4::Build(Document& page)
{
    const VisitSummary s = VisitSummary::Load(visit_);
    const double w = page.Width();
    const double line = compact_ ? 4.2 : 5;

    // Repeats the patient and the visit on the later pages, so that a loose sheet can be matched
    // to its first page.
    page.Header(line + 2, Pages::AfterFirst)
        .Text({}, Format("Podsumowanie wizyty: %s (%s), %s", s.patient, s.pesel, s.visitTime), Size(8));
    // The name gets w - 40 and the date the last 38, which leaves a gap of 2 between them.
    page.Band()
        .Wrapped({0, 0, w - 40}, s.institutionName, Size(8) | kBold)
        .Text({w - 38, 0, 38}, FormatDate(Today()), Size(8) | kRight);
    page.Band().Wrapped({}, s.institutionBlock, Size(8)).Padding(3);
    page.Band(compact_ ? 7 : 9).Text({}, GetReportTitle(), Size(compact_ ? 10 : 12) | kBold | kCentre);

    if (compact_) {
        // Columns are shares of the page width, so they fit either paper: the first ends at 0.6
        // and the second begins at 0.62. The larger layout puts all four values on one line.
        page.Band(line).Labelled({0, 0, w * 0.6}, "Pacjent:", s.patient).Labelled({w * 0.62}, "Płeć:", s.sex);
        page.Band(line).Labelled({0, 0, w * 0.6}, "PESEL:", s.pesel).Labelled({w * 0.62}, "Data ur.:", s.born);
    } else {
        page.Band(line)
            .Labelled({0, 0, w * 0.45}, "Pacjent:", s.patient)
            .Labelled({w * 0.46, 0, w * 0.2}, "PESEL:", s.pesel)
            .Labelled({w * 0.67, 0, w * 0.1}, "Płeć:", s.sex)
            .Labelled({w * 0.78}, "Data ur.:", s.born);
    }
    page.Band(line).Labelled({0, 0, w * 0.65}, "Adres:", s.address).Labelled({w * 0.67}, "Telefon:", s.phone);
    page.Band(line).Labelled({}, "Kod OW NFZ:", s.payerBranch);
    if (s.infant)
        page.Band(line).Labelled({}, "PESEL / dok. tożs. matki:", s.motherId);
    if (s.needsRepresentative)
        page.Band(line).Labelled({}, "Przedstawiciel ustawowy:", s.representative);
    page.Band(line).Labelled({}, "Wizyta:", s.visitTime);
    page.Band(line).Labelled({}, "Realizujący:", s.doctor);
    page.Band(line)
        .Labelled({0, 0, w * 0.4}, "Rodzaj wizyty:", s.kind)
        .Labelled({w * 0.41, 0, w * 0.35}, "Przyjęcie:", s.admission)
        .Labelled({w * 0.77}, "Płatnik:", s.payer)
        .Padding(2);

    // These captions stand even over an empty text.
    const auto always = [&](const QString& heading, const QString& text) {
        if (text.isEmpty())
            page.Band(line + 1).Heading({0, 1}, heading);
        else
            page.Section(heading, text);
    };
    always("Wywiad:", s.interview);
    // Findings and vital signs share one caption. Empty ones are skipped first, so that a visit
    // with neither counts as empty and gets the bare caption.
    QStringList examination;
    for (const QString& part : {s.examination, s.vitalSigns})
        if (!part.isEmpty())
            examination << part;
    always("Badanie fizykalne:", examination.join("\n"));
    always("Rozpoznanie główne:", s.mainDiagnosis);
    // The order here is the order on paper. The pointers refer to s, which lives until the end of
    // Build; a section with an empty text is left out with its caption.
    const std::pair<const char*, const QString*> sections[] = {{"Rozpoznania dodatkowe:", &s.otherDiagnoses},
                                                               {"Procedury:", &s.procedures},
                                                               {"Wystawione skierowania/druki:", &s.referrals},
                                                               {"Przepisane leki:", &s.drugs},
                                                               {"Zalecenia:", &s.recommendations},
                                                               {"Zwolnienia:", &s.sickNotes},
                                                               {"Komentarz:", &s.comment}};
    for (const auto& [heading, text] : sections)
        if (!text->isEmpty())
            page.Section(heading, *text);
    page.Band(line + 3).Text({0, 3}, "Wydrukował: " + s.printedBy, Size(8));
    page.Footer(line).PageNumber({}, "Strona %1", Size(8) | kRight);
}
