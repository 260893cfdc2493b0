/*
 * Gives the dictionaries of schools, school types and staff their own chooser windows. Each form
 * supplies a query that returns kod, naz and sort, and the filter conditions address that query's
 * result through the alias sl, so a column used in a filter has to be selected first. A null
 * parameter switches its narrowing off. Each window opens with only current entries listed, until
 * the user unticks the box. The attaching function at the end ties the forms to their dictionary
 * codes.
 */
#include "declarations/forms/dictionaries/declaration_dictionaries.h"

#include "data/dictionaries/registry.h"
#include "data/dictionaries/implementation.h"
#include "dictionaries/chooser/base_form.h"
#include "forms/controls/words.h"

using namespace ui;

namespace {

/// A school is chosen by its REGON in MS_SZKOLY_REGON and by its number in MS_SZKOLY. Parameter 1 is a school type,
/// 2 a pupil type: only schools that run them now are offered.
class TfSluSzkoly : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    // One query serves both school dictionaries: kod is id_szkoly in either, and :idSlow changes
    // only kod_mnem. A school 12345 without a REGON shows "(Brak)" under MS_SZKOLY_REGON and
    // "12345" under MS_SZKOLY. When both parameters are given, a school has to meet both.
    QString GetBaseQuery() override
    {
        return R"sql(
            SELECT id_szkoly AS kod, miasto, nazwa AS naz, upper(nazwa) AS sort, nip, regon, st_aktual, ulica,
                   left(CASE WHEN :idSlow LIKE '%MS_SZKOLY_REGON' THEN coalesce(regon, '(Brak)')
                             ELSE left(id_szkoly::text, 11) END, 20) AS kod_mnem
              FROM ms_szkola
             WHERE (:par1::text IS NULL OR id_szkoly IN (SELECT id_szkoly FROM ms_szk_tszkoly
                                                          WHERE st_aktual = 'A' AND kod_typu_szkoly = :par1))
               AND (:par2::text IS NULL OR id_szkoly IN (SELECT id_szkoly FROM ms_szk_tpodop
                                                          WHERE st_aktual = 'A' AND typ_podop = :par2)))sql";
    }
    std::vector<GridColumn> SetupColumns() override
    {
        return {{"regon", 14, "REGON"}, {"nip", 13, "NIP"}, {"naz", 36, "Nazwa"}, {"miasto", 18, "Miejscowość"},
                {"ulica", 20, "Ulica"}};
    }
    Element Filters() override
    {
        return Form{
            {"Nazwa:", Text{"nazwa"}.Where(Matching("sl.naz", "nazwa")), "REGON:", Text{"sl.regon__ILIKE"}.Digits()},
            {"Ulica:", Text{"ulica"}.Where(Matching("sl.ulica", "ulica")), "NIP:",
             Text{"sl.nip__ILIKE"}.Only("0123456789-")},
            {"Miejscowość:", Text{"miasto"}.Where(Matching("sl.miasto", "miasto")), "",
             Check{"aktualne", "Tylko aktualne"}.Where("sl.st_aktual = 'A'")},
        };
    }
    // Closed schools are hidden at first but can still be reached by unticking the box, as an old
    // declaration may need one.
    void InitFilter() override { Filter("aktualne") = true; }
};

class TfSluTypySzkol : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    // Takes no parameters. st_aktual is selected for the filter as well as for the tick column.
    QString GetBaseQuery() override
    {
        return R"sql(SELECT kod, nazwa AS naz, nazwa AS sort, st_aktual FROM ms_typ_szkoly)sql";
    }
    std::vector<GridColumn> SetupColumns() override
    {
        return {{"st_aktual", 5, "Akt.", Tick{"A", "N"}}, {"kod", 8, "Kod"}, {"naz", 50, "Nazwa"}};
    }
    Element Filters() override { return Check{"aktualne", "Tylko aktualne"}.Where("sl.st_aktual = 'A'"); }
    void InitFilter() override { Filter("aktualne") = true; }
};

/// The staff that a list of declarations takes (parameter 1), or all of them.
class TfSluPersonel : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    // The pairs join a staff kind to a list: list S takes kinds 7, 8, 18 and 19, L only 11, P only
    // 18 and O only 19. With a parameter given, a person without r_personelu matches no pair and
    // drops out.
    QString GetBaseQuery() override
    {
        return R"sql(
            SELECT id_lekarza AS kod, nazwisko || ' ' || imie AS naz, upper(nazwisko || ' ' || imie) AS sort,
                   nr_prawa_zawodu, slu_nazwa('QOLT', 'R_PERSONELU', r_personelu) AS zawod, czy_aktualny
              FROM lekarz
             WHERE :par1::text IS NULL OR (r_personelu, :par1) IN (('11', 'L'), ('7', 'S'), ('8', 'S'), ('18', 'P'),
                                                                   ('18', 'S'), ('19', 'O'), ('19', 'S')))sql";
    }
    std::vector<GridColumn> SetupColumns() override
    {
        return {{"naz", 36, "Nazwisko i imię"}, {"nr_prawa_zawodu", 14, "Nr prawa wyk. zawodu"},
                {"zawod", 18, "Zawód"}};
    }
    // Staff carry their current mark in czy_aktualny, not in st_aktual as the schools do.
    Element Filters() override { return Check{"aktualne", "Tylko aktualne"}.Where("sl.czy_aktualny = 'A'"); }
    void InitFilter() override { Filter("aktualne") = true; }
};

} // namespace

// Both school codes get the same form class, which tells them apart by the dictionary id in its
// query.
void AttachDeclarationDictionaries()
{
    TSluDictImpl_BD::CreateWithForm("QOLT&MS_SZKOLY", ChooserForm<TfSluSzkoly>());
    TSluDictImpl_BD::CreateWithForm("QOLT&MS_SZKOLY_REGON", ChooserForm<TfSluSzkoly>());
    TSluDictImpl_BD::CreateWithForm("QOLT&MS_TYP_SZKOLY", ChooserForm<TfSluTypySzkol>());
    TSluDictImpl_BD::CreateWithForm("QOLT&PERSONEL_POZ", ChooserForm<TfSluPersonel>());
}
