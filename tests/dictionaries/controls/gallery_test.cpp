/*
 * Builds a dialog of form controls, typed ones in one group and picked ones in another, to be
 * looked at rather than checked. Build registers a small dictionary first and then lays out the
 * groups, since the combos and the lookup in Picked name that dictionary. The controls have empty
 * field names and show initial values instead of a row's data.
 */
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "forms/base/dialog_form.h"
#include "support/screens/gallery.h"

namespace {

using namespace ui;

// Each pair is the text on display and its code; Initial takes codes, so "S" selects stabilny.
const ListItems kModes{{"pilny", "P"}, {"stabilny", "S"}, {"planowy", "L"}};

/// Every control once, to judge their look side by side.
class AllControls : public TfABFDSetsDlg {
    void Build() override
    {
        Slu().AddDict("QOLT&PORY", {{.code = "R", .name = "rano"}, {.code = "W", .name = "wieczorem"}});
        SetCaption("Kontrolki");
        SetContent(Row{ButtonBar{Qt::Vertical, {{"Wizyta", "user-identity"}, {"Recepty", "document-print"}}, {}},
                       Group{"Wpisywane", Typed()}, Group{"Wybierane", Picked()}});
    }

    static Element Typed()
    {
        return Form{
            {"Nazwisko:", Text{}.Initial("Kowalska").Required()},
            {"Plik:", ButtonText{{}, {}}.Initial("wynik.pdf")},
            {"Cena:", Row{Number{}.Decimals(2).Initial(12.5), "Ilość:", Number{}.Spin().Initial(3)}},
            {"Termin:", Row{Date{}.Initial(QDate(2024, 5, 6)), Time{}}},
            {"Wpisano:", DateTime{}},
            {"Serwer:", IpAddress{}},
            {"Podanie:", Suggest{{}, "SPOSOB_PODANIA_LEKU"}.Initial("doustnie")},
            {"Uwagi:", Memo{}.Initial("Ból głowy od tygodnia.")},
        };
    }

    static Element Picked()
    {
        // The lookup starts on an extra item whose name is longer than its field, to show how such
        // a text looks.
        return Form{
            {"Tryb:", Radio{{}, kModes}.Initial("S")},
            {"Tryb:", Choice{{}, kModes}.Initial("P")},
            {"Tryby:", CheckChoice{{}, kModes}.Initial("P,L")},
            {"Kolejność:", CheckList{{}, kModes}.Initial("S=1").Height(3)},
            {Heading{"Ze słownika"}},
            {"Pora:", Combo{{}, "QOLT&PORY"}.Initial("R")},
            {"Pory:", CheckCombo{{}, "QOLT&PORY"}.Initial("R,W")},
            {"Pora:", Lookup{{}, "QOLT&PORY"}.Extra("X", "nazwa zbyt długa, by się zmieścić w polu").Initial("X")},
            {Row{Check{"Tylko aktualne"}.Initial(true),
                 TouchButton{"Drukuj", {{1, "Format A4"}}, {}}.Split().Icon("document-print")}},
        };
    }
};

} // namespace

GALLERY_FORM(AllControls)
