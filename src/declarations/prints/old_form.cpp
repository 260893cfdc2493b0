/*
 * Lays out the older declaration, which covers a single kind of staff on each form. The type
 * letter picks the texts through WordingOf and decides in Build which boxes and footnotes appear.
 * Fill or PrintBlank sets the type and the data, and Build later reads them without changing them.
 * The letter is tested in several places in Build, so a change to one variant has to be carried
 * through all of them.
 */
#include "declarations/prints/declaration_forms.h"
#include "declarations/prints/form_routines.h"
#include "platform/report/band.h"

using namespace report;
using namespace TDeklRapFun;

namespace {

/// The kind in the old form's texts, as the form writes it.
struct Wording {
    // The fields point to string literals, which live as long as the program, so a Wording can be
    // returned by value and nothing has to be freed.
    const char* title;
    const char* choice;
    const char* signatureHint;
};

// Any type other than "P" and "O", an empty one included, gets the doctor's texts. The midwife's
// choice line has no "II. A)" because Build prints no "II. B)" for her.
Wording WordingOf(const QString& type)
{
    if (type == "P")
        return {"Deklaracja wyboru pielęgniarki podstawowej opieki zdrowotnej",
                "II. A) Jest to wybór pielęgniarki dokonywany w roku bieżącym:",
                "(proszę wpisać nazwisko i imię pielęgniarki podstawowej opieki zdrowotnej)"};
    if (type == "O")
        return {"Deklaracja wyboru położnej podstawowej opieki zdrowotnej",
                "Jest to wybór położnej dokonywany w roku bieżącym:",
                "(proszę wpisać nazwisko i imię położnej podstawowej opieki zdrowotnej)"};
    return {"Deklaracja wyboru lekarza podstawowej opieki zdrowotnej",
            "II. A) Jest to wybór lekarza dokonywany w roku bieżącym:",
            "(proszę wpisać nazwisko i imię lekarza podstawowej opieki zdrowotnej)"};
}

// Both addresses of this form use the same widths, so they are fixed here.
std::vector<BoxRow> AddressRows(const DeclarationOnPaper::Address& address)
{
    return {{"Ulica", 29, address.street},     {"Nr domu", 4, address.house},
            {"Nr lokalu", 4, address.flat},    PostalCodeBoxes("Kod pocztowy", address.postalCode),
            {"Miejscowość", 24, address.city}, PhoneBoxes("Telefon", 7, address.telephone),
            {"Gmina", 39, address.commune}};
}

} // namespace

TqrDeklaracjaStrona1::TqrDeklaracjaStrona1(const QString& type, bool page1, bool page2)
    : TqrRapBaseClear("Deklaracja wyboru"), type_(type), page1_(page1), page2_(page2)
{
    versionLine_.reset();
}

// The type given here replaces the one from the constructor. The branch is set after the data is
// assigned, because the assignment would otherwise overwrite it with the branch held in data.
void TqrDeklaracjaStrona1::Fill(const QString& type, const QString& branch, const DeclarationOnPaper& data)
{
    type_ = type;
    data_ = data;
    data_.branch = branch;
}

// Empty data leaves the boxes and marks clear, while the type still selects the variant and the
// branch code is still printed.
void TqrDeklaracjaStrona1::PrintBlank(const QString& type, const QString& branch)
{
    Fill(type, branch, {});
}

