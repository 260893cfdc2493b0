/*
 * Lists settlement positions whose price, weight or schemes differ from the contract plan, or
 * whose plan entry is no longer current, and marks the differences by colour. The first form
 * gathers the criteria into a KORYGUJ_POZ_ZBIORCZO_PAR record, and ApplyParams of the second takes
 * them over as filters and keys. qbldrMainApply then turns keys 1 and 2 into SQL conditions on top
 * of the fixed query. The query's aliases pr, pu and pp and its um_ columns are shared by the
 * filters, the conditions and the colouring, so they must be renamed together.
 */
#include "settlement/forms/reports/bulk_correction.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/text/sql_literals.h"
#include "dictionaries/controls/dict_combo_box.h"
#include "dictionaries/controls/dict_edit.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "settlement/logic/positions/grid_writes.h"

using namespace ui;

namespace {

// The same numbers stand in the lowerCallables of the bulk correction activity, so they must stay
// equal to the codes there.
constexpr int kCorrect = 1598;
constexpr int kPositionData = 1538;

// The row colouring and the legend take their colours from these constants, so a changed shade
// stays the same in both.
const QColor kOpen{0, 128, 0};
const QColor kClosed{0, 0, 0};
const QColor kSent{255, 0, 0};
const QColor kRemovedByAnnex{0, 0, 255};
const QColor kNotCurrent{128, 0, 0};
const QColor kPositionDiffers{128, 128, 255};
const QColor kContractDiffers{255, 128, 192};

/// The parameters that a position shares with its contract, as its columns and the contract's.
constexpr const char* kCompared[] = {"umowa_cena", "waga_efekt", "krotnosc_schemat", "miesiac_schemat"};

// The inner join to ps_plan_umow drops positions without a plan row for their month, while the
// left join to ps_pakiety_pozycje keeps those whose package no longer holds the product; these
// have an empty pp_id_pakietu. The um_ prefix plus a position's column name gives the contract's
// value, which Differs relies on. The WHERE_COND mark begins an SQL comment that runs to the end
// of its line, so nothing that must take effect may follow it there.
constexpr auto kPositions = R"sql(
    SELECT pr.*, p.id_pac, p.pesel, left(p.nazwisko || ' ' || p.imiona, 150) AS nii_pac, o.dt_od AS opieka_od,
           o.dt_do AS opieka_do, pu.umowa_cena AS um_umowa_cena, pp.waga_efekt AS um_waga_efekt,
           pp.krotnosc_schemat AS um_krotnosc_schemat, pp.miesiac_schemat AS um_miesiac_schemat,
           pp.id_pakietu AS pp_id_pakietu, pu.status_akt AS pu_status_akt
      FROM ps_rozliczenia pr
      JOIN ps_plan_umow pu ON pu.umowa_rok = pr.umowa_rok AND pu.umowa_nr = pr.umowa_nr
                          AND pu.kod_pozycji = pr.kod_pozycji AND pu.miesiac = pr.miesiac
      JOIN ps_sl_prod_jedn j ON j.kod_jedn = pr.kod_jedn AND j.rok = pr.umowa_rok
      JOIN opieka o ON o.id_opi = pr.id_opi
      JOIN pacjent p ON p.id_pac = o.id_pac
      LEFT JOIN ps_pakiety_pozycje pp ON pp.rok = pr.umowa_rok AND pp.id_pakietu = pu.id_pakietu
                                     AND pp.kod_jedn = pr.kod_jedn
     WHERE pr.czy_usuniete = '0' --WHERE_COND
     ORDER BY pr.umowa_nr, pr.miesiac, pr.data_od, pr.id_rozliczenia)sql";

