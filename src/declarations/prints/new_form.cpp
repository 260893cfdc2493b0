/*
 * Lays out the declaration on which a patient chooses a doctor, a nurse and a midwife, one section
 * for each. TrDeklaracjaZlozenie takes its values through Fill and FillChoices, or through
 * PrintBlank for an unfilled form, and Build then draws from those stored values. Build leaves the
 * heading, the statement, the choice sections and the notes to free functions that get the
 * Document and their values as arguments. The notes are numbered by position, and the superscripts
 * in the printed texts refer to those numbers.
 */
#include "declarations/prints/declaration_forms.h"
#include "declarations/prints/form_routines.h"
#include "platform/report/band.h"

using namespace report;
using namespace TDeklRapFun;

namespace {

const Style kSmall = Size(7);

// City, telephone and commune widths are parameters because the two addresses on this form get
// different ones: 32, 10 and 28 boxes for the residence, 24, 16 and 29 for the correspondence
// address. The other widths are the same for both.
std::vector<BoxRow> AddressRows(const DeclarationOnPaper::Address& address, int city, int telephone, int commune)
{
    return {{"Ulica", 29, address.street},       {"Nr domu", 4, address.house},
            {"Nr lokalu", 4, address.flat},      PostalCodeBoxes("Kod pocztowy", address.postalCode),
            {"Miejscowość", city, address.city}, PhoneBoxes("Telefon", telephone, address.telephone),
            {"Gmina", commune, address.commune}};
}

// Draws one of the three choice sections. The kind goes into the middle of two captions, so it
// must be in the genitive, as "lekarza". With withPlace false, point 3 is left out and
// conscriptSubtypes has no effect.
void ChoiceSection(Document& page, const QString& title, const QString& kind, const DeclarationOnPaper::Choice& choice,
                   int staffBoxes, bool withPlace, const QString& conscriptSubtypes)
{
    page.Band(7).KeepWithNext().Shaded().Text({1, 1.5}, title, Size(9) | kBold);
    page.Band(8).KeepWithNext().Wrapped(
        {0, 1}, "1. Na podstawie art. 28 ust. 1 ustawy o świadczeniach opieki zdrowotnej finansowanych ze środków "
                "publicznych z dnia 27 sierpnia 2004 r. (Dz. U. Nr 210, poz. 2135 z późn. zm.), deklaruję wybór:",
        kSmall);
    // Trimming removes the joining space when either name is missing, so an unfilled choice gives
    // an empty text and not a lone space in the first box.
    FillBoxes(page, {{"(imię i nazwisko " + kind + " podstawowej opieki zdrowotnej)", staffBoxes,
                      (choice.staffFirstName + " " + choice.staffSurname).trimmed()}});
    Band& year = page.Band(7).Text({0, 1}, "2. W bieżącym roku dokonuję wyboru:", kSmall);
    // The three tests exclude one another, so at most one box is marked: 1 marks the first, 2 the
    // second, 3 or more the last. Zero marks none, which leaves the row free for a pen.
    Mark(year, {50, 0.5}, choice.number == 1, "po raz pierwszy");
    Mark(year, {85, 0.5}, choice.number == 2, "po raz drugi");
    Mark(year, {120, 0.5}, choice.number > 2, "po raz kolejny");
    if (withPlace) {
        Band& place = page.Band(7).Text({0, 1}, "3. Deklarację składam w:", kSmall);
        Mark(place, {50, 0.5}, choice.subtype == "W" || choice.subtype == "P", "miejscu pełnienia słuzby");
        // QString::contains is true for an empty argument, so without the isEmpty test an unfilled
        // form would have this box marked. The subtype is looked up as a substring of
        // conscriptSubtypes, which may hold several letters. With "P" there, subtype "P" marks
        // both boxes of the band and "W" only the first.
        Mark(place, {100, 0.5}, !choice.subtype.isEmpty() && conscriptSubtypes.contains(choice.subtype),
             "Żołnierz Służby Zasadniczej - poborowy (POO)⁶");
    }
    FillBoxes(page, {DateBoxes("Data", choice.signed_)});
    page.Band(14)
        .Signature({0, 10, 85}, "(podpis świadczeniobiorcy lub opiekuna prawnego)")
        .Signature({100, 10, 90}, "(pieczątka i podpis " + kind + " podstawowej opieki zdrowotnej)");
}

} // namespace

