/*
 * Shows the settlement positions of a year and, in a second form, the archived versions of one
 * position. The main list is a fixed statement plus two condition texts: MainCondition from the
 * filter fields, SecondCondition from the user's data scope and the month row. Both are written
 * into the statement before each opening, and SummaryFilter joins the same texts to a shorter
 * head, so an activity can select the listed positions again by itself. The selection methods hand
 * on the current row, the marked rows and that filter.
 */
#include "settlement/forms/browses/positions_browse.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/postgres/sql_text.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/browses/positions_grid.h"
#include "settlement/logic/positions/grid_writes.h"

using namespace ui;

namespace {

constexpr int kPositionData = 1538;
constexpr int kArchive = 1618;
constexpr int kAgreementInBulk = 1539;

/// A packet is 500 rows: only what the list shows and what its rules and activities read is sent, not the position's
/// hundred columns.
constexpr auto kPositions = R"sql(
    SELECT o.dt_od, o.dt_do, o.kupon_rum_nr, CAST(pac.nazwisko || ' ' || pac.imiona AS varchar(120)) AS pacjent,
           pac.pesel, pac.id_pac, r.id_rozliczenia, r.id_rozl_kor, r.id_opi, r.idk_jos, r.umowa_nr, r.umowa_rok,
           r.miesiac, r.kod_prod, r.wyroznik, r.krotnosc, r.kod_jedn, r.data_od, r.data_do, r.nr_korekty,
           r.nr_inst_rum, r.v_status, r.podst_ubezp, r.miesiac_rozl, r.uzy_wprow, r.uzy_mod, r.umiejsc_uslug,
           r.umiejsc_pow, r.czy_usuniete, r.fl_korekta, r.status_potw, r.nr_generacji, r.nr_wersji_eksp,
           r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0)) AS waga, j.nazwa
      FROM v_ps_rozliczenia_new r, jos j, opieka o, pacjent pac
     WHERE j.idk_jos = r.idk_jos AND r.id_opi = o.id_opi AND o.id_pac = pac.id_pac
       AND r.umowa_rok = :umowa_rok
       /*LISTA_ROZL*/ /*@FILTER_COND_BEG0*/ /*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*/ /*@FILTER_COND_END1*/
     ORDER BY r.data_do, COALESCE(r.id_rozl_kor, r.id_rozliczenia) DESC)sql";

/// The head of the statement that the summary hands on; the shown list's conditions follow it.
const QString kSummaryHead = R"sql(
    SELECT r.ID_ROZLICZENIA FROM V_PS_ROZLICZENIA_NEW r, JOS j, OPIEKA o, PACJENT pac
     WHERE j.IDK_JOS = r.IDK_JOS AND r.ID_OPI = o.ID_OPI AND o.ID_PAC = pac.ID_PAC AND r.CZY_USUNIETE = '0' )sql";

// These boxes hold "1" or "0". Build and ActFilterClearExecute both put them back to "0", and
// MainCondition counts only "1" as ticked.
const char* const kBoxes[] = {"EXPR_VALUE_BEZ_NR_GEN", "EXPR_VALUE_KORYGOWANE", "EXPR_VALUE_KORYGUJACE",
                              "EXPR_VALUE_NIEUSUNIETE"};

