/*
 * Supplies the queries, titles, columns and filters of four dictionary choosers and binds them to
 * dictionary ids. The caller's context arrives as text in par1 to par3, where one parameter may
 * hold two values split by a bar. The two choosers based on the contract plan unpack these once
 * for the query and again for the title, so a change of their layout has to be made in both
 * places.
 */
#include "settlement/forms/dictionaries/settlement_dictionaries.h"

#include "core/app_context.h"
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/chooser/base_form.h"
#include "dictionaries/controls/words.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/dictionaries/date_choice.h"

using namespace ui;

namespace {

/// "2011|3" gives 2011 and 3; a part that is missing or no number counts as 0.
std::pair<int, int> NumberPair(const QString& parameter)
{
    return {parameter.section('|', 0, 0).trimmed().toInt(), parameter.section('|', 1, 1).trimmed().toInt()};
}

// A missing part comes back empty, which the queries read as no restriction: "U1|" and "U1" both
// give "U1" and an empty text.
std::pair<QString, QString> TextPair(const QString& parameter)
{
    return {parameter.section('|', 0, 0).trimmed(), parameter.section('|', 1, 1).trimmed()};
}

/// A year of 0 is the settlement year.
int YearOf(const QString& parameter)
{
    // Only the part before the bar counts here: "|3" gives the settlement year, and the 3 is left
    // for the month. A negative year falls back in the same way.
    const int year = NumberPair(parameter).first;
    return year > 0 ? year : AppCtxGeneral().GetWorkYear();
}

/// ", umowa U1": a part of a title, only when there is a value.
QString Part(const QString& label, const QString& value)
{
    // "0" is left out like a blank, because a package or distinguisher of 0 does not narrow the
    // query either.
    return value.isEmpty() || value == u"0" ? QString() : label + value;
}

// Month 3 gives "/03", so that a title reads "2011/03"; 0 stands for the whole year and adds
// nothing.
QString MonthPart(int month)
{
    return month > 0 ? QString("/%1").arg(month, 2, 10, QChar('0')) : QString();
}

/// The contracted products of the year, narrowed by a month, a cell, a service and a contract of the plan.
class TfSluZakresySwiadczen : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    QString GetBaseQuery() override
    {
        // par1 holds year and month, par2 cell and service, par3 the contract. Each condition in
        // the query switches itself off when its parameter is blank or, for the month, not above
        // 0. The test on the plan's year drops products that have no plan row in it, while cells
        // and package positions are left joined, so a plan row without them stays until a cell or
        // service is asked for. DISTINCT folds the months together, but a product planned under
        // two contracts keeps a row for each, since the contract number is selected too.
        const auto [cell, service] = TextPair(Params().par2);
        dsetMain.SetParam("rok", YearOf(Params().par1))
            .SetParam("miesiac", NumberPair(Params().par1).second)
            .SetParam("kodnfz", cell)
            .SetParam("kodjedn", service)
            .SetParam("umowanr", Params().par3.trimmed());
        // The products that the user's data scope names are not his to settle.
        return R"sql(
            SELECT DISTINCT k.kod_prod AS kod, k.kod_prod AS sort, k.nazwa AS naz, k.status_akt, u.umowa_nr
              FROM ps_sl_prod_kontr k
              LEFT JOIN ps_plan_umow u ON u.umowa_rok = k.rok AND u.kod_prod = k.kod_prod
              LEFT JOIN ps_plan_miejsca m ON m.umowa_rok = u.umowa_rok AND m.miesiac = u.miesiac
                                         AND m.umowa_nr = u.umowa_nr AND m.kod_pozycji = u.kod_pozycji
              LEFT JOIN ps_pakiety_pozycje p ON p.rok = u.umowa_rok AND p.id_pakietu = u.id_pakietu
             WHERE u.umowa_rok = :rok
               AND (CAST(:miesiac AS integer) <= 0 OR u.miesiac = CAST(:miesiac AS integer))
               AND (COALESCE(CAST(:kodnfz AS text), '') = '' OR m.kod_nfz = :kodnfz)
               AND (COALESCE(CAST(:kodjedn AS text), '') = '' OR p.kod_jedn = :kodjedn)
               AND (COALESCE(CAST(:umowanr AS text), '') = '' OR u.umowa_nr = :umowanr)
               AND k.kod_prod NOT IN (SELECT value FROM dbap_upr_dane WHERE user_id = get_dbap_user() AND sort = 'P'))sql";
    }

    QString GetTitle() override
    {
        // "2011|3" with contract U1 and no cell or service gives "Produkty kontraktowe 2011/03,
        // umowa U1". The year falls back as in YearOf, so the title names the year that the query
        // uses.
        const auto [year, month] = NumberPair(Params().par1);
        const auto [cell, service] = TextPair(Params().par2);
        return Format("Produkty kontraktowe %d", year > 0 ? year : AppCtxGeneral().GetWorkYear()) + MonthPart(month)
               + Part(", kod NFZ ", cell) + Part(", umowa ", Params().par3.trimmed()) + Part(", świadcz. ", service);
    }

    std::vector<GridColumn> SetupColumns() override
    {
        return {{"kod", 16, "Kod"}, {"naz", 50, "Nazwa"}, {"umowa_nr", 20, "Nr umowy"}};
    }

    Element Filters() override
    {
        // The alias sl stands for the result of the base query, so filter conditions must use its
        // output columns, such as status_akt and umowa_nr, and not the aliases inside it.
        const Element current = Check{"aktualne", "Tylko aktualne"}.Where("sl.status_akt = 'A'");
        // A contract given by the caller needs no filter of its own.
        if (!Params().par3.trimmed().isEmpty())
            return current;
        return Column{Row{"Nr umowy:", Text{"umowa"}.Where(Matching("sl.umowa_nr", "umowa")).Stretch()}, current};
    }

    void InitFilter() override { Filter("aktualne") = true; }
};

