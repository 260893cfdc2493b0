/*
 * Collects the report's parameters in one form and lists the settlement positions they pick in
 * another. The first form's GetSelectionData packs its controls into a RAP_WYK_SWIADCZ_PARAM
 * record; ApplyParams of the second keeps that record in params_, turns part of it into column
 * filters and applies them. From the same params_, qbldrMainApply then derives the remaining
 * conditions and the order. The list's own selection carries the record onward together with its
 * statement, so the field names written by the first form are a contract with everything
 * downstream.
 */
#include "settlement/forms/reports/performed_services.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/dict_combo_box.h"
#include "dictionaries/controls/dict_edit.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "settlement/forms/reports/position_colours.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/reports/performed_services.h"

using namespace ui;

namespace {

// The grid's activation starts this activity and IsActivityCallEnabled gates it, so both must keep
// using the same code.
constexpr int kPositionData = 1538;

/// The parameters in the order of the record; their values come from the controls of the same names.
constexpr const char* kTexts[] = {"UMOWA_ROK",  "MIESIAC", "MIESIAC_ROZL", "UMOWA_NR",    "KOD_PROD",
                                  "KOD_JEDN",   "IDK_JOS", "FL_ZGODA",     "NR_ZGODY",    "FL_DECYZJA",
                                  "NR_DECYZJI", "FL_UE",   "NR_UE",        "ID_LEK_PROW", "WYROZNIK",
                                  "ID_PAC",     "KOD_CH",  "STATUS_POTW",  "KOD_KASA_CH", "KOD_KASA_CH_ROZL"};

} // namespace

void TfROZLRapWykSwiadcz::Build()
{
    SetCaption("Raport wykonanych świadczeń");
    // As() fills these pointers while the content is set up, so they are of no use before
    // SetContent has returned.
    TtvSluComboBox* contract = nullptr;
    TtvSluEdit* product = nullptr;
    // Builds a predicate for EnabledWhen that reads the control anew at each call. With FL_ZGODA
    // at "T" the field NR_ZGODY is enabled; with "N" or nothing chosen it is not.
    const auto yes = [this](const char* field) { return [this, field] { return Input(field) == "T"; }; };
    SetContent(Form{
        {"Rok:", Combo{"UMOWA_ROK", "QOLT&LATA"}.SortedBy(DictOrder::Code).Width(8).OnChange([this] {
             FillYearDictionaries();
         })},
        {"Miesiąc realizacji:", Combo{"MIESIAC", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code).AllowEmpty().Width(16)},
        {"Miesiąc rozliczeniowy:",
         Combo{"MIESIAC_ROZL", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code).AllowEmpty().Width(16)},
        {"Umowa:", Combo{"UMOWA_NR", "QOLT&PS_UMOWY"}.AllowEmpty().Width(24).As(contract)},
        {"Wykonanie w okresie od:", Row{Date{"DATA_OD"}, "do:", Date{"DATA_DO"}}},
        {"Zakres świadczeń/wyróżnik:", Row{Lookup{"KOD_PROD", "QOLT&PS_PROD_KONTR"}.As(product).OnChange([this] {
                                               // A blank year falls back on key 0, as in
                                               // FillYearDictionaries, so the dictionary gets a
                                               // year even when the control is empty.
                                               const QString year = Input("UMOWA_ROK").IsBlank()
                                                                        ? GetKeyValue(0).AsString()
                                                                        : Input("UMOWA_ROK").AsString();
                                               // The pair of year and product replaces the year
                                               // alone that FillYearDictionaries gave this
                                               // dictionary, which ties the unit products to the
                                               // chosen product.
                                               unitProduct_->SetParams({year, Input("KOD_PROD").AsString()});
                                           }),
                                           Text{"WYROZNIK"}.Digits().MaxLength(2).Width(4)}},
        {"Świadczenie:", Row{Lookup{"KOD_JEDN", "QOLT&PS_PROD_JEDN"}.As(unitProduct_), "(produkt jednostkowy)"}},
        {"Jednostka wyk.:", Lookup{"IDK_JOS", "QOLT&JOS"}},
        {"Na podstawie zgody indywidualnej:", Row{Combo{"FL_ZGODA", "QOLT&TAK_NIE_TN"}.AllowEmpty().Width(6),
                                                  Text{"NR_ZGODY"}.UpperCase().EnabledWhen(yes("FL_ZGODA"))}},
        {"Na podstawie decyzji wójta/burmistrza:", Row{Combo{"FL_DECYZJA", "QOLT&TAK_NIE_TN"}.AllowEmpty().Width(6),
                                                       Text{"NR_DECYZJI"}.UpperCase().EnabledWhen(yes("FL_DECYZJA"))}},
        {"Na podstawie przepisów o koordynacji:", Row{Combo{"FL_UE", "QOLT&TAK_NIE_TN"}.AllowEmpty().Width(6),
                                                      Text{"NR_UE"}.UpperCase().EnabledWhen(yes("FL_UE"))}},
        {"&Realizujący:", Row{Lookup{"ID_LEK_PROW", "QOLT&UZYTK^PERS"}, Check{"GRUPUJ_LEKARZ", "Grupuj"}}},
        {"&Pacjent:", Lookup{"ID_PAC", "QOLT&PACJENCI_PESEL"}},
        {"&Rozpoznanie:", Lookup{"KOD_CH", "QOLT&KOD_CHOR^ICD10"}},
        {"Status:", Combo{"STATUS_POTW", "QOLT&PS_STATUS_POZ_ROZL"}.AllowEmpty()},
        {"Oddział NFZ pacjenta:", Row{Combo{"KOD_KASA_CH", "QOLT&KASA_CHORYCH"}.AllowEmpty(),
                                      "świadczenia:", Combo{"KOD_KASA_CH_ROZL", "QOLT&KASA_CHORYCH"}.AllowEmpty()}},
        {"Sortowanie na wydruku:", Choice{"SORTOWANIE", {{"wg nazwiska pacjenta", "0"}, {"wg daty świadczenia", "1"}}}},
        Check{"POKAZ_KOREKTY", "Pokaż korekty"},
    }
                   .Source(Inputs()));
    // Must follow SetContent, which sets the three pointers, and precede the call of
    // FillYearDictionaries below, which would otherwise loop over an empty list.
    yearDictionaries_ = {contract, product, unitProduct_};
    // The button carries no data itself: it announces a changed selection, and the parameters are
    // read from the controls in GetSelectionData.
    AddAction("Pokaż", [this] { NotifySelectionChanged(); }).Tag(1).Shortcut("F5");
    // The form starts with the current year and not with key 0. The value has to be in place
    // before FillYearDictionaries reads it.
    Input("UMOWA_ROK") = QString::number(Today().year());
    Input("SORTOWANIE") = "0";
    FillYearDictionaries();
}

