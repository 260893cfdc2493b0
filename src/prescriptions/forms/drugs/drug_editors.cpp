/*
 * Edits one row of lek in two forms, one for ready-made drugs and one for compounded drugs. Each
 * loads the row by key 0, or starts a new one whose czy_recepturowy, set in InitNewRecord, decides
 * which list of the dictionary shows it. Saving ends in AfterAccept and deleting in DeleteDrug;
 * both invalidate lek and close with Ok, but only a deletion returns a null value.
 */
#include "prescriptions/forms/drugs/drug_editors.h"

#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "office/logic/drug.h"
#include "prescriptions/forms/dictionaries/item_editors.h"

using namespace ui;

namespace {

/// A drug that has been prescribed stays, only marked as deleted.
void DeleteDrug(TfBFDSets& form)
{
    TLek::Delete(form.Field("id_leku").AsInt());
    Slu().InvalidateTable("lek");
    // Null together with Ok tells the calling list that the drug is gone, so it reads its rows
    // again and does not look for the id.
    form.resultValue = Variant::Null();
    form.resultMask |= Op::Delete;
    form.Close(ModalResult::Ok);
}

} // namespace

void TfLek::Build()
{
    SetCaption("Dane leku");
    Query(R"sql(SELECT * FROM lek WHERE id_leku = :id)sql").Link("id", Key{0}).Id("id_leku", "sysdbsequence");
    // Replaces the plain deletion of the row, so that TLek::Delete decides whether it is removed
    // or marked.
    datamgrMain.onDeleteData = [this] { DeleteDrug(*this); };
    SetButtons(EditorButtons(*this));
    SetContent(Form{
        {"Nazwa handlowa:", Text{"nazwa"}.MaxLength(120).Required()},
        {"Nazwa międzynarodowa:", Text{"nazwa_miedz"}.MaxLength(120)},
        {"Grupa:", Combo{"kod_grupy", "QOLT&GR_LEKU"}.AllowEmpty()},
        {"Postać:", Text{"postac"}.MaxLength(255)},
        {"Dawka:", Text{"dawka"}.MaxLength(255)},
        {"Opakowanie:", Text{"opakowanie"}.MaxLength(255)},
        {"Ilość w opakowaniu:",
         Row{Number{"pojemnosc_opak"}.Max(999).Width(6), Suggest{"jednostka", "JEDN_LEKU_W_OPAK"}.Width(12), Spacer{}}},
        {"Ilość i nazwa\nsubstancji czynnej:", Row{Number{"ilosc_subst_czynnej"}.Decimals(2).Width(8),
                                                   Suggest{"jedn_subst_czynnej", "JEDN_SUBST_CZYNNEJ"}.Width(8),
                                                   Text{"nazwa_subst_czynnej"}.MaxLength(40).Stretch()}},
        {"", Row{Check{"czy_osobna_rec", "Osobna recepta"}.Values("1", "0"),
                 Check{"czy_ilosc_slownie", "Ilość słownie"}.Values("1", "0"), Spacer{}}},
        {"Opis:", Memo{"opis"}.Lines(4)},
    });
}

void TfLek::InitNewRecord()
{
    // The flags are texts, "1" or "0", matching the values of the check boxes and the comparisons
    // in the lists' queries.
    dsetMain.Set({{"czy_osobna_rec", "0"}, {"czy_ilosc_slownie", "0"}, {"czy_recepturowy", "0"}});
}

void TfLek::Validate()
{
    Require("nazwa", "Brak nazwy leku.");
    // The type is written ::Field because inside the class the name Field means the method. An
    // empty amount passes; 0 is refused, and 30 is accepted only with a unit.
    const ::Field& amount = Field("pojemnosc_opak");
    Refuse(!amount.IsNull() && amount.AsInt() <= 0, "pojemnosc_opak", "Ilość w opakowaniu musi być dodatnia.");
    Refuse(!amount.IsNull() && Field("jednostka").IsBlank(), "jednostka", "Brak jednostki miary leku w opakowaniu.");
    const ::Field& substance = Field("ilosc_subst_czynnej");
    Refuse(!substance.IsNull() && substance.AsDecimal() <= 0, "ilosc_subst_czynnej",
           "Ilość substancji czynnej musi być dodatnia.");
    // The unit and the name are demanded only once an amount is given, so a substance may be named
    // without one.
    if (!substance.IsNull()) {
        Require("jedn_subst_czynnej", "Brak jednostki miary substancji czynnej.");
        Require("nazwa_subst_czynnej", "Brak nazwy substancji czynnej.");
    }
}

void TfLekRecepturowy::Build()
{
    SetCaption("Lek recepturowy");
    Query(R"sql(SELECT * FROM lek WHERE id_leku = :id)sql").Link("id", Key{0}).Id("id_leku", "sysdbsequence");
    datamgrMain.onDeleteData = [this] { DeleteDrug(*this); };
    SetButtons(EditorButtons(*this));
    // The composition is kept in opis, the column that the other editor shows as a free
    // description, but here it is required.
    SetContent(Form{
        {"Nazwa:", Text{"nazwa"}.MaxLength(60).Required()},
        {"Skład:", Memo{"opis"}.Lines(6).Required()},
        {"Grupa:", Combo{"kod_grupy", "QOLT&GR_LEKU"}.AllowEmpty()},
    });
}

void TfLekRecepturowy::InitNewRecord()
{
    // This form has no check box for czy_osobna_rec, so a drug added here keeps the separate
    // prescription set at the start.
    dsetMain.Set({{"czy_osobna_rec", "1"}, {"czy_recepturowy", "1"}});
}

void TfLekRecepturowy::Validate()
{
    Require("nazwa", "Brak nazwy leku.");
    Require("opis", "Brak składu leku.");
}

void TfLek::AfterAccept()
{
    // Comes before Close, because the caller refreshes its list as soon as the modal window
    // returns.
    Slu().InvalidateTable("lek");
    Close(ModalResult::Ok);
}

void TfLekRecepturowy::AfterAccept()
{
    Slu().InvalidateTable("lek");
    Close(ModalResult::Ok);
}
