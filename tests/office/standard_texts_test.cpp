/*
 * Drives the standard-text window with scripted keys and clicks, then checks what it returned and
 * what it left in the table tekst_std. The fixture replaces the rows of that table with a small
 * known tree before each test. A script is handed to ExpectDialog before the picker is called,
 * because the picker returns only once the window has closed. Messages are likewise announced
 * before the step that raises them.
 */
#include "records_fixture.h"

#include "data/settings/setting.h"
#include "forms/base/dialog_form.h"
#include "forms/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "support/screens/form_driver.h"

#include <QTest>
#include <QTreeWidget>

using TPF_Gabinet_FunDod::PickStandardText;

namespace {

class InterviewForm : public TfABFDSetsDlg {
    void Build() override
    {
        Query("SELECT * FROM wyniki_wizyta WHERE id_opi = :id").Link("id", Key{0});
        // The action reads memo_ only when it runs, so it can be set up before the content below
        // has given the pointer its value.
        AddAction("Teksty", [this] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("PROBA", *memo_); }).Shortcut("F2");
        SetContent(ui::Form{{"Wywiad:", ui::Memo{"wywiad"}.As(memo_)}});
    }

    MemoEdit* memo_ = nullptr;
};

// Looks the tree up by its type alone; the window must hold one, as the pointer is dereferenced at
// once.
QTreeWidget& TreeOf(FormDriver& window)
{
    return *window.Widget().findChild<QTreeWidget*>();
}

// Searches all levels for the exact name and takes the first hit, so a folder name should occur
// once in the tree. The click goes to the viewport because visualItemRect answers in the
// viewport's coordinates.
void ClickFolder(FormDriver& window, const QString& name)
{
    QTreeWidget& tree = TreeOf(window);
    const QRect place = tree.visualItemRect(tree.findItems(name, Qt::MatchRecursive).at(0));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, place.center());
    Settle();
}

} // namespace

class StandardTexts : public OfficeRecords {
protected:
    /// Płuca (prawidłowe) with Oskrzela (świsty, which has no content), and Serce, which is empty.
    void SetUp() override
    {
        BeginDriving();
        db::Execute("DELETE FROM tekst_std");
        // The ids fix the order in which Stored lists the names: Płuca, Oskrzela, Serce, Norma,
        // świsty. The blanks around prawidłowe show that a picked text comes out trimmed.
        db::Execute(R"(INSERT INTO tekst_std (id_tekstu, id_tekstu_nadrz, idk_zestawu, czy_folder, nazwa, tresc) VALUES
                           (901, NULL, 'BADFIZ', '1', 'Płuca', NULL),
                           (902, 901, 'BADFIZ', '1', 'Oskrzela', NULL), (903, NULL, 'BADFIZ', '1', 'Serce', NULL),
                           (904, 901, 'BADFIZ', '0', 'Norma', ' prawidłowe '), (905, 902, 'BADFIZ', '0', 'świsty', NULL))");
    }
    // The result is empty when the script leaves the window without taking a text.
    static std::optional<QString> Work(std::function<void(FormDriver&)> work, const QString& kind = "BADFIZ")
    {
        ExpectDialog(std::move(work));
        return PickStandardText(kind);
    }
    static QString Stored(const QString& kind = "BADFIZ")
    {
        return RowsText("SELECT nazwa FROM tekst_std WHERE idk_zestawu = :0 ORDER BY id_tekstu", kind);
    }
};

TEST_F(StandardTexts, ANewTextGoesIntoTheMemoAndAPrivateOneIsHiddenFromOthers)
{
    {
        const int visit = AddVisit();
        db::Execute("INSERT INTO wyniki_wizyta (id_opi) VALUES (:0)", visit);
        auto form = OpenForm<InterviewForm>({.keys = {visit}});
        ExpectDialog([](FormDriver& window) {
            EXPECT_TRUE(window.HasFocus("Szukaj:"));
            EXPECT_FALSE(window.CanClick("Dodaj folder")) << "folded while there are none";
            window.Click("Foldery").Press("Shift+F7").Type("Gardło").Press("Enter");
            window.Press("F7").Type("bez zmian");
            // The text has a name but no content, so the name itself goes into the memo with the
            // separator after it. Unlike the BADFIZ picks in the next test, it gets no folder name
            // in front.
            window.Grid().DoubleClick();
            window.Click("Oznacz jako prywatny").Press("F9");
        });
        form.Focus("Wywiad:").Press("F2");
        EXPECT_EQ(form->Field("wywiad").AsString(), "bez zmian, ");
    }
    // The join checks the parent link together with both names.
    EXPECT_EQ(
        RowsText("SELECT f.nazwa, t.nazwa, t.uzy FROM tekst_std t JOIN tekst_std f ON f.id_tekstu = t.id_tekstu_nadrz "
              "WHERE t.idk_zestawu = 'PROBA'"),
        "Gardło|bez zmian|13");

    LogOn("lekarz2");
    Work(
        [](FormDriver& window) {
            // The folder looks empty to this user, yet it cannot be deleted, because the hidden
            // text still counts.
            EXPECT_EQ(window.Grid().RowCount(), 0);
            ClickFolder(window, "Gardło");
            ExpectMessage("zawiera prywatne teksty innych użytkowników");
            window.Press("Shift+F8").Press("Esc");
        },
        "PROBA");
}