/// The services of the packages that the plan of the year uses, narrowed by month, product, distinguisher, contract
/// and package. The package's schemas stand unless it leaves them to the service.
class TfSluSwiadczenia : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    QString GetBaseQuery() override
    {
        // par2 holds product and distinguisher, par3 contract and package. The query goes by inner
        // joins from the service through the package position to the plan, so a service that no
        // planned package contains is not offered. Weight and schemas come from the position, so a
        // service with different weights in two packages is listed twice unless the package is
        // given.
        const auto [product, distinguisher] = TextPair(Params().par2);
        const auto [contract, package] = TextPair(Params().par3);
        // A distinguisher or package that is not a number becomes 0, which the query takes as no
        // restriction.
        dsetMain.SetParam("rok", YearOf(Params().par1))
            .SetParam("miesiac", NumberPair(Params().par1).second)
            .SetParam("prod", product)
            .SetParam("wyr", distinguisher.toInt())
            .SetParam("umowa", contract)
            .SetParam("pakiet", package.toInt());
        // An empty schema in the position counts like 'NN' or 'N' and gives way to that of the
        // service; any other value wins over it.
        return R"sql(
            SELECT DISTINCT j.kod_jedn AS kod, j.kod_jedn AS sort, j.nazwa AS naz, j.status_akt, j.schem_lecz AS opis,
                   p.waga_efekt,
                   CASE WHEN COALESCE(p.krotnosc_schemat, '') IN ('', 'NN') THEN j.krotnosc_schemat
                        ELSE p.krotnosc_schemat END AS krotnosc_schemat,
                   CASE WHEN COALESCE(p.miesiac_schemat, '') IN ('', 'N') THEN j.miesiac_schemat
                        ELSE p.miesiac_schemat END AS miesiac_schemat
              FROM ps_sl_prod_jedn j
              JOIN ps_pakiety_pozycje p ON p.rok = j.rok AND p.kod_jedn = j.kod_jedn
              JOIN ps_plan_umow u ON u.umowa_rok = p.rok AND u.id_pakietu = p.id_pakietu
             WHERE u.umowa_rok = :rok
               AND (CAST(:miesiac AS integer) <= 0 OR u.miesiac = CAST(:miesiac AS integer))
               AND (COALESCE(CAST(:prod AS text), '') = '' OR u.kod_prod = :prod)
               AND (CAST(:wyr AS integer) <= 0 OR u.wyroznik = CAST(:wyr AS integer))
               AND (COALESCE(CAST(:umowa AS text), '') = '' OR u.umowa_nr = :umowa)
               AND (CAST(:pakiet AS integer) <= 0 OR u.id_pakietu = CAST(:pakiet AS integer)))sql";
    }

    QString GetTitle() override
    {
        // Parameters "2011|3", "P1|0" and "|15" give "Świadczenia 2011/03, prod. P1, pakiet 15":
        // the zero distinguisher and the blank contract leave no trace.
        const auto [year, month] = NumberPair(Params().par1);
        const auto [product, distinguisher] = TextPair(Params().par2);
        const auto [contract, package] = TextPair(Params().par3);
        return Format("Świadczenia %d", year > 0 ? year : AppCtxGeneral().GetWorkYear()) + MonthPart(month)
               + Part(", prod. ", product) + Part(", wyr. ", distinguisher) + Part(", umowa ", contract)
               + Part(", pakiet ", package);
    }

    std::vector<GridColumn> SetupColumns() override
    {
        return {{"kod", 16, "Kod"},
                {"naz", 46, "Nazwa"},
                GridColumn{"waga_efekt", 6, "Waga~efekt."}.Format("0.####"),
                {"krotnosc_schemat", 7, "Schemat~krotności"},
                {"miesiac_schemat", 6, "Schemat~miesiąca"}};
    }

    Element Filters() override { return Check{"aktualne", "Tylko aktualne"}.Where("sl.status_akt = 'A'"); }
    void InitFilter() override { Filter("aktualne") = true; }
};

