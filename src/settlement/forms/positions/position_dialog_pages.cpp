// The pages of the position dialog for dialysis, community and long-term care, drug programmes and the purchase
// invoices of the drugs given, and the chooser of an invoice position.
#include "dictionaries/controls/words.h"
#include "forms/base/opening.h"
#include "settlement/forms/positions/invoice_position_chooser.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"
#include "settlement/forms/positions/position_dialog.h"
#include "settlement/logic/positions/position_row.h"

using namespace ui;

namespace {

/// "1 234,5", whatever the workstation's locale.
QString Amount(const Variant& value)
{
    // A dose not yet known shows as nothing instead of 0. The number is formatted from its decimal
    // form, without a detour through floating point.
    return value.IsBlank() ? QString() : FormatNumber(value.AsDecimal(), ",0.#");
}

} // namespace

// This page has no visibility condition and is there for positions without dialysis too, so its
// dictionary choices can all be set back to empty.
Element TfROZLRozliczenie_aux::DialysisPage()
{
    return Form{
        {"Typ leczenia:", Combo{"dializ_pac_typ", "QOLT&DIALIZ_PAC_TYP"}.AllowEmpty().Width(34)},
        {"Stężenie hemoglobiny:", Number{"dializ_wart_hem"}.Decimals(2).Width(10)},
        {"Lek:", Combo{"dializ_id_leku", "QOLT&DIALIZ_ID_LEKU"}.AllowEmpty().Width(34)},
        {"Ilość leku podanego pacjentowi:", Row{Number{"dializ_ilosc_leku"}.Decimals(3).Width(12), "Jednostka miary leku:",
                            Combo{"dializ_jed_miary", "QOLT&DIALIZ_JED_MIARY"}.AllowEmpty().Width(16), Spacer{}}},
    };
}

// The two Barthel scores are separate columns, one for community and one for long-term care; a
// score typed into one is not carried to the other by this page.
Element TfROZLRozliczenie_aux::CarePage()
{
    return Form{
        {"Opieka środowiskowa, skala Barthel:",
         Row{Number{"opieka_srod_barthel"}.Width(6), Check{"opieka_srod_zakw", "Zakwalifikowany do opieki"}, "do:",
             Date{"opieka_srod_opieka_do"}, Spacer{}}},
        {"Opieka długoterminowa, skala Barthel:",
         Row{Number{"spo_skala_barthel"}.Width(6), "skala Glasgow:", Number{"spo_skala_glasgow"}.Width(6), Spacer{}}},
        {"Kody efektu:", Row{CheckCombo{"kod_efekt_1", "QOLT&KOD_EFEKT_1"}.Width(24),
                             CheckCombo{"kod_efekt_2", "QOLT&KOD_EFEKT_2"}.Width(24), Spacer{}}},
    };
}

// The year for the treatment scheme list is read once, while the page is built, and is the one
// that the dialog was opened with. The unit dose and its measure are labels fed by the row object,
// so they cannot be typed over.
Element TfROZLRozliczenie_aux::DrugProgrammePage()
{
    return Form{
        {"Schemat leczenia:",
         Lookup{"id_schematu", "QOLT&PS_SCHEMAT_LECZ"}.Params(Given().year.AsString()).CodeWidth(10)},
        {"Parametr dawki:", Row{Combo{"typ_param", "QOLT&PS_CHEM_TYP_PARAM"}.AllowEmpty().Width(20), "wartość:",
                                Number{"wartosc_param"}.Decimals(4).Width(10), Spacer{}}},
        {"Masa ciała:", Row{Number{"chem_masa"}.Decimals(4).Width(10), "Powierzchnia ciała:",
                            Number{"chem_pow"}.Decimals(4).Width(10), "Liczba dni:",
                            Number{"chem_liczba_dni"}.Width(6), Spacer{}}},
        {"Dawka:", Row{Number{"dawka"}.Decimals(4).Width(12), "Dawka jednostkowa:",
                       Label{[this] { return Amount(Edited().Dose); }},
                       Label{[this] { return Edited().DoseUnit.AsString(); }}, Spacer{}}},
        {"Produkt handlowy:", Lookup{"kod_prod_handl", "QOLT&PS_SL_PROD_HANDL"}.CodeWidth(10)},
        {"EAN:", Row{Text{"ean"}.Width(16), "Podane do domu:",
                     Combo{"podane_do_domu", "QOLT&TAK_NIE_TN"}.AllowEmpty().Width(6), Spacer{}}},
    };
}

// The shared list builder is not used because its add button appends a blank row to type into.
// Here no column is editable, and a row comes only from the chooser.
Element TfROZLRozliczenie_aux::InvoicesPage()
{
    const auto editable = [this] { return !Master().ReadOnly() && HasRow(); };
    Action& adding = AddAction("Dodaj pozycję faktury", [this] { AddInvoicePosition(); }).EnabledWhen(editable);
    Action& removing = AddAction("Usuń pozycję faktury", [this] { invoices_.Delete(); }).EnabledWhen([this, editable] {
        return editable() && !invoices_.IsEmpty();
    });
    return Row{Grid{{"nip", 14, "NIP"}, {"nr_fakt", 26, "Nr faktury"}, {"nr_poz", 12, "Nr pozycji faktury"}}.Source(
                   invoices_),
               Column{Button{adding}, Button{removing}, Spacer{}}};
}

void TfROZLRozliczenie_aux::AddInvoicePosition()
{
    const Variant::List chosen = ChooseRecord<TfSluFakturyZakPozycje>({}).AsList();
    // The three values are read by index below, so a shorter list, such as an empty one, must stop
    // here. Leaving before the main record is put into edit means that a choice not made changes
    // nothing.
    if (chosen.size() < 3)
        return;
    // The position has to be in edit before its detail row is added; a record already being edited
    // or inserted is left as it is.
    if (!Master().Editing())
        datamgrMain.EditData();
    invoices_.Append();
    // The order is that of the chooser's result: tax number, invoice number, position on the
    // invoice.
    invoices_["nip"] = chosen[0];
    invoices_["nr_fakt"] = chosen[1];
    invoices_["nr_poz"] = chosen[2];
    // The row is complete at this point, so it is posted at once, unlike the rows of documents and
    // signatures, which wait for typing.
    invoices_.Post();
}