/// The columns of both lists, the archive's version number after the position's id.
std::vector<GridColumn> PositionColumns(bool withVersion)
{
    std::vector<GridColumn> columns{
        {"kupon_rum_nr", 21, "Nr świadczenia"},
        {"pacjent", 30, "Pacjent"},
        {"pesel", 12, "PESEL"},
        {"umowa_nr", 22, "Umowa"},
        {"umowa_rok", 8, "Rok"},
        {"miesiac", 12, "Miesiąc", "QOLT&MIESIACE"},
        {"kod_prod", 16, "Produkt"},
        {"wyroznik", 6, "Wyr."},
        {"krotnosc", 13, "Krotność"},
        {"waga", 12, "Waga"},
        {"kod_jedn", 16, "Świadczenie"},
        {"data_od", 10, "Data od"},
        {"data_do", 10, "Data do"},
        {"nr_korekty", 10, "Nr korekty"},
        {"nr_inst_rum", 38, "Nr instalacji"},
        {"v_status", 20, "Status rozliczenia", "QOLT&PS_STATUS_POZ_ROZL"},
        InsuranceBasisColumn(65),
        {"miesiac_rozl", 12, "Miesiąc~rozliczeniowy", "QOLT&MIESIACE"},
        {"id_rozliczenia", 10, "Id rozliczenia"},
    };
    // Only the archive's statement returns nr_wersji, so the column cannot stand in the common
    // list above.
    if (withVersion)
        columns.push_back({"nr_wersji", 5, "Nr wersji"});
    columns.push_back({"id_rozl_kor", 10, "Id rozliczenia~korygowanego"});
    columns.push_back({"uzy_wprow", 20, "Wprowadził", "QOLT&UZYTK"});
    columns.push_back({"uzy_mod", 20, "Zmodyfikował", "QOLT&UZYTK"});
    std::ranges::copy(DentalColumns(), std::back_inserter(columns));
    return columns;
}

// Each value is passed through db::Literal because the result becomes part of the statement's
// text. An empty list gives an empty string, and IN () is a syntax error in PostgreSQL, so callers
// test for emptiness first.
QString InList(const QStringList& values)
{
    QStringList literals;
    for (const QString& value : values)
        literals << db::Literal(value);
    return literals.join(',');
}

} // namespace