// The payer is put in the middle of a sentence, after "zbierane przez", so it must be a complete
// phrase with its seat and street. The line break separates the two numbered points.
QString NewFormStatement(const QString& payer)
{
    return "1. Oświadczam, że wszystkie dane osobowe zawarte w I części deklaracji są zgodne ze stanem prawnym i "
           "faktycznym oraz zobowiązuję się do niezwłocznego informowania świadczeniodawcy o zmianie tych danych.\n"
           "2. Oświadczam, że zostałam/łem poinformowana/y  o tym, że moje dane osobowe zbierane przez " +
           payer +
           " są przetwarzane w celach wynikających z art. 188 ustawy o świadczeniach opieki zdrowotnej finansowanych "
           "ze środków publicznych z dnia 27 sierpnia 2004 r. (Dz.U. Nr 210 poz. 2135 z późn. zm.), a także o "
           "obowiązku ich podania, prawie wglądu do tych danych i wnoszenia poprawek oraz o tym, że dane te będą "
           "udostępniane podmiotom uprawnionym do ich otrzymania na mocy przepisów prawa.";
}

// Each letter in struck, of L, P and O, crosses out one kind: "PO" leaves only the doctor
// standing. An empty string crosses out nothing.
void ChosenKindsHeading(Document& page, const QString& struck)
{
    // One letter decides both the strike-through and the bold type, so a crossed-out kind is bold
    // and a remaining one is plain.
    const auto kind = [&](const char* letter) {
        return Size(8) | StruckOut(struck.contains(letter)) | Style{.bold = struck.contains(letter)};
    };
    page.Band(10)
        .Text({0, 1}, "Deklaracja wyboru:", Size(10) | kBold)
        .Text({0, 5.5}, "lekarza podstawowej opieki zdrowotnej", kind("L"))
        .Then(" / ", Size(8))
        .Then("pielęgniarki podstawowej opieki zdrowotnej", kind("P"))
        .Then(" / ", Size(8))
        .Then("położnej podstawowej opieki zdrowotnej", kind("O"));
}

void ChoiceSections(Document& page, const DeclarationOnPaper::Choice& doctor, const DeclarationOnPaper::Choice& nurse,
                    const DeclarationOnPaper::Choice& midwife, int staffBoxes, const QString& conscriptSubtypes)
{
    ChoiceSection(page, "III. Deklaracja wyboru LEKARZA PODSTAWOWEJ OPIEKI ZDROWOTNEJ", "lekarza", doctor, staffBoxes,
                  true, conscriptSubtypes);
    ChoiceSection(page, "IV. Deklaracja wyboru PIELĘGNIARKI PODSTAWOWEJ OPIEKI ZDROWOTNEJ", "pielęgniarki", nurse,
                  staffBoxes, true, conscriptSubtypes);
    ChoiceSection(page, "V. Deklaracja wyboru POŁOŻNEJ PODSTAWOWEJ OPIEKI ZDROWOTNEJ", "położnej", midwife,
                  staffBoxes, false, conscriptSubtypes);
}

void NewFormNotes(Document& page)
{
    Band& notes = page.Band().Heading({0, 2}, "Objaśnienia:", kSmall | kBold);
    int number = 0;
    // The order of this list is part of the form: ² on the correspondence address, ³ on the person
    // choosing for the patient, ⁵ on the branch code and ⁶ on the conscript box point here by
    // position. Inserting or moving a note means changing those superscripts too.
    for (const char* note : {"właściwe zakreślić znakiem \"X\"",
                             "wypełnić w przypadku gdy dane osobowe wyszczególnione w CZĘŚCI I.1 są inne niż dane "
                             "wymagane w CZĘŚCI I.2",
                             "wypełnić w przypadku dokonania wyboru.", "niepotrzebne skreślić",
                             "określając kod OW NFZ - należy podać kod oddziału właściwego ze względu na siedzibę "
                             "świadczeniodawcy",
                             "Powszechny Obowiązek Obrony"})
        notes.Wrapped(QString("%1 %2").arg(++number).arg(note), kSmall);
}

TrDeklaracjaZlozenie::TrDeklaracjaZlozenie() : TqrRapBaseClear("Deklaracja wyboru")
{
    versionLine_.reset();
}

// Leaves the three choices as they are, so an object used for a second declaration needs
// FillChoices as well, or it keeps the previous staff. The two calls may come in either order, but
// both before Build.
void TrDeklaracjaZlozenie::Fill(const QString& kinds, const QString& branch, const DeclarationOnPaper& data)
{
    kinds_ = kinds;
    branch_ = branch;
    data_ = data;
}

void TrDeklaracjaZlozenie::FillChoices(const DeclarationOnPaper::Choice& doctor, const DeclarationOnPaper::Choice& nurse,
                                       const DeclarationOnPaper::Choice& midwife)
{
    doctor_ = doctor;
    nurse_ = nurse;
    midwife_ = midwife;
}

