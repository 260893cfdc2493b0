/*
 * Prints the N-9 certificate of health as a form of five numbered sections with framed boxes of
 * fixed size, spread over at least two pages. One query returns the whole certificate as a single
 * row, with each list already joined into text. JoinSections merges those lists with the doctor's
 * free text, and a local helper draws each frame with its content. The heights of the bands are
 * worked out from the boxes inside them, so a box and its band have to be changed together.
 */
#include "referrals/prints/health_certificate_print.h"

#include "data/db.h"
#include "patients/logic/address.h"

using namespace report;

namespace TPF_Skierowania_FunDod {

// Puts each heading above its non-empty lines and an empty line between sections. {"A", {"x", ""}}
// and {"B", {"", ""}} give "A\r\nx": B has nothing to show and goes with its heading. When nothing
// is filled at all the result is empty.
QString JoinSections(const std::vector<std::pair<QString, QStringList>>& sections)
{
    QStringList parts;
    for (const auto& [heading, lines] : sections) {
        QStringList filled = lines;
        // Null and empty strings compare equal in Qt, so this removes both; a line of spaces
        // stays.
        filled.removeAll(QString());
        // A section without a heading gets in even when it has no lines. It then adds an empty
        // part, which the removal after the loop takes out before it could leave a stray gap.
        if (heading.isEmpty() || !filled.isEmpty())
            parts << (heading.isEmpty() ? filled : QStringList{heading} + filled).join("\r\n");
    }
    parts.removeAll(QString());
    return parts.join("\r\n\r\n");
}

} // namespace TPF_Skierowania_FunDod

TrSkierowanieDrukZusN9::TrSkierowanieDrukZusN9(int referral)
    : TrSkierowanieBaseA4("Zaświadczenie o stanie zdrowia", referral, ReferralPaper::A4)
{
}