void TfROZLDaneRozliczeniowe::Build()
{
    SetCaption("Dane rozliczeniowe");
    waitsForFilter = true;
    QString sql = kPositions;
    const QStringList ids = ListedIds();
    // Without ids the marker stays in the statement, where it is just an SQL comment and restricts
    // nothing.
    if (!ids.isEmpty())
        sql.replace("/*LISTA_ROZL*/", QString(" AND r.ID_ROZLICZENIA IN (%1) ").arg(ids.join(',')));
    // The year is bound as a parameter here, which is why SummaryFilter has to write it out
    // itself. In the statement's order a correction sorts under the id of the position it
    // corrects: among rows with the same end date, position 70 and its correction 85 both sort as
    // 70.
    Query(sql).Link("umowa_rok", Key{0}).FetchOnDemand();
    const QString year = GetKeyValue(0).AsString();

    TBrySQLQryBuilder& second = SecondFilter();
    second.Set("zakres", "0");
    // The list starts on the current month, unless the caller named positions: those may belong to
    // any month, so no month is preset.
    second.Set("EXPR_VALUE_MIES", ids.isEmpty() ? Variant(QString::number(Today().month())) : Variant());
    for (const char* box : kBoxes)
        Filter(box) = "0";
    // These hooks supply the two condition texts, so they are set before ApplyFilter at the end of
    // Build.
    qbldrMain.onGetWhereExpr = [this] { return MainCondition(); };
    second.onGetWhereExpr = [this] { return SecondCondition(); };

    SetFilter(Fields{
        {"&Nr świadczenia:", Text{"o.KUPON_RUM_NR__LIKE"}.UpperCase().Only("0123456789 ,")},
        {"Pa&cjent:", Lookup{"o.ID_PAC__EQ", "QOLT&PACJENCI"}},
        {"Mi&ejsce realizacji:", Combo{"r.IDK_JOS__EQ", "QOLT&JOS"}.AllowEmpty().Params(year)},
        {"&Umowa:", Combo{"r.UMOWA_NR__EQ", "QOLT&PS_UMOWY"}.AllowEmpty().Params(year).OnChange([this, year] {
             const QString contract = Filter("r.UMOWA_NR__EQ").AsString();
             // Choosing a contract drops the product and the service, which may not belong to it.
             // Emptying the contract keeps them.
             if (!contract.isEmpty()) {
                 Filter("r.kod_prod__EQ") = Variant::Null();
                 Filter("r.kod_jedn__EQ") = Variant::Null();
             }
             // Runs for an empty contract as well, so that the product lookup stops being limited
             // to the previous one.
             products_->SetParams({year, {}, contract});
         })},
        {"&Status rozliczenia:",
         Combo{"EXPR_VALUE_STATUS", "QOLT&PS_STATUS_POZ_ROZL"}.AllowEmpty().SortedBy(DictOrder::Code)},
        {"&Data końca realizacji od - do:", Row{Date{"r.DATA_DO__GE"}, "-", Date{"r.DATA_DO__LE"}}},
        {"&Id rozliczenia:", Text{"r.ID_ROZLICZENIA__IN"}.Only("0123456789 ,")},
        {"&Zakres świadczeń:",
         Lookup{"r.kod_prod__EQ", "QOLT&PS_PROD_KONTR"}.Params(year).As(products_).OnChange([this, year] {
             const QString product = Filter("r.kod_prod__EQ").AsString();
             // The same rule one level down: a newly chosen product drops the service, an emptied
             // one keeps it, and the service lookup follows the product either way.
             if (!product.isEmpty())
                 Filter("r.kod_jedn__EQ") = Variant::Null();
             units_->SetParams({year, product});
         })},
        {"Ś&wiadczenie:", Lookup{"r.kod_jedn__EQ", "QOLT&PS_PROD_JEDN"}.Params(year).As(units_)},
        Check{"EXPR_VALUE_BEZ_NR_GEN", "Tylko &bez nr generacji"},
        Check{"EXPR_VALUE_KORYGOWANE", "Pozycje kory&gowane"},
        Check{"EXPR_VALUE_KORYGUJACE", "Pozycje &korygujące"},
        Check{"EXPR_VALUE_NIEUSUNIETE", "Pozycje &nieusunięte"},
    });

    // With a list of ids the month row is left out, matching SecondCondition, which then ignores
    // the month.
    const Element months =
        ids.isEmpty()
            ? Element(Row{
                  "Warunki:", Choice{"zakres", {{"Miesiąc sprawozdawczy", "0"}, {"Miesiąc rozliczeniowy", "1"}}},
                  Combo{"EXPR_VALUE_MIES", "QOLT&MIESIACE"}.AllowEmpty().SortedBy(DictOrder::Code).Width(14), Spacer{}}
                          .Source(second))
            : Element();
    SetContent(Column{
        months,
        Grid(PositionColumns(false))
            .As(grid_)
            .MultiSelect()
            .Style(PositionRowStyle)
            .WhenEmpty("Brak pozycji rozliczeniowych.")
            .OnActivate([this] {
                // Activating a row goes through the same activity as the menu entry, but first
                // asks whether the position may be edited.
                if (HasRow() && TPF_RozlNfz_FunDod::CanModifyPosition(Master(), TPF_RozlNfz_FunDod::Purpose::Edit))
                    Flow().RunCallable(kPositionData, this);
            }),
    });
    ApplyFilter();
}

// Returns the position ids that the caller passed as extra 0. An empty result means no
// restriction, and Build, SecondCondition and SummaryFilter all read it that way, so they agree on
// whether the list is limited.
QStringList TfROZLDaneRozliczeniowe::ListedIds() const
{
    const Variant list = ExtraValue(0);
    if (list.IsBlank() || list.AsString() == u"0")
        return {};
    QStringList ids;
    // Only numbers go into the statement, whatever the caller has put into the list.
    for (const QString& item : list.AsString().split(QRegularExpression("[,; ]"), Qt::SkipEmptyParts)) {
        bool number = false;
        // The text is written back from the parsed number and anything unparsable is dropped: "12,
        // abc;007" gives 12 and 7.
        const qint64 id = item.toLongLong(&number);
        if (number)
            ids << QString::number(id);
    }
    return ids;
}

QString TfROZLDaneRozliczeniowe::GetFormTitle()
{
    return "Dane rozliczeniowe " + GetKeyValue(0).AsString();
}

