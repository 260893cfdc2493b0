/*
 * Drives the screens where views, layers, graphics, surfaces, diagram elements and symbols are
 * defined, and checks what ends up in the diag3 tables. A screen test opens a shell, enters a
 * dictionary from the menu, picks a grid row or starts a new record with F7, edits the lower form
 * and saves with F9. The result is then read back by SQL, so a check does not rest on what the
 * form displays. Messages, dialogs and file choices have to be announced before the click or key
 * that brings them up. The last test carries one graphic through a symbol and a visit's chart to
 * the refused deletions.
 */
#include "core/activities/flow.h"
#include "data/db.h"
#include "dental/forms/dictionaries/elements.h"
#include "dental/forms/dictionaries/surfaces.h"
#include "dental/forms/dictionaries/symbols.h"
#include "dental/forms/dictionaries/views_layers.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration.h"
#include "dental/package.h"
#include "forms/controls/icon_palette.h"
#include "forms/controls/paired_lists.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"
#include "support/screens/shell.h"

#include <QImage>

namespace {

// Keeps the order of the list, so comparing the result with a fixed list also checks the order. A
// caller that cares only about the content sorts first.
QStringList Codes(const std::vector<PairedLists::Item>& items)
{
    QStringList codes;
    for (const PairedLists::Item& item : items)
        codes << item.code;
    return codes;
}

// Takes the first column of the query and ignores others. Rows stay in query order, so the callers
// end their SQL with ORDER BY to make comparisons repeatable; no rows give an empty list.
QStringList Column(const QString& sql)
{
    QStringList values;
    for (const db::Row& row : db::Rows(sql))
        values << row[0].AsString();
    return values;
}

/// A plain picture saved as a bitmap in the scratch folder: its path.
QString SavedBitmap(const QString& name, QSize size, Qt::GlobalColor colour)
{
    const QString file = ScratchFolder() + "/" + name;
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(colour);
    // The format is named outright, so it does not depend on the extension in the file name. A
    // failed save is recorded, but the path is still returned and the test goes on.
    EXPECT_TRUE(picture.save(file, "BMP"));
    return file;
}

/// In the graphics' dictionary, a new graphic read from the file.
void ReadNewGraphic(RunningShell& shell, const QString& file)
{
    shell.Press("F7");
    // The file has to be chosen before the click, because the click is what asks for it.
    ChooseFile(file);
    shell.LowerForm().Click("wczytaj obrazek");
}

} // namespace

TEST_F(DemoTest, AViewIsSavedWithTheLayersChosenAndANewOneStartsWithNone)
{
    RunningShell shell({TPF_Stomatologia});
    shell.Click("Definicja widoków");
    shell.Grid().Select("Leczenie");
    shell.LowerForm().Fill("Nazwa:", "Leczenie i stan");
    // The cast is to a reference, so a form of another type throws here instead of giving a null
    // pointer. The same form object serves the edited view and, after F7, the new one.
    auto& lower = dynamic_cast<TfStomatologia_Widoki_aux&>(*Flow().CurrentActivity()->extraForms.at(0));
    EXPECT_EQ(Codes(lower.Layers().Chosen()), QStringList({"LECZ"}));
    lower.Layers().Choose(PairedLists::Move::All);
    shell.Press("F9");
    EXPECT_EQ(Column("SELECT kod_warstwy FROM diag3_widok_skl WHERE kod_widoku = 'LECZ' ORDER BY 1"),
              QStringList({"LECZ", "STAN"}));
    EXPECT_EQ(shell.Grid().Cell("Nazwa"), "Leczenie i stan");

    shell.Press("F7");
    // The view just saved had both layers chosen, so an empty list shows that F7 cleared the
    // choice instead of carrying it over.
    EXPECT_TRUE(lower.Layers().Chosen().empty());
    EXPECT_EQ(Codes(lower.Layers().Available()), QStringList({"LECZ", "STAN"}));
    // The code is typed in small letters and looked up below as PUSTY: saving turns it into
    // capitals.
    shell.LowerForm().Fill("Kod:", "pusty").Fill("Nazwa:", "Bez warstw");
    shell.Press("F9");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_widok_skl WHERE kod_widoku = 'PUSTY'"), 0);
    // The zero count above would also hold if nothing had been saved, so the view's own row is
    // checked too.
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_widok WHERE kod = 'PUSTY'"));
}

