/*
 * Drives whole windows the way a user would and checks keys, focus order, shortcuts, conditions,
 * tab pages, posted calls and layout. Sketch turns two elements into a window, so each test
 * describes its screen in place and then works on it through a FormDriver or a modal loop.
 * Expected dialogs and messages are announced before the step that raises them. The control
 * pointers handed to As are null until the window has been built.
 */
#include "forms/base/sample_forms.h"
#include "forms/controls/words.h"
#include "support/expectations.h"
#include "support/screens/gallery.h"

#include <QLabel>

namespace {

using namespace ui;

// Build is virtual, and a call from the Window constructor would not reach this override. The
// elements are therefore kept as members until Build runs.
class Sketch : public Window {
public:
    explicit Sketch(const Element& content, const Element& buttons = {}) : content_(content), buttons_(buttons) {}

protected:
    void Build() override
    {
        SetButtons(buttons_);
        SetContent(content_);
    }

private:
    Element content_;
    Element buttons_;
};

TEST(Window, EnterAndEscPressTheirButtons)
{
    TtvCustomEdit* name = nullptr;
    Sketch window(Form{{"Nazwa:", Text{}.As(name)}}, OkCancel());
    // ShowModal returns only after the window has closed, so the user's part has to be arranged
    // beforehand.
    ExpectDialog([](FormDriver& dialog) { dialog.Type("Żaba").Press("Enter"); });
    EXPECT_EQ(window.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(name->text(), "Żaba");

    // The same window is shown a second time, so closing it once must leave it usable.
    ExpectDialog([](FormDriver& dialog) { dialog.Press("Esc"); });
    EXPECT_EQ(window.ShowModal(), ModalResult::Cancel);
}

TEST(Window, TabFollowsTheReadingOrderAlsoThroughALateEmbeddedWindow)
{
    // B comes into being when this callback runs, yet it must take its place between A and C and
    // not at the end of the focus chain.
    const auto embed = [](QWidget& host) { (new Sketch(Form{{"B:", Text{}}}))->EmbedInto(&host); };
    Sketch window(Column{Form{{"A:", Text{}}}, Embedded{embed}, Form{{"C:", Text{}}}}, Form{{"D:", Text{}}});
    FormDriver screen(window);
    // Enter moves on from each field. D is passed as the buttons element, so its turn comes after
    // all the content.
    for (const char* label : {"A:", "B:", "C:", "D:"}) {
        EXPECT_TRUE(screen.HasFocus(label)) << label;
        screen.Press("Enter");
    }
}

TEST(Window, ShortcutsGoToTheInnermostEnabledAction)
{
    // Both windows claim F5. The first press logs "inner "; once the inner action is disabled, the
    // second press passes on to the window around it and logs "outer".
    QString log;
    bool innerEnabled = true;
    Sketch window(Embedded{[&](QWidget& host) {
        auto* inner = new Sketch(Text{});
        inner->AddAction("", [&] { log += "inner "; }).Shortcut("F5").EnabledWhen([&] { return innerEnabled; });
        inner->EmbedInto(&host);
        // With the focus inside the embedded window, its F5 is the nearest one.
        inner->FocusFirstControl();
    }});
    window.AddAction("", [&] { log += "outer"; }).Shortcut("F5");
    FormDriver screen(window);
    screen.Press("F5");
    innerEnabled = false;
    screen.Press("F5");
    EXPECT_EQ(log, "inner outer");
}

TEST(Window, ConditionsAndLiveTextsAreFollowed)
{
    int count = 0;
    Action add;
    add.caption = "Dodaj";
    add.onExecute = [&] { ++count; };
    add.EnabledWhen([&] { return count < 2; });
    // The counter drives all three elements. At 0 the notes are hidden; one click makes it 1 and
    // shows them; the second makes it 2, which changes the label and disables the button, as 2 < 2
    // is false.
    Sketch window(Column{add, Label{[&] { return QString("Razem: <B>%1</B>").arg(count); }},
                         Form{{"Uwagi:", Text{}.VisibleWhen([&] { return count > 0; })}}});
    FormDriver screen(window);
    EXPECT_FALSE(screen.Shows("Uwagi:"));
    EXPECT_TRUE(screen.Click("Dodaj").Shows("Uwagi:"));
    EXPECT_TRUE(screen.Click("Dodaj").Shows("Razem: 2"));
    EXPECT_FALSE(screen.CanClick("Dodaj"));
}

TEST(Window, AConditionThatFailsIsReportedOnce)
{
    ExpectMessage("zepsute");
    // The return type is spelled out because a body that only throws would be deduced as void.
    // Each Tab gives the condition another chance to fail, but only one message is expected.
    Sketch window(Text{}.EnabledWhen([]() -> bool { throw Error("zepsute"); }));
    FormDriver(window).Press("Tab").Press("Tab");
}

TEST(Window, APageIsFilledOnFirstUseAndCanRefuseToBeLeft)
{
    int fills = 0;
    bool mayLeave = false;
    Sketch window(Tabs{{"Pierwsza", Label{"jeden"}}, {"Druga", Embedded{[&] { ++fills; }}}}.OnLeave([&] {
        // Abort stops the switch without a message, so none is announced here.
        if (!mayLeave)
            throw Abort();
    }));
    FormDriver screen(window);
    EXPECT_TRUE(screen.GoToTab("Druga").Shows("jeden"));
    EXPECT_EQ(fills, 0);

    mayLeave = true;
    // Druga is entered twice on this path, yet its content is filled once.
    EXPECT_FALSE(screen.GoToTab("Druga").GoToTab("Pierwsza").GoToTab("Druga").Shows("jeden"));
    EXPECT_EQ(fills, 1);
}

TEST(Window, PostedCallsMergeAndDieWithTheWindow)
{
    QString log;
    auto window = std::make_unique<Sketch>(Element());
    // The address of log serves as a key: a later call with the same key replaces this one.
    window->Post(&log, [&] { log += "a"; });
    window->Post([&] { log += "b"; });
    window->Post(&log, [&] { log += "c"; });
    // The window is destroyed from within a call that it posted itself, and the call still waiting
    // behind it must vanish.
    window->Post([&] { window.reset(); });
    window->Post([&] { log += "d"; });
    Settle();
    // "bc" and not "cb": the replacement runs in its own later place, not in that of the call it
    // replaced.
    EXPECT_EQ(log, "bc");
}

TEST(Window, TheGalleryNoticesACutOffText)
{
    const ListItems items{{"krótka", "1"}, {"wyjątkowo długa", "2"}};
    TtvComboBox* cut = nullptr;
    Sketch window(Column{Label{"Mieści się"}, Label{"Ten napis nie ma dość miejsca"}.Width(5),
                         Choice{{}, items}.Width(12), Choice{{}, items}.Width(6).As(cut)});
    FormDriver form(window);
    // The long item has to be selected before its text can be found cut off at width 6.
    cut->SetItemIndex(1);
    EXPECT_EQ(CutOffTexts(form.Widget()), QStringList({"Ten napis nie ma dość miejsca", "wyjątkowo długa"}));
}

TEST(Window, CaptionsKeepToTheirControlsWhereNoControlCanWiden)
{
    // Dates have a fixed width; the spare width of a wide window goes to neither their captions nor the room between.
    Sketch window(Form{{"Numer:", Date{}}, {"Ważna od:", Date{}, "do:", Date{}}});
    FormDriver form(window);
    window.resize(900, window.height());
    // The layout must follow the resize before positions are read.
    Settle();
    EXPECT_LT(form.Find("Numer:").x(), 120);
    EXPECT_EQ(form.Find("Numer:").x(), form.Find("Ważna od:").x());
    const QWidget& from = form.Find("Ważna od:");
    EXPECT_LT(form.Find("do:").x() - (from.x() + from.width()), 80);
}

TEST(Window, TheGalleryNoticesATabThatGoesBack)
{
    // A and B on one line, C under them; or all three under each other.
    const auto backwards = [](bool oneColumn, const std::function<void(QWidget&, QWidget&, QWidget&)>& reorder) {
        TtvCustomEdit* a = nullptr;
        TtvCustomEdit* b = nullptr;
        TtvCustomEdit* c = nullptr;
        Sketch window(oneColumn ? Form{{"A:", Text{}.As(a)}, {"B:", Text{}.As(b)}, {"C:", Text{}.As(c)}}
                                : Form{{"A:", Text{}.As(a), "B:", Text{}.As(b)}, {"C:", Text{}.As(c)}});
        FormDriver form(window);
        // The window starts with the focus order of its layout, which the callback then changes.
        // Qt's setTabOrder(x, y) moves y to just behind x.
        reorder(*a, *b, *c);
        return BackwardTabs(form.Widget());
    };
    using Widgets = QWidget&;
    EXPECT_EQ(backwards(false, [](Widgets, Widgets, Widgets) {}), QStringList());
    // Down to C, then up to B at its right: a form read column by column.
    EXPECT_EQ(backwards(false, [](Widgets, Widgets b, Widgets c) { QWidget::setTabOrder(&c, &b); }), QStringList());
    // The order becomes B, A, C. From B to A the focus goes left on the same line, which is
    // reported.
    EXPECT_EQ(backwards(false, [](Widgets a, Widgets b, Widgets) { QWidget::setTabOrder(&b, &a); }),
              QStringList{"B: -> A:"});
    // The order becomes A, C, B. From C to B it goes up within one column, with no step to the
    // right to excuse it.
    EXPECT_EQ(backwards(true, [](Widgets a, Widgets, Widgets c) { QWidget::setTabOrder(&a, &c); }),
              QStringList{"C: -> B:"});
}

TEST_F(PeopleTest, TheStandardScreensHaveRoomForTheirTexts)
{
    Exhibit(*OpenForm<TfPeople>(), "sample-browse");
    // The dialog is opened through a callback because a modal call does not return while the
    // dialog is on the screen.
    ExhibitDialog("sample-dialog", [] { ShowModalKeys<TfPerson>({1}, Op::Edit, Op::Edit); });
}

} // namespace
