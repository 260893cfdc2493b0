/*
 * Lists drugs from prescriptions already written and turns a chosen row into a TLek. Each Build
 * sets up the query and the grid, qbldrMainApply translates the search panel into SQL conditions,
 * and FillDrug copies a row into the drug. The history and the chronic drugs share CopyLine, which
 * takes over an earlier line with its dosage; the preferred drugs take only what describes the
 * drug itself. A column read by FillDrug or by the row style must be selected by that chooser's
 * query, in both variants where there are two.
 */
#include "prescriptions/forms/drugs/history_choosers.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "office/logic/pharmindex.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

const QColor kPharmindexRow(0xFE, 0xF1, 0xA8);

// Reads the computed column czy_pharmindex, which the queries of the preferred and the chronic
// drugs select. An empty or null id_pharmind gives false there, and the row keeps the plain style.
// The history does not select this column, so its grid goes without the style.
CellStyle PharmindexRows(const DataRow& row)
{
    return row["czy_pharmindex"].AsBool() ? CellStyle{.background = kPharmindexRow} : CellStyle{};
}

/// The latest line of each drug of the patient: latest issue date, then the lowest line id.
constexpr auto kLatestLines = R"frag(rl.id_wpisu IN (
    SELECT DISTINCT ON (rl1.id_leku) rl1.id_wpisu
      FROM recepta_leki rl1 JOIN recepta r1 USING (id_recepty)
     WHERE r1.id_pac = CAST(:idpac AS integer)
     ORDER BY rl1.id_leku, r1.dt_wyst DESC, rl1.id_wpisu))frag";

/// What the history and the chronic drugs copy, in the same order.
void CopyLine(const DataRow& row, TLek& drug, int patient, int visit)
{
    // What describes the drug is set first, so that ReloadFromPharmindex below gets a drug with
    // its ids already in place.
    drug.id_bazyl = row["id_bazyl"].AsString();
    drug.id_leku = row["id_leku"].AsInt();
    drug.id_pharmind = row["id_pharmind"].AsString();
    drug.id_pharm_package = row["id_pharm_package"].AsString();
    drug.czy_lek_typu_p = false;
    // This flag and czy_recepturowy are compared as text with 1, while the flags of the
    // prescription line are read as booleans.
    drug.czy_ilosc_slownie = row["czy_ilosc_slownie"].AsString() == u"1";
    drug.dawka = row["dawka"].AsString();
    drug.ilosc_subst_czynnej = row["ilosc_subst_czynnej"].AsDecimal();
    drug.jednostka = row["jednostka"].AsString();
    drug.jedn_subst_czynnej = row["jedn_subst_czynnej"].AsString();
    drug.nazwa = row["nazwa"].AsString();
    drug.nazwa_subst_czynnej = row["nazwa_subst_czynnej"].AsString();
    drug.opakowanie = row["opakowanie"].AsString();
    drug.pojemnosc_opak = row["pojemnosc_opak"].AsInt();
    drug.postac = row["postac"].AsString();
    // Only a compounded drug takes its opis from the row; for another drug both fields stay as the
    // caller passed them.
    if (row["czy_recepturowy"].AsString() == u"1") {
        drug.czy_recepturowy = true;
        drug.opis = row["opis"].AsString();
    }
    ReloadFromPharmindex(drug, patient, visit);

    // From here on the values come from the earlier prescription line. They are assigned after the
    // reload so that they stand whatever the reload has put into these fields; moved above it,
    // they could be lost.
    drug.czy_cito = row["czy_cito"].AsBool();
    drug.czy_nie_zamieniac = row["czy_nie_zamieniac"].AsBool();
    drug.czy_osobna_rec = row["czy_osobna_rec"].AsBool();
    drug.dawkowanie_czestosc = row["dawkowanie_czestosc"].AsInt();
    drug.dawkowanie_ilosc = row["dawkowanie_ilosc"].AsDecimal();
    drug.dawkowanie_jednostka = row["dawkowanie_jednostka"].AsString();
    drug.ilosc_slownie = row["ilosc_slownie"].AsString();
    drug.ilosc_w_opak = row["ilosc_w_opak"].AsInt();
    drug.jedn_w_opak = row["jedn_w_opak"].AsString();
    drug.liczba_opak = row["liczba_opak"].AsInt();
    drug.podanie_czas = row["podanie_czas"].AsString();
    drug.podanie_sposob = row["podanie_sposob"].AsString();
    drug.zalecenia = row["zalecenia"].AsString();
    // The flag stored with the line counts only for a drug without a Pharmindex id. The test looks
    // at the drug as it is after the reload, not at the row. With an id, the flag stays as the
    // false set above or as the reload left it.
    if (drug.id_pharmind.isEmpty())
        drug.czy_lek_typu_p = row["czy_lek_typu_p"].AsBool();
    // The loaders come last, when the ids and the dosage of the drug are settled.
    drug.LoadUsedDosages();
    drug.LoadUsedAdministrations();
}