TEST_F(DemoTest, ALayerThatSymbolsUseIsKept)
{
    RunningShell shell({TPF_Stomatologia});
    shell.Click("Definicja warstw");
    shell.Grid().Select("Leczenie");
    // The refusal is the only message expected: a layer in use is turned down without first asking
    // for confirmation.
    ExpectMessage("Nie można usunąć warstwy, z którą sąpowiązane symbole");
    shell.Click("Usuń");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_warstwa WHERE kod = 'LECZ'"));

    db::Execute(
        "INSERT INTO diag3_warstwa (kod, nazwa, priorytet, tryb_podst, tryb_spec) VALUES ('OPIS', 'Opisy', 5, 1, 0)");
    // The layer was inserted behind the open screen's back, so the grid is refreshed before the
    // row is selected.
    shell.Press("F3");
    shell.Grid().Select("Opisy");
    ExpectMessage("Na pewno skasować?");
    shell.Click("Usuń");
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_warstwa WHERE kod = 'OPIS'"));
}

TEST_F(DemoTest, AGraphicIsNamedAfterItsFileAndOneInUseIsNotDeleted)
{
    // The name mixes capitals, a space and Polish letters, so lower-casing has to cope with more
    // than ASCII. The sides differ, 12 by 20, so a picture stored with width and height swapped
    // would fail the size check.
    const QString file = SavedBitmap("Ząb Górny.BMP", {12, 20}, Qt::blue);

    RunningShell shell({TPF_Stomatologia});
    shell.Click("Definicja grafik");
    ReadNewGraphic(shell, file);
    EXPECT_EQ(shell.LowerForm().Read("Nazwa:"), "ząb górny.bmp");
    shell.LowerForm().Fill("Rodzaj:", "Obraz symbolu");
    shell.Press("F9");
    const int id = db::Scalar<int>("SELECT id_obrazu FROM diag3_obraz WHERE nazwa = 'ząb górny.bmp'");
    EXPECT_GE(id, 10000);
    EXPECT_EQ(Base64ToBitmap(db::Scalar<QString>("SELECT obraz FROM diag3_obraz WHERE id_obrazu = :0", id)).size(),
              QSize(12, 20));

    // The same file gives the same name, so saving is refused and the record stays open with
    // unsaved changes. That is why Esc then asks whether to discard them.
    ReadNewGraphic(shell, file);
    ExpectMessage("Obraz o podanej nazwie już istnieje !");
    shell.Press("F9");
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    shell.Press("Esc");

    // Two symbols are pointed at the graphic so that the refusal has to list more than one name.
    db::Execute("UPDATE diag3_symbol SET ikona = :0 WHERE kod IN ('WYP', 'PRO')", id);
    shell.Press("F3");
    shell.Grid().Select("ząb górny.bmp");
    ExpectMessage("Na pewno skasować?");
    // The refusal comes after the confirmation, so the two are expected in this order. Each
    // symbol's name is followed by a comma, the last one included.
    ExpectMessage("Obraz nie może być usunięty gdyż jest używany w definicji następujących symboli:\r\n"
                  "Próchnica,Wypełnienie,");
    shell.Click("Usuń");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_obraz WHERE id_obrazu = :0", id));
}

// Needs no database or shell, since the check is a static function that returns an empty text for
// an accepted code. " O1 " passes because the blanks around it do not count towards the two
// characters. "M12" has a digit in second place, so only its length can be at fault, while "MO"
// has the right length and fails on the second character.
TEST(SurfaceCodes, AreOneCharacterOrACharacterAndADigit)
{
    struct Case {
        QString code;
        QString error;
    };
    const Case cases[] = {
        {"", ""},
        {"M", ""},
        {" O1 ", ""},
        {"MO", "Drugi znak kodu wyświetlanego musi być cyfrą"},
        {"M12", "Oznaczenie kodu wyświetlanego nie być dłuższe niż 2 znaki"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(TfStomatologia_Powierzchnie_aux::CodeError(test.code), test.error) << test.code.toStdString();
}

TEST_F(DemoTest, ASurfaceWithoutASettlementCodeAtAPlacementLosesThatRow)
{
    RunningShell shell({TPF_Stomatologia});
    shell.Click("Definicja powierzchni");
    shell.Grid().Select("Mezjalna");
    shell.LowerForm().GoToTab("&2. Oznaczenia");
    // Counted before the edit, so the test does not depend on how many placements the demo data
    // holds.
    const int before = db::Scalar<int>("SELECT count(*) FROM diag3_def_pow WHERE pow = 'M'");
    GridDriver codes = shell.LowerForm().Grid(0);
    // The two cleared cells have different effects. Without a settlement code the row for 11 is
    // dropped, while without a displayed code the row for 12 stays with an empty code, so the
    // total falls by exactly one.
    codes.Select("11").Fill("Kod rozliczeniowy", "");
    codes.Select("12").Fill("Kod wyświetlany", "");
    shell.Press("F9");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_def_pow WHERE pow = 'M'"), before - 1);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_def_pow WHERE pow = 'M' AND umiejscowienie = '11'"));
    // A null and an empty text both count as no code here.
    EXPECT_EQ(db::Scalar<QString>(
                  "SELECT coalesce(kodwysw, '') FROM diag3_def_pow WHERE pow = 'M' AND umiejscowienie = '12'"),
              "");

    // The saved surface is still the current one, so it is deleted without being selected again.
    // Its rows in both dependent tables must go with it.
    ExpectMessage("Na pewno skasować?");
    shell.Click("Usuń");
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_pow_msk WHERE pow = 'M'"));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_def_pow WHERE pow = 'M'"));
}

