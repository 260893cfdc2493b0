/*
 * Shows the entries of one register book kind, filtered by period and book, and offers two
 * printouts of them. The kind given to the constructor decides the title, the date format, the
 * discharge column and the query. Opening the data records the filter in listed_, and the
 * printouts and the selection handed to other activities both read from there.
 */
#include "registers/forms/book_list.h"

#include "core/activities/flow.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "registers/prints/book_print.h"

using namespace ui;

void BookList::Build()
{
    SetCaption(kind_.title);
    dsetMain.SetFetchOnDemand();
    Selects({"pacjent/id_pac", "opieka/id_opi", "opieka/id_pac", "opieka/nr_kuponu", "zabiegi/id_zabiegu",
             "zabiegi/id_skier"});

    filterOnTop = true;
    SetFilter(Row{"Od:", Date{"od"}, "do:", Date{"do"}, "Księga:",
                  Combo{"ksiega", "QOLT&KSIEGA^TYP"}.Params(kind_.code).AllowEmpty().Extra("", "wszystkie").Width(16),
                  Spacer{}});
    // Steps back to the first of the month: on the 17th it adds 1 - 17 = -16 days. Both defaults
    // are set before ApplyFilter.
    Filter("od") = Today().addDays(1 - Today().day());
    Filter("do") = Today();
    ApplyFilter();

    Grid entries{
        {"nr_ksiegi", 7, "Księga"},
        {"numer", 11, "Nr wpisu"},
        Col{"dt_od", 16, "Data"}.Format(kind_.dateFormat),
        Col{"dt_do", 16, "Wypis"}.Format(kind_.dateFormat).Hidden(!kind_.isOfStays),
        {"pacjent", 26, "Pacjent"},
        {"pesel", 12, "PESEL"},
        {"opis", 30, kind_.subject},
        {"komorka", 26, "Komórka org."},
        {"personel", 20, "Realizujący"},
    };
    SetContent(entries.Proportional().WhenEmpty("Brak wpisów w tym okresie.").OnActivate([this] { OpenEntry(); }));

    AddAction("Drukuj", [this] { TrKsiega(kind_, listed_, TrKsiega::Layout::Plain).Execute(); }).Tag(kPrint);
    AddAction("Drukuj wg formatu rozporządzenia", [this] {
        TrKsiega(kind_, listed_, TrKsiega::Layout::Regulation).Execute();
    }).Tag(kPrintByRegulation);
}

void BookList::datamgrMainOpenData()
{
    // Remembers what the rows were read with, so that a printout matches the list even if the
    // filter fields have been edited since.
    listed_ = {qbldrMain["od"].AsDate(), qbldrMain["do"].AsDate(), qbldrMain["ksiega"].AsString()};
    dsetMain.Open(TKsiega::EntriesQuery(kind_, listed_));
}

TStructuredData BookList::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsBrw::GetSelectionData();
    selection.Put("ksiega/od", listed_.from);
    selection.Put("ksiega/do", listed_.to);
    selection.Put("ksiega/idk_ksiegi", listed_.book);
    return selection;
}

// Does nothing for a kind without an entry activity, such as the ambulance book, or when the flow
// refuses the start.
void BookList::OpenEntry()
{
    if (entryActivity_ != 0 && Flow().CanStart(entryActivity_))
        Flow().RunCallable(entryActivity_, this);
}