/// Chooses the drug from the dictionary, or the row of the list that holds it.
void ChooseFromOwnDrugs(TfLekiBase& chooser, const QString& dictionary)
{
    // The dictionary gets the drug of the current row as its starting code, or an empty code when
    // the list has no row.
    const std::optional<TDictItem> chosen =
        Slu().ChooseItem(dictionary, chooser.HasRow() ? chooser.Field("id_leku").AsString() : QString());
    // The list is read again before the answer is looked at, so it is refreshed even when the user
    // chose nothing.
    chooser.RefreshData(TfLekiBase::Position::Keep);
    if (!chosen)
        return;
    // A drug found in the list is chosen through its row, like one picked there by hand. One that
    // the list does not hold, for instance because the user never prescribed it or the filter
    // hides it, is loaded by its key below; if that load fails, nothing is chosen.
    if (chooser.Master().Locate("id_leku", chosen->code.toInt())) {
        chooser.ChooseCurrentDrug();
        return;
    }
    TLek drug(chosen->code.toInt());
    if (drug.LoadFromDb())
        chooser.ChooseCurrentDrug(&drug);
}

} // namespace

// One row is one prescription line of the patient, unless grouping narrows them to one for each
// drug. The sorting puts lines of the same drug and dosage together, the newest first, with a
// missing dosage counted as 0 or empty text. The aliases rl and l must stay: kLatestLines and the
// name filter refer to them. The name loses its sub and sup tags in the query, so both the grid
// and the copied drug get it without them.
void TfLekiHistoria::Build()
{
    SetCaption("Historia leków");
    Query(R"sql(
        SELECT l.czy_ilosc_slownie, l.czy_recepturowy, l.dawka, l.id_bazyl, l.id_leku, l.id_pharmind,
               l.id_pharm_package, l.ilosc_subst_czynnej, l.jednostka, l.jedn_subst_czynnej,
               CAST(regexp_replace(l.nazwa, '</?su[bp]>', '', 'g') AS varchar(120)) AS nazwa,
               l.nazwa_subst_czynnej, l.opakowanie, l.opis, l.pojemnosc_opak, l.postac,
               rl.czy_cito, rl.czy_lek_staly, rl.czy_lek_typu_p, rl.czy_nie_zamieniac, rl.czy_osobna_rec,
               rl.dawkowanie_czestosc, rl.dawkowanie_ilosc, rl.dawkowanie_jednostka, rl.ilosc_slownie,
               rl.ilosc_w_opak, rl.jedn_w_opak, rl.liczba_opak, rl.podanie_czas, rl.podanie_sposob, rl.zalecenia,
               CAST(w.kod_mnem AS varchar(16)) AS odplatnosc, CAST(r.dt_wyst AS date) AS dt_wyst,
               CAST(coalesce(rl.dawkowanie, dawkowanie_as_string(rl.dawkowanie_czestosc, rl.dawkowanie_ilosc,
                                                                 rl.dawkowanie_jednostka)) AS varchar(60))
                   AS dawkowanie_wysw
          FROM recepta_leki rl
          JOIN lek l USING (id_leku)
          JOIN recepta r ON r.id_recepty = rl.id_recepty AND r.id_pac = CAST(:idpac AS integer)
          LEFT JOIN wart_kodowa w ON w.slownik = 'REC_ODPLATNOSC' AND w.kod = rl.odplatnosc
         WHERE TRUE --WHERE_COND
         ORDER BY upper(l.nazwa), upper(l.postac), upper(l.dawka), upper(l.opakowanie),
                  coalesce(rl.dawkowanie_czestosc, 0), coalesce(rl.dawkowanie_ilosc, 0),
                  coalesce(rl.dawkowanie_jednostka, ''), r.dt_wyst DESC)sql")
        .Link("idpac", Key{0})
        .FetchOnDemand();
    SetContent(Column{
        SearchPanel(Check{"czy_grupowanie", "Grupuj"}.OnChange([this] { ActRefreshExecute(); })),
        DrugGrid({Col{"nazwa", 40, "Nazwa"}.Text(DisplayName),
                  {"opakowanie", 18, "Opakowanie"},
                  {"dawkowanie_wysw", 14, "Ost. dawkowanie"},
                  {"dt_wyst", 11, "Data ost. recepty"},
                  {"odplatnosc", 10, "Odpłatność"}}),
    });
    // The list starts grouped. The box itself is no condition on a column; qbldrMainApply turns it
    // into the SQL text kept in grupa_EXPR.
    qbldrMain.AddField("czy_grupowanie", FieldType::Boolean) = true;
    qbldrMain.AddField("grupa_EXPR");
    // The titles are set at each opening of the data, because the same two columns change their
    // meaning: grouped, they show the latest prescription of the drug, ungrouped, the prescription
    // of that very row.
    dsetMain.afterOpen = [this] {
        const bool grouped = qbldrMain["czy_grupowanie"].AsBool();
        grid_->SetColumnTitle("dawkowanie_wysw", grouped ? "Ost. dawkowanie" : "Dawkowanie");
        grid_->SetColumnTitle("dt_wyst", grouped ? "Data ost. recepty" : "Data recepty");
    };
}

