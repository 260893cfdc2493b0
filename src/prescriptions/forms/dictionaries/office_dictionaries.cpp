#include "prescriptions/forms/dictionaries/office_dictionaries.h"

#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/chooser/base_form.h"
#include "dictionaries/controls/words.h"
#include "office/logic/test_catalogue.h"
#include "prescriptions/forms/dictionaries/item_editors.h"
#include "prescriptions/forms/drugs/drug_dictionary.h"

using namespace ui;

namespace {

constexpr Operations kDrugChoice{Op::Refresh, Op::New, Op::Edit, Op::Choice};

std::optional<QString> ResultOf(const FormResult& saved)
{
    if (!saved)
        return std::nullopt;
    return saved.value.AsString();
}

bool MayEditDictionaries()
{
    return Rights().HasRight(Right::EditDictionaries, Refusal::Shown);
}

// --- The lists

/// The diagnostic or laboratory tests.
template <bool lab>
class TestList : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    QString GetBaseQuery() override
    {
        if (lab)
            return R"sql(SELECT czy_aktualne, grupa, id_badania AS kod, nazwa AS naz, upper(nazwa) AS sort
                           FROM badania_lab)sql";
        return R"sql(SELECT czy_aktualne, grupa, id_badania AS kod, nazwa AS naz, upper(nazwa) AS sort
                       FROM badania_diag)sql";
    }
    std::vector<GridColumn> SetupColumns() override { return {{"naz", 50, "Nazwa"}, {"grupa", 20, "Grupa"}}; }
    Element Filters() override
    {
        std::vector<ListItem> groups;
        for (const QString& group :
             lab ? TBadanieLab::GetGroups(EmptyItem::First) : TBadanieDiag::GetGroups(EmptyItem::First))
            groups.emplace_back(group);
        return Column{
            Row{"Grupa:", Choice{"grupa", groups}.Editable().Where(Matching("sl.grupa", "grupa")).Stretch()},
            Check{"aktualne", "Tylko aktualne"}.Where("sl.czy_aktualne"),
            Check{"refundowane", "Tylko refundowane"}.Where("sl.kod < 0"),
        };
    }
    void InitFilter() override { Filter("aktualne") = true; }
};

class TfSluBadaniaDiag : public TestList<false> {
    using TestList::TestList;
};

class TfSluBadaniaLab : public TestList<true> {
    using TestList::TestList;
};

class TfSluZabiegiRehab : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    QString GetBaseQuery() override
    {
        return R"sql(SELECT czy_aktualny, id_zabiegu AS kod, liczba_powt_lub_czas, nazwa AS naz, okolica_ciala,
                            parametry, upper(nazwa) AS sort
                       FROM zabiegi_rehab)sql";
    }
    std::vector<GridColumn> SetupColumns() override
    {
        return {{"naz", 40, "Nazwa"},
                {"liczba_powt_lub_czas", 12, "Liczba powt. /~czas zabiegu"},
                {"parametry", 20, "Parametry"},
                {"okolica_ciala", 20, "Okolica ciała"}};
    }
    Element Filters() override { return Check{"aktualne", "Tylko aktualne"}.Where("sl.czy_aktualny"); }
    void InitFilter() override { Filter("aktualne") = true; }
};

