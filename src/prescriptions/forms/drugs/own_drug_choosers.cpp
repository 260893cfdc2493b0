/*
 * Lists the drugs kept in lek and turns the picked row into a TLek through FillDrug. Build sets up
 * the query, the filters and the grid; the chooser of compounded drugs also reads Param() there
 * and in IntActInitiateExecute, which supplies the iduzytk value its query needs. A drug picked in
 * the dictionary ends in the same ChooseCurrentDrug as one picked in the grid.
 */
#include "prescriptions/forms/drugs/own_drug_choosers.h"

#include "core/app_context.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

void TfLekiWlasne::Build()
{
    SetCaption("Leki własne");
    // Only rows linked through neither id_bazyl nor id_pharmind are listed; each id is tested both
    // for NULL and for an empty string, as either means that there is no link.
    Query(R"sql(
        SELECT czy_ilosc_slownie, czy_osobna_rec, dawka, id_bazyl, id_leku, id_pharmind, id_pharm_package, jednostka,
               kod_grupy, nazwa, opakowanie, pojemnosc_opak, postac
          FROM lek
         WHERE NOT czy_usuniety AND czy_recepturowy = '0'
           AND (id_bazyl IS NULL OR id_bazyl = '') AND (id_pharmind IS NULL OR id_pharmind = '') --WHERE_COND
         ORDER BY upper(nazwa), upper(postac), upper(dawka), upper(opakowanie))sql")
        .FetchOnDemand();
    SearchNamesFromTheirBeginning();
    SetContent(Column{
        SearchPanel(Row{"Grupa:", Combo{"kod_grupy__EQ", "QOLT&GR_LEKU"}.AllowEmpty().Width(20)}),
        DrugGrid({Col{"nazwa", 40, "Nazwa"}.Text(DisplayName),
                  {"opakowanie", 20, "Opakowanie"},
                  {"kod_grupy", 30, "Grupa", "QOLT&GR_LEKU"}}),
    });
}

void TfLekiWlasne::FillDrug(const DataRow& row, TLek& drug)
{
    CopyOwnDrugColumns(row, drug);
    ReloadFromPharmindex(drug, PatientId(), VisitId());
    drug.LoadUsedDosages();
    drug.LoadUsedAdministrations();
}

void TfLekiRecepturowe::Build()
{
    SetCaption("Leki recepturowe");
    // A NULL iduzytk switches the prescriber condition off, so one query text serves every mode.
    // The LEFT JOIN keeps drugs whose kod_grupy has no entry in wart_kodowa.
    Query(R"sql(
        SELECT l.id_leku, l.nazwa, l.opis, w.nazwa AS grupa
          FROM lek l
          LEFT JOIN wart_kodowa w ON w.slownik = 'GR_LEKU' AND w.kod = l.kod_grupy
         WHERE l.czy_recepturowy = '1' AND NOT l.czy_usuniety
           AND (CAST(:iduzytk AS integer) IS NULL
                OR l.id_leku IN (SELECT rl.id_leku FROM recepta_leki rl JOIN recepta r USING (id_recepty)
                                  WHERE r.uzy_wyst = CAST(:iduzytk AS integer))) --WHERE_COND
         ORDER BY upper(l.nazwa))sql");
    const bool usersOwn = Param() == kUsersOwn;
    Action& dictionary = AddAction("Słownik leków recepturowych", [this] { ChooseFromDictionary(); })
                             .Icon("document-open")
                             .EnabledWhen([this] { return Param() != kWithoutDictionary; });
    const Element group =
        usersOwn ? Element() : Element(Row{"Grupa:", Combo{"l.kod_grupy__EQ", "QOLT&GR_LEKU"}.AllowEmpty().Width(20)});
    std::vector<GridColumn> columns{{"nazwa", 40, "Nazwa"}};
    if (!usersOwn)
        columns.push_back({"grupa", 30, "Grupa"});
    const Element actions = Param() == kWithoutDictionary ? Element() : Element(Row{Spacer{}, Button{dictionary}});
    SetContent(Column{SearchPanel(group), DrugGrid(std::move(columns)), actions});
}

void TfLekiRecepturowe::IntActInitiateExecute()
{
    dsetMain.SetParam("iduzytk", Param() == kUsersOwn ? Variant(AppCtxGeneral().GetUserId()) : Variant());
}

void TfLekiRecepturowe::FillDrug(const DataRow& row, TLek& drug)
{
    drug.czy_osobna_rec = true;
    drug.czy_recepturowy = true;
    drug.id_leku = row["id_leku"].AsInt();
    drug.nazwa = row["nazwa"].AsString();
    drug.opis = row["opis"].AsString();
    drug.LoadUsedAdministrations();
}

void TfLekiRecepturowe::ChooseFromDictionary()
{
    const std::optional<TDictItem> chosen =
        Slu().ChooseItem("QOLT&LEKI_RECEPTUROWE", HasRow() ? Field("id_leku").AsString() : QString());
    // Refreshes before looking at the answer, so that Locate below searches current rows; this
    // happens after a cancelled choice too.
    RefreshData(Position::Keep);
    if (!chosen)
        return;
    if (Master().Locate("id_leku", chosen->code.toInt())) {
        ChooseCurrentDrug();
        return;
    }
    // The chosen drug can be outside the list, for example in kUsersOwn mode when this user has
    // never prescribed it. It is then loaded by its id and handed over directly; a failed load
    // chooses nothing.
    TLek drug(chosen->code.toInt());
    if (drug.LoadFromDb())
        ChooseCurrentDrug(&drug);
}
