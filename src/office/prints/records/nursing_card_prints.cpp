/*
 * Prints the nursing-care card in full, and one entry of it for a single visit. The card's Build
 * reads one wide row and walks through it in the order of the paper form. Options turns columns
 * into captioned boxes with the help of the table of answers, YesNo does so for plain questions,
 * and OptionLine places the boxes on the page. Free values go through Value_, with Join gluing
 * optional parts together. Both reports draw entries with Columns and EntryRow, so a change to
 * those helpers shows in both.
 */
#include "office/prints/records/nursing_card_prints.h"

#include "data/db.h"
#include "office/prints/records/card_answers.h"
#include "patients/logic/address.h"
#include "platform/report/fonts.h"
#include "platform/report/table.h"

#include <map>

using namespace report;

namespace {

// Stands at the top of both reports; its line breaks are part of the text.
constexpr auto kAnnex = "Załącznik nr 8 do zarządzenia nr 69/2007/DSOZ\nz dnia 25 września 2007 r. Prezesa Narodowego "
                        "Funduszu Zdrowia";

// One box ready to print. OptionLine knows nothing of columns or kinds of answers, so boxes made
// by hand can stand among those that come from the table.
struct Option {
    QString caption;
    bool marked;
};

/// "a", the separator and "b" when both are there, else whichever is.
QString Join(const QString& a, const QString& separator, const QString& b)
{
    // Join("a", "; ", "b") gives "a; b", Join("", "; ", "b") gives "b", and two empty texts give
    // an empty one. Because of that, calls can be nested without leaving stray separators.
    return a.isEmpty() ? b : b.isEmpty() ? a : a + separator + b;
}

// The returned reference leads into the static tables, so it outlives the call. Only first columns
// are known here; the second field of a pair cannot be looked up.
const CardAnswer& AnswerOf(const char* column)
{
    // Built from the whole table on the first call and then reused, because a card looks up dozens
    // of columns. The keys are QString so that names compare by their text; with const char* the
    // map would compare addresses.
    static const std::map<QString, const CardAnswer*> byColumn = [] {
        std::map<QString, const CardAnswer*> map;
        for (const CardAnswer* answer : nursing_card::AllAnswers())
            map[answer->column] = answer;
        return map;
    }();
    // A column that is not in the table throws std::out_of_range, so a mistyped name stops the
    // report instead of printing an empty box.
    return *byColumn.at(column);
}

/// The form prints some captions in its own words.
QString Printed(const QString& caption, bool lower)
{
    static const std::map<QString, QString> own{
        {"WC poza domem", "WC poza domem (mieszkaniem)"}, {"Bezrobotny", "bezrobotny(a)"},
        {"Przyspieszony", "przyśpieszony"},
    };
    // The form's own wording comes before the question of case: "Bezrobotny" becomes
    // "bezrobotny(a)" whether or not lower is set. The key is the exact caption from the table, so
    // changing it there switches the replacement off without any warning.
    if (const auto found = own.find(caption); found != own.end())
        return found->second;
    // Only the first letter changes: "Suche" becomes "suche", and the rest of the caption keeps
    // its capitals.
    return lower && !caption.isEmpty() ? caption.left(1).toLower() + caption.mid(1) : caption;
}

/// The options of answers of the card's table, as the form prints them.
std::vector<Option> Options(const db::Row& card, std::initializer_list<const char*> columns, bool lower = true)
{
    // The boxes come out in the order of the columns passed in, not in that of the table. One
    // column can give several: a pair gives two and a column of letters one for each letter.
    std::vector<Option> options;
    for (const char* column : columns) {
        const CardAnswer& answer = AnswerOf(column);
        const Variant value = card[column];
        switch (answer.kind) {
        case AnswerKind::Pair:
            // A null means that the question was not answered, so both boxes stay empty. Without
            // the HasValue test in the second line, a null could pass for false and tick the
            // second box.
            options.push_back({Printed(answer.caption, lower), value.HasValue() && value.AsBool()});
            options.push_back({Printed(answer.secondCaption, lower), value.HasValue() && !value.AsBool()});
            break;
        case AnswerKind::Letters:
            // At most one box is marked, since a column holds one value and the letters within a
            // question differ.
            for (const LetterChoice& choice : answer.letters)
                options.push_back({Printed(choice.caption, lower), value.AsString() == choice.letter});
            break;
        default:
            // Meant for ticks. Other kinds would also land here and be read as a Boolean, so
            // texts, numbers and dates are printed through Value_ or as the tail of an OptionLine.
            options.push_back({Printed(answer.caption, lower), value.AsBool()});
            break;
        }
    }
    return options;
}

// Exactly one of the two boxes is marked, whatever the column holds. A pair made by Options
// differs in that it can leave both empty.
std::vector<Option> YesNo(const db::Row& card, const char* column)
{
    return {{"tak", card[column].AsBool()}, {"nie", !card[column].AsBool()}};
}

/// A heading and its options, running on to further lines where they do not fit.
void OptionLine(Document& page, const QString& heading, const std::vector<Option>& options, const QString& tail = {},
                const Value& tailValue = QString())
{
    constexpr double kLine = 5.5;
    // Measures in the font of the page with the given style added, so the places worked out below
    // fit the text that is drawn later.
    const auto width = [&](const QString& text, const Style& style = {}) {
        return TextWidth(text, FontOf(page.Setup().font | style));
    };
    // The options begin 3 after the bold heading, or at an indent of 4 when there is none. Wrapped
    // lines start at the same place, so the boxes stay clear of the heading.
    const double start = heading.isEmpty() ? 4 : width(heading, kBold) + 3;
    // The places are worked out first and drawn afterwards, because the band needs its height when
    // it is created and that depends on the number of lines.
    std::vector<std::pair<double, double>> places;
    double x = start;
    double y = 0;
    for (const Option& option : options) {
        // The box, the gap after it, the caption and the space before the next option. A caption
        // 20 wide needs 28.7.
        const double needed = 3.2 + 1.5 + width(option.caption) + 4;
        // On a page 190 wide with start at 40 and 28.7 for each option, five options end at 183.5;
        // the sixth would reach 212.2 and moves to x 40, y 5.5. The test against start lets an
        // option that is too wide for a whole line stay where it is, instead of leaving an empty
        // line above it.
        if (x + needed > page.Width() && x > start) {
            x = start;
            y += kLine;
        }
        places.emplace_back(x, y);
        x += needed;
    }
    // y is the top of the last line, so one more line height covers it: two lines give a band 11
    // high.
    Band& band = page.Band(y + kLine);
    band.Text({}, heading, kBold);
    for (size_t i = 0; i < options.size(); ++i)
        band.CheckBox({places[i].first, places[i].second, 3.2}, options[i].marked, options[i].caption);
    // After the loop x and y point just behind the last option, which is where the tail goes.
    // Without a tail its value is not printed either.
    if (!tail.isEmpty())
        band.Labelled({x, y}, tail, tailValue);
}

void Section(Document& page, const QString& title)
{
    // Tied to the next band so that a title is not left alone at the foot of a page.
    page.Band(8).Text({0, 2}, title, Arial(10) | kBold).KeepWithNext();
}

void Value_(Document& page, const QString& label, const Value& value)
{
    // The label takes a column 60 wide, which lines up the values of consecutive rows. Labels with
    // a line break or longer wording have to share that width.
    page.Band(5.5).Labelled({}, label, 60, value);
}

// The offsets 1, 12 and 36 are repeated in EntryRow; move them in both places or the headings will
// no longer stand above their columns.
void Columns(Document& page)
{
    page.Band(9)
        .Frame()
        .Text({1, 1, 10}, "L.p.", kBold)
        .Text({12, 1, 22}, "Data", kBold)
        .Text({36, 1, 110}, "Opis udzielonego świadczenia", kBold)
        .Wrapped({page.Width() - 32, 0.5, 32}, "Podpis\npielęgniarki POZ", kBold | kCentre);
}

// The description stops 33 short of the right edge and the signature column is 32 wide, so a gap
// of 1 remains: on a page 190 wide the text runs from 36 to 157 and the signature starts at 158.
// That last column is left blank here, to be signed by hand.
void EntryRow(Document& page, const db::Row& entry)
{
    page.Band(7)
        .Frame()
        .Text({1, 1, 10}, entry["numer"].AsString() + ".")
        .Text({12, 1, 22}, entry["data_wpisu"].AsDate())
        .Wrapped({36, 1, page.Width() - 36 - 33}, entry["opis"]);
}

} // namespace