void TfROZLDaneRozliczeniowe::ActFilterClearExecute()
{
    // The base class clears first; setting the boxes before it would let the clearing undo them.
    TfABFDSetsBrw::ActFilterClearExecute();
    for (const char* box : kBoxes)
        Filter(box) = "0";
}

void TfROZLDaneRozliczeniowe::datamgrMainOpenData()
{
    // Has to come before the base class opens the data, so that the statement carries the current
    // filter each time.
    WriteBothConditions(qbldrMain, SecondFilter());
    TfABFDSetsBrw::datamgrMainOpenData();
}

void TfROZLDaneRozliczeniowe::CloseData()
{
    // The selection is made of bookmarks into the open rows, so it is dropped before they go. The
    // grid is tested because data can be closed before Build has created it.
    if (grid_)
        grid_->ClearSelection();
    TfABFDSetsBrw::CloseData();
}

// Collects the conditions of the filter fields. The EXPR_VALUE_ fields name no column, so their
// meaning is spelled out here. The text uses the aliases r, o and pac, which kPositions and
// kSummaryHead must both keep.
QString TfROZLDaneRozliczeniowe::MainCondition()
{
    // Written with its values, so that the summary can hand on exactly what the list shows.
    QString where = qbldrMain.BuildWhereText();
    const auto add = [&](const QString& condition) { where = JoinWithSeparator(where, " AND ", condition); };
    const auto ticked = [this](const char* box) { return Filter(box).AsString() == u"1"; };
    if (ticked("EXPR_VALUE_BEZ_NR_GEN"))
        add(" r.NR_GENERACJI is null ");
    // The two boxes work together. Corrected alone asks for deleted rows that are not corrections
    // themselves; with the correcting box ticked too, deleted rows count whatever their
    // fl_korekta; correcting alone asks for fl_korekta 'T', deleted or not.
    if (ticked("EXPR_VALUE_KORYGOWANE"))
        add(ticked("EXPR_VALUE_KORYGUJACE") ? " r.czy_usuniete = '1' "
                                            : " r.czy_usuniete = '1'  AND r.fl_korekta = 'N' ");
    else if (ticked("EXPR_VALUE_KORYGUJACE"))
        add(" r.fl_korekta = 'T' ");
    // Added on top of the choice above. Together with EXPR_VALUE_KORYGOWANE it demands
    // czy_usuniete '1' and '0' at once, which no row meets.
    if (ticked("EXPR_VALUE_NIEUSUNIETE"))
        add(" r.czy_usuniete = '0' ");
    if (const QString status = Filter("EXPR_VALUE_STATUS").AsString(); !status.isEmpty()) {
        // A status ending in 0 stands for its whole group: 23 gives r.v_status = 23, while 20
        // gives LIKE '2%', which finds 20 to 29 and also a plain 2.
        if (status.toInt() % 10 != 0)
            add("r.v_status = " + db::Literal(status.toInt()));
        else
            add("CAST(r.v_status AS char(2)) LIKE " + db::Literal(status.left(1) + "%"));
    }
    return where;
}

// Because SummaryFilter uses this text too, the user's data scope also holds for whatever an
// activity does with the summary. A limit added only to the list's statement would not reach it.
QString TfROZLDaneRozliczeniowe::SecondCondition()
{
    QString where;
    const auto add = [&](const QString& condition) { where = JoinWithSeparator(where, " AND ", condition); };
    // The user's data scope before anything else.
    const DataScope& scope = Rights().Scope();
    // In SQL, NOT IN is not true for a null, so once units or products are excluded, rows without
    // a value in that column disappear as well.
    if (!scope.excludedUnits.isEmpty())
        add("o.idk_jos NOT IN (" + InList(scope.excludedUnits) + ")");
    if (!scope.barredProducts.isEmpty())
        add("r.kod_prod NOT IN (" + InList(scope.barredProducts) + ")");
    if (scope.executorOnly)
        add("o.id_lek_prow = " + db::Literal(AppCtxGeneral().GetUserId()));
    // Positions named by the caller are shown whatever their month. Otherwise a blank month means
    // the whole year, and zakres picks the column: "1" with month 3 gives r.miesiac_rozl = 3, any
    // other value gives r.miesiac = 3.
    if (ListedIds().isEmpty()) {
        const Variant month = SecondFilter()["EXPR_VALUE_MIES"].Value();
        if (!month.IsBlank())
            add(QString(SecondFilter()["zakres"].AsString() == u"1" ? "r.miesiac_rozl" : "r.miesiac") + " = " +
                db::Literal(month.AsInt()));
    }
    return where;
}

