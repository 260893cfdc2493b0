/*
 * Opens a browse form on a real table and checks what its grid offers: sorting by title, export, a
 * remembered column layout, dictionary names, the row count and editing in a cell. The fixture
 * creates the table, the dictionary and the export right before each test, and afterwards clears
 * what would outlive it. Commands go through the menu of the grid's corner button. A file choice
 * or an expected message has to be arranged before the command that needs it.
 */
#include "forms/grids/grid_helpers.h"

#include "core/file_utils.h"
#include "core/rights.h"
#include "forms/base/browse_form.h"
#include "forms/controls/words.h"
#include "platform/files/files.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/code_page.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/sample_dictionary.h"
#include "support/screens/form_driver.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

namespace {

class TfPeople : public TfABFDSetsBrw {
    void Build() override
    {
        SetCaption("Lista osób");
        Query("SELECT * FROM osoba ORDER BY id");
        dsMain.autoEdit = true;
        // The ~ in a title comes out as a space in exports and in the list of titles.
        SetContent(ui::Grid{{"nazwisko", 12, "Nazwisko"},
                            {"rodzaj", 12, "Rodzaj~osoby", kSampleDict},
                            ui::Col{"saldo", 9, "Saldo"}.Money().Editor(ui::Number{"saldo"}),
                            ui::Col{"uwagi", 15, "Uwagi"}.Wrap()});
        SetPreferredSize(800, 400);
    }
};

class GridHelpers : public DatabaseTest {
protected:
    GridHelpers()
    {
        CreateSampleDictionary(5000);
        db::Execute(
            "CREATE TABLE osoba (id int PRIMARY KEY, nazwisko text, rodzaj int, saldo numeric(9,2), uwagi text)");
        // The rows are chosen for trouble: Polish letters for sorting, quotes, a semicolon and a
        // tag for escaping, a text that looks like a formula, and a row of nulls.
        db::Execute("INSERT INTO osoba VALUES (1, 'Żółć', 7, 1234.5, 'a;\"b\" <i>'), (2, 'łoś', 4999, -2, '=1+1'),"
                    " (3, 'Mak', NULL, NULL, NULL)");
        Rights().Load({{Right::ExportGrids, {"Eksport tabel", true}}});
    }
    ~GridHelpers() override
    {
        // The rights and the layout file do not go away with the fixture, and the next test would
        // start with them.
        Rights().Clear();
        QFile::remove(GetConfigFolder() + "/tvConfig.ini");
    }

    static void ChooseFromMenu(const FormDriver& form, const QString& caption)
    {
        DataGrid& grid = form.Grid().Widget();
        grid.CornerButton().click();
        // The menu just opened is the last among the grid's children. It is hidden before its
        // action runs, so that no popup stays open over what follows.
        auto* menu = grid.findChildren<QMenu*>().back();
        menu->hide();
        for (QAction* item : menu->actions()) {
            if (item->text() == caption)
                return item->trigger();
        }
        ADD_FAILURE() << "no " << qPrintable(caption);
    }

    static QByteArray Exported(const FormDriver& form, const QString& name)
    {
        const QString path = ScratchFolder() + '/' + name;
        // The export runs inside the menu choice, so the file name and the answer must be waiting
        // before it starts.
        ChooseFile(path);
        ExpectMessage("Eksport danych przebiegł pomyślnie.", Answer::No);
        ChooseFromMenu(form, "Eksport do pliku");
        return ReadFile(path);
    }
};

} // namespace

TEST_F(GridHelpers, TitleClicksSortUpDownAndBack)
{
    auto form = OpenForm<TfPeople>();
    // Three clicks go up, down and back to the order of the query. The sort follows the Polish
    // alphabet, with ł before M; by character codes Mak would come first.
    for (const char* order : {"łoś Mak Żółć", "Żółć Mak łoś", "Żółć łoś Mak"})
        EXPECT_EQ(form.Grid().ClickTitle("Nazwisko").Column("Nazwisko").join(' '), order);
    // This column does not sort, so no sort key remains from either title.
    form.Grid().ClickTitle("Uwagi");
    EXPECT_TRUE(form->Master().SortKeys().empty());
}

TEST_F(GridHelpers, ExportsWhatIsShownInTheFormatOfTheExtension)
{
    const FixedClock clock(QDateTime({2024, 5, 6}, {7, 8}));
    auto form = OpenForm<TfPeople>();
    // The file starts with the UTF-8 byte order mark. Quotes are doubled, amounts have a comma,
    // nulls are empty, and =1+1 gets an apostrophe so that a spreadsheet reads it as text and not
    // as a formula.
    EXPECT_EQ(Exported(form, "osoby.csv"), "\xEF\xBB\xBF\"Lista osób 2024-05-06 07:08\"\r\n"
                                           "\"Nazwisko\";\"Rodzaj osoby\";\"Saldo\";\"Uwagi\"\r\n"
                                           "\"Żółć\";\"Pozycja 7\";\"1234,50\";\"a;\"\"b\"\" <i>\"\r\n"
                                           "\"łoś\";\"Pozycja 4999\";\"-2,00\";\"'=1+1\"\r\n"
                                           "\"Mak\";\"\";\"\";\"\"\r\n");
    EXPECT_THAT(Exported(form, "osoby.HTM"), HasText("<td>a;&quot;b&quot; &lt;i&gt;</td>"));
    // The .xls file is written as SYLK text: titles fill the first two rows, so data starts at Y3.
    // Amounts are unquoted with a point, and a semicolon within a text is doubled.
    EXPECT_THAT(Decode(Exported(form, "osoby.xls")),
                HasText("C;Y3;X1;K\"Żółć\"\r\nC;Y3;X2;K\"Pozycja 7\"\r\nC;Y3;X3;K1234.50\r\nC;Y3;X4;K\"a;;"));

    // The folder does not exist, so writing fails and the message names the path.
    ChooseFile(ScratchFolder() + "/brak/osoby.csv");
    ExpectMessage("brak/osoby.csv");
    ChooseFromMenu(form, "Eksport do pliku");

    // The right is known but not granted. The menu still has the command, which refuses before
    // asking for a file.
    Rights().Load({{Right::ExportGrids, {"Eksport tabel", false}}});
    ExpectMessage("Nie posiadasz uprawnień");
    ChooseFromMenu(form, "Eksport do pliku");
}