/// Numbers as numbers, texts as texts; an empty value differs from a given one.
bool Differs(const DataRow& row, const QString& column)
{
    // The name without the prefix is the position's value and the one with um_ the contract's: for
    // waga_efekt the two are waga_efekt and um_waga_efekt.
    const Variant own = row[column];
    const Variant contract = row["um_" + column];
    // Two blanks count as equal and one blank as a difference. A position with no weight against a
    // contract weight of 5 is marked, while a pair without weights is not.
    if (own.IsBlank() || contract.IsBlank())
        return own.IsBlank() != contract.IsBlank();
    // One numeric side is enough to compare both as decimals, so that a difference in how a number
    // is written does not count as a difference in value.
    if (own.IsNumber() || contract.IsNumber())
        return own.AsDecimal() != contract.AsDecimal();
    return own.AsString() != contract.AsString();
}

/// The colour of a row's text by the first rule that holds.
QColor RowColour(const DataRow& row)
{
    // The order of the tests sets the priority. A closed position, status P, whose package row is
    // missing is shown as removed by annex and not as closed, and status W outranks every other
    // rule.
    const QString status = row["status_potw"].AsString();
    if (status == u"W")
        return kSent;
    if (row["pp_id_pakietu"].IsBlank())
        return kRemovedByAnnex;
    if (row["pu_status_akt"] == "N")
        return kNotCurrent;
    if (status == u"P")
        return kClosed;
    if (status == u"N" || status == u"Z")
        return kOpen;
    // Status B, among others, ends here when no earlier rule applied. A default QColor is invalid,
    // meaning that no colour is set.
    return {};
}

GridColumn Plain(const QString& field, int width, const QString& title)
{
    // The colour is worked out from the row for each cell, so the plain columns of one row share
    // the same colour.
    return GridColumn{field, width, title}.Style([](const DataRow& row) { return CellStyle{.text = RowColour(row)}; });
}

/// A parameter of the position, or of the contract, marked where the two differ.
GridColumn Compared(const QString& field, int width, const QString& title, const QString& parameter, bool contract)
{
    // The parameter is given without the um_ prefix even for the contract's column, since Differs
    // adds the prefix itself. The flag chooses just the colour, so both cells of a pair are marked
    // together. The captures are copies because the style function outlives this call.
    return GridColumn{field, width, title}.Right().Style([parameter, contract](const DataRow& row) {
        if (Differs(row, parameter))
            return CellStyle{.text = contract ? kContractDiffers : kPositionDiffers};
        return CellStyle{.text = RowColour(row)};
    });
}

// Explains the colours in the words of the user. QColor::name gives the #rrggbb form that the FONT
// tag needs, so kNotCurrent becomes #800000.
Element Legend()
{
    const auto line = [](const QColor& colour, const char* text) {
        return Label{QString("<FONT color=\"%1\">%2</FONT>").arg(colour.name(), text)};
    };
    return Group{"Legenda",
                 Column{
                     line(kOpen, "- otwarte pozycje rozliczeniowe do przeliczenia"),
                     line(kClosed, "- zamknięte pozycje do skorygowania "),
                     line(kRemovedByAnnex, "- pozycje rozliczeniowe, dotyczące produktów usuniętych aneksem wstecznym"),
                     line(kNotCurrent, "- pozycje rozliczeniowe, dotyczące nieaktualnych produktów"),
                     line(kPositionDiffers, "- parametry pozycji rozliczeniowej"),
                     line(kContractDiffers, "- parametry umowy"),
                 }};
}

} // namespace