void TfROZLRapWykSwiadcz::FillYearDictionaries()
{
    // Key 0, the settlement year, stands in for a cleared year control.
    const QString year = Input("UMOWA_ROK").IsBlank() ? GetKeyValue(0).AsString() : Input("UMOWA_ROK").AsString();
    for (DictBinding* dictionary : yearDictionaries_)
        dictionary->SetParams({year});
}

// Gathers the codes as typed or chosen, then adds the names behind some of them, so that a reader
// of the record needs no dictionary lookups of its own. A control renamed in Build must be renamed
// in kTexts as well, because one string serves as both control name and record field.
TStructuredData TfROZLRapWykSwiadcz::GetSelectionData()
{
    TStructuredData record = TStructuredData::CreateRecord("RAP_WYK_SWIADCZ_PARAM");
    for (const char* field : kTexts)
        record.Put(field, Input(field).AsString());
    // The dates stay values instead of becoming text, since ApplyParams hands them on to the
    // comparisons with pr.data_do.
    record.Put("DATA_OD", Input("DATA_OD").Value());
    record.Put("DATA_DO", Input("DATA_DO").Value());
    // A blank code yields an empty name without asking the dictionary.
    const auto name = [](const char* dictionary, const Variant& code) {
        return code.IsBlank() ? QString() : Slu().GetItemName(dictionary, code.AsString());
    };
    record.Put("NII_LEK_PROW", name("QOLT&UZYTK", Input("ID_LEK_PROW").Value()));
    // Gives the patient's name, " - " and the PESEL read from the database. The blank check comes
    // first so that no patient means an empty text, not a lone separator, and no query is run.
    record.Put("NII_PAC", Input("ID_PAC").IsBlank()
                              ? QString()
                              : name("QOLT&PACJENCI_PESEL", Input("ID_PAC").Value()) + " - " +
                                    db::Scalar<QString>(R"sql(SELECT pesel FROM pacjent WHERE id_pac = :0)sql",
                                                        Input("ID_PAC").Value()));
    record.Put("NAZWA_KASA_CH", name("QOLT&KASA_CHORYCH", Input("KOD_KASA_CH").Value()));
    // Unit products are named per year, so this lookup needs the year as a parameter, which the
    // name helper above does not pass.
    const QString year = Input("UMOWA_ROK").IsBlank() ? GetKeyValue(0).AsString() : Input("UMOWA_ROK").AsString();
    record.Put("NAZWA_SWIADCZ", Input("KOD_JEDN").IsBlank()
                                    ? QString()
                                    : Slu().GetItemName("QOLT&PS_PROD_JEDN", Input("KOD_JEDN").AsString(), {year}));
    record.Put("NAZWA_POTW", name("QOLT&PS_STATUS_POZ_ROZL", Input("STATUS_POTW").Value()));
    // Stored as the number 1 or 0, while POKAZ_KOREKTY below stays a boolean; readers of the
    // record depend on these types.
    record.Put("GRUPUJ_LEKARZ", Input("GRUPUJ_LEKARZ").AsBool() ? 1 : 0);
    record.Put("SORTOWANIE", Input("SORTOWANIE").AsInt());
    record.Put("POKAZ_KOREKTY", Input("POKAZ_KOREKTY").AsBool());
    return TStructuredData::CreateRecord(kSelection, {record});
}