/// The drugs of the payer's catalogue, found by their bar code too.
class TfSluProdHandl : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    QString GetBaseQuery() override
    {
        // The code goes out as text in kod, while sort keeps the column as stored, so sorting
        // follows the column's own type and not the text form.
        return R"sql(
            SELECT DISTINCT CAST(kod_leku AS varchar(16)) AS kod, kod_leku AS sort, nazwa AS naz, dawka, opakowanie,
                   ilosc_subst, liczba_sztuk, ean, status_akt
              FROM ps_sl_prod_handl)sql";
    }

    std::vector<GridColumn> SetupColumns() override
    {
        return {{"kod", 7, "Kod leku"},       {"ean", 14, "EAN"},
                {"naz", 35, "Nazwa"},         {"dawka", 10, "Dawka"},
                {"opakowanie", 10, "Opakowanie"}, {"ilosc_subst", 10, "Ilość substancji"},
                {"liczba_sztuk", 10, "Liczba sztuk"}};
    }

    Element Filters() override
    {
        // The value of the box replaces #aktualne# in the condition: ticked it asks for status
        // 'A', unticked for 'N', so the list shows one group or the other and not both together.
        return Column{Row{"EAN:", Text{"ean"}.Where(Matching("sl.ean", "ean")).Stretch()},
                      Check{"aktualne", "Aktualne"}.Values("A", "N").Where("sl.status_akt = '#aktualne#'")};
    }
    void InitFilter() override { Filter("aktualne") = "A"; }
};

