/*
 * Lays out the card on A4 from an EuCardPrint whose values are ready to print, reading nothing
 * from the database. SectionTitle and Field draw the repeated parts, and Build puts them down in
 * the form's order, with bands of its own where two values share a row. A missing value leaves its
 * caption and line in place, so the printed card can still be completed by hand.
 */
#include "settlement/prints/eu_information_card.h"

#include "platform/values/clock.h"

namespace {

using namespace report;

// In the form's order, the service kind less one being the index; kind 8 has no entry, as it's
// printed on its own line with a description.
const char* const kServiceKinds[] = {
    "Podstawowa opieka zdrowotna",       "Ambulatoryjna opieka specjalistyczna", "Leczenie stomatologiczne",
    "Leczenie szpitalne",                "Rehabilitacja lecznicza",              "Ratownictwo i transport medyczny",
    "Świadczenia odrębnie kontraktowane",
};

// An unset date gives an empty text, which leaves the field blank.
QString DateText(const QDate& date)
{
    return date.isValid() ? date.toString("dd.MM.yyyy") : QString();
}

QString DateText(const QDateTime& time)
{
    return time.isValid() ? DateText(time.date()) : QString();
}

// Tied to the next band, so that a heading isn't left alone at the foot of a page.
void SectionTitle(Document& page, const QString& title)
{
    page.Band(7).KeepWithNext().Text({0, 2}, title, Size(9) | kBold).Rule({0, 6.5});
}

/// A caption over a ruled field, the way the form is filled by hand.
void Field(Document& page, const QString& caption, const QString& value)
{
    Band& band = page.Band(9).KeepTogether();
    band.Text({0, 0.5}, caption, Size(7)).Wrapped({0, 3.5}, value, Size(9)).Rule({0, 8.5}, kHairline);
}

} // namespace

TrRozlKartaInformacyjnaUe::TrRozlKartaInformacyjnaUe(EuCardPrint card)
    : TqrRapBaseClear("Karta informacyjna o udzielonych świadczeniach", {.paper = kA4}), card_(std::move(card))
{
}

