/*
 * Provides the dictionary of contractors: a chooser form that lists them, and an implementation
 * that opens the contractor dialog to add or change one. The implementation switches adding and
 * editing on for the dictionary as a whole, while the form narrows both to users with the right to
 * keep contractors. The code of the saved contractor goes back to the dictionary.
 */
#include "commercial/forms/contractors/contractor_dictionary.h"

#include "commercial/forms/contractors/contractor_dialog.h"
#include "core/rights.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/chooser/base_form.h"
#include "forms/controls/words.h"
#include "patients/logic/address.h"

namespace {

QString AddressOf(const DataRow& row)
{
    return TPF_Pacjent_FunDod::FormatAddress({
        .street = row["ulica"].AsString(),
        .postalCode = row["kod_poczt"].AsString(),
        .city = row["miejscowosc"].AsString(),
    });
}

class TfSluKomKontrahenci : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    QString GetBaseQuery() override
    {
        // The street and postal code have no columns of their own; AddressOf needs them in the row
        // to build the address.
        return R"sql(
            SELECT id_kontr AS kod, nazwa AS naz, upper(nazwa) AS sort, kod_poczt, miejscowosc, ulica, nip, czy_aktualny
              FROM kom_kontrahenci)sql";
    }
    std::vector<GridColumn> SetupColumns() override
    {
        // The address column is bound to miejscowosc, but its text is composed by AddressOf from
        // three fields.
        return {{"naz", 36, "Nazwa"}, GridColumn{"miejscowosc", 36, "Adres"}.Text(AddressOf), {"nip", 14, "NIP"}};
    }
    ui::Element Filters() override { return ui::Check{"aktualne", "Tylko aktualne"}.Where("sl.czy_aktualny"); }
    void InitFilter() override { Filter("aktualne") = true; }

    // The right is an additional condition: the base form can still forbid adding to a user who
    // holds it.
    bool CanAddItem() override { return TSluBaseDictionaryForm::CanAddItem() && MayKeepContractors(); }
    bool CanEditItem() override { return TSluBaseDictionaryForm::CanEditItem() && MayKeepContractors(); }
    static bool MayKeepContractors() { return Rights().HasRight(Right::KeepContractors); }
};

class TSluDictImpl_KomKontrahenci : public TSluDictImpl_BD {
public:
    explicit TSluDictImpl_KomKontrahenci(TSluDict& dict) : TSluDictImpl_BD(dict, ChooserForm<TfSluKomKontrahenci>())
    {
        canAdd = canEdit = true;
    }

    std::optional<QString> EditItem(const QString& code) override
    {
        using Dialog = TfKomRejestrKontrahentow_aux;
        // An empty code means a new contractor and passes no key; otherwise the code becomes key
        // 0, by which the dialog reads its row. Only the matching operation, New or Edit, is
        // allowed besides Refresh.
        const FormResult saved = code.isEmpty() ? ShowModalKeys<Dialog>({}, Op::New, Op::Refresh | Op::New)
                                                : ShowModalKeys<Dialog>({code}, Op::Refresh, Op::Refresh | Op::Edit);
        // The result is optional because the dialog can be closed without saving a contractor.
        return saved.value.As<std::optional<QString>>();
    }
};

} // namespace

void AttachContractorDictionary()
{
    Slu().GetDict(kContractors).Attach<TSluDictImpl_KomKontrahenci>();
}