QString TfROZLDaneRozliczeniowe::SummaryFilter()
{
    // The head already demands CZY_USUNIETE = '0', so the summary leaves out deleted positions
    // even when the list shows them.
    QString sql = kSummaryHead;
    if (const QStringList ids = ListedIds(); !ids.isEmpty())
        sql += QString(" AND r.ID_ROZLICZENIA IN (%1) ").arg(ids.join(','));
    // An empty part is skipped, since a bare AND would break the statement.
    if (const QString main = MainCondition(); !main.trimmed().isEmpty())
        sql += " AND " + main;
    if (const QString second = SecondCondition(); !second.trimmed().isEmpty())
        sql += " AND " + second;
    // Written as a literal because the text leaves this form, and whoever runs it has no
    // :umowa_rok parameter to bind.
    return sql + " AND r.umowa_rok = " + db::Literal(GetKeyValue(0).AsInt());
}

void TfROZLDaneRozliczeniowe::RefreshAndRelocate()
{
    // Read before the reload, while the cursor still stands on the position. On an empty list
    // there is nothing to find again, so a plain refresh is enough.
    const Variant position = HasRow() ? Field("id_rozliczenia").Value() : Variant();
    if (position.IsBlank())
        RefreshData();
    else
        RefreshAndLocate("id_rozliczenia", {position});
}

bool TfROZLDaneRozliczeniowe::IsActivityCallEnabled(int code)
{
    switch (code) {
    // Corrections and deleted positions cannot be opened. This case and the archive's are decided
    // here without asking the base class.
    case kPositionData: return HasRow() && Field("id_rozl_kor").IsBlank() && Field("czy_usuniete") != "1";
    case kArchive: return HasRow() && !Field("nr_wersji_eksp").IsBlank();
    default: return TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
}

TStructuredData TfROZLDaneRozliczeniowe::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    if (HasRow())
        TPF_RozlNfz_FunDod::PutPosition(selection, {.position = Field("id_rozliczenia").Value(),
                                                    .year = GetKeyValue(0),
                                                    .visit = Field("id_opi").Value(),
                                                    .start = Field("dt_od").Value()});
    return selection;
}

TStructuredData TfROZLDaneRozliczeniowe::RetrieveAFData(TBryAFDataKind kind, int /*activityId*/)
{
    // Lower forms need only the position, its year, visit and start. Other kinds also get the end,
    // patient and unit, the marked rows and the summary.
    if (kind == TBryAFDataKind::LowerForms)
        return GetSelectionData();
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    int selected = 0;
    if (HasRow()) {
        TPF_RozlNfz_FunDod::PutPosition(selection, {.position = Field("id_rozliczenia").Value(),
                                                    .year = GetKeyValue(0),
                                                    .visit = Field("id_opi").Value(),
                                                    .start = Field("dt_od").Value(),
                                                    .end = Field("dt_do").Value(),
                                                    .patient = Field("id_pac").Value(),
                                                    .cell = Field("idk_jos").Value()});
        TStructuredData records = TStructuredData::CreateList("records");
        for (const Bookmark row : grid_->SelectedRows()) {
            // A bookmark that no longer points at a row is passed over and not counted either.
            if (!dsetMain.BookmarkValid(row))
                continue;
            // Counts each valid marked row before the test below, so the receiver can tell that
            // some were left out: five marked rows with one deleted among them give selected 5 and
            // four records.
            ++selected;
            const DataRow chosen(dsetMain, row);
            if (chosen["id_rozl_kor"].IsBlank() && chosen["czy_usuniete"] != "1")
                records.AddChild(
                    TStructuredData::CreateRecord("pozycje_rozl", {{"id_rozliczenia", chosen["id_rozliczenia"]}}));
        }
        // Added even when no marked row qualified, so with a current row the receiver finds a list
        // that may be empty.
        selection.AddChild(std::move(records));
    }
    // Stands outside the row test: an empty list still hands on its filter, with selected 0.
    selection.AddChild(TStructuredData::CreateRecord("summary", {{"filter", SummaryFilter()}, {"selected", selected}}));
    return selection;
}