void TfROZLKorygujPozycjeZbiorczo::Build()
{
    // Sets up the criteria and their starting values. The controls are caught in local pointers
    // while the content is built, then gathered as the dictionaries that depend on the year.
    SetCaption(GetFormTitle());
    DictBinding *contract = nullptr, *product = nullptr, *unit = nullptr, *place = nullptr;
    TtvSluComboBox* contractBox = nullptr;
    TtvSluEdit *productEdit = nullptr, *unitEdit = nullptr, *placeEdit = nullptr;
    SetContent(Column{
        Form{
            {"Rok:", Combo{"UMOWA_ROK", "QOLT&LATA"}.SortedBy(DictOrder::Code).Width(8).OnChange([this] {
                 ApplyYearToDictionaries();
             })},
            {"Miesiąc:", Combo{"MIESIAC", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code).AllowEmpty().Width(16)},
            {"Umowa:", Combo{"UMOWA_NR", "QOLT&PS_UMOWY"}.AllowEmpty().Width(24).As(contractBox)},
            {"Zakres świadczeń:", Lookup{"KOD_PROD", "QOLT&PS_PROD_KONTR"}.As(productEdit)},
            {"Świadczenie:", Row{Lookup{"KOD_JEDN", "QOLT&PS_PROD_JEDN"}.As(unitEdit), "(produkt jednostkowy)"}},
            {"Jednostka wyk.:", Lookup{"IDK_JOS", "QOLT&JOS"}.As(placeEdit)},
            {"Warunki:", Choice{"WARUNKI",
                                {{"pozycje zamknięte do skorygowania", "P"},
                                 {"pozycje otwarte do przeliczenia", "N,Z,B"},
                                 {"pozycje zamknięte do skorygowania oraz otwarte do przeliczenia", "P,N,Z,B"}}}},
            {"Różnice:", Choice{"ROZNICE",
                                {{"", "0"},
                                 {"tylko pozycje różniące się ceną", "1"},
                                 {"tylko pozycje różniące się wagą", "2"},
                                 {"tylko pozycje różniące się schematem krotności", "3"},
                                 {"tylko pozycje różniące się schematem miesiąca", "4"},
                                 {"tylko pozycje nieaktualne w planie umowy", "5"},
                                 {"tylko pozycje usunięte aneksem wstecznym", "6"}}}},
        }
            .Source(Inputs()),
        Legend(),
    });
    // The controls are caught under their own types and converted to DictBinding here, once
    // SetContent has filled the pointers. Converting earlier would store null pointers in
    // yearDictionaries_.
    contract = contractBox;
    product = productEdit;
    unit = unitEdit;
    place = placeEdit;
    yearDictionaries_ = {contract, product, unit, place};
    // The tag 1 and the F5 key agree with the call::Tagged(1) entry of the bulk correction
    // activity, so both sides need the same change.
    AddAction("Pokaż", [this] { NotifySelectionChanged(); }).Tag(1).Shortcut("F5");
    // The form starts with the current calendar year, which may differ from the settlement year in
    // key 0. The key serves ApplyYearToDictionaries when the field is blank.
    Input("UMOWA_ROK") = QString::number(Today().year());
    Input("WARUNKI") = "P";
    Input("ROZNICE") = "0";
    // Must come after the year is set and the dictionary list is filled: with an empty list the
    // loop would do nothing, and the dictionaries would be left without a year.
    ApplyYearToDictionaries();
}

// Limits contracts, products, units and places to one year. It runs at the end of Build and again
// whenever the year field changes.
void TfROZLKorygujPozycjeZbiorczo::ApplyYearToDictionaries()
{
    const QString year = Input("UMOWA_ROK").IsBlank() ? GetKeyValue(0).AsString() : Input("UMOWA_ROK").AsString();
    for (DictBinding* dictionary : yearDictionaries_)
        dictionary->SetParams({year});
}

QString TfROZLKorygujPozycjeZbiorczo::GetDifferenceCode()
{
    // A blank choice becomes "0", so the receiver gets a definite code for all differences.
    return Input("ROZNICE").IsBlank() ? QString("0") : Input("ROZNICE").AsString();
}

// The field names are the ones that ApplyParams reads in the list form. WARUNKI travels as one
// text such as N,Z,B and is split there, not here.
TStructuredData TfROZLKorygujPozycjeZbiorczo::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    for (const char* field : {"UMOWA_ROK", "MIESIAC", "UMOWA_NR", "KOD_PROD", "KOD_JEDN", "IDK_JOS", "WARUNKI"})
        selection.Put(QString("KORYGUJ_POZ_ZBIORCZO_PAR/") + field, Input(field).AsString());
    // Written outside the loop because it goes through GetDifferenceCode, which replaces a blank
    // with "0".
    selection.Put("KORYGUJ_POZ_ZBIORCZO_PAR/ROZNICE", GetDifferenceCode());
    return selection;
}