TEST_F(GridHelpers, AWidenedAndMovedColumnIsBackWhenTheFormReopens)
{
    int width = 0;
    {
        auto form = OpenForm<TfPeople>();
        QHeaderView& titles = *form.Grid().Widget().View().horizontalHeader();
        width = titles.sectionSize(2) + 100;
        titles.resizeSection(2, width);
        titles.moveSection(2, 0);
        // The new layout has to be saved by the time the window has closed, as the next form reads
        // it back.
        form.CloseWindow();
    }
    auto form = OpenForm<TfPeople>();
    EXPECT_EQ(form.Grid().Titles().join('|'), "Saldo|Nazwisko|Rodzaj osoby|Uwagi");
    EXPECT_NEAR(form.Grid().Widget().View().columnWidth(0), width, 4);
}

TEST_F(GridHelpers, AStoredLayoutCannotRuinTheGrid)
{
    WriteFile(GetConfigFolder() + "/tvConfig.ini", "[1_fOsoby]\nuwagi=120\nusuniete=5\nsaldo=x\n");
    auto form = OpenForm<TfPeople>();
    // Applies the section written above, under the name given here.
    PrepareFormGrids(*form, "1_fOsoby");
    QStringList layout;
    for (const GridColumn& column : form.Grid().Widget().VisibleColumns())
        layout << column.field + '=' + QString::number(column.width);
    // Stored columns come first, in their stored order. 120 is limited to 80, a width that is no
    // number becomes 16, the unknown column is skipped, and columns not in the file follow with
    // the width they were built with.
    EXPECT_EQ(layout.join(' '), "uwagi=80 saldo=16 nazwisko=12 rodzaj=12");
}

TEST_F(GridHelpers, ALongListWithDictionaryNamesScrollsWithoutStatements)
{
    db::Execute("INSERT INTO osoba SELECT n, 'N' || n, n FROM generate_series(4, 900) n");
    // Created after the rows are inserted, so that it counts the form's statements only.
    StatementCounter statements;
    auto form = OpenForm<TfPeople>();
    // Far fewer statements than the 900 rows, so names cannot be fetched one row at a time.
    EXPECT_LE(statements.Count(), 25) << qPrintable(statements.Listing());
    statements.Reset();
    form.Press("End");
    // Drawing the form makes the grid ask for the names of the rows now in view, still without a
    // statement.
    form->grab();
    EXPECT_EQ(form.Grid().Cell("Rodzaj osoby"), "Pozycja 900");
    EXPECT_EQ(statements.Count(), 0) << qPrintable(statements.Listing());
}

TEST_F(GridHelpers, TheCornerCountsALongListWithoutReadingIt)
{
    db::Execute("INSERT INTO osoba SELECT n, 'N' || n, n FROM generate_series(4, 900) n");
    auto form = OpenForm<TfPeople>();
    Dataset& list = *form.Grid().Widget().GetDataset();
    const auto count = [&] {
        // The count is worked out when the hint is asked for, so the test sends the event that a
        // resting mouse would cause.
        QHelpEvent hint(QEvent::ToolTip, {}, form.Grid().Widget().CornerButton().mapToGlobal(QPoint()));
        QApplication::sendEvent(&form.Grid().Widget().CornerButton(), &hint);
        return QToolTip::text();
    };
    list.SetFetchOnDemand();
    list.Refresh();
    EXPECT_EQ(count(), "Rekordów: 900");
    // The right number was shown although the list has not been read to its end.
    EXPECT_FALSE(list.AllFetched());
    // Rows that the list keeps out itself are not the database's to count.
    list.SetFilter([](const DataRow& row) { return row["id"].AsInt() % 2 == 0; });
    // Half of the ids from 1 to 900 are even.
    EXPECT_EQ(count(), "Rekordów: 450");
}

TEST_F(GridHelpers, AControlEditsItsCell)
{
    auto form = OpenForm<TfPeople>({.allow = Op::Refresh | Op::Edit});
    // Mak has no balance yet. The text goes through the number control of that column, which reads
    // the comma as the decimal sign.
    form.Grid().Select("Mak").Fill("Saldo", "12,5");
    EXPECT_EQ(form->Field("saldo"), 12.5_d);
}
