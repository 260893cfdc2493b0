/*
 * Gathers what a visit prescribed and issued, and prints it on an A5 sheet or on the prescription
 * paper. RecommendationTexts::Load turns the referrals, sick notes and drugs into two ready texts;
 * Build fetches the visit itself, sets those texts beside the doctor's own and prints the ones
 * that are not empty. Both sheets share Build and differ in the page setup that their constructors
 * prepare.
 */
#include "office/prints/recommendations.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "office/logic/print_settings.h"
#include "platform/values/format.h"

using namespace report;

namespace {

// Serves twice: as the font of the sheet and as the fallback when no usable size is stored in the
// settings.
constexpr int kOwnFontSize = 10;

} // namespace

RecommendationTexts RecommendationTexts::Load(int visit)
{
    RecommendationTexts texts;
    QStringList lines;
    // The detail after the dash depends on the type of referral; for other types the CASE is null
    // and only the name is left. In a sick note concat_ws skips the parts that are null, and
    // nullif turns an empty result into null, so no dangling dash appears. The union sits in a
    // subquery because PostgreSQL does not accept an expression such as upper(line) in the ORDER
    // BY of a bare UNION.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT line FROM (
            SELECT coalesce(s.nazwa, '') || coalesce(' - ' || CASE
                       WHEN s.t_elecz = 'BLXXX' THEN (SELECT string_agg(b.nazwa, ', ' ORDER BY upper(b.nazwa))
                                                        FROM skier_badania_lab x JOIN badania_lab b USING (id_badania)
                                                       WHERE x.id_skier = s.id_skier)
                       WHEN s.t_elecz = 'BDXXX' THEN (SELECT b.nazwa FROM skier_badania_diag x
                                                        JOIN badania_diag b USING (id_badania)
                                                       WHERE x.id_skier = s.id_skier ORDER BY b.id_badania LIMIT 1)
                       WHEN s.t_elecz = 'KNXXX' THEN slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do)
                       WHEN s.kod_elecz = 'SKSZP' THEN slu_nazwa('QOLT', 'ODDZIAL_SZPIT', s.kod_res_8_do)
                       WHEN s.kod_elecz = 'RHXXX' THEN (SELECT string_agg(z.nazwa, ', ' ORDER BY x.numer)
                                                          FROM skier_zabiegi_rehab x JOIN zabiegi_rehab z USING (id_zabiegu)
                                                         WHERE x.id_skier = s.id_skier)
                   END, '') AS line
              FROM skierowanie s WHERE s.id_opi = :0
            UNION ALL
            SELECT 'Zwolnienie' || CASE WHEN z.czy_opieka = '1' THEN '/opieka dla ' || p.nazwisko || ' ' || p.imiona ELSE '' END
                   || coalesce(' - ' || nullif(concat_ws('; ',
                          CASE WHEN z.data_pocz IS NOT NULL OR z.data_konc IS NOT NULL
                               THEN 'od ' || coalesce(CAST(z.data_pocz AS text), '') || ' do '
                                    || coalesce(CAST(z.data_konc AS text), '') END,
                          slu_nazwa('QOLT', 'ZWOL_ZALECENIA', z.czy_moze_chodzic),
                          'kod niezdolności do pracy: ' || nullif(z.kod_niezd_do_pracy, ''),
                          'rozpoznanie: ' || z.powod_kod_chor || ' - ' || k.nazwa), ''), '')
              FROM zwol_lekar z LEFT JOIN pacjent p ON p.id_pac = z.id_pac_podop
              LEFT JOIN kod_choroby k ON k.klasyf_ch = 'ICD10' AND k.kod_ch = z.powod_kod_chor
             WHERE z.id_opi = :0) t
         ORDER BY upper(line))sql",
                                       visit))
        lines << row["line"].AsString();
    texts.referrals = lines.join("\r\n");

    QStringList drugs;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT l.nazwa, l.postac, l.dawka, l.opakowanie, coalesce(l.pojemnosc_opak, 0) AS pojemnosc_opak,
               coalesce(l.jednostka, '') AS jednostka, x.liczba_opak, x.ilosc_w_opak, coalesce(x.jedn_w_opak, '') AS jedn_w_opak,
               x.podanie_sposob, x.podanie_czas, x.zalecenia,
               dawkowanie_as_string(x.dawkowanie_czestosc, x.dawkowanie_ilosc, x.dawkowanie_jednostka) AS dawkowanie
          FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty JOIN lek l ON l.id_leku = x.id_leku
         WHERE r.id_opi = :0 ORDER BY x.id_wpisu)sql",
                                       visit)) {
        QString entry = row["nazwa"].AsString();
        for (const char* part : {"postac", "dawka"})
            if (!row[part].AsString().isEmpty())
                entry += " " + row[part].AsString();
        // The prescribed quantity is printed only when it differs from the standard package in
        // number or in unit. For a package of 30 tabl., a prescribed 20 tabl. gives "1 op. x 20
        // tabl.", while 30 tabl. gives the package text of the drug itself.
        const bool ownPackage =
            row["ilosc_w_opak"].HasValue() && (row["ilosc_w_opak"].AsInt() != row["pojemnosc_opak"].AsInt() ||
                                               row["jedn_w_opak"].AsString() != row["jednostka"].AsString());
        entry += "\r\n" + row["liczba_opak"].AsString() + " op. x " +
                 (ownPackage ? row["ilosc_w_opak"].AsString() + " " + row["jedn_w_opak"].AsString()
                             : row["opakowanie"].AsString());
        if (const QString dosage = row["dawkowanie"].AsString(); !dosage.isEmpty())
            entry += "\r\nDawkowanie: " + dosage;
        QStringList administration;
        for (const char* part : {"podanie_sposob", "podanie_czas"})
            if (!row[part].AsString().isEmpty())
                administration << row[part].AsString();
        if (!administration.isEmpty())
            entry += "\r\nPodanie: " + administration.join(", ");
        if (const QString notes = row["zalecenia"].AsString(); !notes.isEmpty())
            entry += "\r\n" + notes;
        drugs << entry;
    }
    // A blank line parts the drugs, as one entry can itself run over several lines.
    texts.drugs = drugs.join("\r\n\r\n");
    return texts;
}