void TfROZLRapWykSwiadcz_aux::Build()
{
    SetCaption("Raport z wykonanych świadczeń");
    Query(performed_services::kPositions).FetchOnDemand();
    // Unlike the plan lists, this Build does not end with ApplyFilter. The first one comes from
    // ApplyParams, once a parameter record has arrived.
    waitsForFilter = true;
    // Without this right the price, value and weight columns are hidden together, while the
    // multiplicity and the settled number stay visible.
    const bool prices = Rights().HasRight(Right::ViewPerformedServicePrices);
    SetContent(Grid{
        {"miesiac", 4, "Miesiąc"},
        {"kod_prod", 16, "Kod produktu"},
        {"nazwa_prod", 40, "Nazwa produktu"},
        {"wyroznik", 4, "Wyróżnik"},
        {"kod_jedn", 16, "Kod świadczenia"},
        {"nazwa_jedn", 40, "Nazwa świadczenia"},
        {"data_od", 10, "Data realizacji od"},
        {"data_do", 10, "Data realizacji do"},
        GridColumn{"krotnosc", 8, "Krotność"}.Right(),
        GridColumn{"umowa_cena", 8, "Cena"}.Right().Hidden(!prices),
        GridColumn{"wartosc", 8, "Wartość"}.Right().Hidden(!prices),
        GridColumn{"waga_efekt", 8, "Waga"}.Right().Hidden(!prices),
        GridColumn{"liczba", 8, "Zrealizowana liczba"}.Right(),
        {"v_status", 20, "Status rozliczenia", "QOLT&PS_STATUS_POZ_ROZL"},
        {"opieka_od", 10, "Wizyta od"},
        {"opieka_do", 10, "Wizyta do"},
        {"nazwisko", 24, "Nazwisko pacjenta"},
        {"imiona", 24, "Imiona pacjenta"},
        {"pesel", 12, "PESEL"},
        {"nr_karty_ubezp", 14, "Numer karty"},
        {"miasto", 28, "Miasto"},
        {"nazwa_jos", 40, "Miejsce realizacji"},
        {"id_lek_prow", 28, "Realizujący", "QOLT&UZYTK"},
        {"umowa_nr", 24, "Numer umowy"},
        {"umowa_rok", 10, "Rok"},
        {"kod_kasa_ch", 3, "Płatnik"},
    }
                   .As(grid_)
                   .Style(position_colours::OfPosition)
                   .WhenEmpty("Brak wykonanych świadczeń.")
                   .OnActivate([this] {
                       // The row check stands first because CanModifyPosition is asked about the
                       // current row of the dataset. A position that may not be edited simply does
                       // not open.
                       if (HasRow() &&
                           TPF_RozlNfz_FunDod::CanModifyPosition(dsetMain, TPF_RozlNfz_FunDod::Purpose::Edit))
                           Flow().RunCallable(kPositionData, this);
                   }));
}

