/*
 * Turns saved chart rows into filled chart controls or pictures. Read fetches the elements and
 * symbols of all requested charts and groups them in StoredCharts; Load then adds one chart's
 * elements to a control and hangs each element's symbols on it. DrawStoredCharts runs this through
 * a single hidden control, emptied before each chart and painted to an image after it. Read and
 * Load look definitions and attributes up in the global configuration, so it has to be loaded
 * first: DrawStoredCharts does that itself, while LoadStoredCharts leaves it to its caller.
 */
#include "dental/forms/chart/stored_charts.h"

#include "dental/forms/chart/dental_chart.h"
#include "dental/logic/configuration_loading.h"

#include "data/db.h"
#include "office/logic/history/dental_chart_pictures.h"

#include <map>

namespace {

// A symbol row not yet tied to the configuration: the attribute stays an id until Load looks it
// up, and the rest is already in the form that AddSymbol takes.
struct StoredSymbol {
    int element;
    int attribute;
    TDiag3BaseContainer::SymbolPlacement placement;
};

// Splits the aggregated placements of one symbol. A leading underscore, which the query in Read
// puts before rows with aktywny = 1, becomes the flag and is cut off: "_A;B" gives {A, true} and
// {B, false}. Empty text gives an empty list.
TSymbItemUmiejscowienia Placements(const QString& text)
{
    TSymbItemUmiejscowienia placements;
    for (const QString& item : text.split(u';', Qt::SkipEmptyParts))
        placements.push_back(item.startsWith(u'_') ? TSymbItemUmiejscowienie{item.mid(1), true}
                                                   : TSymbItemUmiejscowienie{item, false});
    return placements;
}

/// The rows of some charts, read together.
struct StoredCharts {
    /// The elements of each chart, in their order.
    std::map<int, std::vector<TDiagramZebowy3::ElementSpec>> elements;
    // Keyed by id_elem, not by chart. Equal keys keep the order of insertion, so the symbols of an
    // element stay in the id_skl order of the query.
    std::multimap<int, StoredSymbol> symbols;
};

// Runs one statement for the elements and one for the symbols, whatever the number of charts, and
// groups the rows in memory. A chart without elements gets no entry in the map.
StoredCharts Read(const std::vector<int>& charts)
{
    const Diag3Configuration& configuration = gDiag3Config();
    StoredCharts stored;
    const db::Result elements = db::Rows(R"sql(
        SELECT id_diagramu, id_elem, umsc_od, umsc_do, rodzaj, def_zab_id, def_korzen_id, czy_mleczny, czy_dod, lp,
               x, y, brakkorony, brakkorzenia
          FROM diag3_elem WHERE id_diagramu = ANY(CAST(:0 AS integer[])) ORDER BY id_diagramu, id_elem)sql",
                                         charts);
    // By the columns' places: a history reads thousands of these.
    const auto cell = [&](int row, int column) { return elements.Value(row, column); };
    // Keeps NULL apart from 0, since 0 is a possible coordinate; the caller decides what an absent
    // number becomes, such as -1 for lp.
    const auto number = [&](int row, int column) {
        return elements.IsNull(row, column) ? std::nullopt : std::optional<int>(cell(row, column).AsInt());
    };
    const auto flag = [&](int row, int column) { return elements.RawText(row, column) == "1"; };
    // A NULL column gives a null definition without a lookup; an element may have a crown, a root,
    // or both.
    const auto definition = [&](int row, int column) {
        return elements.IsNull(row, column) ? nullptr : configuration.FindById(cell(row, column).AsInt());
    };
    for (int row = 0; row < elements.RowCount(); ++row)
        stored.elements[cell(row, 0).AsInt()].push_back({.id = cell(row, 1).AsInt(),
                                                         .from = cell(row, 2).AsString(),
                                                         .to = cell(row, 3).AsString(),
                                                         .kind = StrToKontenerType(cell(row, 4).AsString()),
                                                         .crown = definition(row, 5),
                                                         .root = definition(row, 6),
                                                         .milk = flag(row, 7),
                                                         .supernumerary = flag(row, 8),
                                                         .lp = number(row, 9).value_or(-1),
                                                         .x = number(row, 10),
                                                         .y = number(row, 11),
                                                         .crownMissing = flag(row, 12),
                                                         .rootMissing = flag(row, 13),
                                                         .redraw = false});
    // Surfaces and placements are each gathered into one text per symbol before the join. Joined
    // directly, a symbol with two surfaces and three placements would come back as six rows and be
    // added six times.
    for (const db::Row& row : db::Rows(R"sql(
            WITH s AS (
                SELECT s.id_elem, s.id_skl, s.id_atrybut, s.x, s.y, s.krotnosc, s.lp, s.dt_wprow
                  FROM diag3_elem_skl s JOIN diag3_elem e ON e.id_elem = s.id_elem
                 WHERE e.id_diagramu = ANY(CAST(:0 AS integer[])))
            SELECT s.*, p.elem_spow, u.elem_umsc
              FROM s
              LEFT JOIN (SELECT id_skl, string_agg(pow, ';') AS elem_spow FROM diag3_elem_spow
                          WHERE id_skl IN (SELECT id_skl FROM s) GROUP BY id_skl) p ON p.id_skl = s.id_skl
              LEFT JOIN (SELECT id_skl,
                                string_agg(CASE WHEN aktywny = 1 THEN '_' ELSE '' END || umiejscowienie, ';') AS elem_umsc
                           FROM diag3_elem_umsc WHERE id_skl IN (SELECT id_skl FROM s) GROUP BY id_skl) u
                ON u.id_skl = s.id_skl
             ORDER BY s.id_elem, s.id_skl)sql",
                                       charts)) {
        TDiag3BaseContainer::SymbolPlacement placement{
            .surfaces = row["elem_spow"].AsString().split(u';', Qt::SkipEmptyParts),
            .entered = row["dt_wprow"].IsBlank() ? QDateTime() : row["dt_wprow"].AsDateTime(),
            .x = row["x"].IsBlank() ? std::nullopt : std::optional<int>(row["x"].AsInt()),
            .y = row["y"].IsBlank() ? std::nullopt : std::optional<int>(row["y"].AsInt()),
            .id = row["id_skl"].AsInt(),
            .multiplicity = row["krotnosc"].IsBlank() ? -1 : row["krotnosc"].AsInt(),
            .lp = row["lp"].IsBlank() ? -1 : row["lp"].AsInt(),
            .placements = Placements(row["elem_umsc"].AsString()),
            .redraw = false};
        stored.symbols.emplace(row["id_elem"].AsInt(),
                               StoredSymbol{row["id_elem"].AsInt(), row["id_atrybut"].AsInt(), std::move(placement)});
    }
    return stored;
}