void TfLekiHistoria::qbldrMainApply()
{
    ApplyTypedName(NameFilterField(), false);
    qbldrMain["grupa_EXPR"] = qbldrMain["czy_grupowanie"].AsBool() ? QString(kLatestLines) : QString();
    // Calls TfBFDSetsBrw directly and not TfLekiBase as the preferred drugs do; the typed name has
    // already been applied above.
    TfBFDSetsBrw::qbldrMainApply();
}

void TfLekiHistoria::FillDrug(const DataRow& row, TLek& drug)
{
    CopyLine(row, drug, PatientId(), VisitId());
    // The chronic flag is taken from the chosen line itself, so a drug once prescribed as chronic
    // comes back as chronic from that line.
    drug.czy_lek_staly = row["czy_lek_staly"].AsBool();
}

// The recursive part of the query yields the user's drugs in rising order and then one null, which
// stops it: lines with drugs 5, 5 and 9 give 5, 9, null. The null in the array matches no drug,
// and a user without prescriptions gets an empty list. Compounded and deleted drugs are left out.
// A package id is cast only if it has 1 to 9 digits, so it fits an integer and other text becomes
// null instead of failing the query. OFFSET 0 keeps PostgreSQL from merging the payment lookup
// into the outer query.
void TfLekiPreferowane::Build()
{
    SetCaption("Leki preferowane");
    // The user's drugs are found by stepping from one to the next through the index of issuer and drug, so the read
    // costs a step per drug, not a line per prescription ever written; the drugs are then read by their keys.
    // Without the Pharmindex its payments are not looked up.
    Query(R"sql(
            WITH RECURSIVE prescribed (id_leku) AS (
                (SELECT id_leku FROM recepta_leki WHERE uzy_wyst = CAST(:iduzytk AS integer) ORDER BY id_leku LIMIT 1)
                UNION ALL
                SELECT (SELECT rl.id_leku FROM recepta_leki rl
                         WHERE rl.uzy_wyst = CAST(:iduzytk AS integer) AND rl.id_leku > p.id_leku
                         ORDER BY rl.id_leku LIMIT 1)
                  FROM prescribed p WHERE p.id_leku IS NOT NULL)
            SELECT l.czy_ilosc_slownie, l.czy_osobna_rec, l.dawka, l.id_bazyl, l.id_leku, l.id_pharmind,
                   l.id_pharm_package, l.ilosc_subst_czynnej, l.jednostka, l.jedn_subst_czynnej,
                   CAST(regexp_replace(l.nazwa, '</?su[bp]>', '', 'g') AS varchar(120)) AS nazwa,
                   l.nazwa_subst_czynnej, l.opakowanie, l.pojemnosc_opak, l.postac,
                   coalesce(l.id_pharmind, '') <> '' AS czy_pharmindex,
                   CASE WHEN CAST(:pharmindex AS boolean) THEN CAST(v.pays AS varchar(64))
                        ELSE CAST('' AS varchar(64)) END AS odplatnosc
              FROM lek l
              LEFT JOIN LATERAL (
                  SELECT v.pays FROM v_pharm_illness_payments v
                   WHERE CAST(:pharmindex AS boolean)
                     AND v.package_id = CAST(CASE WHEN l.id_pharm_package ~ '^[0-9]{1,9}$'
                                                  THEN l.id_pharm_package END AS integer)
                     AND EXISTS (SELECT FROM pharm_package p
                                  WHERE p.package_id = v.package_id AND CAST(p.product_id AS text) = l.id_pharmind)
                  OFFSET 0) v ON true
             WHERE l.czy_recepturowy = '0' AND NOT l.czy_usuniety
               AND l.id_leku = ANY (ARRAY(SELECT id_leku FROM prescribed)) --WHERE_COND
             ORDER BY upper(l.nazwa), upper(l.postac), upper(l.dawka), upper(l.opakowanie))sql")
        .FetchOnDemand();
    // When this is false, the lookup of payments finds no row and the CASE gives an empty text, so
    // the column odplatnosc is there either way.
    dsetMain.SetParam("pharmindex", TPF_Gabinet_FunDod::IsPharmindexInstalled());
    // The query uses this parameter twice, for the first drug and for each step to the next.
    dsetMain.SetParam("iduzytk", AppCtxGeneral().GetUserId());
    SearchNamesFromTheirBeginning();

    const std::vector<ListItem> kinds{
        {"Wszystkie leki", "*"},
        {"Leki własne", "W"},
        {"Leki z bazy BAZYL", "B"},
        {"Leki z bazy Pharmindex", "P"},
    };
    Action& dictionary = AddAction("Słownik leków własnych", [this] { ChooseFromDictionary(); }).Icon("document-open");
    SetContent(Column{
        SearchPanel(Row{"Rodzaj:", Choice{"rodzaj", kinds}.Width(22)}),
        DrugGrid({Col{"nazwa", 40, "Nazwa"}.Text(DisplayName),
                  {"opakowanie", 20, "Opakowanie"},
                  {"odplatnosc", 12, "Odpłatność"}})
            .Style(PharmindexRows),
        Row{Spacer{}, Button{dictionary}},
    });
    // The star stands for all kinds: it has no entry among the conditions of qbldrMainApply, so no
    // restriction is added.
    qbldrMain.AddField("rodzaj") = "*";
    qbldrMain.AddField("rodzaj_EXPR");
}

