/*
 * Holds the questions of the nursing-care card as data: which column an answer lives in, what kind
 * it is, its captions and what it depends on. Small builders make the entries, and the tables nest
 * them as page, group, question and answer. AllAnswers flattens the tables into pointers, through
 * which the printout looks answers up by column name. The tables are static and handed out by
 * const reference, so those pointers stay good while the program runs. Exclusions stands beside
 * them and names the fields that clear one another.
 */
#include "office/prints/records/card_answers.h"

namespace {

// Members that are not named in the initialiser keep their defaults, so a tick has no second
// caption and no letters. A null enabledBy means that the answer depends on nothing.
CardAnswer Tick(const char* column, const char* caption, const char* enabledBy = nullptr)
{
    return {.column = column, .kind = AnswerKind::Tick, .caption = caption, .enabledBy = enabledBy};
}

// The arguments go box by box: column and caption for true, then field and caption for false.
// CardAnswer declares the second caption before the second field, and both are plain strings, so
// swapping them would compile and print a field name beside the box. For stan_zdr_czy_zdrowy, true
// ticks "Zdrowy", false ticks "Chory" and null ticks neither.
CardAnswer Pair(const char* column, const char* caption, const char* secondField, const char* secondCaption)
{
    // Designated initialisers have to follow the order in which CardAnswer declares its members,
    // so a member moved in the struct has to move here as well.
    return {.column = column,
            .kind = AnswerKind::Pair,
            .caption = caption,
            .secondCaption = secondCaption,
            .secondField = secondField};
}

// The stored value is compared with each letter as it stands: war_byt_dom holding J ticks "Dom
// jednorodzinny", and a letter that is not in the list ticks no box in print. The order of the
// list is also the order of the printed boxes. The same letter can mean different things in
// different columns, such as N for "Niedowaga" in ciezar_rodzaj and "Norma" in wydal_moczu.
CardAnswer Letters(const char* column, std::vector<LetterChoice> letters)
{
    return {.column = column, .kind = AnswerKind::Letters, .letters = std::move(letters)};
}

// The caption may stay empty where a heading or the tick beside it already names the field, as
// with odlez_stopien and zagr_choroby. The name in enabledBy has to match the column of a tick
// exactly, as the compiler cannot check it.
CardAnswer Text(const char* column, const char* caption = "", const char* enabledBy = nullptr)
{
    return {.column = column, .kind = AnswerKind::Text, .caption = caption, .enabledBy = enabledBy};
}

// Takes no flag, so a memo built here depends on no other answer. The memos below also leave out
// the caption, since the title of their group or the heading of their question names them.
CardAnswer Memo(const char* column, const char* caption = "")
{
    return {.column = column, .kind = AnswerKind::Memo, .caption = caption};
}

// The number of decimals is zero unless given. Weight and floor area ask for one; height, floor,
// number of rooms and the Barthel score are whole numbers.
CardAnswer Number(const char* column, const char* caption, int decimals = 0)
{
    return {.column = column, .kind = AnswerKind::Number, .caption = caption, .decimals = decimals};
}

// The flag has no default here, because both dates made this way belong to a tick for a form of
// home care. The date of the gynaecological examination depends on nothing and is written out as a
// CardAnswer instead.
CardAnswer Date(const char* column, const char* caption, const char* enabledBy)
{
    return {.column = column, .kind = AnswerKind::Date, .caption = caption, .enabledBy = enabledBy};
}

} // namespace

// Built on the first call and shared by later ones; the language guarantees that this happens
// once, even with several threads. AllAnswers hands out addresses inside this vector, so it must
// stay static and must not change after it is built.
const std::vector<CardAnswer>& nursing_card::FirstPageAnswers()
{
    // The description belongs to "Inna" alone: it is usable only while podst_ubezp_czy_inna is
    // true. The printout picks single columns from here by name and in an order of its own, so
    // reordering this list does not reorder the paper.
    static const std::vector<CardAnswer> answers{
        Tick("podst_ubezp_czy_zatrudnienie", "Zatrudnienie"),
        Tick("podst_ubezp_czy_emerytura", "Emerytura"),
        Tick("podst_ubezp_czy_renta", "Renta"),
        Tick("podst_ubezp_czy_inna", "Inna"),
        Text("podst_ubezp_opis", "", "podst_ubezp_czy_inna"),
        Tick("czy_aktualna", "Czy karta aktualna"),
    };
    return answers;
}