// Prepares the list. For each of the four parameters the position's value and the contract's stand
// side by side, so that the marked cells can be compared directly.
void TfROZLKorygujPozycjeZbiorczo_aux::Build()
{
    SetCaption(GetFormTitle());
    Query(kPositions);
    waitsForFilter = true;
    SetContent(Grid{
        Plain("umowa_nr", 18, "Numer umowy"),
        Plain("umowa_rok", 6, "Rok"),
        Plain("miesiac", 7, "Miesiąc"),
        Plain("data_od", 11, "Data~początku~realizacji"),
        Plain("data_do", 11, "Data~końca~realizacji"),
        Plain("kod_prod", 18, "Produkt"),
        Plain("wyroznik", 5, "Wyr."),
        Plain("kod_jedn", 15, "Świadczenie"),
        Plain("krotnosc", 8, "Krotność"),
        Plain("nr_korekty", 8, "Numer~korekty"),
        Plain("status_potw", 7, "Status~potw."),
        Compared("waga_efekt", 8, "Waga", "waga_efekt", false),
        Compared("um_waga_efekt", 8, "Umowa~waga", "waga_efekt", true),
        Compared("umowa_cena", 9, "Cena", "umowa_cena", false),
        Compared("um_umowa_cena", 9, "Umowa~cena", "umowa_cena", true),
        Compared("krotnosc_schemat", 9, "Schemat~krotności", "krotnosc_schemat", false),
        Compared("um_krotnosc_schemat", 9, "Umowa~schemat~krotności", "krotnosc_schemat", true),
        Compared("miesiac_schemat", 9, "Schemat~miesiąca", "miesiac_schemat", false),
        Compared("um_miesiac_schemat", 9, "Umowa~schemat~miesiąca", "miesiac_schemat", true),
        Plain("idk_jos", 10, "Kod~miejsca~real."),
        Plain("opieka_do", 11, "Wizyta do"),
        Plain("opieka_od", 11, "Wizyta od"),
        Plain("nii_pac", 28, "Pacjent"),
        Plain("pesel", 12, "PESEL"),
    }
                   .As(grid_)
                   .MultiSelect()
                   .WhenEmpty("Brak pozycji różniących się parametrami z umową.")
                   .OnActivate([this] {
                       // HasRow is tested first, so CanModifyPosition is not asked about a row
                       // that does not exist. Activating a row that may not be edited does
                       // nothing.
                       if (HasRow() &&
                           TPF_RozlNfz_FunDod::CanModifyPosition(dsetMain, TPF_RozlNfz_FunDod::Purpose::Edit))
                           Flow().RunCallable(kPositionData, this);
                   }));
}

void TfROZLKorygujPozycjeZbiorczo_aux::ApplyParams(const TStructuredData& params)
{
    const TStructuredData* record = params.FindPath("KORYGUJ_POZ_ZBIORCZO_PAR");
    // Parameters without this record leave the keys and filters as they were.
    if (!record)
        return;
    // Statuses and the kind of difference go into keys because they need translating into SQL by
    // qbldrMainApply; the remaining criteria are plain equalities on columns of pr. The keys are
    // set before ApplyFilter so that the new values are in place when the filter is applied.
    SetKeyValue(1, record->ValueAt("WARUNKI"));
    SetKeyValue(2, record->ValueAt("ROZNICE"));
    Filter("pr.umowa_rok__EQ") = record->ValueAt("UMOWA_ROK");
    Filter("pr.miesiac__EQ") = record->ValueAt("MIESIAC");
    Filter("pr.umowa_nr__EQ") = record->ValueAt("UMOWA_NR");
    Filter("pr.kod_prod__EQ") = record->ValueAt("KOD_PROD");
    Filter("pr.kod_jedn__EQ") = record->ValueAt("KOD_JEDN");
    Filter("pr.idk_jos__EQ") = record->ValueAt("IDK_JOS");
    ApplyFilter();
}