// The chosen kind is translated into an SQL condition on the ids of the drug, which must be in
// place before the base class applies the filter.
void TfLekiPreferowane::qbldrMainApply()
{
    // An own drug is one with neither id. The other two kinds test one id each, so a drug that had
    // both would be listed under both. coalesce makes a null id count as empty.
    static const std::map<QString, QString> kConditions{
        {"W", R"frag(coalesce(l.id_bazyl, '') = '' AND coalesce(l.id_pharmind, '') = '')frag"},
        {"B", R"frag(coalesce(l.id_bazyl, '') <> '')frag"},
        {"P", R"frag(coalesce(l.id_pharmind, '') <> '')frag"},
    };
    const auto kind = kConditions.find(qbldrMain["rodzaj"].AsString());
    qbldrMain["rodzaj_EXPR"] = kind == kConditions.end() ? QString() : kind->second;
    TfLekiBase::qbldrMainApply();
}

// No earlier dosage or package count is copied, because a row here stands for a drug and not for
// one prescription line. The used dosages and administrations are loaded instead, after the reload
// as in CopyLine.
void TfLekiPreferowane::FillDrug(const DataRow& row, TLek& drug)
{
    CopyOwnDrugColumns(row, drug);
    drug.ilosc_subst_czynnej = row["ilosc_subst_czynnej"].AsDecimal();
    drug.jedn_subst_czynnej = row["jedn_subst_czynnej"].AsString();
    drug.nazwa_subst_czynnej = row["nazwa_subst_czynnej"].AsString();
    ReloadFromPharmindex(drug, PatientId(), VisitId());
    drug.LoadUsedDosages();
    drug.LoadUsedAdministrations();
}