// Only sets the values. The branch is kept, so its code still appears on the blank form, and the
// empty kinds make Build cross out nothing.
void TrDeklaracjaZlozenie::PrintBlank(const QString& branch)
{
    Fill({}, branch, {});
    FillChoices({}, {}, {});
}

void TrDeklaracjaZlozenie::Build(Document& page)
{
    const DeclarationOnPaper& d = data_;
    QString struck;
    // Collects the kinds that were not chosen: kinds "L" gives "PO". Empty kinds are tested
    // separately, since otherwise a blank form would have all three crossed out.
    for (const char* kind : {"L", "P", "O"})
        if (!kinds_.isEmpty() && !kinds_.contains(kind))
            struck += kind;
    ChosenKindsHeading(page, struck);
    page.Band(5).Text({}, "UWAGA: Deklarację należy wypełniać czytelnie, drukowanymi literami", kSmall | kBold);
    // The frame is two boxes wide, so only the last two characters of the branch are printed; a
    // longer code ending in "07" shows as "07", and a shorter one is printed whole.
    page.Band(7)
        .Text({0, 1}, "I. Dane osobowe", Size(9) | kBold)
        .Then(" (patrz instrukcja wypełnienia deklaracji)", kSmall)
        .Text({150, 1}, "Kod Oddziału NFZ⁵", kSmall)
        .Boxed({175, 0, 2 * kBoxWidth}, branch_.right(2), {.boxWidth = kBoxWidth, .boxHeight = kBoxWidth}, Size(10));
    page.Band(5).Text({0, 1}, "1. Dane Świadczeniobiorcy lub osoby, dla której dokonuje się wyboru:", kSmall | kBold);
    FillBoxes(page, {{"Nazwisko", 39, d.surname},
                     {"Nr karty ubezpieczenia (poświadczenia)", 20, d.insuranceCard},
                     {"Imię", 22, d.firstName},
                     {"Nr ewidencyjny PESEL", 11, d.pesel},
                     {"Nazwisko rodowe", 22, d.familyName},
                     {"Płeć", 1, d.sex},
                     DateBoxes("Data urodzenia", d.born)});
    page.Band(5).Text({0, 1}, "Adres zamieszkania", kSmall | kBold);
    FillBoxes(page, AddressRows(d.residence, 32, 10, 28));
    page.Band(5).Text({0, 1}, "Adres do korespondencji (o ile jest inny niż adres zamieszkania)²", kSmall | kBold);
    FillBoxes(page, AddressRows(d.registered, 24, 16, 29));
    page.Band(5).Text({0, 1}, "2. Dane osoby dokonującej wyboru dla świadczeniobiorcy:³", kSmall | kBold);
    FillBoxes(page, {{"Nazwisko", 24, d.submitter.surname},
                     {"Imiona", 14, d.submitter.firstNames},
                     {"Nr ewidencyjny PESEL", 11, d.submitter.pesel},
                     DateBoxes("Data urodzenia", d.submitter.born)});
    page.Band(7).Text({0, 2}, "II. Oświadczenia osoby wypełniającej deklarację:", Size(9) | kBold);
    // The payer's branch, seat and street are dotted gaps even when the declaration is filled from
    // data, so the statement is completed by hand.
    const QString gap(25, u'.');
    page.Band().Wrapped(NewFormStatement(gap + " Oddział Wojewódzki Narodowego Funduszu Zdrowia z Siedzibą w " + gap +
                                         " przy ul. " + gap),
                        kSmall);
    page.Band(16)
        .Signature({0, 12, 70}, "(miejscowość, data)")
        .Signature({110, 12, 80}, "(podpis świadczeniobiorcy lub opiekuna prawnego)");
    // The choices start on a fresh page, whatever room is left under the signatures of the
    // statement.
    page.NewPage();
    page.Band()
        .Heading({0, 0}, "Uwaga!", kSmall | kBold)
        .Wrapped("Dokonujący wyboru nie ma obowiązku złożenia deklaracji na wszystkie trzy zakresy świadczeń u tego "
                 "samego śwadczeniodawcy.",
                 kSmall | kBold)
        .Wrapped("Może dokonać wyboru w zakresie, który go interesuje. Wybór dotyczy imiennie osób udzielających "
                 "świadczeń (tzn. lekarza, pielęgniarki, położnej) u świadczeniodawcy, który zawarł umowę z Narodowym "
                 "Funduszem Zdrowia o udzielanie świadczeń opieki zdrowotnej w rodzaju: podstawowa opieka zdrowotna.",
                 kSmall);
    // Here "P" is the only subtype that marks the conscript box, in the doctor's and the nurse's
    // sections.
    ChoiceSections(page, doctor_, nurse_, midwife_, 38, "P");
    NewFormNotes(page);
}