TrKartaOpiekiPiel::TrKartaOpiekiPiel(int card)
    : TqrRapBaseClear("Indywidualna karta opieki pielęgniarskiej w POZ", {.paper = kA4, .margins = 10}), card_(card)
{
}

// Sets the page number and then lets the base class add its own part; without that call the sheet
// would lose what the base puts at the bottom.
void TrKartaOpiekiPiel::BuildBottom(Document& page)
{
    page.Footer().PageNumber({0, 1}, "Strona: %1", Tahoma(8) | kRight);
    TqrRapBaseClear::BuildBottom(page);
}

void TrKartaOpiekiPiel::Build(Document& page)
{
    // One row carries the whole card. The patient and the doctor are inner-joined, so a card
    // lacking either gives no row, while the care institution may be missing. The card number puts
    // the duplicate number into the last two digits: 12345 with duplicate 2 gives 1234502, and
    // without one 1234500. Three subqueries differ only in znacz_chor and collect the main,
    // accompanying and past diagnoses; lists without rows come back as null. The drugs are joined
    // with CR LF, one on a line.
    const auto found = db::FirstRow(R"sql(
        SELECT k.*, p.data_ur, p.imiona, p.kod_poczt, p.miasto, p.nazwisko, p.nr_domu, p.nr_lokalu, p.pesel, p.plec,
               p.ulica, CAST(100 * p.nr_karty_ubezp + COALESCE(p.nr_dupl_karty_ub, 0) AS varchar(12)) AS nr_karty,
               i.nazwa AS opiekun_nazwa_inst, i.ofic_tel AS opiekun_telefon_inst,
               adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc) AS opiekun_adres_inst,
               l.telefon AS lekarz_telefon, concat_ws(' ', l.nazwisko, l.imie) AS lekarz_nii,
               adres_as_string(l.ulica, l.nr_domu, NULL, l.kod_poczt, l.miasto) AS lekarz_adres,
               (SELECT string_agg(r.kod_ch || ' - ' || c.nazwa, '; ' ORDER BY r.kod_ch)
                  FROM karta_opieki_piel_rozp r JOIN kod_choroby c ON c.klasyf_ch = r.klasyf_ch AND c.kod_ch = r.kod_ch
                 WHERE r.id_karty = k.id_karty AND r.znacz_chor = 'ZAS') AS wybrane_chor_zas,
               (SELECT string_agg(r.kod_ch || ' - ' || c.nazwa, '; ' ORDER BY r.kod_ch)
                  FROM karta_opieki_piel_rozp r JOIN kod_choroby c ON c.klasyf_ch = r.klasyf_ch AND c.kod_ch = r.kod_ch
                 WHERE r.id_karty = k.id_karty AND r.znacz_chor = 'DOD') AS wybrane_chor_wspol,
               (SELECT string_agg(r.kod_ch || ' - ' || c.nazwa, '; ' ORDER BY r.kod_ch)
                  FROM karta_opieki_piel_rozp r JOIN kod_choroby c ON c.klasyf_ch = r.klasyf_ch AND c.kod_ch = r.kod_ch
                 WHERE r.id_karty = k.id_karty AND r.znacz_chor = 'PRZ') AS wybrane_chor_przeb,
               (SELECT string_agg(line, E'\r\n' ORDER BY upper(line))
                  FROM (SELECT concat_ws(', ', concat_ws(' ', d.nazwa, d.postac, d.dawka),
                                         dawkowanie_as_string(rl.dawkowanie_czestosc, rl.dawkowanie_ilosc,
                                                              rl.dawkowanie_jednostka),
                                         rl.podanie_sposob, rl.podanie_czas) AS line
                          FROM karta_opieki_piel_leki kl
                          JOIN recepta_leki rl ON rl.id_wpisu = kl.id_wpisu
                          JOIN lek d ON d.id_leku = rl.id_leku
                         WHERE kl.id_karty = k.id_karty) drugs) AS wybrane_leki_stale,
               (SELECT string_agg(o.stopien_pokrew, ', ' ORDER BY upper(o.stopien_pokrew))
                  FROM karta_opieki_piel_osoby o WHERE o.id_karty = k.id_karty) AS stopien_pokrew
          FROM karta_opieki_piel k
          JOIN pacjent p ON p.id_pac = k.id_pac
          JOIN lekarz l ON l.id_lekarza = k.id_lekarza_poz
          LEFT JOIN instytucja i ON i.id_inst = k.opiekun_id_inst
         WHERE k.id_karty = :0)sql",
                                    card_);
    // No row means no bands at all, not even the annex note or the title.
    if (!found)
        return;
    const db::Row& c = *found;
    // Join works on strings, so the columns that are glued together are read through this; single
    // values go to Value_ as they are.
    const auto text = [&](const char* column) { return c[column].AsString(); };

    page.Header(9).Wrapped({}, kAnnex, Size(7) | kRight);
    Band& title = page.Band(30);
    title.Text({0, 2}, "INDYWIDUALNA KARTA OPIEKI PIELĘGNIARSKIEJ W POZ", Arial(13) | kBold | kCentre)
        .Signature({0, 22, 75}, "(pieczątka świadczeniodawcy, nr umowy z NFZ)")
        .Text({page.Width() - 75, 17, 75}, c["data_deklaracji_piel"], kCentre)
        .Signature({page.Width() - 75, 22, 75}, "(data złożenia deklaracji wyboru pielęgniarki POZ)");

    Section(page, "DANE ŚWIADCZENIOBIORCY");
    Value_(page, "Nazwisko", c["nazwisko"]);
    Value_(page, "Imię", c["imiona"]);
    Value_(page, "Data urodzenia", c["data_ur"]);
    Value_(page, "Płeć", c["plec"]);
    Value_(page, "Nr ewidencyjny PESEL", c["pesel"]);
    // False keeps the capitals of the table. The order here is that of the paper, with "Renta"
    // before "Emerytura", while the table has them the other way round.
    OptionLine(page, "Podstawa ubezpieczenia",
               Options(c, {"podst_ubezp_czy_zatrudnienie", "podst_ubezp_czy_renta", "podst_ubezp_czy_emerytura",
                           "podst_ubezp_czy_inna"},
                       false));
    // The number of the EU document takes precedence; the national card number is printed only
    // when that one is empty.
    Value_(page, "Nr karty ubezpieczenia zdrowotnego", text("nr_dokumentu_ue").isEmpty() ? c["nr_karty"] : c["nr_dokumentu_ue"]);
    Value_(page, "Adres zamieszkania",
           TPF_Pacjent_FunDod::FormatAddress(Address::Of(c), TPF_Pacjent_FunDod::AddressLines::Two));
    // The inner Join puts the name and the relationship on two lines, and the outer one adds the
    // phone on a third. Parts that are missing take their line break with them.
    Value_(page, "Osoba bezpośrednio opiekująca się\nświadczeniobiorcą",
           Join(Join(text("opiekun_nii"), "\r\n", text("opiekun_stopien_pokrew")), "\r\ntel.: ", text("opiekun_telefon")));
    Value_(page, "Instytucja opiekująca się świadczeniobiorcą",
           Join(Join(text("opiekun_nazwa_inst"), "\r\n", text("opiekun_adres_inst")), "\r\ntel.: ",
                text("opiekun_telefon_inst")));
    Value_(page, "Nazwisko i imię lekarza POZ", c["lekarz_nii"]);
    Value_(page, "Dane adresowe lekarza POZ", Join(text("lekarz_adres"), "\r\ntel.: ", text("lekarz_telefon")));

    Section(page, "DANE O STANIE ZDROWIA ŚWIADCZENIOBIORCY");
    OptionLine(page, {}, Options(c, {"stan_zdr_czy_zdrowy"}, false));
    page.Band(5.5).Labelled({}, "Wzrost", c["stan_zdr_wzrost"]).Labelled({50}, "Waga", c["stan_zdr_waga"]);
    OptionLine(page, {}, Options(c, {"stan_zdr_czy_hbs"}, false));
    Value_(page, "Występujące alergie", c["stan_zdr_uczulenia"]);
    OptionLine(page, "Nałogi", Options(c, {"stan_zdr_czy_uzal_kawa", "stan_zdr_czy_uzal_papierosy",
                                            "stan_zdr_czy_uzal_alkohol"},
                                       false),
               "Inne:", c["stan_zdr_uzal_inne"]);
    // Heading and value start at the same point, and the leading blanks push the first line of the
    // value past the heading, so that further lines can use the full width beneath it. The count
    // is matched by hand to the width of each heading: a change of wording or font needs a new
    // count, or the texts will overlap or drift apart.
    const auto composed = [&](const char* heading, int blanks, const QString& value) {
        page.Band(5.5).Heading({}, heading).Wrapped({0, 0}, QString(blanks, ' ') + value);
    };
    // Diagnoses picked from the classification come first, followed by what was typed in by hand.
    // The next lines of this kind follow the same order.
    composed("Choroba zasadnicza", 26, Join(text("wybrane_chor_zas"), "; ", text("stan_zdr_chor_zas")));
    composed("Choroby współistniejące", 33, Join(text("wybrane_chor_wspol"), "; ", text("stan_zdr_chor_wspol")));
    composed("Główne dolegliwości", 27, text("stan_zdr_dolegliwosci"));
    // The form has one field for what the card keeps in three places: picked past diagnoses, typed
    // past diseases, and injuries and operations.
    composed("Przebyte choroby, operacje, urazy i wypadki", 58,
             Join(Join(text("wybrane_chor_przeb"), "; ", text("stan_zdr_chor_przeb")), "; ", text("stan_zdr_urazy")));
    // This is the Section method of the page, which takes a title and a text, and not the local
    // function that prints only a title.
    page.Section("Przyjmowane leki", Join(text("wybrane_leki_stale"), "\r\n", text("stan_zdr_leki_stale")));
    Value_(page, "Stosowany sprzęt ortopedyczny i środki pomocnicze", c["stan_zdr_sprzet"]);

    page.NewPage();
    Section(page, "WYWIAD ŚRODOWISKOWO-RODZINNY");
    std::vector<Option> home = Options(c, {"war_byt_dom"}, false);
    // The table gives three kinds of home, and "Na piętrze" goes in after the first, so it follows
    // "Mieszkanie" on paper. The insertion relies on at least one option being there. It is marked
    // from the first floor up; a floor of 0 leaves it empty.
    home.insert(home.begin() + 1, {"Na piętrze", c["war_byt_pietro"].AsInt() > 0});
    OptionLine(page, "Warunki bytowe", home, ", którym:", c["war_byt_pietro"]);
    page.Band(5.5)
        .Labelled({}, "Metraż:", c["war_byt_metraz"])
        .Labelled({45}, "Liczba izb:", c["war_byt_liczba_izb"])
        .Labelled({90}, "Liczba osób wspólnie zamieszkujących:", c["war_byt_liczba_osob"]);
    Value_(page, "Stopień pokrewieństwa:", c["stopien_pokrew"]);
    // Seven of these nine columns are pairs and two are ticks, so the line has sixteen boxes and
    // wraps. Only the first column of a pair is named; its opposite follows by itself.
    OptionLine(page, "Mieszkanie:",
               Options(c, {"war_byt_czy_suche", "war_byt_czy_widne", "war_byt_czy_sloneczne", "war_byt_czy_wodociag",
                           "war_byt_czy_centralne_ogrz", "war_byt_czy_kuchnia_weglowa", "war_byt_czy_toaleta_dom",
                           "war_byt_czy_lazienka", "war_byt_czy_udogodnienia"}));
    Value_(page, "Uwagi", c["war_byt_uwagi"]);
    page.Band(6).Text({}, "Zagrożenia rodziny, pracy i środowiska", kBold);
    // On paper these questions have a yes and a no box, while the editor has one tick; YesNo makes
    // the second box from the same column. The tail holds the text that depends on the tick.
    OptionLine(page, "Rodzinne występowanie chorób:", YesNo(c, "zagr_czy_choroby"), "jeśli tak, to jakich:",
               c["zagr_choroby"]);
    OptionLine(page, "Uzależnienia u członków rodziny wspólnie zamieszkujących:", YesNo(c, "zagr_czy_uzaleznienia"),
               "jeśli tak, to jakie:", c["zagr_uzaleznienia"]);
    OptionLine(page, "Zagrożenia ekologiczne:", YesNo(c, "zagr_czy_ekologiczne"), "jeśli tak, to jakie:",
               c["zagr_ekologiczne"]);
    OptionLine(page, "Zagrożenia w środowisku pracy (nauki):", YesNo(c, "zagr_czy_praca"), "jakie:", c["zagr_praca"]);
    OptionLine(page, "Zatrudnienie:", Options(c, {"zatr_czy_nauka", "zatr_czy_fizyczna", "zatr_czy_umyslowa",
                                                   "zatr_czy_zmianowosc", "zatr_czy_bezrobotny"}));
    page.Band(6).Text({}, "Higiena", kBold);
    OptionLine(page, "Mieszkanie zadbane:", YesNo(c, "higiena_czy_mieszkanie"));
    OptionLine(page, "Higiena osobista, bielizna, odzież - czyste:", YesNo(c, "higiena_czy_osobista"));
    page.Band(6).Text({}, "Wydolność opiekuńcza rodziny", kBold);
    OptionLine(page, "Pełna:", YesNo(c, "wyd_opiek_czy_pelna"), "Liczba godzin deficytu:", c["wyd_opiek_deficyt"]);
    OptionLine(page, "Status materialny", Options(c, {"status_mat"}, false));

    Section(page, "DANE O FUNKCJONALNOŚCI ŚWIADCZENIOBIORCY");
    page.Band(6).Text({}, "Stan psychiczny pacjenta", kBold);
    OptionLine(page, "Kontakt słowny:", Options(c, {"kontakt_czy_latwy", "kontakt_czy_logiczny", "kontakt_czy_brak"}));
    OptionLine(page, "Zachowanie:",
               Options(c, {"zach_czy_spokojne", "zach_czy_nadpobudliwosc", "zach_czy_agresywne", "zach_czy_apatia"}));
    OptionLine(page, "Nastrój:", Options(c, {"nastroj_czy_pogodny", "nastroj_czy_euforyczny", "nastroj_czy_obnizony",
                                             "nastroj_czy_placzliwy", "nastroj_czy_depresyjny"}));
    OptionLine(page, "Uwaga/koncentracja:", Options(c, {"uwaga"}));
    OptionLine(page, "Pamięć:", Options(c, {"pamiec_czy_bez_zaburzen", "pamiec_czy_bez_przeszlych",
                                            "pamiec_czy_bez_swiezych", "pamiec_czy_luki", "pamiec_czy_konfabulacje"}));
    OptionLine(page, "Orientacja w czasie, miejscu i sytuacji osobistej:", Options(c, {"orientacja"}));
    page.Band(6).Text({}, "Stan biologiczny", kBold);
    // The letters of the kind of breathing give three boxes and the four ticks one each, so one
    // printed line gathers what the table keeps in two questions.
    OptionLine(page, "Oddech:", Options(c, {"oddech_rodzaj", "oddech_czy_plytki", "oddech_czy_stridor",
                                            "oddech_czy_przez_nos", "oddech_czy_przez_usta"}));
    OptionLine(page, "Plwocina:", Options(c, {"plwocina_czy_sluzowa", "plwocina_czy_pienista", "plwocina_czy_ropna",
                                              "plwocina_czy_krwista"}));
    OptionLine(page, "Kaszel:", Options(c, {"kaszel_czy_suchy", "kaszel_czy_staly"}));
    OptionLine(page, "Duszność:", Options(c, {"dusznosc_czy_spoczynkowa"}));
    OptionLine(page, "Tętno:", Options(c, {"tetno_czy_prawidlowe", "tetno_czy_bradykardia", "tetno_czy_tachykardia"}));
    OptionLine(page, "Obrzęki:", Options(c, {"obrzeki_czy_uogolnione", "obrzeki_czy_stale"}));
    OptionLine(page, "Ciężar ciała:", Options(c, {"ciezar_rodzaj"}));
    OptionLine(page, "Jama ustna:", Options(c, {"jama_ustna_czy_owrzodzona", "jama_ustna_czy_plesniawki",
                                                "jama_ustna_czy_jezyk_oblozony", "jama_ustna_czy_inne"}));
    OptionLine(page, "Apetyt:", Options(c, {"apetyt"}));
    OptionLine(page, "Pragnienie:", Options(c, {"pragnienie"}));

    // The page breaks are fixed and follow the paper form. A longer section before one flows on to
    // a further page and pushes the rest back.
    page.NewPage();
    OptionLine(page, "Wydalanie:", Options(c, {"wydal_rodzaj", "wydal_czy_inne"}));
    OptionLine(page, "Dolegliwości ze strony układu pokarmowego:",
               Options(c, {"dol_pokarm_czy_wymioty", "dol_pokarm_czy_wzdecia", "dol_pokarm_czy_trudnosci_polyk",
                           "dol_pokarm_czy_zgaga", "dol_pokarm_czy_odbijanie", "dol_pokarm_czy_nudnosci",
                           "dol_pokarm_czy_inne"}),
               "jakie:", c["dol_pokarm_inne"]);
    Value_(page, "Dieta:", c["dieta"]);
    OptionLine(page, "Wydalanie moczu - ilość:", Options(c, {"wydal_moczu"}));
    OptionLine(page, "Trudności w oddawaniu moczu:",
               Options(c, {"trud_moczu_czy_nietrzymanie", "trud_moczu_czy_pieczenie_cewki", "trud_moczu_czy_utrud_odplyw"}));
    OptionLine(page, "Cykl miesiączkowy u kobiet:", Options(c, {"mies_czy_regularna"}));
    OptionLine(page, "Krwawienie miesiączkowe u kobiet:", Options(c, {"mies_czy_bolesna", "mies_krwawienie"}));
    // The date is turned into the text that the report would print for it, so that it can be
    // joined with the description. A null date becomes an empty string, and Join then drops the
    // separator.
    Value_(page, "Ostatnie badanie ginekologiczne u kobiet:",
           Join(c["badanie_gin_data"].IsNull() ? QString() : Value(c["badanie_gin_data"]).text, "; ",
                text("badanie_gin_opis")));
    OptionLine(page, "Ruchomość w stawach:", Options(c, {"stawy_czy_pelna_ruchomosc"}));
    OptionLine(page, "Dolegliwości ze strony stawów:",
               Options(c, {"stawy_czy_bolesnosc", "stawy_czy_zaczerwienienia", "stawy_czy_obrzeki"}));
    OptionLine(page, "Wzrok:", Options(c, {"wzrok_rodzaj", "wzrok_czy_inne"}), "jakie:", c["wzrok_opis"]);
    OptionLine(page, "Słuch:", Options(c, {"sluch_rodzaj"}));
    OptionLine(page, "Skóra:", Options(c, {"skora_czy_czysta", "skora_czy_sucha", "skora_czy_blada",
                                           "skora_czy_zazolcona", "skora_czy_zaczerwieniona", "skora_czy_sinicza",
                                           "skora_czy_marmurkowata", "skora_czy_uszkodzona", "skora_czy_wykwity"}));
    OptionLine(page, "Występowanie odleżyn", YesNo(c, "odlez_czy_wystepowanie"));
    Value_(page, "Ocena stanu zaawansowania - stopień:", c["odlez_stopien"]);
    Value_(page, "Lokalizacja odleżyn:", c["odlez_lokalizacja"]);
    page.Band(6).Text({}, "Występowanie dolegliwości bólowych", kBold);
    Value_(page, "Umiejscowienie:", c["bol_umiejscowienie"]);
    Value_(page, "Charakter bólu:", c["bol_charakter"]);
    Value_(page, "Okresy nasilenia bólu:", c["bol_okresy_nasilenia"]);
    Value_(page, "Wrażliwość na przyjmowane leki przeciwbólowe:", c["bol_wrazliwosc_na_leki"]);
    page.Band(6).Text({}, "Korzystanie z form długoterminowej opieki domowej", kBold);
    OptionLine(page, "Hospicjum domowe:", YesNo(c, "opieka_dom_czy_hospicjum"), "jeśli tak - data objęcia opieką:",
               c["opieka_dom_data_hospicjum"]);
    OptionLine(page, "Długoterminowa opieka domowa nad pacjentem wentylowanym mechanicznie:",
               YesNo(c, "opieka_dom_czy_wentylacja"), "jeśli tak - data objęcia opieką:",
               c["opieka_dom_data_wentylacji"]);
    Value_(page, "Uzyskana ocena punktowa samoobsługi świadczeniobiorcy wg zmodyfikowanej skali Barthel",
           c["ocena_barthel"]);
    page.Section("Ocena końcowa stanu świadczeniobiorcy - diagnoza pielęgniarska", c["ocena_koncowa"]);
    page.Section("Sprzęt pomocniczy do opieki pielęgniarskiej, zapotrzebowanie", c["sprzet_pomocniczy"]);
    // Uses the same trick with blanks as the diagnoses above, and 75 of them because this heading
    // is the longest.
    composed("Informacja o objęciu pielęgniarską opieką środowiskową", 75, text("informacja_opieki"));
    page.Band(22).Signature({page.Width() - 80, 16, 80}, "(data, czytelny podpis lub pieczątka pielęgniarki POZ)");

    page.NewPage();
    page.Band(10).Text({0, 2}, "ADNOTACJE O UDZIELONYCH ŚWIADCZENIACH ZDROWOTNYCH", Arial(10) | kBold | kCentre);
    Columns(page);
    // The rows are numbered by date after the deleted entries are dropped, so the numbers on the
    // printed list run on without gaps. A card without entries still gets the column headings.
    for (const db::Row& entry : db::Rows(R"sql(
            SELECT row_number() OVER (ORDER BY data_wpisu) AS numer, data_wpisu, opis
              FROM karta_opieki_piel_wpis WHERE id_karty = :0 AND NOT czy_usuniety
             ORDER BY data_wpisu)sql",
                                         card_))
        EntryRow(page, entry);
}

