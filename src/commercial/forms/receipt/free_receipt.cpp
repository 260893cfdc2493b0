/*
 * Runs a receipt window whose lines live in a dataset in memory, with no database behind it.
 * AddLine puts in rows with defaults, the grid edits them in place, and Print turns them into one
 * bill for the fiscal device and then empties the set. The device is looked up again at each
 * print, test or daily report, so the window keeps no pointer to it between actions.
 */
#include "commercial/forms/receipt/free_receipt.h"

#include "commercial/forms/catalogue_parts.h"
#include "commercial/logic/fiscal/device.h"
#include "forms/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/leaving.h"

using namespace ui;

namespace {

// Caption and value are the same here, so the text the user picks is also the unit handed over
// with the bill.
const ListItems kUnits{{"szt.", "szt."}, {"kg", "kg"}};

// Turns a missing device into an exception, so the callers can use the reference without a check
// of their own.
IFiscal& Device()
{
    if (IFiscal* device = FiscalDevice())
        return *device;
    throw Error("Brak zainicjowanego połączenia z urządzeniem fiskalnym.");
}

} // namespace

void TfKom_Paragon::Build()
{
    SetCaption("Paragon");
    lines_.AddField("nazwa", FieldType::String, 28);
    lines_.AddField("ilosc", FieldType::Decimal);
    lines_.AddField("cena", FieldType::Decimal);
    lines_.AddField("jedn", FieldType::String, 4);
    lines_.AddField("stawka", FieldType::String, 1);
    lines_.AddField("rabat", FieldType::Integer);
    lines_.Open();
    linesSource_.autoEdit = true;

    Action& add = AddAction("Dodaj pozycję", [this] { AddLine(); }).Icon("list-add");
    Action& remove = AddAction("Usuń pozycję", [this] { lines_.Delete(); }).Icon("list-remove").EnabledWhen([this] {
        return !lines_.IsEmpty();
    });
    AddAction("Drukuj", [this] { Print(); }).Tag(free_receipt_tag::kPrint).Shortcut("Ctrl+P").Icon("document-print");
    Action& test = AddAction("Test połączenia", [] {
                       Device().TestConnection(IFiscal::Report::WithMessage);
                   }).Icon("network-connect");
    Action& report = AddAction("Raport dzienny", [] { Device().DailyReport(); }).Icon("view-calendar-day");

    SetContent(Column{
        Form{
            {"Rodzaj:", Choice{"rodzaj", {{"Paragon", "P"}, {"Faktura", "F"}}}.Width(16),
             "Numer:", Text{"numer"}.EnabledWhen([this] { return IsInvoice(); }).Width(20)},
        }
            .Source(Inputs()),
        Group{"Pozycje wydruku",
              Column{Grid{
                         Col{"nazwa", 28, "Nazwa"}.Editable(),
                         Col{"ilosc", 8, "Ilosc"}.Editable().Editor(Number{"ilosc"}.Decimals(3).Min(0).NotEmpty()),
                         Col{"cena", 14, "Cena"}.Format("0.00 zł").Editable().Editor(
                             Number{"cena"}.Decimals(2).Min(0).NotEmpty()),
                         Col{"jedn", 6, "J.m."}.Editable().Editor(Choice{"jedn", kUnits}),
                         Col{"stawka", 6, "Stawka"}.Editable().Editor(Choice{"stawka", catalogue::kVatLetters}),
                         // The devices are given no discount of a typed line.
                         Col{"rabat", 6, "Rabat"},
                     }
                         .Source(linesSource_)
                         .WhenEmpty("Brak pozycji.")
                         .Stretch(),
                     Row{add, remove, Spacer{}, test, report}}}
            .Stretch(),
    });
}

void TfKom_Paragon::IntActInitiateExecute()
{
    // "P" is the value behind the caption "Paragon". With it IsInvoice() is false, so the number
    // field starts disabled.
    Input("rodzaj") = "P";
}

/// One piece at "A" until the user says otherwise.
void TfKom_Paragon::AddLine()
{
    // The name and the price are left unset: the price editor refuses an empty value, and the
    // cursor goes to the name as the first thing to type.
    lines_.AppendRow({{"ilosc", 1}, {"jedn", QString("szt.")}, {"stawka", QString("A")}});
    lines_.Last();
    lines_["nazwa"].FocusControl();
}

/// An invoice goes without a buyer, which this form does not ask for; what the device refuses stays to be printed.
void TfKom_Paragon::Print()
{
    // The order matters: the open editor first gives its text to the row, then the row is posted.
    // Without these two steps the cell still being typed in could be missing from the bill.
    FlushFocusedEditor();
    lines_.PostIfEditing();
    if (lines_.IsEmpty())
        throw Error("Brak pozycji dla wydruku");
    // A number typed for an invoice is left out when the kind has since been switched back to a
    // receipt.
    TBill bill{.kind = IsInvoice() ? TBill::Kind::Invoice : TBill::Kind::Receipt,
               .number = IsInvoice() ? Input("numer").AsString() : QString()};
    for (const DataRow& line : lines_)
        bill.items.push_back({.name = line["nazwa"].AsString(),
                              .quantity = line["ilosc"].AsDecimal(),
                              .unitPrice = line["cena"].AsDecimal(),
                              .vatLetter = line["stawka"].AsString(),
                              .unit = line["jedn"].AsString()});
    Device().PrintReceipt(bill);
    // Clears just the lines; the kind and the number stay as they were for the next print.
    lines_.EmptyDataset();
}