// An answer added to a question here reaches AllAnswers by itself, but not the paper:
// TrKartaOpiekiPiel::Build names the columns that it prints one by one. Renaming or removing a
// column that Build passes to Options makes the lookup throw at run time, as column names are
// plain strings. Captions are shared as well, so a changed caption of a tick, a pair or a letter
// also changes the printed boxes that are taken from this table.
const std::vector<CardPage>& nursing_card::AnswerPages()
{
    // The braces nest as page, groups, questions and answers. A question with an empty heading
    // stands directly under its group title or carries on the question above, as "Skóra:" does
    // over three lines. A dependent answer follows the tick that it depends on. The hours of care
    // deficit are spelled out as a CardAnswer because Number takes no flag, and they are inverted:
    // they can be filled in only while wyd_opiek_czy_pelna is not true, since a family that copes
    // fully has no deficit.
    static const std::vector<CardPage> pages{
        {"Stan zdrowia cz. 1",
         {
             {"Stan pacjenta", {{"", {Pair("stan_zdr_czy_zdrowy", "Zdrowy", "stan_zdr_czy_chory", "Chory")}}}},
             {"Dane antropometryczne",
              {{"", {Number("stan_zdr_wzrost", "Wzrost (cm):"), Number("stan_zdr_waga", "Waga (kg):", 1)}}}},
             {"Nosicielstwa", {{"", {Tick("stan_zdr_czy_hbs", "Nosicielstwo HBs")}}}},
             {"Występujące alergie", {{"", {Memo("stan_zdr_uczulenia")}}}},
             {"Nałogi",
              {{"",
                {Tick("stan_zdr_czy_uzal_kawa", "Kawa"), Tick("stan_zdr_czy_uzal_papierosy", "Papierosy"),
                 Tick("stan_zdr_czy_uzal_alkohol", "Alkohol"), Tick("stan_zdr_czy_uzal_leki", "Leki"),
                 Tick("stan_zdr_czy_uzal_narkotyki", "Narkotyki")}},
               {"", {Memo("stan_zdr_uzal_inne")}}}},
         }},
        {"Stan zdrowia cz. 2",
         {
             {"Główne dolegliwości", {{"", {Memo("stan_zdr_dolegliwosci")}}}},
             {"Operacje, urazy, wypadki", {{"", {Memo("stan_zdr_urazy")}}}},
             {"Stosowany sprzęt ortopedyczny i środki pomocnicze", {{"", {Memo("stan_zdr_sprzet")}}}},
         }},
        {"Wywiad środowiskowo-\n-rodzinny cz. 1",
         {
             {"Warunki bytowe",
              {{"",
                {Letters("war_byt_dom", {{"M", "Mieszkanie"}, {"J", "Dom jednorodzinny"}, {"W", "Dom wielorodzinny"}})}},
               {"",
                {Number("war_byt_pietro", "Piętro:"), Number("war_byt_metraz", "Metraż:", 1),
                 Number("war_byt_liczba_izb", "Liczba izb:")}}}},
             {"Cechy mieszkania",
              {{"", {Pair("war_byt_czy_suche", "Suche", "war_byt_czy_wilgotne", "Wilgotne"),
                     Pair("war_byt_czy_widne", "Widne", "war_byt_czy_ciemne", "Ciemne")}},
               {"", {Pair("war_byt_czy_sloneczne", "Słoneczne", "war_byt_czy_niesloneczne", "Nie słoneczne"),
                     Pair("war_byt_czy_toaleta_dom", "WC w domu", "war_byt_czy_toaleta_poza_domem", "WC poza domem")}},
               {"", {Pair("war_byt_czy_wodociag", "Wodociąg", "war_byt_czy_studnia", "Studnia"),
                     Pair("war_byt_czy_centralne_ogrz", "C.O.", "war_byt_czy_piec", "Piec kaflowy")}},
               {"", {Pair("war_byt_czy_kuchnia_weglowa", "Kuchnia węglowa", "war_byt_czy_kuchnia_gazowa",
                          "Kuchnia gazowa (elektryczna)")}},
               {"", {Tick("war_byt_czy_lazienka", "Łazienka"),
                     Tick("war_byt_czy_udogodnienia", "Udogodnienia (pralka, lodówka, telefon)")}}}},
             {"Uwagi / ocena warunków socjalnych", {{"", {Memo("war_byt_uwagi")}}}},
         }},
        {"Wywiad środowiskowo-\n-rodzinny cz. 2",
         {
             {"Zagrożenia rodziny, pracy i środowiska",
              {{"", {Tick("zagr_czy_choroby", "Rodzinne występowanie chorób"),
                     Text("zagr_choroby", "", "zagr_czy_choroby")}},
               {"", {Tick("zagr_czy_uzaleznienia", "Uzależnienia u członków rodziny wspólnie zamieszkujących"),
                     Text("zagr_uzaleznienia", "", "zagr_czy_uzaleznienia")}},
               {"", {Tick("zagr_czy_ekologiczne", "Zagrożenia ekologiczne"),
                     Text("zagr_ekologiczne", "", "zagr_czy_ekologiczne")}},
               {"", {Tick("zagr_czy_praca", "Zagrożenia w środowisku pracy (nauki)"),
                     Text("zagr_praca", "", "zagr_czy_praca")}}}},
             {"Uwagi / opis środowiska epidemiologicznego", {{"", {Memo("zagr_uwagi")}}}},
             {"Higiena",
              {{"", {Tick("higiena_czy_mieszkanie", "Mieszkanie zadbane"),
                     Tick("higiena_czy_osobista", "Higiena osobista, bielizna, odzież - czyste")}}}},
             {"Wydolność opiekuńcza rodziny",
              {{"", {Tick("wyd_opiek_czy_pelna", "Wydolność pełna"),
                     CardAnswer{.column = "wyd_opiek_deficyt",
                            .kind = AnswerKind::Number,
                            .caption = "Liczba godzin deficytu:",
                            .enabledBy = "wyd_opiek_czy_pelna",
                            .inverted = true}}}}},
             {"Status materialny", {{"", {Letters("status_mat", {{"D", "Dobry"}, {"S", "Średni"}, {"Z", "Zły"}})}}}},
             {"Zatrudnienie",
              {{"", {Tick("zatr_czy_nauka", "Nauka"), Tick("zatr_czy_fizyczna", "Praca fizyczna"),
                     Tick("zatr_czy_umyslowa", "Praca umysłowa"), Tick("zatr_czy_zmianowosc", "Zmianowość"),
                     Tick("zatr_czy_bezrobotny", "Bezrobotny")}}}},
         }},
        {"Dane o funkcjonalności\nświadczeniobiorcy cz. 1",
         {
             {"Stan psychiczny",
              {{"Kontakt słowny:",
                {Pair("kontakt_czy_latwy", "Łatwy do nawiązania", "kontakt_czy_ograniczony", "Ograniczony"),
                 Pair("kontakt_czy_logiczny", "Logiczny", "kontakt_czy_nielogiczny", "Nie logiczny"),
                 Tick("kontakt_czy_brak", "Brak kontaktu")}},
               {"Zachowanie:",
                {Tick("zach_czy_spokojne", "Spokojne"), Tick("zach_czy_nadpobudliwosc", "Z cechami nadpobudliwości"),
                 Tick("zach_czy_agresywne", "Agresywne"), Tick("zach_czy_apatia", "Apatia")}},
               {"Nastrój:",
                {Tick("nastroj_czy_pogodny", "Pogodny"), Tick("nastroj_czy_euforyczny", "Euforyczny"),
                 Tick("nastroj_czy_obnizony", "Obniżony"), Tick("nastroj_czy_placzliwy", "Płaczliwy"),
                 Tick("nastroj_czy_depresyjny", "Depresyjny")}},
               {"Uwaga/koncentracja:",
                {Letters("uwaga", {{"S", "Skupiona"}, {"T", "Trudność w skupieniu uwagi"},
                                   {"D", "Całkowita dekoncentracja"}})}},
               {"Pamięć:",
                {Pair("pamiec_czy_bez_zaburzen", "Bez zaburzeń", "pamiec_czy_trudnosci_zapam",
                      "Trudność w zapamiętywaniu"),
                 Tick("pamiec_czy_bez_przeszlych", "Nie pamięta zdarzeń przeszłych")}},
               {"", {Tick("pamiec_czy_bez_swiezych", "Nie pamięta zdarzeń świeżych"),
                     Tick("pamiec_czy_luki", "Luki pamięciowe"), Tick("pamiec_czy_konfabulacje", "Konfabulacje")}},
               {"Orientacja:",
                {Letters("orientacja", {{"P", "Prawidłowa"}, {"C", "Częściowa"}, {"B", "Brak orientacji"}})}}}},
             {"Stan biologiczny",
              {{"Oddech:",
                {Letters("oddech_rodzaj", {{"P", "Prawidłowy"}, {"S", "Przyspieszony"}, {"Z", "Zwolniony"}}),
                 Tick("oddech_czy_plytki", "Płytki"), Tick("oddech_czy_stridor", "Stridor")}},
               {"", {Tick("oddech_czy_przez_nos", "Przez nos"), Tick("oddech_czy_przez_usta", "Przez usta")}},
               {"Plwocina:",
                {Tick("plwocina_czy_sluzowa", "Śluzowa"), Tick("plwocina_czy_pienista", "Pienista"),
                 Tick("plwocina_czy_ropna", "Ropna"), Tick("plwocina_czy_krwista", "Krwista")}},
               {"Kaszel:",
                {Pair("kaszel_czy_suchy", "Suchy", "kaszel_czy_wilgotny", "Wilgotny"),
                 Pair("kaszel_czy_staly", "Stały", "kaszel_czy_napadowy", "Napadowy")}},
               {"Duszność:", {Pair("dusznosc_czy_spoczynkowa", "Spoczynkowa", "dusznosc_czy_wysilkowa", "Wysiłkowa")}},
               {"Tętno:",
                {Pair("tetno_czy_prawidlowe", "Prawidłowe", "tetno_czy_zaburzenia", "Zaburzenia rytmu"),
                 Tick("tetno_czy_tachykardia", "Tachykardia"), Tick("tetno_czy_bradykardia", "Bradykardia")}},
               {"Obrzęki:",
                {Pair("obrzeki_czy_uogolnione", "Uogólnione", "obrzeki_czy_miejscowe", "Miejscowe"),
                 Pair("obrzeki_czy_stale", "Stałe", "obrzeki_czy_okresowe", "Okresowe")}},
               {"Ciężar ciała:",
                {Letters("ciezar_rodzaj",
                         {{"P", "Prawidłowy"}, {"N", "Niedowaga"}, {"W", "Nadwaga"}, {"O", "Otyłość"}})}},
               {"Jama ustna:",
                {Tick("jama_ustna_czy_owrzodzona", "Owrzodzona"), Tick("jama_ustna_czy_plesniawki", "Pleśniawki"),
                 Tick("jama_ustna_czy_jezyk_oblozony", "Język obłożony"), Tick("jama_ustna_czy_inne", "Inne")}},
               {"Apetyt:",
                {Letters("apetyt", {{"P", "Prawidłowy"}, {"W", "Wzmożony"}, {"Z", "Zmniejszony"}, {"B", "Brak"}})}},
               {"Pragnienie:",
                {Letters("pragnienie", {{"P", "Prawidłowe"}, {"W", "Wzmożone"}, {"Z", "Zmniejszone"}})}},
               {"Wydalanie:",
                {Letters("wydal_rodzaj", {{"P", "Prawidłowe"}, {"Z", "Zaparcie"}, {"B", "Biegunka"}}),
                 Tick("wydal_czy_inne", "Inne")}}}},
         }},
        {"Dane o funkcjonalności\nświadczeniobiorcy cz. 2",
         {
             {"Stan biologiczny cd.",
              {{"Dolegliwości ze strony przewodu pokarmowego:",
                {Tick("dol_pokarm_czy_wymioty", "Wymioty"), Tick("dol_pokarm_czy_wzdecia", "Wzdęcia"),
                 Tick("dol_pokarm_czy_trudnosci_polyk", "Trudności w połykaniu"), Tick("dol_pokarm_czy_zgaga", "Zgaga")}},
               {"", {Tick("dol_pokarm_czy_odbijanie", "Odbijanie"), Tick("dol_pokarm_czy_nudnosci", "Nudności"),
                     Tick("dol_pokarm_czy_inne", "Inne"), Text("dol_pokarm_inne", "", "dol_pokarm_czy_inne")}},
               {"Dieta:", {Memo("dieta")}},
               {"Wydalanie moczu - ilość:",
                {Letters("wydal_moczu", {{"N", "Norma"}, {"W", "Wielomocz"}, {"S", "Skąpomocz"}, {"B", "Bezmocz"}})}},
               {"Trudności w oddawaniu moczu:",
                {Tick("trud_moczu_czy_nietrzymanie", "Nietrzymanie moczu"),
                 Tick("trud_moczu_czy_pieczenie_cewki", "Pieczenie cewki moczowej"),
                 Tick("trud_moczu_czy_utrud_odplyw", "Utrudniony odpływ")}},
               {"Cykl miesiączkowy u kobiet:",
                {Pair("mies_czy_regularna", "Regularny", "mies_czy_nieregularna", "Nieregularny")}},
               {"Krwawienie miesiączkowe u kobiet:",
                {Pair("mies_czy_bolesna", "Bolesne", "mies_czy_niebolesna", "Niebolesne"),
                 Letters("mies_krwawienie", {{"O", "Obfite"}, {"S", "Skąpe"}, {"N", "Norma"}})}},
               {"Ostatnie badanie ginekologiczne:",
                {CardAnswer{.column = "badanie_gin_data", .kind = AnswerKind::Date}, Text("badanie_gin_opis")}},
               {"Ruchomość w stawach:",
                {Pair("stawy_czy_pelna_ruchomosc", "Pełna", "stawy_czy_ograniczona_ruchomosc", "Ograniczona")}},
               {"Dolegliwości ze strony stawów:",
                {Tick("stawy_czy_bolesnosc", "Bolesność"), Tick("stawy_czy_zaczerwienienia", "Zaczerwienienia"),
                 Tick("stawy_czy_obrzeki", "Obrzęki")}},
               {"Wzrok:",
                {Letters("wzrok_rodzaj", {{"S", "Ślepota"}, {"N", "Niedowidzenie"}, {"P", "Prawidłowy"}}),
                 Tick("wzrok_czy_inne", "Inne"), Text("wzrok_opis", "", "wzrok_czy_inne")}},
               {"Słuch:", {Letters("sluch_rodzaj", {{"P", "Prawidłowy"}, {"N", "Niedosłuch"}, {"G", "Głuchota"}})}},
               {"Skóra:",
                {Pair("skora_czy_czysta", "Czysta", "skora_czy_brudna", "Brudna"),
                 Pair("skora_czy_sucha", "Sucha", "skora_czy_wilgotna", "Wilgotna"), Tick("skora_czy_blada", "Blada")}},
               {"", {Tick("skora_czy_zazolcona", "Zażółcona"), Tick("skora_czy_zaczerwieniona", "Zaczerwieniona"),
                     Tick("skora_czy_sinicza", "Sinicza"), Tick("skora_czy_marmurkowata", "Marmurkowata")}},
               {"", {Tick("skora_czy_uszkodzona", "Uszkodzona"),
                     Tick("skora_czy_wykwity", "Z wykwitami patologicznymi")}}}},
             {"Odleżyny",
              {{"", {Tick("odlez_czy_wystepowanie", "Występowanie odleżyn")}},
               {"Ocena stanu zaawansowania - stopień:", {Text("odlez_stopien", "", "odlez_czy_wystepowanie")}},
               {"Lokalizacja:", {Text("odlez_lokalizacja", "", "odlez_czy_wystepowanie")}}}},
         }},
        {"Dane o funkcjonalności\nświadczeniobiorcy cz. 3",
         {
             {"Występowanie dolegliwości bólowych",
              {{"Umiejscowienie:", {Text("bol_umiejscowienie")}},
               {"Charakter bólu:", {Text("bol_charakter")}},
               {"Okresy nasilenia bólu:", {Text("bol_okresy_nasilenia")}},
               {"Wrażliwość na przyjmowane leki przeciwbólowe:", {Text("bol_wrazliwosc_na_leki")}}}},
             {"Korzystanie z form długoterminowej opieki domowej",
              {{"", {Tick("opieka_dom_czy_hospicjum", "Hospicjum domowe"),
                     Date("opieka_dom_data_hospicjum", "Data objęcia opieką:", "opieka_dom_czy_hospicjum")}},
               {"", {Tick("opieka_dom_czy_wentylacja",
                          "Długoterminowa opieka domowa nad pacjentem wentylowanym mechanicznie"),
                     Date("opieka_dom_data_wentylacji", "Data objęcia opieką:", "opieka_dom_czy_wentylacja")}}}},
             {"Uzyskana ocena punktowa samoobsługi świadczeniobiorcy wg zmodyfikowanej skali Barthel",
              {{"", {Number("ocena_barthel", "Ocena:")}}}},
             {"Ocena końcowa stanu świadczeniobiorcy - diagnoza pielęgniarska", {{"", {Memo("ocena_koncowa")}}}},
             {"Sprzęt pomocniczy do opieki i pielęgnacji - zapotrzebowanie", {{"", {Memo("sprzet_pomocniczy")}}}},
             {"Informacja o objęciu pielęgniarską opieką środowiskową", {{"", {Memo("informacja_opieki")}}}},
         }},
    };
    return pages;
}

