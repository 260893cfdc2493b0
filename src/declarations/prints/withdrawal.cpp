/*
 * Lays out a form with which a patient withdraws an earlier choice of doctor, nurse or midwife.
 * Fill() stores the personal data, the date and the three flags; Build() reads them and adds bands
 * from the top of the page down, so the order of its statements is the order on paper.
 * PrintBlank() gives the same form without data.
 */
#include "declarations/prints/declaration_forms.h"
#include "declarations/prints/form_routines.h"
#include "platform/report/band.h"

using namespace report;
using namespace TDeklRapFun;

TqrDeklRapWycof::TqrDeklRapWycof() : TqrRapBaseClear("Rezygnacja z wyboru")
{
    versionLine_.reset();
}

void TqrDeklRapWycof::Fill(QDate withdrawn, const QString& surname, const QString& firstName, const QString& pesel,
                           bool isNurse, bool isMidwife, bool isDoctor)
{
    withdrawn_ = withdrawn;
    surname_ = surname;
    firstName_ = firstName;
    pesel_ = pesel;
    nurse_ = isNurse;
    midwife_ = isMidwife;
    doctor_ = isDoctor;
}

void TqrDeklRapWycof::PrintBlank()
{
    // Overwrites whatever an earlier Fill() left, so no previous person's data or circled kind can
    // reach the blank form.
    Fill({}, {}, {}, {}, false, false, false);
}

void TqrDeklRapWycof::Build(Document& page)
{
    page.Band(9)
        .Text({100, 0}, "Załącznik Nr ..... do Uchwały Nr .../2003 z dnia ...... czerwca 2003 roku", Size(7) | kRight)
        .Text({100, 3.5}, "Zarządu Narodowego Funduszu Zdrowia", Size(7) | kRight);
    // The addresses of both providers are written by hand.
    Band& providers = page.Band(30).Text({0, 0, 90}, "Adres nowo wybranego świadczeniodawcy*:", Size(7));
    // Three dotted lines at 10, 17 and 24, inside the band's height of 30.
    for (int line = 0; line < 3; ++line)
        providers.Rule({0, 10.0 + line * 7, 80}, {.dash = Dash::Dotted});
    page.Band(14).Text({0, 4}, "REZYGNACJA Z WYBORU", Size(14) | kBold | kCentre);

    // The kind withdrawn is circled.
    Band& kinds = page.Band(14);
    double x = 0;
    // The caption is measured first and x then moves on by its width, so the next one starts where
    // this one ends. The ellipse leaves 1.5 on either side: a caption 12 wide at x 20 gets one
    // from 18.5 to 33.5.
    const auto kind = [&](const QString& caption, bool circled) {
        const double width = kinds.WidthOf(caption, Size(9));
        kinds.Text({x, 2}, caption, Size(9));
        if (circled)
            kinds.Ellipse({x - 1.5, 0.5, width + 3, 6.5});
        x += width;
    };
    kind("lekarza", doctor_);
    kind(" / ", false);
    kind("pielęgniarki", nurse_);
    kind(" / ", false);
    kind("położnej", midwife_);
    // x now stands behind the last caption, so this text has to follow the calls to kind().
    kinds.Text({x, 2}, " podstawowej opieki zdrowotnej**", Size(9));

    page.Band(12)
        .Text({0, 0}, "Niniejszym wycofuję złożoną deklarację wyboru z dniem/miesiącem/rokiem***", Size(9))
        .Then("  " + FormatDate("-", withdrawn_), Size(10) | kBold)
        .Text({0, 5}, "oraz oświadczam, że posiadam uprawnienia do dokonania tej czynności, jeśli wycofanie deklaracji "
                      "wyboru",
              Size(9))
        .Text({0, 8.8}, "następuje w imieniu osoby trzeciej", Size(9));
    Band& former = page.Band(30).Text({0, 2, 90}, "Adres świadczeniodawcy, którego dotyczy rezygnacja", Size(7));
    for (int line = 0; line < 3; ++line)
        former.Rule({0, 12.0 + line * 7, 80}, {.dash = Dash::Dotted});
    page.Band(7).Text({0, 2}, "Dane osoby, której deklaracja/je jest/są wycofywana/e:", kBold);
    FillBoxes(page, {{"(Nazwisko)", 29, surname_}, {"(Imię)", 19, firstName_}, {"(Nr ewidencyjny PESEL)", 11, pesel_}});
    page.Band(24)
        .Signature({0, 18, 70}, "(miejscowość, data)")
        .Signature({110, 18, 80}, "(własnoręczny podpis)");
    page.Band()
        .Heading({0, 4}, "Wyjaśnienia:", Size(7))
        .Wrapped("* wypełnić w przypadku dokonania wyboru nowego świadczeniodawcy", Size(7))
        .Wrapped("** właściwe zakreślić", Size(7))
        .Wrapped("*** niepotrzebne skreślić", Size(7));
}
