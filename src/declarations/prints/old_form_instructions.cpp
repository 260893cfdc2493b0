/*
 * Prints the second page of the older declaration: the statement to be signed, the legal
 * information and the guide to filling in the form. Fill stores the type and the payer's details,
 * and Build puts them into otherwise fixed text. The payer's details go only into the statement,
 * with dots for what is missing, while the type changes only the wording of the guide. The legal
 * information is the same for every type. Build fills its bands from top to bottom, so the order
 * of its statements is the order on paper.
 */
#include "declarations/prints/declaration_forms.h"
#include "platform/report/band.h"

using namespace report;

namespace {

// Gives a dotted gap of 25 characters for an empty text, so that the missing part can be written
// in by hand.
QString OrDots(const QString& text)
{
    return text.isEmpty() ? QString(25, u'.') : text;
}

/// The payer's branches, as the instructions list them.
const char* const kBranches[16] = {
    "Dolnośląski",   "Kujawsko-Pomorski", "Lubelski",  "Lubuski",       "Łódzki",        "Małopolski",
    "Mazowiecki",    "Opolski",           "Podkarpacki", "Podlaski",    "Pomorski",      "Śląski",
    "Świętokrzyski", "Warmińsko-Mazurski", "Wielkopolski", "Zachodniopomorski"};

} // namespace

// The object starts with no type and no payer's details from the caller; Fill supplies them before
// Build.
TqrDeklaracjaStrona2::TqrDeklaracjaStrona2() : TqrRapBaseClear("Deklaracja wyboru - strona 2")
{
    versionLine_.reset();
}

// Each of the values may be empty. An empty type gives the guide in the doctor's wording, and an
// empty branch, city or street becomes a gap in the statement.
void TqrDeklaracjaStrona2::Fill(const QString& type, const QString& branch, const QString& city, const QString& street)
{
    type_ = type;
    branch_ = branch;
    city_ = city;
    street_ = street;
}