/// The clinic's own codes, and those of the payer's list that begin with 1 for a clinic or 4 for a ward.
class TfSluPoradnieSpecOddzialySzpit : public TSluBaseDictionaryForm {
public:
    TfSluPoradnieSpecOddzialySzpit(TSluDictImpl& impl, DictChoice choice)
        : TSluBaseDictionaryForm(impl, std::move(choice))
    {
        actEditItem.EnabledWhen([this] { return HasRows() && dsetMain.CurrentRow()["czy_wlasny"].AsBool(); });
    }

private:
    QString GetBaseQuery() override
    {
        if (Dict().GetDictName() == u"ODDZIAL_SZPIT")
            return R"sql(SELECT kod, nazwa AS naz, status, slownik <> 'KOD_RESORT8_SPEC_2' AS czy_wlasny,
                                upper(nazwa) AS sort
                           FROM wart_kodowa
                          WHERE slownik = 'ODDZIAL_SZPIT' OR (slownik = 'KOD_RESORT8_SPEC_2' AND kod LIKE '4%'))sql";
        return R"sql(SELECT kod, nazwa AS naz, status, slownik <> 'KOD_RESORT8_SPEC_2' AS czy_wlasny,
                            upper(nazwa) AS sort
                       FROM wart_kodowa
                      WHERE slownik = 'PORADNIA_SPEC' OR (slownik = 'KOD_RESORT8_SPEC_2' AND kod LIKE '1%'))sql";
    }
    Element Filters() override { return Check{"aktualne", "Tylko aktualne"}.Where("sl.status = 'A'"); }
    void InitFilter() override { Filter("aktualne") = true; }
};

// --- The implementations

class TSluDictImpl_KodChoroby : public TSluDictImpl_BD {
public:
    explicit TSluDictImpl_KodChoroby(TSluDict& dict) : TSluDictImpl_BD(dict)
    {
        canAdd = canEdit = chooseOnUnknownEditCode = true;
    }

    std::optional<QString> EditItem(const QString& code) override
    {
        if (!MayEditDictionaries())
            return std::nullopt;
        if (code.isEmpty())
            return ResultOf(ShowModalKeys<TfSluKodChoroby>({}, Op::New, Op::Edit));
        const QString classification =
            db::Scalar<QString>(R"sql(SELECT klasyf_ch FROM kod_choroby WHERE kod_ch = :0 LIMIT 1)sql", code);
        return ResultOf(ShowModalKeys<TfSluKodChoroby>({classification, code}, Op::Refresh, Op::Edit | Op::Delete));
    }
};

class TSluDictImpl_KodChorobyICD10 : public TSluDictImpl_BD {
public:
    explicit TSluDictImpl_KodChorobyICD10(TSluDict& dict) : TSluDictImpl_BD(dict) { canEdit = true; }

    std::optional<QString> EditItem(const QString& code) override
    {
        if (!MayEditDictionaries())
            return std::nullopt;
        if (code.isEmpty()) {
            TMessageBox::Info("Nie można dodawać kodów chorób do klasyfikacji ICD10");
            return std::nullopt;
        }
        return ResultOf(ShowModalKeys<TfSluKodChoroby>({"ICD10", code}, Op::Refresh, Op::Edit));
    }
};

class TSluDictImpl_WartKodowa : public TSluDictImpl_BD {
public:
    explicit TSluDictImpl_WartKodowa(TSluDict& dict) : TSluDictImpl_BD(dict) { canAdd = canEdit = true; }

    std::optional<QString> EditItem(const QString& code) override
    {
        const QString list = Dict().GetDictName();
        if (code.isEmpty())
            return ResultOf(ShowModalKeys<TfSluWartoscKodowa>({list}, Op::New, Op::Edit));
        return ResultOf(ShowModalKeys<TfSluWartoscKodowa>({list, code}, Op::Refresh, Op::Edit | Op::Delete));
    }
};

/// A dictionary of rows with an integer id, edited by `Editor`.
template <class Editor, class List>
class TSluDictImpl_Catalogue : public TSluDictImpl_BD {
public:
    explicit TSluDictImpl_Catalogue(TSluDict& dict) : TSluDictImpl_BD(dict, ChooserForm<List>())
    {
        canAdd = canEdit = true;
    }

    std::optional<QString> EditItem(const QString& code) override
    {
        if (code.isEmpty())
            return ResultOf(ShowModalKeys<Editor>({}, Op::New, Op::Refresh | Op::New));
        return ResultOf(ShowModalKeys<Editor>({code}, Op::Refresh, Op::Refresh | Op::Edit));
    }
};