void TfROZLDaneRozliczeniowe::SearchRow(const QString& text)
{
    LocateByPrefix(dsetMain, text, {"kupon_rum_nr", "pesel", "kod_prod", "kod_jedn", "pacjent"});
}

// Key 0 is the position's id here, not the year as in the main list. The rows are versions of that
// one position in ascending order, and there are no filter fields.
void TfROZLDaneRozliczeniowe_Arch::Build()
{
    SetCaption("Dane rozliczeniowe");
    Query(R"sql(
        SELECT r.v_status, r.id_opi, o.dt_od, r.id_rozliczenia, o.kupon_rum_nr, pac.id_pac,
               CAST(pac.nazwisko || ' ' || pac.imiona AS varchar(120)) AS pacjent, pac.pesel, r.*,
               r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0)) AS waga, j.nazwa, r.nr_wersji
          FROM v_ps_rozliczenia_arch r, jos j, opieka o, pacjent pac
         WHERE j.idk_jos = r.idk_jos AND r.id_opi = o.id_opi AND o.id_pac = pac.id_pac
           AND r.id_rozliczenia = :id_rozliczenia
         ORDER BY r.id_rozliczenia, r.nr_wersji)sql")
        .Link("id_rozliczenia", Key{0});
    SetContent(Grid(PositionColumns(true)).WhenEmpty("Brak wpisów w archiwum.").OnActivate([this] {
        if (HasRow() && TPF_RozlNfz_FunDod::CanModifyPosition(Master(), TPF_RozlNfz_FunDod::Purpose::Edit))
            Flow().RunCallable(kPositionData, this);
    }));
}

bool TfROZLDaneRozliczeniowe_Arch::IsActivityCallEnabled(int code)
{
    // Needs only a row; the main list's tests for corrections and deleted positions are not
    // applied to archived versions.
    return code == kPositionData ? HasRow() : TfABFDSetsBrw::IsActivityCallEnabled(code);
}

TStructuredData TfROZLDaneRozliczeniowe_Arch::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    if (HasRow()) {
        // The year comes from the row because this form has no year among its keys.
        TPF_RozlNfz_FunDod::PutPosition(selection, {.position = Field("id_rozliczenia").Value(),
                                                    .year = Field("umowa_rok").Value(),
                                                    .visit = Field("id_opi").Value(),
                                                    .start = Field("dt_od").Value()});
        // All rows share one position id, so the version number is what tells the called activity
        // which of them was chosen.
        selection.Put("PS_ROZLICZENIA/NR_WERSJI", Field("nr_wersji"));
    }
    return selection;
}

TStructuredData TfROZLDaneRozliczeniowe_Arch::RetrieveAFData(TBryAFDataKind kind, int /*activityId*/)
{
    TStructuredData selection = GetSelectionData();
    // Only a started activity gets the unit and the patient as well; other kinds receive the plain
    // selection.
    if (kind == TBryAFDataKind::StartedActivity && HasRow()) {
        selection.Put("PS_ROZLICZENIA/IDK_JOS", Field("idk_jos"));
        selection.Put("PS_ROZLICZENIA/ID_PAC", Field("id_pac"));
    }
    return selection;
}