/// The elements of one chart, with their symbols.
void Load(TDiagramZebowy3& chart, const StoredCharts& stored, int id)
{
    const Diag3Configuration& configuration = gDiag3Config();
    const auto elements = stored.elements.find(id);
    // A chart without stored elements leaves the control as it was; DrawStoredCharts still paints
    // a picture for it.
    if (elements == stored.elements.end())
        return;
    for (const TDiagramZebowy3::ElementSpec& element : elements->second) {
        TDiag3BaseContainer& container = chart.AddElement(element);
        // The symbols are found through the container's IdElem, so it must equal the id_elem of
        // the stored row.
        const auto [first, last] = stored.symbols.equal_range(container.IdElem);
        for (auto symbol = first; symbol != last; ++symbol)
            if (TDZSymAtrybut* attribute = configuration.FindAttributeById(symbol->second.attribute))
                container.AddSymbol(*attribute, symbol->second.placement);
        // Elements and symbols are added with redraw off, so each container is drawn once, after
        // its last symbol.
        container.Redraw();
    }
}

} // namespace

// Only adds: containers already in the control stay, and an id given twice has its elements added
// twice.
void LoadStoredCharts(TDiagramZebowy3& chart, const std::vector<int>& charts)
{
    const StoredCharts stored = Read(charts);
    for (const int id : charts)
        Load(chart, stored, id);
}

std::vector<QImage> DrawStoredCharts(const std::vector<int>& charts)
{
    // Must come before Read, which resolves crown and root definitions while it goes through the
    // rows.
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Silent);
    // One control for every chart of the history.
    TDiagramZebowy3 hidden;
    hidden.setAttribute(Qt::WA_DontShowOnScreen);
    std::vector<QImage> pictures;
    const StoredCharts stored = Read(charts);
    for (const int id : charts) {
        // Load only adds, so without this each picture would also show the charts drawn before it.
        hidden.ClearContainers();
        Load(hidden, stored, id);
        // One picture is pushed for every id, even for an empty chart, so the picture at index i
        // belongs to charts[i].
        pictures.push_back(hidden.PaintToBitmap());
    }
    return pictures;
}

DentalChartPictures StoredChartPictures()
{
    return {.draw = DrawStoredCharts, .size = {TDiagramZebowy3::kWidth, TDiagramZebowy3::kHeight}};
}