void TfROZLRapWykSwiadcz_aux::ApplyParams(const TStructuredData& params)
{
    const TStructuredData* record = params.FindPath("RAP_WYK_SWIADCZ_PARAM");
    // Without a parameter record the list keeps its earlier parameters, filters and rows.
    if (!record)
        return;
    // Kept for later use by qbldrMainApply and GetSelectionData, and therefore set before
    // ApplyFilter.
    params_ = *record;
    // Turns a blank into Null, so that a parameter cleared since the last call overwrites its old
    // filter and no empty text is compared with a column.
    const auto value = [&](const char* name) {
        const Variant found = record->ValueAt(name);
        return found.IsBlank() ? Variant::Null() : found;
    };
    // Both date limits test the end date of a position. For 1 to 31 March, a service from 27
    // February to 2 March is listed and one from 30 March to 2 April is not. KOD_KASA_CH goes to
    // the patient's column and KOD_KASA_CH_ROZL to the position's own. Parameters not named here,
    // such as KOD_CH or STATUS_POTW, get no column filter; ConditionsOf receives the whole record.
    const std::pair<const char*, const char*> filters[] = {
        {"pr.umowa_rok__EQ", "UMOWA_ROK"},
        {"pr.miesiac__EQ", "MIESIAC"},
        {"pr.miesiac_rozl__EQ", "MIESIAC_ROZL"},
        {"o.id_lek_prow__EQ", "ID_LEK_PROW"},
        {"p.id_pac__EQ", "ID_PAC"},
        {"pr.wyroznik__EQ", "WYROZNIK"},
        {"p.kod_kasa_ch__EQ", "KOD_KASA_CH"},
        {"pr.kod_kasa_ch__EQ", "KOD_KASA_CH_ROZL"},
        {"pr.data_do__GE", "DATA_OD"},
        {"pr.data_do__LE", "DATA_DO"},
        {"pr.umowa_nr__EQ", "UMOWA_NR"},
        {"pr.kod_prod__EQ", "KOD_PROD"},
        {"pr.kod_jedn__EQ", "KOD_JEDN"},
        {"pr.idk_jos__EQ", "IDK_JOS"},
    };
    for (const auto& [filter, name] : filters)
        Filter(filter) = value(name);
    ApplyFilter();
}

void TfROZLRapWykSwiadcz_aux::qbldrMainApply()
{
    using namespace performed_services;
    // Worked out afresh at each apply from the parameters, the user's data scope and the user's
    // id. The text and the bound values must come from the same result, because the text refers to
    // the values by name.
    const Conditions conditions = ConditionsOf(params_, Rights().Scope(), AppCtxGeneral().GetUserId());
    Filter("warunki_EXPR") = conditions.text.isEmpty() ? QString() : conditions.text;
    Filter("ORDER_EXPR") = OrderOf(params_);
    for (const db::Param& param : conditions.params)
        dsetMain.SetParam(param.name, param.value);
    // The base goes last, so that it builds the query with the expressions and parameters set
    // above.
    TfABFDSetsBrw::qbldrMainApply();
}

TStructuredData TfROZLRapWykSwiadcz_aux::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    // The position is added only for a current row, but the parameters below do not depend on one,
    // so an empty list still passes them on.
    if (HasRow())
        TPF_RozlNfz_FunDod::PutPosition(selection, TPF_RozlNfz_FunDod::ListedPosition(dsetMain));
    // params_ is a record only after ApplyParams has found one; before that the selection carries
    // no statement.
    if (params_.IsRecord()) {
        // The statement is written into the child that AddChild returns, next to the parameters,
        // and params_ itself is not the target.
        TStructuredData& record = selection.AddChild(params_);
        performed_services::PutStatement(record, dsetMain.Query());
    }
    return selection;
}

bool TfROZLRapWykSwiadcz_aux::IsActivityCallEnabled(int code)
{
    // A current row is an extra demand on top of the base's decision, not a substitute for it.
    // Other codes go straight to the base.
    if (code == kPositionData)
        return HasRow() && TfABFDSetsBrw::IsActivityCallEnabled(code);
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}