TEST_F(DemoTest, ADefinitionKeepsPlacementsTheCodeListLacksAndANewOneStartsWithout)
{
    // X9 is stored for the definition but is not in the code list. It is added before the screen
    // opens, so the form meets it as existing data.
    db::Execute("INSERT INTO diag3_def_umsc (id_def, umiejscowienie) VALUES (101, 'X9')");
    RunningShell shell({TPF_Stomatologia});
    shell.Click("Definicja elementów diagramu");
    shell.Grid().Select("Korona zęba stałego bocznego, strona lewa");
    auto& dialog = dynamic_cast<TfStomatologia_Elementy_aux&>(*Flow().CurrentActivity()->extraForms.at(0));
    const int stored = db::Scalar<int>("SELECT count(*) FROM diag3_def_umsc WHERE id_def = 101");
    // The form must show as many placements as are stored. If X9 were missing here, saving could
    // drop it, which is what the count after F9 guards against.
    ASSERT_EQ(int(dialog.Placements().Chosen().size()), stored);
    EXPECT_TRUE(Codes(dialog.Placements().Chosen()).contains("X9"));
    shell.LowerForm().Fill("Nazwa:", "Korona stała, lewa");
    shell.Press("F9");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_def_umsc WHERE id_def = 101"), stored);

    shell.Press("F7");
    EXPECT_TRUE(dialog.Placements().Chosen().empty());
    // This code is already taken, so saving must end in the message instead of a second
    // definition.
    shell.LowerForm().Fill("Kod:", "KS_L");
    shell.LowerForm().Fill("Nazwa:", "Druga");
    shell.LowerForm().Fill("Rodzaj elementu:", "Z");
    ExpectMessage("Istnieje już element diagramu o podanym kodzie");
    shell.Press("F9");
}

TEST_F(DemoTest, ADefinitionInUseIsNotDeletedAndADeletionTakesItsRowsOrNothing)
{
    RunningShell shell({TPF_Stomatologia});
    shell.Click("Definicja elementów diagramu");
    // Picks a definition that some symbol uses; taking the lowest id makes the choice the same on
    // each run.
    const int multi =
        db::Scalar<int>("SELECT min(id_def) FROM diag3_def WHERE id_def IN (SELECT id_def FROM diag3_symbol)");
    // This dependent row is a probe. The refusal comes only after the confirmation, so finding the
    // row afterwards shows that a failed deletion leaves nothing half removed.
    db::Execute("INSERT INTO diag3_def_powlist (id_def, pow) VALUES (:0, 'M')", multi);
    shell.Grid().Select(db::Scalar<QString>("SELECT nazwa FROM diag3_def WHERE id_def = :0", multi));
    ExpectMessage("Na pewno skasować?");
    ExpectMessage("Błąd: Nie można usunąć definicji elementu, ponieważ jest używana w definicji symboli.");
    shell.Click("Usuń");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_def_powlist WHERE id_def = :0", multi));

    shell.Grid().Select("Korona zęba stałego bocznego, strona lewa");
    // A minimal stored chart: a diagram and one element that refers to definition 101. Here the
    // refusal comes without a confirmation.
    db::Execute("INSERT INTO diag3_diagram (id_diagramu, id_pac) VALUES (99001, 1)");
    db::Execute("INSERT INTO diag3_elem (id_elem, id_diagramu, def_zab_id) VALUES (99002, 99001, 101)");
    ExpectMessage("Nie można usunąć tego elementu");
    shell.Click("Usuń");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_def WHERE id_def = 101"));
}