// A missing or non-numeric setting falls back on own, which is clamped as well: "20" gives 14, "6"
// gives 8, and "abc" with own 10 gives 10.
int RecommendationFontSize(int own)
{
    const QString stored = ReadSetting("ORGANIZACJA.ZALECENIA\\ROZMIAR_CZCIONKI", "UX");
    bool number = false;
    const int size = stored.toInt(&number);
    return std::clamp(number ? size : own, 8, 14);
}

// Shrinks the printable area to a prescription lying on larger paper. With paper 210 wide, a
// prescription 90 wide and a margin of 5, Right gives a left margin of 125 and a right one of 5,
// Centre gives 65 on both sides, and the default mirrors Right. In each case 80 is left to print
// on, which is 90 less two margins.
Margins PrescriptionSheetMargins(const Paper& paper)
{
    const PrescriptionDimensions d = TPF_Gabinet_FunDod::GetPrescriptionPrintDimensions();
    const double width = d.width.ToDouble();
    const double margin = d.margin.ToDouble();
    // Placement shifts the sheet only sideways. It stays at the top of the paper, so the rest of
    // the height goes below: paper 297 high and a prescription 200 high with a margin of 5 give
    // 102.
    const double bottom = paper.height - d.Height().ToDouble() + margin;
    switch (d.placement) {
    case PrescriptionDimensions::Placement::Right: return {paper.width - width + margin, margin, margin, bottom};
    case PrescriptionDimensions::Placement::Centre: {
        const double side = margin + (paper.width - width) / 2;
        return {side, margin, side, bottom};
    }
    default: return {margin, margin, paper.width - width + margin, bottom};
    }
}

TrZaleceniaA5::TrZaleceniaA5(int visit)
    : TrZaleceniaA5(visit, {.paper = kA5, .margins = 10, .font = Tahoma(kOwnFontSize)})
{
}

TrZaleceniaA5::TrZaleceniaA5(int visit, const PageSetup& setup) : TqrRapBaseClear("Zalecenia", setup), visit_(visit) {}

TrZaleceniaRec::TrZaleceniaRec(int visit)
    : TrZaleceniaA5(visit, {.paper = kA4, .margins = 5, .font = Tahoma(kOwnFontSize)})
{
    // The base class needs some setup before this body can run; the paper and margins passed to it
    // are replaced here, and only the font stays.
    const bool landscape = TPF_SysAdmin_FunDod::IsRxLandscape();
    setup_.paper = landscape ? Paper{kA4.height, kA4.width} : kA4;
    // Has to follow the choice of paper, because the margins are worked out from the width and
    // height just set.
    setup_.margins = PrescriptionSheetMargins(setup_.paper);
}

void TrZaleceniaA5::Build(Document& page)
{
    // The results of the visit are left-joined, so a visit without them still prints its drugs and
    // referrals.
    const auto found = db::FirstRow(R"sql(
        SELECT w.data_nast_wizyty, w.zalecenia, CAST(o.dt_od AS date) AS data_wizyty,
               CAST(p.imiona || ' ' || p.nazwisko AS varchar(142)) AS pac_nii
          FROM opieka o JOIN pacjent p ON p.id_pac = o.id_pac LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
         WHERE o.id_opi = :0)sql",
                                    visit_);
    // Without the visit there is no patient or date to print, so the report stops with an error
    // instead of giving an empty sheet.
    if (!found)
        throw Error("Nie znaleziono wizyty.");
    const db::Row& r = *found;
    const RecommendationTexts texts = RecommendationTexts::Load(visit_);
    // The size from the settings applies to the body texts and the next visit; the title and the
    // headings keep their own.
    const Style text = Tahoma(RecommendationFontSize(kOwnFontSize));
    const double width = page.Width();

    page.Band(6)
        .Text({0, 0, width - 25}, r["pac_nii"].AsString())
        .Text({width - 24, 0, 24}, FormatDate(r["data_wizyty"].AsDate()), kRight);
    page.Band(9).Text({0, 2}, GetReportTitle(), Size(12) | kBold | kCentre);
    const std::pair<const char*, QString> parts[] = {{"Przepisane leki:", texts.drugs},
                                                     {"Wystawione skierowania / druki:", texts.referrals},
                                                     {"Dodatkowe:", r["zalecenia"].AsString()}};
    for (const auto& [heading, body] : parts) {
        // A part without text loses its heading too.
        if (body.isEmpty())
            continue;
        page.Band(5).KeepWithNext().Heading({0, 1}, heading, kBold);
        // Load joins lines with CR LF, and the wrapped text gets plain line feeds. The copy is
        // needed because replace changes the string in place and body is const.
        page.Band().Wrapped({}, QString(body).replace("\r\n", "\n"), text).Padding(2);
    }
    // A null date is not valid, so a visit without a next appointment ends after the texts.
    if (const QDateTime next = r["data_nast_wizyty"].AsDateTime(); next.isValid())
        page.Band(6).Labelled({0, 1}, "Następna wizyta:", FormatDateTime(next, "yyyy-mm-dd hh:nn"), text);
}