// Codes 1 to 6 select one kind each; "0", an empty text and unknown codes fall through to the
// combined condition. For codes 2 to 4, a position without a package row compares with NULL and is
// not selected, so such positions need the separate test of code 6.
QString TfROZLKorygujPozycjeZbiorczo_aux::DifferenceCondition(const QString& code)
{
    if (code == u"1")
        return " pr.UMOWA_CENA <> pu.UMOWA_CENA ";
    if (code == u"2")
        return " pr.WAGA_EFEKT <> pp.WAGA_EFEKT ";
    if (code == u"3")
        return " pr.KROTNOSC_SCHEMAT <> pp.KROTNOSC_SCHEMAT ";
    if (code == u"4")
        return " pr.MIESIAC_SCHEMAT <> pp.MIESIAC_SCHEMAT ";
    if (code == u"5")
        return " pu.STATUS_AKT = 'N' ";
    if (code == u"6")
        return " pp.ID_PAKIETU is null ";
    // The outer parentheses keep the alternatives together. Without them, an AND with the year or
    // status conditions would bind to just one of the alternatives and let in positions of other
    // years.
    return " (pr.UMOWA_CENA <> pu.UMOWA_CENA or pr.WAGA_EFEKT <> pp.WAGA_EFEKT"
           " or pr.KROTNOSC_SCHEMAT <> pp.KROTNOSC_SCHEMAT or pp.ID_PAKIETU is null or pu.STATUS_AKT = 'N') ";
}

void TfROZLKorygujPozycjeZbiorczo_aux::qbldrMainApply()
{
    // The statuses come as a list of codes; each is written as a quoted literal.
    QStringList statuses;
    // Empty parts are skipped and spaces trimmed, so "N, Z,,B" gives three statuses. The condition
    // then reads pr.status_potw IN ('N', 'Z', 'B').
    for (const QString& status : GetKeyValue(1).AsString().split(',', Qt::SkipEmptyParts))
        statuses << QuoteSqlLiteral(status.trimmed());
    // With no status given, the condition is false and the list stays empty. An empty IN () would
    // be a syntax error in common SQL databases, and leaving the condition out would list
    // positions of every status.
    Filter("status_EXPR") =
        statuses.isEmpty() ? QString("false") : QString("pr.status_potw IN (%1)").arg(statuses.join(", "));
    Filter("roznice_EXPR") = DifferenceCondition(GetKeyValue(2).AsString());
    // The base class is called last, so that both expressions are already set when it does its
    // part.
    TfABFDSetsBrw::qbldrMainApply();
}

// Hands over the current position, if there is one, and the list itself, so that the bulk
// correction can work on more than the current row. The list goes along even when no row is
// current.
TStructuredData TfROZLKorygujPozycjeZbiorczo_aux::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    if (HasRow())
        TPF_RozlNfz_FunDod::PutPosition(selection, TPF_RozlNfz_FunDod::ListedPosition(dsetMain));
    // The cast fixes the pointer type as Dataset before the handle hides it. The handles point to
    // this form's own dataset and grid, not to copies, so they are valid for as long as the form
    // exists.
    selection.Put("ROZL_USUN_DODAJ/DATASET", Variant::Handle(static_cast<Dataset*>(&dsetMain)));
    selection.Put("ROZL_USUN_DODAJ/GRID", Variant::Handle(grid_));
    // These five statuses are a fixed set, wider than the choices in the criteria form, which do
    // not offer W.
    selection.Put("ROZL_USUN_DODAJ/STATUS", "P,N,Z,B,W");
    return selection;
}

bool TfROZLKorygujPozycjeZbiorczo_aux::IsActivityCallEnabled(int code)
{
    // Correcting and opening a position both need a current row. This adds to the base class's
    // decision and does not replace it: with a row present, the base can still refuse.
    if (code == kCorrect || code == kPositionData)
        return HasRow() && TfABFDSetsBrw::IsActivityCallEnabled(code);
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}