TEST_F(DemoTest, ANewSymbolExcludesNothingAndOneOnAStoredChartIsKept)
{
    const int first = db::Scalar<int>("SELECT id_symbol FROM diag3_symbol WHERE kod = 'WYP'");
    const int second = db::Scalar<int>("SELECT id_symbol FROM diag3_symbol WHERE kod = 'PRO'");
    // The pair is stored from the other symbol's side, with the edited one as id_wykl, so the form
    // has to read exclusions in both directions.
    db::Execute("INSERT INTO diag3_symb_wykl (id_symbol, id_wykl) VALUES (:0, :1)", second, first);
    RunningShell shell({TPF_Stomatologia});
    shell.Click("Definicja symboli");
    shell.Grid().Select("Wypełnienie");
    auto& dialog = dynamic_cast<TfStomatologia_Symbole_aux&>(*Flow().CurrentActivity()->extraForms.at(0));
    // Adding both ids and taking away the edited one leaves the other symbol, whichever column it
    // is in. With first = 5, the rows (8, 5) and (5, 8) both give 8.
    const QStringList excluded = Column(QString("SELECT CAST(id_symbol + id_wykl - %1 AS text) FROM diag3_symb_wykl "
                                                "WHERE %1 IN (id_symbol, id_wykl) ORDER BY 1")
                                            .arg(first));
    ASSERT_TRUE(excluded.contains(QString::number(second)));
    QStringList chosen = Codes(dialog.Exclusions().Chosen());
    // The ids are sorted as text, matching the query, which casts them to text before ordering.
    chosen.sort();
    EXPECT_EQ(chosen, excluded);
    shell.LowerForm().Fill("Nazwa:", "Wypełnienie ubytku");
    shell.Press("F9");
    // Saving rewrites the pairs from the edited symbol's side: a row (8, 5) becomes (5, 8) when
    // symbol 5 is saved. The partners stay the same, and the next check makes sure no reversed row
    // is left beside the new one.
    EXPECT_EQ(
        Column(QString("SELECT CAST(id_wykl AS text) FROM diag3_symb_wykl WHERE id_symbol = %1 ORDER BY 1").arg(first)),
        excluded);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_symb_wykl WHERE id_wykl = :0", first));

    shell.Press("F7");
    EXPECT_TRUE(dialog.Exclusions().Chosen().empty());
    EXPECT_EQ(dialog.Exclusions().Available().size(),
              std::size_t(db::Scalar<int>("SELECT count(*) FROM diag3_symbol")));
    shell.Press("Esc");

    // The refusal depends on a chain of rows: the diagram holds an element, the element has a
    // component, and the component names one of the symbol's attributes.
    const int attribute = db::Scalar<int>("SELECT min(id_atrybut) FROM diag3_atr WHERE id_symbol = :0", first);
    db::Execute("INSERT INTO diag3_diagram (id_diagramu, id_pac) VALUES (99001, 1)");
    db::Execute("INSERT INTO diag3_elem (id_elem, id_diagramu) VALUES (99002, 99001)");
    db::Execute("INSERT INTO diag3_elem_skl (id_skl, id_elem, id_atrybut) VALUES (99003, 99002, :0)", attribute);
    shell.Grid().Select("Wypełnienie ubytku");
    ExpectMessage("Nie można usunąć atrybutu gdyż został on już powiązany z diagramem.");
    shell.Click("Usuń");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_symbol WHERE id_symbol = :0", first));
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_atr WHERE id_symbol = :0", first));
}

