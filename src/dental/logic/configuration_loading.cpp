/*
 * Builds the chart configuration from the dictionary tables and makes it the current one.
 * LoadConfiguration returns at once while the loaded flag is set; otherwise a Loader fills a new
 * Diag3Configuration table by table. Rows of child tables are grouped by key, or matched to their
 * owner through a lookup, so no query runs per definition or symbol. Pictures go into the global
 * store, and the Loader remembers their indexes for the length of one load. The new configuration
 * replaces the old one after it is complete, and the flag is set last.
 */
#include "dental/logic/configuration_loading.h"

#include "dental/logic/configuration.h"

#include "data/db.h"
#include "platform/ui/dialogs/progress.h"

#include <QHash>

#include <map>

namespace TStom_FunDod {

namespace {

/// A handful of statements for the whole configuration, however many definitions and symbols it holds.
class Loader {
public:
    explicit Loader(bool showProgress) : showProgress_(showProgress) {}

    // Definitions have to be loaded before symbols, because a symbol looks up its definition in
    // the configuration being filled. An exception from any step destroys the partly built
    // configuration; pictures already added stay in the store.
    std::unique_ptr<Diag3Configuration> Load()
    {
        auto configuration = std::make_unique<Diag3Configuration>();
        LoadMasks(*configuration);
        LoadDefinitions(*configuration);
        LoadSymbols(*configuration);
        LoadLayers(*configuration);
        LoadViews(*configuration);
        return configuration;
    }

private:
    // Called once per mask, definition, symbol, layer and view. LoadConfiguration sums the row
    // counts of the same five tables for the length of the bar, so a Step added for another table
    // needs its count added there too.
    void Step()
    {
        if (showProgress_)
            StepProgress();
    }

    /// -1 for an empty text or one that is no picture. A picture used twice is decoded once.
    int LoadImageIndex(const Variant& id, const Variant& text)
    {
        // The pictures come through left joins, so an id whose picture row does not exist arrives
        // with a blank text and ends here as well.
        if (id.IsBlank() || text.IsBlank())
            return -1;
        const auto found = images_.constFind(id.AsInt());
        if (found != images_.cend())
            return *found;
        const QImage image = Base64ToBitmap(text.AsString());
        // A text that cannot be decoded is remembered as -1 like any other result, so a bad
        // picture shared by several rows is tried once per load.
        const int index = image.isNull() ? -1 : gDiag3ImageList().AddImage(image);
        images_.insert(id.AsInt(), index);
        return index;
    }

    // Blank counts as false, and so does everything but "1" once surrounding spaces are trimmed.
    static bool Flag(const Variant& value) { return !value.IsBlank() && value.AsString().trimmed() == "1"; }