void TfLekiPreferowane::ChooseFromDictionary()
{
    ChooseFromOwnDrugs(*this, "QOLT&LEKI_WLASNE");
}

void TfLekiStale::Build()
{
    SetCaption("Stale podawane leki");
    // The two queries differ only in the payments. The second does not touch the Pharmindex tables
    // and gives an empty odplatnosc, so the grid and FillDrug work with either. A change to the
    // columns or to the choice of lines has to be made in both.
    if (TPF_Gabinet_FunDod::IsPharmindexInstalled())
        Query(R"sql(
            SELECT l.czy_ilosc_slownie, l.czy_recepturowy, l.dawka, l.id_bazyl, l.id_leku, l.id_pharmind,
                   l.id_pharm_package, l.ilosc_subst_czynnej, l.jednostka, l.jedn_subst_czynnej,
                   CAST(regexp_replace(l.nazwa, '</?su[bp]>', '', 'g') AS varchar(120)) AS nazwa,
                   l.nazwa_subst_czynnej, l.opakowanie, l.opis, l.pojemnosc_opak, l.postac, rl.czy_cito,
                   rl.czy_lek_typu_p, rl.czy_nie_zamieniac, rl.czy_osobna_rec, rl.dawkowanie_czestosc,
                   rl.dawkowanie_ilosc, rl.dawkowanie_jednostka, rl.ilosc_slownie, rl.ilosc_w_opak, rl.jedn_w_opak,
                   rl.liczba_opak, rl.podanie_czas, rl.podanie_sposob, rl.zalecenia,
                   coalesce(l.id_pharmind, '') <> '' AS czy_pharmindex, CAST(v.pays AS varchar(64)) AS odplatnosc
              FROM recepta_leki rl
              JOIN lek l USING (id_leku)
              LEFT JOIN LATERAL (
                  SELECT v.pays FROM v_pharm_illness_payments v
                   WHERE v.package_id = CAST(CASE WHEN l.id_pharm_package ~ '^[0-9]{1,9}$'
                                                  THEN l.id_pharm_package END AS integer)
                     AND EXISTS (SELECT FROM pharm_package p
                                  WHERE p.package_id = v.package_id AND CAST(p.product_id AS text) = l.id_pharmind)
                  OFFSET 0) v ON true
             WHERE rl.id_wpisu IN (SELECT max(rl1.id_wpisu) FROM recepta_leki rl1 JOIN recepta r1 USING (id_recepty)
                                    WHERE r1.id_pac = CAST(:idpac AS integer) AND rl1.czy_lek_staly
                                    GROUP BY rl1.id_leku)
             ORDER BY upper(l.nazwa), upper(l.postac), upper(l.dawka), upper(l.opakowanie))sql")
            .Link("idpac", Key{0});
    else
        Query(R"sql(
            SELECT l.czy_ilosc_slownie, l.czy_recepturowy, l.dawka, l.id_bazyl, l.id_leku, l.id_pharmind,
                   l.id_pharm_package, l.ilosc_subst_czynnej, l.jednostka, l.jedn_subst_czynnej,
                   CAST(regexp_replace(l.nazwa, '</?su[bp]>', '', 'g') AS varchar(120)) AS nazwa,
                   l.nazwa_subst_czynnej, l.opakowanie, l.opis, l.pojemnosc_opak, l.postac, rl.czy_cito,
                   rl.czy_lek_typu_p, rl.czy_nie_zamieniac, rl.czy_osobna_rec, rl.dawkowanie_czestosc,
                   rl.dawkowanie_ilosc, rl.dawkowanie_jednostka, rl.ilosc_slownie, rl.ilosc_w_opak, rl.jedn_w_opak,
                   rl.liczba_opak, rl.podanie_czas, rl.podanie_sposob, rl.zalecenia,
                   coalesce(l.id_pharmind, '') <> '' AS czy_pharmindex, CAST('' AS varchar(64)) AS odplatnosc
              FROM recepta_leki rl
              JOIN lek l USING (id_leku)
             WHERE rl.id_wpisu IN (SELECT max(rl1.id_wpisu) FROM recepta_leki rl1 JOIN recepta r1 USING (id_recepty)
                                    WHERE r1.id_pac = CAST(:idpac AS integer) AND rl1.czy_lek_staly
                                    GROUP BY rl1.id_leku)
             ORDER BY upper(l.nazwa), upper(l.postac), upper(l.dawka), upper(l.opakowanie))sql")
            .Link("idpac", Key{0});

    // The actions are created before SetContent, so the condition also has to hold up while there
    // is no grid.
    const auto selected = [this] { return grid_ && !grid_->SelectedRows().empty(); };
    Action& prescribe =
        AddAction("Przepisz zaznaczone", [this] { PrescribeSelected(); }).Icon("list-add").EnabledWhen([=, this] {
            return Allows(Op::Edit) && selected();
        });
    Action& end = AddAction("Usuń zaznaczone", [this] { EndSelected(); })
                      .Icon("list-remove")
                      .EnabledWhen(selected)
                      .VisibleWhen([] { return Rights().HasRight(Right::ChangeMedicalData); });
    // A plain click adds a row to the selection or takes it out. Both buttons work on the selected
    // rows, not on the current one.
    SetContent(Column{
        DrugGrid({Col{"nazwa", 40, "Nazwa"}.Text(DisplayName),
                  {"opakowanie", 20, "Opakowanie"},
                  {"odplatnosc", 12, "Odpłatnosc"}})
            .Style(PharmindexRows)
            .MultiSelect(GridSelection::ClickToggles)
            .WhenEmpty("Pacjent nie ma stale podawanych leków."),
        Row{Button{prescribe}, Button{end}, Spacer{}},
    });
}