TEST_F(StandardTexts, PicksReplaceTheSelectionAndNameTheOrgan)
{
    MemoEdit memo;
    memo.ShowValue("A: ? B");
    // The search selects the question mark, and the picks replace that selection. The blank that
    // stood after it stays, which is why two blanks come before the B in the result.
    memo.find("?");
    const auto pickBoth = [](FormDriver& window) {
        window.Grid().Select("Norma").DoubleClick();
        // The capitals must find świsty, so the search ignores case. The grid is polled because
        // the filter need not have taken effect when the typing ends.
        window.Fill("Szukaj:", "ŚW");
        EXPECT_TRUE(WaitUntil([&] { return window.Grid().Cell("Nazwa") == u"świsty"; }));
        window.Grid().DoubleClick();
        window.Press("F9");
    };
    ExpectDialog(pickBoth);
    EXPECT_EQ(PickStandardText("BADFIZ", &memo), "A: Płuca - prawidłowe, Oskrzela - świsty,  B");

    // With the folder names switched off, the same two picks give only the texts and their
    // separators.
    WriteSetting("ORGANIZACJA.TEKST_STD\\DOLACZ_NAZWE_FOLDERU", u'U', "0");
    EXPECT_EQ(Work(pickBoth), "prawidłowe, świsty, ");
}

TEST_F(StandardTexts, LeavingAsksAboutThePreviewAndKeepsTheLibrarysChanges)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        const auto text = Work([&](FormDriver& window) {
            // F7 adds a text to the library in both rounds, and it stays there whichever answer
            // follows. That makes the two entries at the end; the question concerns the preview
            // alone.
            window.Fill("Podgląd", "własny").Press("F7");
            ExpectMessage("Czy zapisać zmieniony tekst?", Answer::Cancel);
            EXPECT_TRUE(window.Click("Wyjście").IsOpen());
            ExpectMessage("Czy zapisać zmieniony tekst?", answer);
            window.Click("Wyjście");
        });
        EXPECT_EQ(text.value_or("nic"), answer == Answer::Yes ? "własny" : "nic");
    }
    EXPECT_THAT(Stored(), HasText("Nowy tekst; Nowy tekst"));
}

TEST_F(StandardTexts, BlankNamesAreRefused)
{
    Work([](FormDriver& window) {
        ClickFolder(window, "Serce");
        ExpectMessage("Nazwa folderu nie może być pusta.");
        // After the refusal the script types on without a second F2, since the name is still being
        // edited.
        window.Press("F2").Type(" ").Press("Enter").Type("Krążenie").Press("Enter");

        window.Press("F7").Type(" ");
        ExpectMessage("Nazwa tekstu nie może być pusta.");
        // The blank name holds the user back: the click on another folder is refused and the
        // selection does not move.
        ClickFolder(window, "Płuca");
        EXPECT_EQ(TreeOf(window).selectedItems().at(0)->text(0), "Krążenie");
        // F9 comes while Tony is still being typed, and the folder is saved under that name all
        // the same.
        window.Fill("Nazwa:", "miarowe").Press("Shift+F7").Type("Tony").Press("F9");
    });
    EXPECT_EQ(RowsText("SELECT nazwa FROM tekst_std WHERE 903 IN (id_tekstu, id_tekstu_nadrz) ORDER BY nazwa"),
              "Krążenie; miarowe; Tony");
}

TEST_F(StandardTexts, AFolderGoesWithItsWholeSubtreeUnlessSomebodysPrivateTextIsThere)
{
    // The private text lies in Oskrzela, a level below the folder to be deleted, so the check has
    // to search the whole subtree.
    db::Execute("UPDATE tekst_std SET uzy = :0, czy_prywatny = '1' WHERE id_tekstu = 905", kOtherDoctor);
    Work([](FormDriver& window) {
        ClickFolder(window, "Oskrzela");
        EXPECT_FALSE(window.CanClick("Dodaj folder")) << "two levels at most";
        ClickFolder(window, "Płuca");
        ExpectMessage("zawiera prywatne teksty innych użytkowników");
        window.Press("Shift+F8");

        // The window stays open during this change, so the second attempt succeeds only if the
        // deletion reads the table afresh.
        db::Execute("UPDATE tekst_std SET czy_prywatny = '0'");
        ExpectMessage("Wybrany folder nie jest pusty.", Answer::Yes);
        window.Press("Shift+F8");
        EXPECT_EQ(window.Grid().RowCount(), 0);
        window.Press("Esc");
    });
    EXPECT_EQ(Stored(), "Serce");
}

TEST_F(StandardTexts, AnybodysTextCanBePreferredButNotMadePrivate)
{
    LogOn("lekarz2");
    Work([](FormDriver& window) {
        window.Grid().Select("świsty");
        EXPECT_FALSE(window.CanClick("Oznacz jako prywatny"));
        window.Click("Dodaj do preferowanych");
        ClickFolder(window, "Preferowane");
        EXPECT_EQ(window.Grid().Rows(), QStringList{"świsty"});
        // Preferowane gathers texts that live in other folders, so nothing can be added to it
        // directly.
        EXPECT_FALSE(window.CanClick("Dodaj tekst"));
        EXPECT_EQ(window.Click("Usuń z preferowanych").Grid().RowCount(), 0);

        ClickFolder(window, "Oskrzela");
        // Taking the text off the preferred ones left it in its own folder, and only this key
        // removes it from the table.
        window.Press("F8").Press("Esc");
    });
    EXPECT_EQ(Stored(), "Płuca; Oskrzela; Serce; Norma");
}

TEST_F(StandardTexts, TheWindowComesBackInTheSizeItWasLeftIn)
{
    constexpr QSize kChosen{900, 640};
    Work([&](FormDriver& window) {
        window.Widget().resize(kChosen);
        // Leaving without a pick is enough for the size to be remembered.
        window.Press("Esc");
    });
    Work([&](FormDriver& window) {
        EXPECT_EQ(window.Widget().size(), kChosen);
        window.Press("Esc");
    });
}