void TrRozlKartaInformacyjnaUe::Build(Document& page)
{
    // Without a town the date stands alone, with no leading comma.
    const QString place = card_.providerTown.isEmpty() ? DateText(Today()) : card_.providerTown + ", " + DateText(Today());
    page.Band(22)
        .Box({0, 0, 60, 20})
        .Text({0, 21, 60}, "Pieczęć świadczeniodawcy", Size(7) | kCentre)
        .Text({120, 0}, "Załącznik nr 1 do informatora", Size(8) | kRight)
        .Text({120, 10}, place, Size(9) | kCentre)
        .Rule({120, 15})
        .Text({120, 16}, "Miejscowość, data", Size(7) | kCentre);
    page.Band(14)
        .Wrapped({10, 6, 170},
                 "KARTA INFORMACYJNA O ŚWIADCZENIACH UDZIELONYCH OSOBIE UPRAWNIONEJ DO ŚWIADCZEŃ ZDROWOTNYCH NA "
                 "PODSTAWIE PRZEPISÓW O KOORDYNACJI",
                 Size(10) | kBold | kCentre);

    SectionTitle(page, "DANE ŚWIADCZENIODAWCY");
    Field(page, "Nazwa", card_.providerName);
    Field(page, "Nr umowy z NFZ", card_.contractNumber);

    SectionTitle(page, "DANE PACJENTA");
    Field(page, "Nazwisko", card_.surname);
    Field(page, "Imię (imiona)", card_.givenNames);
    // Not made with Field, because the birth date shares the row with the sex boxes. Any sex other
    // than "K" or "M" leaves both boxes empty.
    page.Band(9)
        .Text({0, 0.5}, "Data urodzenia*", Size(7))
        .Text({0, 3.5, 60}, DateText(card_.birthDate), Size(9))
        .Text({100, 0.5}, "Płeć**", Size(7))
        .CheckBox({100, 4, 3.5}, card_.sex == u"K", "K", Size(9))
        .CheckBox({120, 4, 3.5}, card_.sex == u"M", "M", Size(9))
        .Rule({0, 8.5}, kHairline);
    Field(page, "Adres zamieszkania (zgodnie z informacją z formularza serii E)", card_.address);
    Field(page, "Identyfikator***", card_.euNumber);

    SectionTitle(page, "FORMULARZ SERII E");
    page.Band(9)
        .Text({0, 0.5}, "Rodzaj Formularza", Size(7))
        .Text({0, 3.5, 90}, card_.formType, Size(9))
        .Text({100, 0.5}, "Kolejny nr formularza****", Size(7))
        .Text({100, 3.5}, card_.formNumber, Size(9))
        .Rule({0, 8.5}, kHairline);

    SectionTitle(page, "ŚWIADCZENIE ZDROWOTNE");
    page.Band(5).Text({0, 1}, "Rodzaj udzielonego świadczenia**", Size(7)).Text({100, 1}, "Data udzielonego świadczenia",
                                                                                 Size(7));
    // Seven rows carry the kinds on the left and unrelated fields on the right: the start date
    // beside kind 1, the end date beside 2, the admission caption beside 4 and its boxes beside 5.
    // These are positions on the paper and don't depend on the chosen kind. Kind 4 ticks only the
    // fourth row, kServiceKinds[3]; kind 0 or 8 ticks none.
    for (int kind = 1; kind <= 7; ++kind) {
        Band& line = page.Band(5).CheckBox({0, 0.8, 3.5}, card_.serviceKind == kind, kServiceKinds[kind - 1], Size(9));
        if (kind == 1)
            line.Labelled({100, 0.5}, "Data początku*", DateText(card_.from), Size(9));
        if (kind == 2)
            line.Labelled({100, 0.5}, "Data końca*", DateText(card_.to), Size(9));
        if (kind == 4)
            line.Text({100, 0.5}, "Tryb przyjęcia**", Size(7));
        if (kind == 5)
            line.CheckBox({100, 0.8, 3.5}, card_.admissionMode == 1, "Nagły", Size(9))
                .CheckBox({125, 0.8, 3.5}, card_.admissionMode == 2, "Planowy", Size(9));
    }
    // The description is printed for kind 8 alone, so text left in otherService doesn't show
    // beside another ticked kind.
    page.Band(6).Labelled({0, 1}, "Inne (podać jakie)", card_.serviceKind == 8 ? card_.otherService : QString(), Size(9));
    Field(page, "Rozpoznanie wg ICD 10 rozszerzone*****", card_.diagnosis);
    Field(page, "Procedury wg ICD 9", card_.procedures);
    Field(page, "Badania przedmiotowe", card_.physicalExamination);
    Field(page, "Badania Podmiotowe", card_.history);
    Field(page, "Wykonane badania", card_.tests);
    Field(page, "Przebieg choroby (epikryza w leczeniu szpitalnym)", card_.course);
    Field(page, "Zastosowane leczenie", card_.treatment);
    Field(page, "Zalecenia lekarskie", card_.recommendations);
    Field(page, "Zalecone leki", card_.drugs);

    page.Band(24).KeepTogether().Signature({120, 18, 70}, "Podpis i pieczęć lekarza prowadzącego");
    page.Band(26)
        .KeepTogether()
        .Text({0, 0}, "Legenda:", Size(7) | kBold)
        .Text({0, 3.5}, "*  Dzień, miesiąc, rok", Size(7))
        .Text({0, 7}, "**  Należy zaznaczyć znakiem \"X\" przy właściwym polu", Size(7))
        .Text({0, 10.5}, "***  Rodzaj, seria i numer dokumentu", Size(7))
        .Text({0, 14}, "****  Lub numer Europejskiej Karty Ubezpieczenia Zdrowotnego", Size(7))
        .Text({0, 17.5}, "*****  Należy wpisać nazwę i kod", Size(7))
        .Text({0, 22}, "Uwaga: kartę informacyjną należy wypełnić pismem drukowanym.", Size(8) | kBold);
}