/// The procedures of the installation's classification valid on a day. Several can be chosen for several days at
/// once, when the caller asks for it.
class TfSluProcedury : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    QString GetBaseQuery() override
    {
        // A par1 of "1" lifts the test of czy_wlasciwy; the tests of classification and
        // czy_aktualna hold in either case. The validity dates are only selected here, for the
        // date filter to test.
        return R"sql(
            SELECT kod_proc AS kod, kod_proc AS kod_mnem, nazwa AS naz, upper(nazwa) AS sort, data_od, data_do
              FROM kod_procmed
             WHERE klasyf_proc <> 'ICD9' AND czy_aktualna = '1'
               AND (czy_wlasciwy = '1' OR COALESCE(CAST(:par1 AS text), '') = '1'))sql";
    }

    std::vector<GridColumn> SetupColumns() override
    {
        return {{"kod", 10, "Kod"}, {"naz", 60, "Nazwa"}, {"data_od", 11, "Od"}, {"data_do", 11, "Do"}};
    }

    Element Filters() override
    {
        // Both ends of the period count: an entry valid from 2011-01-01 to 2011-12-31 is found on
        // either of those days.
        return Row{"Data obowiązywania:", Date{"data"}.Where("sl.data_od <= '#data#' AND sl.data_do >= '#data#'"), Spacer{}};
    }

    void InitFilter() override
    {
        // Only the first ten characters are read, so "2011-03-15 10:30" sets the filter to
        // 2011-03-15. Without par2 the date stays blank here and qbldrMainApply supplies it.
        if (!Params().par2.isEmpty())
            Filter("data") = QDate::fromString(Params().par2.left(10), "yyyy-MM-dd");
    }

    void qbldrMainApply() override
    {
        // A blank date, whether not given or cleared by the user, becomes today, so the list keeps
        // to the procedures of a single day.
        if (Filter("data").Value().IsBlank())
            Filter("data") = Today();
    }

    Element ExtraButtons() override
    {
        // The calendar is offered only when the caller accepts several items and also passes "1"
        // in par3. An empty element means no extra button.
        if (!Asked().multiple || Params().par3 != u"1")
            return {};
        return Button(AddAction("Wybierz z kalendarza", [this] { ChooseWithDates(); }).Icon("view-calendar"));
    }

    /// Each chosen procedure once for every day, those of the first day first.
    void ChooseWithDates()
    {
        // The calendar opens on the day of the filter. Cancelling it, or having no rows, ends here
        // with nothing accepted and the items unchanged.
        const auto chosen = TfSluKalendarz::ChooseDates(Filter("data").AsDate());
        if (!chosen || !HasRows())
            return;
        // Accepting has to come first, because the loop multiplies the items that it leaves
        // behind. Procedures A and B with days 1 and 2 become A1, B1, A2, B2, and that list then
        // replaces the undated one.
        actAcceptExecute();
        TDictItemArray dated;
        for (const QDate day : chosen->dates)
            for (TDictItem item : items) {
                // The loop takes each item by value, so the entries in items stay undated for the
                // next day's pass.
                item.date = day;
                // The multiplicity travels as text in the description, "3" for three times, and
                // replaces what the description held.
                if (chosen->multiplicity > 0)
                    item.descr = QString::number(chosen->multiplicity);
                dated.push_back(item);
            }
        items = dated;
    }
};

/// Opened for a typed code that matches nothing, the chooser searches for it.
class SearchingChooser : public TSluDictImpl_BD {
public:
    SearchingChooser(TSluDict& dict, DictChooser chooser) : TSluDictImpl_BD(dict, std::move(chooser))
    {
        // This flag is the only difference from the plain implementation.
        chooseOnUnknownEditCode = true;
    }
};

template <class Form>
void AttachChooser(const QString& dictId)
{
    // The dictionary is looked up by its id, and the form type decides which query and filters its
    // chooser gets.
    Slu().GetDict(dictId).Attach<SearchingChooser>(ChooserForm<Form>());
}

} // namespace

void AttachSettlementDictionaries()
{
    // TfSluSwiadczenia serves two dictionaries. This one is created together with its form and
    // does not pass through SearchingChooser, so the search for an unknown code is switched on
    // here only for the four attached below.
    TSluDictImpl_BD::CreateWithForm("QOLT&PS_PROD_JEDN", ChooserForm<TfSluSwiadczenia>());
    AttachChooser<TfSluZakresySwiadczen>("QOLT&PS_PROD_KONTR");
    AttachChooser<TfSluSwiadczenia>("QOLT&PS_PAKIETY_POZYCJE");
    AttachChooser<TfSluProdHandl>("QOLT&PS_SL_PROD_HANDL");
    AttachChooser<TfSluProcedury>("QOLT&KOD_PROC^ICD94");
}