void TrSkierowanieDrukZusN9::Build(Document& page)
{
    // The identity card goes before the passport, and with neither number the CASE gives null and
    // the line stays blank. A ward or clinic falls back to another name, and at last to an empty
    // text, because a null inside a || chain would make the whole entry null and string_agg would
    // drop it. The main code is looked up in ICD10 when the referral names no classification.
    const db::Result result = db::Rows(R"sql(
        SELECT p.nazwisko, p.imiona, p.data_ur, p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto,
               CASE WHEN p.nr_dowosob <> '' THEN 'dowód osobisty seria i nr ' || p.nr_dowosob
                    WHEN p.nr_paszport <> '' THEN 'paszport seria i nr ' || p.nr_paszport END AS dokument,
               s.czy_zdolny_do_podrozy, s.dt_pierwszego_rozp, s.powod_niezd_do_podrozy,
               s.kod_ch || coalesce(' - ' || k.nazwa, '') AS choroba_podst,
               (SELECT string_agg(a.kod_ch || ' - ' || c.nazwa, '; ' ORDER BY a.kod_ch)
                  FROM skier_rozpoznania_dod a JOIN kod_choroby c ON c.klasyf_ch = a.klasyf_ch AND c.kod_ch = a.kod_ch
                 WHERE a.id_skier = s.id_skier) AS choroby_wspol,
               (SELECT string_agg(h.data_od || ' - ' || h.data_do || ': '
                                      || coalesce(h.nazwa_oddzialu, slu_nazwa('QOLT', 'ODDZIAL_SZPIT', h.kod_oddzialu), ''),
                                  E'\r\n' ORDER BY h.data_do DESC NULLS LAST)
                  FROM skier_pobyty_szpit l JOIN pobyty_szpit h USING (id_pob_szpit)
                 WHERE l.id_skier = s.id_skier) AS szpital,
               (SELECT string_agg(y.data_od || ' - ' || y.data_do || ': ' || coalesce(y.nazwa, ''), E'\r\n'
                                  ORDER BY y.data_do DESC NULLS LAST)
                  FROM skier_pobyty_uzdr l JOIN pobyty_uzdr y USING (id_pob_uzdr)
                 WHERE l.id_skier = s.id_skier) AS uzdrowisko,
               (SELECT string_agg(z.data_pocz || ' - ' || z.data_konc || ' (' || z.l_dni_zwol || ' dni): '
                                      || coalesce(z.powod_kod_chor, ''),
                                  E'\r\n' ORDER BY z.data_konc DESC NULLS LAST)
                  FROM skier_zwol_lekar l JOIN zwol_lekar z USING (id_zwol_lekar)
                 WHERE l.id_skier = s.id_skier) AS zwolnienia_lista,
               skier_wyniki_lab_tekst(s.id_skier) AS wyniki_lab,
               skier_wyniki_diag_tekst(s.id_skier) AS wyniki_diag,
               (SELECT string_agg(w.data_wykonania || ' - '
                                      || coalesce(slu_nazwa('QOLT', 'PORADNIA_SPEC', w.kod_poradni), w.nazwa, '')
                                      || coalesce(': ' || w.opis, ''),
                                  E'\r\n' ORDER BY w.data_wykonania DESC NULLS LAST)
                  FROM skier_wyniki_konsultacje l JOIN wyniki_konsultacje w USING (id_wyniku)
                 WHERE l.id_skier = s.id_skier) AS wyniki_kons,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab,
               skier_tekst(s.id_skier, 'SZP') AS hospitalizacje,
               skier_tekst(s.id_skier, 'KNW') AS konsultacje,
               skier_tekst(s.id_skier, 'UZD') AS leczenie_uzdr,
               skier_tekst(s.id_skier, 'OCW') AS ocena_wynikow,
               skier_tekst(s.id_skier, 'ZAL') AS zalaczniki,
               skier_tekst(s.id_skier, 'ZWO') AS zwolnienia
          FROM skierowanie s
          JOIN pacjent p ON p.id_pac = s.id_pac
          LEFT JOIN kod_choroby k ON k.klasyf_ch = coalesce(s.klasyf_ch, 'ICD10') AND k.kod_ch = s.kod_ch
         WHERE s.id_skier = :0)sql",
                                       referral_);
    // No row means no content; the early return also protects the access to result[0].
    if (result.IsEmpty())
        return;
    const db::Row data = result[0];
    const auto text = [&](const char* column) { return data[column].AsString(); };
    const Style label = Size(8) | kBold | kItalic;
    const Style section = Size(9) | kBold | kItalic;
    const Style note = Size(8) | kItalic | kPlain;
    // The text is set in from the frame by 1 at the sides and 0.8 at top and bottom. A box at 19.8
    // with height 15.3 holds text from 20.6 over a height of 13.7. The band is a parameter because
    // the boxes belong to different ones.
    const auto box = [&](Band& band, double top, double height, const QString& value) {
        band.Box({5, top, 190, height}).Wrapped({6, top + 0.8, 188, height - 1.6}, value, Size(9));
    };

    page.Footer(9).Wrapped({5, 3.2, 190},
                           "N-9 Zaświadczenie o stanie zdrowia dla celów świadczeń z ubezpieczenia społecznego wydane "
                           "przez lekarza prowadzącego leczenie",
                           Size(7));
    // The first four values start at 30.2 to form a column; the last caption is longer, and its
    // value starts at 56.1.
    page.Band(15.9)
        .Labels(label)
        .Labelled({5, 0.3, 190}, "Nazwisko i imię:", 30.2, text("nazwisko") + ' ' + text("imiona"), Size(9))
        .Labelled({5, 4.2, 190}, "Data urodzenia:", 30.2, data["data_ur"], Size(9))
        .Labelled({5, 8.2, 190}, "Adres:", 30.2,
                  TPF_Pacjent_FunDod::FormatAddress(Address::Of(data)), Size(9))
        .Labelled({5, 12.2, 190}, "Tożsamość ustalono na podstawie:", 56.1, text("dokument"), Size(9));
    // The height is the lower edge of the second box: 42.9 + 23.0 = 65.9.
    Band& diagnosis = page.Band(65.9).KeepTogether();
    diagnosis.Rule({5, 4, 190}).Text({5, 8.2}, "1. Rozpoznanie", section).Text({5, 16.1}, "Choroba podstawowa:", label);
    box(diagnosis, 19.8, 15.3, text("choroba_podst"));
    diagnosis.Text({5, 39.2}, "Choroby współistniejące:", label);
    box(diagnosis, 42.9, 23.0, text("choroby_wspol"));

    // Without a date the whole sentence is left empty, so that JoinSections drops it and no
    // caption stands without its value.
    const QString first = data["dt_pierwszego_rozp"].IsBlank()
                              ? QString()
                              : "Pierwszy raz rozpoznano: " + Value(data["dt_pierwszego_rozp"]).text;
    // The date of the first diagnosis leads without a heading. In the other groups the entries
    // picked from the records come before the free text, and a group with neither disappears.
    const QString course = TPF_Skierowania_FunDod::JoinSections({
        {{}, {first}},
        {"Pobyty w szpitalu:", {text("szpital"), text("hospitalizacje")}},
        {"Przebyte leczenie uzdrowiskowe:", {text("uzdrowisko"), text("leczenie_uzdr")}},
        {"Zwolnienia lekarskie:", {text("zwolnienia_lista"), text("zwolnienia")}},
    });
    // The box ends at 19.6 + 105 = 124.6, just inside the band.
    Band& history = page.Band(125).KeepTogether();
    // The instruction begins beside the heading, at 92.6, and runs on in the wrapped text below
    // it. Rewording the heading means moving that start.
    history.Rule({5, 4, 190})
        .Text({5, 7.9}, "2. Opis przebiegu choroby i dotychczasowego leczenia", section)
        .Text({92.6, 8.2}, "- należy uwzględnić, od kiedy (data, okres) i z jakiego powodu prowadzono", note)
        .Wrapped({5, 11.9, 190},
                 "leczenie, pobyty w szpitalu, sanatorium, ośrodku rehabilitacji (okres, nazwa zakładu), dłuższe "
                 "okresy czasowej niezdolności do pracy",
                 note);
    box(history, 19.6, 105, course);

    const QString results = TPF_Skierowania_FunDod::JoinSections({
        {"Badania laboratoryjne:", {text("wyniki_lab"), text("badania_lab")}},
        {"Badania diagnostyczne:", {text("wyniki_diag"), text("badania_diag")}},
        {"Konsultacje:", {text("wyniki_kons"), text("konsultacje")}},
    });
    // The bands so far add up to 15.9 + 65.9 + 125 = 206.8, and the next is 132 high. Their sum of
    // 338.8 is more than an A4 sheet holds, so the form breaks here on purpose, between sections 2
    // and 3.
    page.NewPage();
    // Kept whole like the other boxed sections, so that a frame is not cut by a page break; its
    // box ends at 19.8 + 112 = 131.8.
    Band& tests = page.Band(132).KeepTogether();
    tests.Rule({5, 4, 190}).Wrapped({5, 7.9, 190},
                                    "3. Wyniki badań pomocniczych i wnioski z konsultacji specjalistycznych potwierdzające "
                                    "rozpoznanie choroby podstawowej i chorób współistniejących",
                                    section);
    box(tests, 19.8, 112, results);

    // The box fills the band exactly to its end: 19.6 + 19.0 = 38.6.
    Band& assessment = page.Band(38.6).KeepTogether();
    assessment.Rule({5, 4, 190})
        .Text({5, 7.9}, "4. Ocena wyników leczenia i rokowanie", section)
        .Text({68.8, 8.2}, "(należy określić obecny stan zdrowia, prognozę przebiegu choroby, wskazania odnośnie dalszego",
              Size(7) | kItalic)
        .Text({5, 11.9}, "leczenia i rehabilitacji)", note);
    box(assessment, 19.6, 19.0, text("ocena_wynikow"));

    // The answer is compared as text because it has three states: "1" ticks the first box, "0" the
    // second, and an empty value neither. Read as a plain bool, an unanswered question would look
    // like one of the two answers. The reason is shrunk to fit, having only the 49.5 between 145.5
    // and the right edge at 195.
    page.Band(31.8)
        .KeepTogether()
        .Rule({5, 4, 190})
        .Text({5, 7.9}, "5. Ubezpieczony jest:", section)
        .CheckBox({5, 15.9, 4}, text("czy_zdolny_do_podrozy") == u"1", "zdolny", Size(9))
        .CheckBox({5, 23.8, 4}, text("czy_zdolny_do_podrozy") == u"0",
                  "niezdolny do odbycia podróży na badanie przez lekarza orzecznika (konsultanta) ZUS z powodu:", Size(8))
        .Text({145.5, 23.8, 49.5}, text("powod_niezd_do_podrozy"), Size(8) | kShrink);
    // Again the height follows from the box: 15.9 + 11.4 = 27.3.
    Band& attachments = page.Band(27.3).KeepTogether();
    attachments.Rule({5, 4, 190}).Text({5, 7.9}, "Załączniki:", section);
    box(attachments, 15.9, 11.4, text("zalaczniki"));
    // Signature and closing note share one band, so they stay on the same page.
    page.Band(30)
        .KeepTogether()
        .Signature({145, 15, 50}, "podpis i pieczęć lekarza")
        .Text({5, 23}, "UWAGA:", Size(8) | kBold)
        .Wrapped({18.3, 23, 176.7},
                 "Zaświadczenie o stanie zdrowia powinno być wystawione nie wcześniej niż na miesiąc przed datą "
                 "złożenia wniosku o świadczenie.",
                 Size(8));
}