// The arguments are visit and then card, the reverse of the order in which Build binds them to its
// query; both are plain integers, so a swap would compile.
TrWpisKartyOpiekiPiel::TrWpisKartyOpiekiPiel(int visit, int card)
    : TqrRapBaseClear("Indywidualna karta opieki pielęgniarskiej w POZ - wpis", {.paper = kA4, .margins = 10}),
      visit_(visit), card_(card)
{
}

void TrWpisKartyOpiekiPiel::BuildBottom(Document& page)
{
    page.Footer().PageNumber({0, 1}, "Strona: %1", Tahoma(8) | kRight);
    TqrRapBaseClear::BuildBottom(page);
}

void TrWpisKartyOpiekiPiel::Build(Document& page)
{
    page.Header(9).Wrapped({}, kAnnex, Size(7) | kRight);
    // The headings are printed before the entry is looked up, so a visit without an entry gives a
    // sheet with headings only.
    Columns(page);
    // Finds the entry by both card and visit. Its number is one more than the count of entries of
    // the same card with an earlier date, so four earlier ones give 5; the date has to be compared
    // within the card, or entries of other patients would be counted.
    if (const auto entry = db::FirstRow(R"sql(
            SELECT w.data_wpisu, w.opis,
                   1 + (SELECT count(*) FROM karta_opieki_piel_wpis e
                         WHERE e.id_karty = w.id_karty AND e.data_wpisu < w.data_wpisu) AS numer
              FROM karta_opieki_piel_wpis w WHERE w.id_karty = :0 AND w.id_opi = :1)sql",
                                        card_, visit_))
        EntryRow(page, *entry);
}