void TfLekiStale::FillDrug(const DataRow& row, TLek& drug)
{
    CopyLine(row, drug, PatientId(), VisitId());
    // The query takes only lines with the flag and does not select it, so it is set here outright.
    drug.czy_lek_staly = true;
}

void TfLekiStale::PrescribeSelected()
{
    // The drugs are all filled before any is handed over, so an exception while one is being read
    // leaves nothing prescribed and the selection as it was.
    std::vector<TLek> drugs;
    for (const Bookmark& bookmark : grid_->SelectedRows()) {
        TLek drug;
        FillDrug(DataRow(Master(), bookmark), drug);
        drugs.push_back(std::move(drug));
    }
    // Cleared only after the loop, which takes its bookmarks from the selection.
    grid_->ClearSelection();
    ChooseDrugs(drugs);
}

void TfLekiStale::EndSelected()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć wybrane leki?"))
        return;
    // The ids are collected before the transaction, so the database work no longer depends on the
    // grid or its bookmarks.
    std::vector<int> ended;
    for (const Bookmark& bookmark : grid_->SelectedRows())
        ended.push_back(DataRow(Master(), bookmark)["id_leku"].AsInt());
    // One transaction for the whole selection: if clearing fails for one drug, the others keep
    // their flag too.
    db::InTransaction([&] {
        for (const int drug : ended)
            TLek::ClearChronicFlag(drug, PatientId());
    });
    // The drugs leave the list through the query, which finds no flagged line of them any more.
    RefreshData();
    grid_->ClearSelection();
}