using TSluDictImpl_BadaniaDiag = TSluDictImpl_Catalogue<TfBadanieDiag, TfSluBadaniaDiag>;
using TSluDictImpl_BadaniaLab = TSluDictImpl_Catalogue<TfBadanieLab, TfSluBadaniaLab>;
using TSluDictImpl_ZabiegiRehab = TSluDictImpl_Catalogue<TfZabiegRehab, TfSluZabiegiRehab>;

class TSluDictImpl_PoradniaSpecOddzialSzpit : public TSluDictImpl_BD {
public:
    explicit TSluDictImpl_PoradniaSpecOddzialSzpit(TSluDict& dict)
        : TSluDictImpl_BD(dict, ChooserForm<TfSluPoradnieSpecOddzialySzpit>())
    {
        canAdd = canEdit = true;
    }

    std::optional<QString> EditItem(const QString& code) override
    {
        const QString list = Dict().GetDictName();
        if (code.isEmpty())
            return ResultOf(ShowModalKeys<TfPoradniaSpecOddzialSzpit>({list}, Op::New, Op::Edit | Op::New));
        // The payer's codes begin with a digit and are not the clinic's to change.
        if (code.at(0).isDigit())
            return std::nullopt;
        return ResultOf(ShowModalKeys<TfPoradniaSpecOddzialSzpit>({list, code}, Op::Refresh, Op::Refresh | Op::Edit));
    }
};

/// The drug dictionaries choose in their own windows, which give id_leku.
template <class Window, bool keyed>
class TSluDictImpl_Drugs : public TSluDictImpl_BD {
public:
    using TSluDictImpl_BD::TSluDictImpl_BD;

    TDictItemArray Choose(const DictChoice& choice) override
    {
        std::vector<Variant> keys;
        if (keyed && !choice.start.code.isEmpty())
            keys.push_back(choice.start.code.toInt());
        const FormResult chosen = ShowModalKeys<Window>(keys, Op::Refresh, kDrugChoice);
        if (!chosen.mask.Has(Op::Choice) || !chosen.value.HasValue())
            return {};
        const QString id = chosen.value.AsString();
        return {{.code = id, .editCode = id, .name = Slu().GetItemName(Dict().DictId(), id)}};
    }
};

using TSluDictImpl_Leki = TSluDictImpl_Drugs<TfSlownikLekow, true>;
using TSluDictImpl_LekiRecepturowe = TSluDictImpl_Drugs<TfSlownikLekowRecepturowych, false>;
using TSluDictImpl_LekiWlasne = TSluDictImpl_Drugs<TfSlownikLekowWlasnych, false>;

} // namespace

void AttachOfficeDictionaries()
{
    Slu().GetDict("QOLT&KOD_CHOR").Attach<TSluDictImpl_KodChoroby>();
    Slu().GetDict("QOLT&KOD_CHOR^ICD10").Attach<TSluDictImpl_KodChorobyICD10>();
    Slu().GetDict("QOLT&LEKI").Attach<TSluDictImpl_Leki>();
    Slu().GetDict("QOLT&GR_LEKU").Attach<TSluDictImpl_WartKodowa>();
    Slu().GetDict("QOLT&R_WIZYTY").Attach<TSluDictImpl_WartKodowa>();
    Slu().GetDict("QOLT&ZABIEG_REHAB").Attach<TSluDictImpl_ZabiegiRehab>();
    Slu().GetDict("QOLT&BADANIE_LAB").Attach<TSluDictImpl_BadaniaLab>();
    Slu().GetDict("QOLT&BADANIE_DIAG").Attach<TSluDictImpl_BadaniaDiag>();
    Slu().GetDict("QOLT&LEKI_RECEPTUROWE").Attach<TSluDictImpl_LekiRecepturowe>();
    Slu().GetDict("QOLT&LEKI_WLASNE").Attach<TSluDictImpl_LekiWlasne>();
    Slu().GetDict("QOLT&PORADNIA_SPEC").Attach<TSluDictImpl_PoradniaSpecOddzialSzpit>();
    Slu().GetDict("QOLT&ODDZIAL_SZPIT").Attach<TSluDictImpl_PoradniaSpecOddzialSzpit>();
}