void TqrDeklaracjaStrona1::Build(Document& page)
{
    const DeclarationOnPaper& d = data_;
    const Wording variant = WordingOf(type_);
    // The whole branch text is printed here, with no cut to two characters.
    page.Band(8).Text({0, 0, 60}, "Kod Oddziału NFZ", Size(7)).Text({0, 3}, d.branch, Size(10) | kBold);
    page.Band(10).Text({}, variant.title, Size(13) | kBold | kCentre);
    page.Band(6).Text({}, "I. Dane świadczeniobiorcy", kBold);
    FillBoxes(page, {{"Nazwisko", 26, d.surname},
                     {"Nr karty ubezpieczenia", 10, d.insuranceCard},
                     {"Imię", 22, d.firstName},
                     {"Nr ewidencyjny PESEL", 11, d.pesel},
                     {"Nazwisko rodowe", 22, d.familyName},
                     {"Płeć", 1, d.sex},
                     DateBoxes("Data urodzenia", d.born)});
    page.Band(5).Text({0, 1}, "Adres zameldowania na pobyt stały", kBold);
    FillBoxes(page, AddressRows(d.registered));
    page.Band(5).Text({0, 1}, "Adres zamieszkania (o ile jest inny niż adres zameldowania)", kBold);
    FillBoxes(page, AddressRows(d.residence));

    Band& rights = page.Band(9).Text({0, 1}, "Mam prawo do świadczeń opieki zdrowotnej jako osoba (patrz informacja):");
    // Draws boxes A to F, 16 units apart, from A at 0 to F at 80. The letter comes from the index,
    // and an empty or different legalTitle marks none of them.
    for (int i = 0; i < 6; ++i) {
        const QString letter = QString(QChar(u'A' + i));
        Mark(rights, {i * 16.0, 5}, d.legalTitle == letter, letter);
    }

    Band& choice = page.Band(10).Text({0, 1}, variant.choice, kBold);
    // As the tests do not overlap, a choice of 4 marks only the last box and 0 marks none.
    Mark(choice, {0, 5.5}, d.choice == 1, "po raz pierwszy");
    Mark(choice, {40, 5.5}, d.choice == 2, "po raz drugi");
    Mark(choice, {80, 5.5}, d.choice > 2, "po raz kolejny");

    const QString schoolYear = FormatSchoolYear(d.schoolYear);
    // The midwife's form has no boxes for a place of service, so its one row of marks fits a band
    // of 14. The others need a second row at 11 and a band of 20.
    if (type_ != "O") {
        Band& place = page.Band(20).Text({0, 1}, "II. B) Deklarację składam w:", kBold);
        // Subtype "P" marks this box and the conscript box beside it; "W" marks this one alone.
        Mark(place, {0, 5.5}, d.subtype == "W" || d.subtype == "P", "miejscu pełnienia służby");
        Mark(place, {60, 5.5}, d.subtype == "P", "Żołnierz Służby Zasadniczej - poborowy (POO)**");
        Mark(place, {0, 11}, false, "miejscu pobierania nauki");
        Mark(place, {60, 11}, d.subtype == "S", "student");
        Mark(place, {90, 11}, d.subtype == "U", "uczeń");
        place.Text({120, 11.3}, "w roku szkolnym " + schoolYear, Size(7));
    } else {
        Band& place = page.Band(14).Text({0, 1}, "Deklarację składam w:", kBold);
        Mark(place, {0, 5.5}, false, "miejscu pobierania nauki");
        Mark(place, {60, 5.5}, d.subtype == "S", "student");
        Mark(place, {90, 5.5}, d.subtype == "U", "uczeń");
        place.Text({120, 5.8}, "w roku szkolnym " + schoolYear, Size(7));
    }

    page.Band(5).Text({0, 1}, "III. Wybieram:", kBold);
    // Surname first, as the hint under the boxes asks. Trimming removes the space left by a
    // missing name.
    FillBoxes(page, {{variant.signatureHint, 39, (d.staffSurname + " " + d.staffFirstName).trimmed()},
                     DateBoxes("Data złożenia deklaracji", d.signed_)});
    page.Band(5).Text({0, 1}, "IV. Dane osoby zgłaszającej (opiekuna prawnego)", kBold);
    FillBoxes(page, {{"Nazwisko", 25, d.submitter.surname},
                     {"Imiona", 13, d.submitter.firstNames},
                     {"Nr ewidencyjny PESEL", 11, d.submitter.pesel},
                     DateBoxes("Data urodzenia", d.submitter.born)});
    page.Band(18).Signature({110, 14, 80}, "(podpis świadczeniobiorcy lub opiekuna prawnego)");
    page.Band(6).Text({0, 2}, "*właściwe zakreślić znakiem \"X\"", Size(7));
    // The two asterisks stand only at the conscript box, so this footnote must follow the same
    // condition as that box.
    if (type_ != "O")
        page.Band(4).Text({}, "**Powszechny Obowiązek Obrony", Size(7));
}