    void LoadMasks(Diag3Configuration& configuration)
    {
        // Collected first, so that each surface below takes its placements in one step. A surface
        // without any gets an empty list, and codes that have no row in diag3_pow_msk are left out
        // of the configuration.
        std::map<QString, std::vector<TDZPowOznItem>> bySurface;
        for (const db::Row& row : db::Rows(R"sql(
                SELECT pow, umiejscowienie, kodwysw, kodrozl FROM diag3_def_pow ORDER BY pow, umiejscowienie)sql"))
            bySurface[row["pow"].AsString()].push_back({row["umiejscowienie"].AsString(), row["pow"].AsString(),
                                                        row["kodwysw"].AsString(), row["kodrozl"].AsString()});
        for (const db::Row& row : db::Rows(R"sql(SELECT pow, kolor FROM diag3_pow_msk ORDER BY pow)sql")) {
            TDZPowOznacz surface;
            surface.Pow = row["pow"].AsString();
            // Converted to the form in which picture pixels are read, with red and blue changing
            // places: a stored 255 has its low byte full and becomes pure red, opaque.
            surface.Kolor = ColourFromStored(row["kolor"].AsInt()).rgb();
            surface.items = bySurface[surface.Pow];
            configuration.masks.surfaces.push_back(std::move(surface));
            Step();
        }
    }

    void LoadDefinitions(Diag3Configuration& configuration)
    {
        // Placements are trimmed and put in upper case by the query, and grouped by definition id
        // before the definitions are read. A definition without placements gets an empty list.
        std::map<int, QStringList> placements;
        for (const db::Row& row : db::Rows(R"sql(
                SELECT id_def, upper(trim(umiejscowienie)) AS umiejscowienie FROM diag3_def_umsc
                 ORDER BY id_def, umiejscowienie)sql"))
            placements[row["id_def"].AsInt()] << row["umiejscowienie"].AsString();

        // One statement brings all five pictures of a definition. The left joins keep a definition
        // that lacks some of them; those become -1.
        for (const db::Row& row : db::Rows(R"sql(
                SELECT d.id_def, d.kod, d.nazwa, d.rodzaj, d.rodzaj_umsc, d.typ_umsc, d.czy_mleczny,
                       d.glowny, og.obraz AS o_glowny, d.siatka, os.obraz AS o_siatka, d.maska, om.obraz AS o_maska,
                       d.kontur, ok.obraz AS o_kontur, d.brak, ob.obraz AS o_brak
                  FROM diag3_def d
                  LEFT JOIN diag3_obraz og ON og.id_obrazu = d.glowny
                  LEFT JOIN diag3_obraz os ON os.id_obrazu = d.siatka
                  LEFT JOIN diag3_obraz om ON om.id_obrazu = d.maska
                  LEFT JOIN diag3_obraz ok ON ok.id_obrazu = d.kontur
                  LEFT JOIN diag3_obraz ob ON ob.id_obrazu = d.brak
                 ORDER BY d.kod, d.id_def)sql")) {
            auto definition = std::make_unique<TDiag3DefObj>();
            definition->IdDef = row["id_def"].AsInt();
            definition->Kod = row["kod"].AsString();
            definition->Nazwa = row["nazwa"].AsString();
            definition->Rodzaj = StrToElementType(row["rodzaj"].AsString());
            definition->RodzajUmsc = StrToRodzajUmiejsc(row["rodzaj_umsc"].AsString());
            definition->TypUmsc = row["typ_umsc"].AsString() == "1";
            definition->CzyMleczny = Flag(row["czy_mleczny"]);
            // The values follow the declaration order of Pictures: glowny, siatka, maska, kontur,
            // brak. All five are plain ints, so a swapped pair would still compile and show the
            // wrong picture.
            definition->lower = {LoadImageIndex(row["glowny"], row["o_glowny"]), LoadImageIndex(row["siatka"], row["o_siatka"]),
                                 LoadImageIndex(row["maska"], row["o_maska"]), LoadImageIndex(row["kontur"], row["o_kontur"]),
                                 LoadImageIndex(row["brak"], row["o_brak"])};
            definition->Umiejscowienia = placements[definition->IdDef];
            configuration.definitions.push_back(std::move(definition));
            Step();
        }

        // Runs after the loop above because the surfaces are added to definitions already in the
        // configuration. A row whose definition is not found there is skipped.
        for (const db::Row& row : db::Rows(R"sql(
                SELECT p.id_def, p.pow, p.kontur, ok.obraz AS o_kontur, p.konturszcz, os.obraz AS o_konturszcz
                  FROM diag3_def_powlist p
                  LEFT JOIN diag3_obraz ok ON ok.id_obrazu = p.kontur
                  LEFT JOIN diag3_obraz os ON os.id_obrazu = p.konturszcz
                 ORDER BY p.id_def, p.pow)sql"))
            if (TDiag3DefObj* definition = configuration.FindById(row["id_def"].AsInt()))
                definition->AddPowObj(row["pow"].AsString(), LoadImageIndex(row["kontur"], row["o_kontur"]),
                                      LoadImageIndex(row["konturszcz"], row["o_konturszcz"]));
    }

    // Works in three passes: the symbols, then their attributes, then the exclusions. The last two
    // find their symbol by id among those loaded in the first.
    void LoadSymbols(Diag3Configuration& configuration)
    {
        for (const db::Row& row : db::Rows(R"sql(
                SELECT s.id_symbol, s.kod, s.nazwa, s.rodzaj, s.kod_warstwy, s.valign, s.halign, s.id_def,
                       s.obraz_poj_id, o1.obraz AS o_poj_id, s.obraz_wiel_id, o2.obraz AS o_wiel_id,
                       s.obraz_poj_szcz, o3.obraz AS o_poj_szcz, s.obraz_wiel_szcz, o4.obraz AS o_wiel_szcz,
                       s.ikona, o5.obraz AS o_ikona, s.czy_brak_z, s.czy_brak_k, s.wym_korona, s.wym_korzen,
                       s.blok_korona, s.blok_korzen, s.algorytm, s.autokrotnosc
                  FROM diag3_symbol s
                  LEFT JOIN diag3_obraz o1 ON o1.id_obrazu = s.obraz_poj_id
                  LEFT JOIN diag3_obraz o2 ON o2.id_obrazu = s.obraz_wiel_id
                  LEFT JOIN diag3_obraz o3 ON o3.id_obrazu = s.obraz_poj_szcz
                  LEFT JOIN diag3_obraz o4 ON o4.id_obrazu = s.obraz_wiel_szcz
                  LEFT JOIN diag3_obraz o5 ON o5.id_obrazu = s.ikona
                 ORDER BY s.lp, s.kod, s.id_symbol)sql")) {
            auto symbol = std::make_unique<TDZSymbolItem>();
            symbol->IdSymbol = row["id_symbol"].AsInt();
            symbol->Kod = row["kod"].AsString();
            symbol->Nazwa = row["nazwa"].AsString();
            symbol->Rodzaj = StrToSymbRodzaj(row["rodzaj"].AsString());
            symbol->KodWarstwy = row["kod_warstwy"].AsString();
            symbol->VAlign = StrToVAlign(row["valign"].AsString());
            symbol->HAlign = StrToHAlign(row["halign"].AsString());
            // Stays null for a symbol without a definition. The pointer is not owned: the
            // definition belongs to the same configuration, which has to outlive its use.
            if (!row["id_def"].IsBlank())
                symbol->Definicja = configuration.FindById(row["id_def"].AsInt());
            symbol->ObrPojId = LoadImageIndex(row["obraz_poj_id"], row["o_poj_id"]);
            symbol->ObrWielId = LoadImageIndex(row["obraz_wiel_id"], row["o_wiel_id"]);
            symbol->ObrPojSzcz = LoadImageIndex(row["obraz_poj_szcz"], row["o_poj_szcz"]);
            symbol->ObrWielSzcz = LoadImageIndex(row["obraz_wiel_szcz"], row["o_wiel_szcz"]);
            symbol->ObrIkona = LoadImageIndex(row["ikona"], row["o_ikona"]);
            // Has to come after the four jaw pictures are set, since it decides by which of them
            // are still -1. With ObrPojId 12 and ObrPojSzcz -1, the upper picture becomes a mirror
            // of picture 12.
            symbol->MirrorMissingUpperPictures();
            symbol->CzyBrakZ = Flag(row["czy_brak_z"]);
            symbol->CzyBrakK = Flag(row["czy_brak_k"]);
            symbol->WymKorona = Flag(row["wym_korona"]);
            symbol->WymKorzen = Flag(row["wym_korzen"]);
            symbol->BlokKorona = Flag(row["blok_korona"]);
            symbol->BlokKorzen = Flag(row["blok_korzen"]);
            // A blank algorithm is read as number 0.
            symbol->Algorytm = IntToAlgorytm(row["algorytm"].IsBlank() ? 0 : row["algorytm"].AsInt());
            symbol->AutoKrotnosc = Flag(row["autokrotnosc"]);
            configuration.symbols.push_back(std::move(symbol));
            Step();
        }

        // Built when the symbol list is complete. The list holds unique_ptrs, so these addresses
        // stay the same even if the vector itself moves its storage.
        std::map<int, TDZSymbolItem*> byId;
        for (const auto& symbol : configuration.symbols)
            byId.emplace(symbol->IdSymbol, symbol.get());

        for (const db::Row& row : db::Rows(R"sql(
                SELECT a.id_symbol, a.id_atrybut, a.kod_atrybut, a.nazwa, a.kolor, a.id_obrazu, ao.obraz AS o_atr,
                       a.waznosc, a.kod_proc, a.kod_jedn, a.id_uslugi
                  FROM diag3_atr a
                  LEFT JOIN diag3_obraz ao ON ao.id_obrazu = a.id_obrazu
                 ORDER BY a.id_symbol, a.lp, a.kod_atrybut)sql")) {
            // An attribute whose symbol was not loaded is dropped, as there is nothing to own it.
            const auto owner = byId.find(row["id_symbol"].AsInt());
            if (owner == byId.end())
                continue;
            auto attribute = std::make_unique<TDZSymAtrybut>();
            // Link back to the owner. The symbol owns the attribute, so the two go together when
            // the configuration is destroyed.
            attribute->Symbol = owner->second;
            attribute->IdAtrybut = row["id_atrybut"].AsInt();
            attribute->KodAtrybut = row["kod_atrybut"].AsString();
            attribute->Nazwa = row["nazwa"].AsString();
            // A blank colour becomes 0, which is black.
            attribute->Kolor = ColourFromStored(row["kolor"].IsBlank() ? 0 : row["kolor"].AsInt());
            attribute->ObrazIdx = LoadImageIndex(row["id_obrazu"], row["o_atr"]);
            bool isNumber = false;
            // toInt gives 0 for a text that is no number, so the flag is needed to tell a real 0
            // from a missing value: "12" gives 12, "0" gives 0, and an empty or other text gives
            // -1, no expiry.
            const int validity = row["waznosc"].AsString().trimmed().toInt(&isNumber);
            attribute->Waznosc = isNumber ? validity : -1;
            attribute->KodProc = row["kod_proc"].AsString();
            attribute->KodJedn = row["kod_jedn"].AsString();
            attribute->IdUslugi = row["id_uslugi"].IsBlank() ? 0 : row["id_uslugi"].AsInt();
            owner->second->Atrybuty.push_back(std::move(attribute));
        }

        // Exclusion works both ways.
        for (const db::Row& row : db::Rows(R"sql(
                SELECT w.id_symbol, s.kod FROM diag3_symb_wykl w JOIN diag3_symbol s ON s.id_symbol = w.id_wykl
                UNION
                SELECT w.id_wykl, s.kod FROM diag3_symb_wykl w JOIN diag3_symbol s ON s.id_symbol = w.id_symbol
                 ORDER BY 1, 2)sql")) {
            // The columns are read by position because the two halves of the UNION name the first
            // one differently. A stored pair of symbols 3 and 5 yields two rows, so 3 lists the
            // code of 5 and 5 that of 3. UNION drops repeated rows, so a pair entered in both
            // directions still gives each code once.
            const auto owner = byId.find(row[0].AsInt());
            if (owner != byId.end())
                owner->second->Wykluczenia << row[1].AsString();
        }
    }

    void LoadLayers(Diag3Configuration& configuration)
    {
        // The codes of each layer's symbols, grouped by layer code. Symbols without a layer are
        // left out by the query.
        std::map<QString, QStringList> symbols;
        for (const db::Row& row : db::Rows(R"sql(
                SELECT kod_warstwy, kod FROM diag3_symbol WHERE kod_warstwy IS NOT NULL ORDER BY kod_warstwy, kod)sql"))
            symbols[row["kod_warstwy"].AsString()] << row["kod"].AsString();
        // The descending priority of this query is what gives the configuration's layer list its
        // drawing order; nothing sorts it afterwards.
        for (const db::Row& row : db::Rows(R"sql(
                SELECT kod, nazwa, priorytet, tryb_podst, tryb_spec FROM diag3_warstwa
                 ORDER BY priorytet DESC, kod)sql")) {
            TDZWarstwaItem layer;
            layer.Kod = row["kod"].AsString();
            layer.Nazwa = row["nazwa"].AsString();
            layer.Priorytet = row["priorytet"].IsBlank() ? 0 : row["priorytet"].AsInt();
            layer.TrybPodst = Flag(row["tryb_podst"]);
            layer.TrybSpec = Flag(row["tryb_spec"]);
            // The codes are matched exactly here, case included. A layer that no symbol names gets
            // an empty list.
            layer.Symbole = symbols[layer.Kod];
            configuration.layers.push_back(std::move(layer));
            Step();
        }
    }

    void LoadViews(Diag3Configuration& configuration)
    {
        // The join leaves out layer codes that have no row in diag3_warstwa and supplies the
        // priority, so each view lists its layers in the same order as the configuration does.
        std::map<QString, QStringList> layers;
        for (const db::Row& row : db::Rows(R"sql(
                SELECT s.kod_widoku, s.kod_warstwy FROM diag3_widok_skl s
                  JOIN diag3_warstwa w ON w.kod = s.kod_warstwy
                 ORDER BY s.kod_widoku, w.priorytet DESC, w.kod)sql"))
            layers[row["kod_widoku"].AsString()] << row["kod_warstwy"].AsString();
        for (const db::Row& row : db::Rows(R"sql(SELECT kod, nazwa FROM diag3_widok ORDER BY kod)sql")) {
            TDZWidokItem view;
            view.Kod = row["kod"].AsString();
            view.Nazwa = row["nazwa"].AsString();
            view.Warstwy = layers[view.Kod];
            configuration.views.push_back(std::move(view));
            Step();
        }
    }

    bool showProgress_;
    // Picture id in diag3_obraz to index in the picture store, or -1. It lives as long as the
    // Loader, so a reload decodes the pictures again and picks up changed ones under new indexes,
    // while the old indexes go on serving the earlier configuration.
    QHash<int, int> images_;
};

} // namespace

void LoadConfiguration(Progress progress)
{
    if (gDiag3ConfigLoaded())
        return;
    const bool shown = progress == Progress::Shown;
    // The optional keeps the window open until the function returns or throws, and stays empty for
    // a silent load, which also spares the counting query.
    std::optional<ScopedProgress> window;
    if (shown)
        window.emplace("Trwa inicjowanie konfiguracji modułu stomatologia", db::Scalar<int>(R"sql(
            SELECT (SELECT count(*) FROM diag3_pow_msk) + (SELECT count(*) FROM diag3_def)
                 + (SELECT count(*) FROM diag3_symbol) + (SELECT count(*) FROM diag3_warstwa)
                 + (SELECT count(*) FROM diag3_widok))sql"));
    // Everything is read into a separate object, so open charts go on using the current
    // configuration while this runs.
    std::unique_ptr<Diag3Configuration> configuration = Loader(shown).Load();
    // The message handler belongs to the screens, not to the tables.
    configuration->masks.FDiagPokazWiadomoscHnd = gDiag3Config().masks.FDiagPokazWiadomoscHnd;
    // The handler had to be copied before this call, because afterwards gDiag3Config() gives the
    // new configuration. The flag follows last: an exception anywhere above leaves it false.
    ReplaceDiag3Config(std::move(configuration));
    gDiag3ConfigLoaded() = true;
}

// Only lowers the flag. The current configuration stays in place until the next LoadConfiguration
// succeeds.
void InvalidateConfiguration()
{
    gDiag3ConfigLoaded() = false;
}

} // namespace TStom_FunDod
