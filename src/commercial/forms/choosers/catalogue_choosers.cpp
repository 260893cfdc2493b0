/*
 * Offers packages, ranges of services and services for choosing, each from its own table. The
 * queries give their columns the same aliases (kod, kod_mnem, naz, sort), so one base class can
 * set up the grid and the filter for all three. The function at the end registers each form under
 * its dictionary key, and the services' range filter looks its values up through one of those same
 * keys.
 */
#include "commercial/forms/choosers/catalogue_choosers.h"

#include "data/dictionaries/registry.h"
#include "dictionaries/chooser/base_form.h"
#include "dictionaries/controls/words.h"

namespace {

/// Each offers the current items first, by code and name.
class CatalogueChooser : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

protected:
    std::vector<GridColumn> SetupColumns() override { return {{"kod_mnem", 16, "Kod"}, {"naz", 50, "Nazwa"}}; }
    /// The services name the flag otherwise.
    ui::Element Filters() override { return ui::Check{"aktualne", "Tylko aktualne"}.Where("sl.czy_aktualny"); }
    void InitFilter() override { Filter("aktualne") = true; }
};

class TfSluKomPakiety : public CatalogueChooser {
public:
    using CatalogueChooser::CatalogueChooser;

private:
    QString GetBaseQuery() override
    {
        // The flag czy_aktualny is selected for the inherited filter, which reads it as
        // sl.czy_aktualny; without it the condition would have no column to test.
        return R"sql(
            SELECT id_pakietu AS kod, kod AS kod_mnem, nazwa AS naz, upper(nazwa) AS sort, czy_aktualny
              FROM kom_pakiety)sql";
    }
};

class TfSluKomZakresyUslug : public CatalogueChooser {
public:
    using CatalogueChooser::CatalogueChooser;

private:
    QString GetBaseQuery() override
    {
        return R"sql(
            SELECT id_zakresu AS kod, kod AS kod_mnem, nazwa AS naz, upper(nazwa) AS sort, czy_aktualny
              FROM kom_zakresy_uslug)sql";
    }
};

/// The first parameter "1" leaves the complex services out, whatever the filters.
class TfSluKomUslugi : public CatalogueChooser {
public:
    using CatalogueChooser::CatalogueChooser;

private:
    QString GetBaseQuery() override
    {
        // The last three columns are not shown in the grid: they serve the conditions set in
        // Filters and InitFilter.
        return R"sql(
            SELECT id_uslugi AS kod, kod AS kod_mnem, nazwa AS naz, upper(nazwa) AS sort, czy_aktualna,
                   czy_kompleksowa, id_zakresu
              FROM kom_uslugi)sql";
    }
    ui::Element Filters() override
    {
        // This replaces the inherited filters, so the check is repeated with this table's
        // czy_aktualna. It keeps the name "aktualne" because the base InitFilter ticks it by that
        // name. Choosing range 7 makes the first condition sl.id_zakresu = '7'.
        return ui::Fields{
            {"Zakres:", ui::Lookup{"zakres", "QOLT&KOM_ZAKRESY_USLUG"}.Where("sl.id_zakresu = '#zakres#'")},
            ui::Check{"aktualne", "Tylko aktualne"}.Where("sl.czy_aktualna"),
        };
    }
    void InitFilter() override
    {
        CatalogueChooser::InitFilter();
        // No control in Filters has this name, so the user has nothing to untick. With any other
        // first parameter the complex services stay in the list.
        if (Params().par1 == "1")
            Filter("proste_EXPR") = "NOT sl.czy_kompleksowa";
    }
};

} // namespace

void AttachCatalogueChoosers()
{
    TSluDictImpl_BD::CreateWithForm("QOLT&KOM_PAKIETY", ChooserForm<TfSluKomPakiety>());
    TSluDictImpl_BD::CreateWithForm("QOLT&KOM_USLUGI", ChooserForm<TfSluKomUslugi>());
    TSluDictImpl_BD::CreateWithForm("QOLT&KOM_ZAKRESY_USLUG", ChooserForm<TfSluKomZakresyUslug>());
}
