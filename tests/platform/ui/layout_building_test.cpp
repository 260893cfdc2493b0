/*
 * Checks that building a window's content leaves nothing behind when a part throws halfway. Broken
 * supplies an element whose setup throws, Failing hands elements to SetContent from its Build
 * override, and LiveWidgets counts the application's widgets before and after. The counts are
 * taken outside the block that holds the window, because the window is a widget too until it is
 * destroyed.
 */
#include "platform/ui/layout.h"
#include "platform/ui/window.h"
#include "platform/values/error.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace ui;

namespace {

/// A part that cannot be built, as a combo whose dictionary cannot be read once the connection is lost.
Element Broken()
{
    // The lambda is handed a QLabel, so the error comes when a widget already exists; a throw
    // before that would leave nothing to clean up.
    return Label("b").With([](QLabel&) { throw Error("Brak połączenia z serwerem."); });
}

/// Builds `content` as its own; `before` is set first when given, and `after` once the content has failed.
class Failing : public Window {
public:
    Failing(Element content, Element before = {}, Element after = {})
        : content_(std::move(content)), before_(std::move(before)), after_(std::move(after))
    {
    }

protected:
    // Without `after` the error passes on to the caller of EnsureBuilt. With it, the error is
    // caught here and the same window must accept a second SetContent.
    void Build() override
    {
        if (!before_.IsEmpty())
            SetContent(before_);
        if (after_.IsEmpty())
            return SetContent(content_);
        EXPECT_THROW(SetContent(content_), Error);
        SetContent(after_);
    }

private:
    Element content_, before_, after_;
};

qsizetype LiveWidgets()
{
    return QApplication::allWidgets().size();
}

} // namespace

TEST(LayoutBuilding, APartThatFailsTakesAlongWhatWasBuiltAroundIt)
{
    // Apart from the first case, a good label stands ahead of the broken part.
    const struct {
        const char* where;
        Element content;
    } cases[] = {
        {"alone", Broken()},
        {"in a row, after its neighbours", Row{"A:", Label("a"), Broken()}},
        {"in the second line of a form", Form{{"A:", Label("a")}, {"B:", Broken()}}},
        {"in a group", Group("G", Column{Label("a"), Broken()})},
        {"in a split", Split{Label("a"), Broken()}},
        {"on the second tab", Tabs{Page("1", Label("a")), Page("2", Broken())}},
        {"in the second fold", Folds{Collapsible("1", Label("a")), Collapsible("2", Broken())}},
        {"on the second page", Pages([] { return 0; }, {Label("a"), Broken()})},
        {"in a scrolled form", Scroll(Form{{"A:", Label("a"), "B:", Row{Label("c"), Broken()}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const qsizetype before = LiveWidgets();
        {
            Failing window(c.content);
            EXPECT_THROW(window.EnsureBuilt(), Error);
        }
        EXPECT_EQ(LiveWidgets(), before);
    }
}

TEST(LayoutBuilding, AContentThatFailsLeavesTheWindowReadyForAnother)
{
    const qsizetype before = LiveWidgets();
    {
        Failing window(Form{{"A:", Label("a")}, {"B:", Broken()}}, Label("pierwsza"), Label("druga").Named("druga"));
        window.EnsureBuilt();
        // The lookup goes by object name, which is why only the last label is given one with
        // Named.
        EXPECT_NE(window.findChild<QLabel*>("druga"), nullptr);
    }
    EXPECT_EQ(LiveWidgets(), before);
}
