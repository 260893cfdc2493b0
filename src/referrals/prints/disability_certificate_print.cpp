/*
 * Prints the medical certificate for the disability board from one row that joins the referral,
 * the patient and the certificate's own answers. Build adds the bands in the order of the form:
 * personal data, seven numbered sections, dated questions with tick boxes, and the signature. The
 * sections come from a local table and a loop that treats the second and the fifth by their
 * number. Texts made of recorded results and free text are joined beforehand, partly with
 * JoinSections, which the health certificate uses as well.
 */
#include "referrals/prints/disability_certificate_print.h"

#include "data/db.h"
#include "patients/logic/address.h"
#include "referrals/prints/health_certificate_print.h"

using namespace report;

TrSkierowanieZaswNiepelnospr::TrSkierowanieZaswNiepelnospr(int referral)
    : TrSkierowanieBaseA4("Zaświadczenie lekarskie o stanie zdrowia wydane dla potrzeb\r\nZespołu do spraw Orzekania o "
                          "Niepełnosprawności",
                          referral, ReferralPaper::A4)
{
    // The member belongs to the base class, so it can be set only in the body, after the base has
    // been constructed. The smaller type suits a title of two lines.
    titleA4_ = {.points = 12, .height = 5.3};
}

void TrSkierowanieZaswNiepelnospr::Build(Document& page)
{
    // A referral without certificate answers still prints, since skier_niepelnospr is joined from
    // the left and its columns are then null. The n.* also supplies the columns that are read by
    // name further down, such as waznosc_zaop and the statements' flags, so renaming one in the
    // database breaks the lookup here and not the statement. A main disease whose code has no
    // ICD10 entry prints as the bare code.
    const auto data = db::FirstRow(R"sql(
        SELECT p.data_ur, p.imiona, p.kod_poczt, p.miasto, p.miejsce_ur, p.nazwisko, p.nr_domu, p.nr_dowosob,
               p.nr_lokalu, p.pesel, p.ulica, n.*,
               s.kod_ch || coalesce(' - ' || k.nazwa, '') AS choroba_zas,
               (SELECT string_agg(a.kod_ch || ' - ' || c.nazwa, '; ' ORDER BY a.kod_ch)
                  FROM skier_rozpoznania_dod a JOIN kod_choroby c ON c.klasyf_ch = a.klasyf_ch AND c.kod_ch = a.kod_ch
                 WHERE a.id_skier = s.id_skier) AS choroby_wspol,
               (SELECT string_agg(w.data_wykonania || ' - ' || w.nazwa, E'\r\n'
                                  ORDER BY w.data_wykonania DESC NULLS LAST, upper(w.nazwa))
                  FROM skier_wyniki_badania_lab l JOIN wyniki_badania_lab w USING (id_wyniku)
                 WHERE l.id_skier = s.id_skier) AS badania_lab_std,
               (SELECT string_agg(w.data_wykonania || ' - ' || coalesce(b.nazwa, w.nazwa), E'\r\n'
                                  ORDER BY w.data_wykonania DESC NULLS LAST, upper(coalesce(b.nazwa, w.nazwa)))
                  FROM skier_wyniki_badania_diag l JOIN wyniki_badania_diag w USING (id_wyniku)
                  LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
                 WHERE l.id_skier = s.id_skier) AS badania_diag_std,
               (SELECT string_agg(w.data_wykonania || ' - '
                                      || coalesce(slu_nazwa('QOLT', 'PORADNIA_SPEC', w.kod_poradni), w.nazwa, ''),
                                  E'\r\n' ORDER BY w.data_wykonania DESC NULLS LAST)
                  FROM skier_wyniki_konsultacje l JOIN wyniki_konsultacje w USING (id_wyniku)
                 WHERE l.id_skier = s.id_skier) AS konsultacje_std,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag_inne,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab_inne,
               skier_tekst(s.id_skier, 'KNW') AS konsultacje_inne,
               skier_tekst(s.id_skier, 'OCW') AS ocena_wynikow,
               skier_tekst(s.id_skier, 'PRS') AS przebieg_schorzenia,
               skier_tekst(s.id_skier, 'USZ') AS uszkodzenia,
               skier_tekst(s.id_skier, 'ZAO') AS zaopatrzenie
          FROM skierowanie s
          JOIN pacjent p ON p.id_pac = s.id_pac
          LEFT JOIN skier_niepelnospr n ON n.id_skier = s.id_skier
          LEFT JOIN kod_choroby k ON k.klasyf_ch = 'ICD10' AND k.kod_ch = s.kod_ch
         WHERE s.id_skier = :0)sql",
                                   referral_);
    // A referral that is not found leaves the page without content; after this point data can be
    // dereferenced.
    if (!data)
        return;
    const auto text = [&](const char* column) { return (*data)[column].AsString(); };
    // Takes off the separators that remain when one of two joined texts is empty. With no
    // accompanying diseases, "\r\n\r\n" + "X" loses two characters twice and becomes "X"; with
    // both texts empty nothing remains. Each pass removes one space or one whole line break, so
    // the loops end, and breaks inside the text are kept.
    const auto trimmed = [](QString joined) {
        while (joined.startsWith("\r\n") || joined.startsWith(' '))
            joined.remove(0, joined.startsWith(' ') ? 1 : 2);
        while (joined.endsWith("\r\n") || joined.endsWith(' '))
            joined.chop(joined.endsWith(' ') ? 1 : 2);
        return joined;
    };
    const Style label = Size(8) | kBold | kItalic;
    const Style heading = Size(9) | kBold | kItalic;
    const Style value = Size(9) | kPlain;

    // The comma comes with the place of birth, so a date alone has none after it.
    const QString birth = Value((*data)["data_ur"]).text + (text("miejsce_ur").isEmpty() ? "" : ", " + text("miejsce_ur"));
    // The number after each caption is set to that caption's length, from 16.7 for the shortest to
    // 49.2 for the longest. A reworded caption needs a new number.
    page.Band(19.8)
        .Labels(label)
        .Labelled({5, 0, 190}, "Nazwisko i imię:", 30.2, text("nazwisko") + ' ' + text("imiona"), value)
        .Labelled({5, 4.2, 190}, "Data i miejsce urodzenia:", 42.9, birth, value)
        .Labelled({5, 8.2, 190}, "Adres zamieszkania:", 36.2, TPF_Pacjent_FunDod::FormatAddress(Address::Of(*data)),
                  value)
        .Labelled({5, 12.2, 190}, "PESEL:", 16.7, text("pesel"), value)
        .Labelled({5, 16.1, 190}, "Nr i seria dowodu osobistego:", 49.2, text("nr_dowosob"), value);

    // A group whose recorded and typed results are both empty loses its heading too. With
    // laboratory results alone, section 6 shows just the laboratory part.
    const QString tests = TPF_Skierowania_FunDod::JoinSections({
        {"Badania laboratoryjne:", {text("badania_lab_std"), text("badania_lab_inne")}},
        {"Badania diagnostyczne:", {text("badania_diag_std"), text("badania_diag_inne")}},
    });
    // The order is that of the printed form, and the loop below counts along it. A section
    // inserted before the second or the fifth would move the taller layout or the tick boxes to
    // the wrong heading. Section 3 puts an empty line between its two texts, section 7 a plain
    // line break.
    const std::pair<const char*, QString> sections[] = {
        {"1. Rozpoznanie choroby zasadniczej", text("choroba_zas")},
        {"2. Przebieg schorzenia podstawowego - początek (ustalony na podstawie jakiej dokumentacji); stopień "
         "uszkodzenia strukturalnego i funkcjonalnego; stadium zaawansowania choroby",
         text("przebieg_schorzenia")},
        {"3. Uszkodzenia innych narządów i układów, choroby współistniejące",
         trimmed(text("choroby_wspol") + "\r\n\r\n" + text("uszkodzenia"))},
        {"4. Ocena wyników leczenia, rokowania (możliwość poprawy), dalsze leczenie i rehabilitacja", text("ocena_wynikow")},
        {"5. Używane zaopatrzenie ortopedyczne i sprzęt rehabilitacyjny; ewentualne potrzeby w tym zakresie",
         text("zaopatrzenie")},
        {"6. Wykaz wykonanych badań dodatkowych, potwierdzających rozpoznanie (w załączeniu)", tests},
        {"7. Wykaz istotnych konsultacji specjalistycznych, załączonych do zaświadczenia",
         trimmed(text("konsultacje_std") + "\r\n" + text("konsultacje_inne"))},
    };
    // Raised inside the test for twoLines, once for each section, so the later comparison with 5
    // sees the number of the section just printed.
    int number = 0;
    for (const auto& [caption, content] : sections) {
        // The second heading takes two lines, and its text starts lower.
        const bool twoLines = ++number == 2;
        // The second section is 23.5 high instead of 19.8 and its text starts at 19.6 instead of
        // 15.9: both grow by 3.7, the room for one more heading line.
        page.Band(twoLines ? 23.5 : 19.8)
            .Rule({5, 4, 190})
            .Wrapped({5, 7.9, 190}, caption, heading)
            .Wrapped({5, twoLines ? 19.6 : 15.9, 190}, content, value);
        // The need for the equipment belongs to section 5 but gets a band of its own, so that it
        // follows the section's text however long that is.
        if (number == 5) {
            struct Need {
                double x;
                const char* name;
                const char* code;
            };
            const Need needs[] = {{5.0, "niezbędne", "N"}, {44.2, "wskazane", "W"}, {83.1, "zbędne", "Z"}};
            Band& band = page.Band(8.2);
            // The stored code can equal at most one of the three, so no two boxes are ticked
            // together; an empty or unknown code ticks none.
            for (const auto& [x, name, code] : needs)
                band.CheckBox({x, 4, 4}, text("waznosc_zaop") == QLatin1String(code), name, value);
        }
    }
    const auto flag = [&](const char* column) { return (*data)[column].AsBool(); };
    struct Statement {
        double top;
        const char* column;
        const char* wording;
    };
    // The tops lie about 8 apart, which leaves room for a wording of two lines. The last box ends
    // at 47.6 + 4 = 51.6, just inside the band of 51.9, so a fifth statement needs a taller band.
    const Statement statements[] = {
        {23.8, "czy_pelny_wglad_do_dok_med",
         "Lekarz wystawiający zaświadczenie ma pełny wgląd do dokumentacji medycznej pacjenta"},
        {31.8, "czy_wymaga_opieki",
         "W/w Pani wymaga opieki osoby drugiej ze względu na niemożność samodzielnej egzystencji"},
        {39.7, "czy_niezdolny_do_podrozy",
         "W/w Pan jest trwale niezdolny do odbycia podróży celem udziału w posiedzeniu zespołu ds. orzekania o "
         "stopniu niepełnosprawności"},
        {47.6, "czy_pogorszenie_zdrowia",
         "U w/w Pana nastąpiło istotne pogorszenie stanu zdrowia (dotyczy osób posiadających ważne orzeczenia)"},
    };
    // Held by reference because the loop below adds the statements to this same band; KeepTogether
    // then covers questions and boxes alike.
    Band& additional = page.Band(51.9)
                           .KeepTogether()
                           .Rule({5, 4, 190})
                           .Labels(heading)
                           .Labelled({5, 7.9, 190},
                                     "Od kiedy pacjent pozostaje pod opieką lekarza wystawiającego zaświadczenie?",
                                     134.4, (*data)["data_pocz_opieki"], value)
                           .Labelled({5, 15.9, 190}, "Od kiedy pacjent posiada dokumentację medyczną?", 90.2,
                                     (*data)["data_pocz_dok_med"], value);
    // The wording starts at 10.1, clear of the box, and its width of 184.9 brings it to the same
    // right edge as the full lines: 10.1 + 184.9 = 5 + 190.
    for (const auto& [top, column, wording] : statements)
        additional.CheckBox({5, top, 4}, flag(column)).Wrapped({10.1, top, 184.9}, wording, value);
    // Kept together so that a page break cannot part the signature from the note on how long the
    // certificate is valid.
    page.Band(31.8)
        .KeepTogether()
        .Signature({145, 20, 50}, "podpis i pieczęć lekarza")
        .Text({5, 28}, "UWAGA:", Size(8) | kBold)
        .Text({18.3, 28}, "Zaświadczenie lekarskie ważne jest 30 dni od daty wystawienia przez lekarza.", Size(8));
}