// A graphic loaded from a file and a symbol made with it reach the next chart's palette; once the symbol is on a stored
// chart, neither can be deleted.
TEST_F(DemoTest, ASymbolMadeFromALoadedGraphicIsOfferedAndThenKept)
{
    const QString file = SavedBitmap("pr.bmp", {16, 16}, Qt::black);
    RunningShell shell({TPF_Stomatologia});
    shell.Click("Definicja grafik");
    ReadNewGraphic(shell, file);
    shell.LowerForm().Fill("Rodzaj:", "Obraz symbolu");
    shell.Press("F9");
    const int graphic = db::Scalar<int>("SELECT id_obrazu FROM diag3_obraz WHERE nazwa = 'pr.bmp'");

    // A second picture, of kind D, for the attribute to use. It copies the image just saved, and
    // its different id lets the checks tell the attribute's picture from the symbol's.
    db::Execute("INSERT INTO diag3_obraz (id_obrazu, nazwa, rodzaj, obraz) "
                "SELECT 99010, 'kratka', 'D', obraz FROM diag3_obraz WHERE id_obrazu = :0",
                graphic);

    shell.Press("Esc");
    shell.Click("Definicja symboli");
    shell.Press("F7");
    FormDriver symbol = shell.LowerForm();
    symbol.Fill("Kod:", "PR").Fill("Nazwa:", "Przebarwienie").Fill("Warstwa:", "Leczenie").Fill("Rodzaj:", "Z");
    symbol.GoToTab("&2. Grafiki");
    ExpectDialog([](FormDriver& chooser) {
        // The pictures of symbols, those that ship with the chart among them, and no pictures of elements.
        const QStringList offered = chooser.Grid().Column("Nazwa");
        EXPECT_TRUE(offered.contains("Próchnica"));
        EXPECT_FALSE(offered.contains("Korzeń pojedynczy - rysunek"));
        chooser.Grid().Select("pr.bmp");
        chooser.Click("Wybierz");
    });
    symbol.Click("Wczytaj");
    symbol.GoToTab("&3. Atrybuty");
    // This handler runs while "Dodaj" is being clicked. It announces the picture chooser itself,
    // before its own "Wczytaj" opens it, so the dialogs nest in the right order.
    ExpectDialog([](FormDriver& attribute) {
        attribute.Fill("Kod:", "PR").Fill("Nazwa:", "Przebarwienie").Click("Niebieski");
        ExpectDialog([](FormDriver& chooser) {
            chooser.Grid().Select("kratka");
            chooser.Click("Wybierz");
        });
        attribute.Click("Wczytaj");
        attribute.Press("F9");
    });
    symbol.Click("Dodaj");
    shell.Press("F9");
    // The join finds a row only if both the symbol and its attribute were saved. The ids read here
    // are used again for the chart and for the deletions.
    const db::Row stored =
        *db::FirstRow("SELECT s.id_symbol, s.obraz_poj_id, a.id_atrybut, a.kolor, a.id_obrazu FROM diag3_symbol s "
                      "JOIN diag3_atr a USING (id_symbol) WHERE s.kod = 'PR'");
    EXPECT_EQ(stored["obraz_poj_id"].AsInt(), graphic);
    EXPECT_EQ(ColourFromStored(stored["kolor"].AsInt()), QColor(0, 0, 255));
    EXPECT_EQ(stored["id_obrazu"].AsInt(), 99010);

    // The next chart offers it; placed on a tooth and accepted, it is stored.
    const db::Row visit = *db::FirstRow("SELECT id_opi, id_pac, idk_jos, dt_od, dt_do FROM opieka "
                                        "WHERE idk_jos = '2' AND NOT czy_komercyjna ORDER BY id_opi LIMIT 1");
    {
        auto chart = OpenForm<TfStomatologia_DiagramZ>({.keys = {visit["id_pac"], visit["id_opi"], visit["idk_jos"], 40,
                                                                 visit["dt_od"], visit["dt_do"], Variant(), false},
                                                        .start = Op::Refresh,
                                                        .allow = Op::Refresh | Op::New | Op::Edit});
        const std::vector<std::unique_ptr<TDZSymbolItem>>& symbols = gDiag3Config().symbols;
        const auto found =
            std::find_if(symbols.begin(), symbols.end(), [](const auto& item) { return item->Kod == "PR"; });
        // Stops the test here when the symbol is missing, since the position worked out next would
        // point past the end.
        ASSERT_NE(found, symbols.end());
        // A symbol's position in the configuration is also its button's number in the palette.
        const int index = int(found - symbols.begin());
        IconPalette& palette = *chart->Palette().Box();
        ASSERT_TRUE(palette.IsShown(index));
        TDiag3BaseContainer& tooth = *chart->Chart().FindElement("36", "36", false, TKontenerType::Tooth);
        // The tooth is selected first because the palette button puts its symbol on the current
        // selection.
        tooth.SelectWhole();
        palette.Button(index)->click();
        ASSERT_EQ(tooth.Symbole.size(), 1u);
        chart.Press("F9");
    }
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_elem_skl WHERE id_atrybut = :0", stored["id_atrybut"]));

    // The symbols' screen has stayed open since the symbol was saved, so it is refreshed before
    // the deletion is tried.
    shell.Press("F3");
    shell.Grid().Select("Przebarwienie");
    ExpectMessage("Nie można usunąć atrybutu gdyż został on już powiązany z diagramem.");
    shell.Click("Usuń");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_symbol WHERE kod = 'PR'"));
    shell.Press("Esc");
    shell.Click("Definicja grafik");
    shell.Grid().Select("pr.bmp");
    ExpectMessage("Na pewno skasować?");
    ExpectMessage("Obraz nie może być usunięty gdyż jest używany w definicji następujących symboli:\r\nPrzebarwienie,");
    shell.Click("Usuń");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM diag3_obraz WHERE id_obrazu = :0", graphic));
}