// The order is the first page and then AnswerPages from top to bottom. The pointers lead into the
// static tables, so the caller neither owns nor frees them. The vector itself is built anew on
// each call; code that looks answers up often should keep its result, as AnswerOf in the printout
// does with its map.
std::vector<const CardAnswer*> nursing_card::AllAnswers()
{
    std::vector<const CardAnswer*> all;
    // The loop variable has to be a reference. With a copy, the address taken here would belong to
    // a local that dies after each pass, and the list would be full of dangling pointers. The same
    // holds for the nested loops below.
    for (const CardAnswer& answer : FirstPageAnswers())
        all.push_back(&answer);
    // Only answers survive the flattening, so the result no longer tells which page, group or
    // heading an answer came from. A pair counts as one answer under its first column:
    // stan_zdr_czy_zdrowy is in the list, while stan_zdr_czy_chory is only reachable as its second
    // field.
    for (const CardPage& page : AnswerPages())
        for (const AnswerGroup& group : page.groups)
            for (const Question& question : group.questions)
                for (const CardAnswer& answer : question.answers)
                    all.push_back(&answer);
    return all;
}

// The rule works both ways between the two sides but not within one. When "Spokojne" becomes true
// it clears "Agresywne", "Apatia" and the hyperactive behaviour, and any of those three clears
// "Spokojne"; "Agresywne" and "Apatia" can still be true together. These rules are separate from
// enabledBy, which ties an answer to a single flag and disables it.
const std::vector<nursing_card::Exclusion>& nursing_card::Exclusions()
{
    // The names are fields and not just columns: kontakt_czy_ograniczony and
    // kontakt_czy_nielogiczny are the second boxes of pairs, so code that applies the rules has to
    // know those as well. "Brak kontaktu" clears both boxes of both contact pairs, which leaves
    // the pairs unanswered and not false. "Bezrobotny" excludes "Nauka" along with the kinds of
    // work.
    static const std::vector<Exclusion> exclusions{
        {{"kontakt_czy_latwy", "kontakt_czy_ograniczony", "kontakt_czy_logiczny", "kontakt_czy_nielogiczny"},
         {"kontakt_czy_brak"}},
        {{"zach_czy_spokojne"}, {"zach_czy_agresywne", "zach_czy_apatia", "zach_czy_nadpobudliwosc"}},
        {{"zatr_czy_bezrobotny"}, {"zatr_czy_fizyczna", "zatr_czy_nauka", "zatr_czy_umyslowa", "zatr_czy_zmianowosc"}},
    };
    return exclusions;
}