void TqrDeklaracjaStrona2::Build(Document& page)
{
    // The base style of the page. The paragraphs below combine it with their own style, so the
    // type size of the body text is changed here.
    const Style text = Size(8);
    Band& statement = page.Band();
    statement.Wrapped({8, 0}, "Oświadczam, że wszystkie dane zawarte w formularzu są zgodne ze stanem prawnym i faktycznym. "
                              "Zobowiązuję się do niezwłocznego informowania Narodowego Funduszu Zdrowia o zmianach, jakie "
                              "następują w trakcie trwania ubezpieczenia.", text);
    statement.Wrapped("Jestem świadoma/y odpowiedzialności prawnej za zeznanie  nieprawdy lub zatajenie prawdy.", text);
    // OrDots is applied to each part separately, so a known branch is printed even when the city
    // or the street is still a gap.
    statement.Wrapped("Jednocześnie oświadczam, że zostałam/łem poinformowany  o tym, że moje dane osobowe zbierane przez " +
                          OrDots(branch_) + " Oddział Wojewódzki Narodowego Funduszu Zdrowia z Siedzibą w " +
                          OrDots(city_) + " przy ul. " + OrDots(street_) +
                          " są przetwarzane w celach wynikających z art. 188 ustawy o świadczeniach "
                          "opieki zdrowotnej finansowanych ze środków publicznych (Dz.U. Nr 210 poz. 2135), a także o "
                          "obowiązku ich podania, prawie wglądu do tych danych i wnoszenia poprawek oraz o tym, że dane te "
                          "będą udostępnione podmiotom uprawnionym do ich otrzymania na mocy przepisów prawa.",
                      text);
    page.Band(16)
        .Signature({0, 12, 70}, "(Miejscowość, data)")
        .Signature({110, 12, 80}, "(podpis świadczeniobiorcy lub opiekuna prawnego)");

    Band& info = page.Band().Heading({0, 2}, "Informacja dla wypełniającego deklarację wyboru", kBold | kCentre);
    // Adds to the information band without swapping the kind of staff. These paragraphs name the
    // doctor, the nurse and the midwife side by side, and a replacement would print one of them
    // twice.
    const auto paragraph = [&](const QString& line, const Style& style = {}) { info.Wrapped(line, text | style); };
    paragraph("Do korzystania ze świadczeń opieki zdrowotnej finansowanych ze środków publicznych na zasadach "
              "określonych w ustawie z dnia 27 sierpnia 2004. (Dz.U. Nr 210 poz. 2135) mają prawo osoby będące:");
    paragraph("I. Ubezpieczonymi (art. 2 ust. 1 pkt 1 ustawy", kBold | kUnderlined);
    // The letters A to F in this and the next group are those of the boxes for the right to care
    // on page 1, so the two lists must stay in step.
    paragraph("A) podlegające obowiązkowi ubezpieczenia zdrowotnego, B) ubezpieczające się dobrowolnie, C) będące "
              "członkiem rodziny osoby należącej do dwóch poprzednich kategorii.");
    paragraph("II. Świadczeniobiorcami (osoby inne niż osoby ubezpieczone):", kBold | kUnderlined);
    paragraph("D) które nie ukończyły  18 roku życia oraz kobiety w okresie ciąży, porodu i połogu (art. 13 ust. 1 "
              "ustawy),");
    paragraph("E) (art. 2 ust. 1 pkt 2 ustawy) posiadające obywatelstwo polskie i posiadające miejsce zamieszkania na "
              "terytorium RP, które spełniają kryterium dochodowe, o którym mowa w art. 8 ustawy z dnia 12 marca 2004 r. "
              "o pomocy społecznej (Dz.U. Nr 64, poz. 593 i Nr 99, poz. 1001), co do których nie stwierdzono "
              "okoliczności, o której mowa w art. 12 tej ustawy, na zasadach i zakresie określonych dla ubezpieczonych ");
    paragraph("F) uprawnione do świadczeń zdrowotnych na podstawie przepisów o koordynacji z wyjątkiem osób wymienionych "
              "w art. 53 ust. 2 ustawy, tzn. osób posiadających formularz E 111, formularz E 112, poświadczenie wydane na "
              "podstawie formularza E 123, EKUZ lub certyfikat zastępczy.");
    paragraph("Za członka rodziny uważa się następujące osoby (art. 5 pkt. 3 ustawy)", kBold | kUnderlined);
    paragraph("1)\tDziecko własne, dziecko małżonka, dziecko przysposobione, wnuka albo dziecko obce, dla którego "
              "ustanowiono opiekę, albo dziecko obce w ramach rodziny zastępczej, do ukończenia przez nie 18 lat, a jeżeli "
              "kształci się dalej - do ukończenia 26 lat, natomiast jeżeli posiada orzeczenie o znacznym stopniu "
              "niepełnosprawności lub inne traktowane na równi - bez ograniczenia wieku,");
    paragraph("2)\tmałżonka,");
    paragraph("3)\twstępnych (rodziców, dziadków, pradziadków) pozostających we wspólnym gospodarstwie domowym.");
    // Stays with paragraph and not explain: for type "P" the list "lekarza, pielęgniarki,
    // położnej" would otherwise name the nurse twice and the doctor not at all.
    paragraph("Zgodnie z artykułem 28 ust. 1 ustawy o świadczeniach opieki zdrowotnej finansowanych ze środków "
              "publicznych z dnia 27 sierpnia 2004. (Dz.U.Nr 210 poz. 2135) świadczeniobiorca ma prawo do wyboru: "
              "lekarza, pielęgniarki, położnej w podstawowej opiece zdrowotnej nie częściej niż dwa razy do roku w roku "
              "kalendarzowym, a w przypadku każdej kolejnej zmiany wnosi opłatę w wysokości 80 zł.",
              kBold);
    paragraph("Nie dotyczy to przypadku zmiany miejsca zamieszkania i sytuacji zaprzestania udzielania świadczeń opieki "
              "zdrowotnej przez wybranego lekarza/pielęgniarkę/położną podstawowej opieki zdrowotnej oraz innych "
              "przyczyn niezależnych od woli świadczeniobiorcy.",
              kBold);
    paragraph("Wyboru tego dokonuje się poprzez wypełnienie niniejszej deklaracji i złożenie w siedzibie "
              "świadczeniodawcy.");

    // The kind chosen on page 1 names the staff member throughout the explanation.
    const QString kind = type_ == "P" ? "pielęgniarki" : type_ == "O" ? "położnej" : "lekarza";
    // The line is taken by value because replace changes the string in place. For "P", "wybór
    // lekarza podstawowej" becomes "wybór pielęgniarki podstawowej". Only the exact form "lekarza"
    // is found, so a sentence using another case of the word would keep the doctor.
    const auto ofKind = [&](QString line) { return line.replace("lekarza", kind, Qt::CaseInsensitive); };
    Band& help = page.Band().Heading({0, 2}, "Objaśnienie sposobu wypełniania deklaracji wyboru", kBold | kCentre);
    // The counterpart of paragraph for the guide: it passes each line through ofKind first, so its
    // texts are written for the doctor only.
    const auto explain = [&](const QString& line, const Style& style = {}) { help.Wrapped(ofKind(line), text | style); };
    explain("Deklaracja stanowi dokument potwierdzający wybór lekarza podstawowej opieki zdrowotnej.", kBold);
    // A line holding one space sets the heading sentence apart from the numbered parts.
    explain(" ");
    explain("I. W tej części deklaracji należyy wpisać dane osoby deklarującej wybór: lekarza podstawowej opieki "
            "zdrowotnej.");
    explain("W przypadku nie nadania osobie numeru PESEL należy wpisać numer NIP, a w przypadku jego braku rodzaj i "
            "numer dowodu tożsamości.");
    explain("\tDla ubezpieczonego cudzoziemca, przebywającego na terytorium RP na podstawie karty pobytu, któremu nie "
            "nadano numeru PESEL - rodzaj, serię i numer tej karty, a w przypadku osoby uprawnionej do świadczeń "
            "zdrowotnych na podstawie przepisów o koordynacji, której nie naadano numeru PESEL - numer poświadczenia.");
    explain("Kod Oddziału Wojewódzkiego NFZ - należy wpisać kod Oddziału NFZ, na terenie którego świadczeniobiorca "
            "dokonał wyboru.");
    explain("Kody Oddziałów Wojewódzkich NFZ:");
    // Four rows at steps of 3.6 take 14.4, which fits the fixed height of 16. More rows would need
    // a taller band.
    Band& codes = page.Band(16);
    // The codes run down the columns, four to each. The code is the index plus one, padded to two
    // digits, so the order of kBranches matters: i = 5 gives column 1 and row 1, at 47.5 and 3.6,
    // with "06 - Małopolski". The limit of 16 must match the size of the array.
    for (int i = 0; i < 16; ++i)
        codes.Text({(i / 4) * 47.5, (i % 4) * 3.6, 47}, QString("%1 - %2").arg(i + 1, 2, 10, QChar(u'0')).arg(kBranches[i]),
                   text);
    // The remaining parts get a band of their own, which grows with its text, unlike the fixed one
    // that holds the codes.
    Band& parts = page.Band();
    for (const char* line :
         {"II. W tej części należy określić, po raz który w danym roku świadczeniobiorca dokonuje wyboru lekarza "
          "podstawowej opieki zdrowotnej.",
          "III. W tej części deklaracji należy wpisać nazwisko i imię lekarza podstawowej opieki zdrowotnej.",
          "IV. W tej części deklaracji należy złożyć podpis oraz wpisać datę zadeklarowania. Podpis świadczeniobiorcy "
          "składa osobiście osoba pełnoletnia lub opiekun prawny w imieniu niepełnoletnich dzieci, bądź innych osób, dla "
          "których ustanowiony został opiekun prawny",
          "V. Zgłoszenie niepełnoletniego członka rodziny osoby podlegającej ubezpieczeniu może dokonać wyłącznie osoba "
          "pełnoletnia. W tej części wpisane powinny być dane tej osoby."}) {
        // Bottom is read again for each line, so each paragraph starts 1.5 below the one before
        // it, however many lines that one took.
        parts.Wrapped({0, parts.Bottom() + 1.5}, ofKind(line), text);
    }
}
