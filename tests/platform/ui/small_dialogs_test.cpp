/*
 * Drives modal dialogs, a progress window and a scroll box with simulated keys and events. A modal
 * call blocks its caller, so InNextDialog comes before it and queues work that runs inside the
 * dialog's own event loop. That work has to end by closing the dialog, or the test would hang.
 */
#include "platform/ui/dialogs/input_box.h"
#include "platform/ui/dialogs/popup_message.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/outside/qt_outside.h"
#include "platform/ui/scroll_helper.h"
#include "support/messages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The active modal widget is dereferenced unchecked, so the next call after this one must open a
// modal dialog before it processes events.
void InNextDialog(std::function<void(QWidget&)> work)
{
    QTimer::singleShot(0, [work] { work(*QApplication::activeModalWidget()); });
}

// Hidden windows are passed over, so null means that no progress is on screen, whether its window
// was destroyed or only hidden.
QProgressBar* ShownBar()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "TProgress" && window->isVisible())
            return window->findChild<QProgressBar*>();
    }
    return nullptr;
}

} // namespace

TEST(MessageBox, EnterGivesTheDefaultAndEscapeTheSafeAnswer)
{
    using enum Answer;
    const auto answerTo = [](std::vector<Answer> buttons, int defaultButton, Qt::Key key) {
        InNextDialog([key](QWidget& box) {
            // \r and \n\r each arrive as one \n, and the <b> stays visible because the box is set
            // to plain text.
            EXPECT_EQ(static_cast<QMessageBox&>(box).text(), "<b>a\nb\nc");
            EXPECT_EQ(static_cast<QMessageBox&>(box).textFormat(), Qt::PlainText);
            QTest::keyClick(&box, key);
        });
        return QtMessageBoxes().Show({.text = "<b>a\rb\n\rc", .buttons = buttons, .defaultButton = defaultButton});
    };
    // The default button is an index into the list: 0 is Yes and 1 is No.
    EXPECT_EQ(answerTo({Yes, No}, 0, Qt::Key_Return), Yes);
    EXPECT_EQ(answerTo({Yes, No}, 1, Qt::Key_Return), No);
    // Escape does not follow the default: it answers No, or Cancel where there is one.
    EXPECT_EQ(answerTo({Yes, No}, 0, Qt::Key_Escape), No);
    EXPECT_EQ(answerTo({Yes, No, Cancel}, 0, Qt::Key_Escape), Cancel);
}

TEST(Progress, ClosesOnTheStepBeyondItsMaximumWhenAsked)
{
    ShowProgress("Import", 3);
    // Three steps reach the maximum of 3. A further step with false leaves the window open at 3,
    // and one more with true closes it.
    for (int step = 0; step < 3; ++step)
        StepProgress(true);
    StepProgress(false);
    ASSERT_TRUE(ShownBar());
    EXPECT_EQ(ShownBar()->value(), 3);
    StepProgress(true);
    EXPECT_FALSE(ShownBar());

    // Without a maximum the first step that asks for closing is enough.
    ShowProgress("Czekaj");
    StepProgress(true);
    EXPECT_FALSE(ShownBar());
}

TEST(InputBox, TakesANumberOfSoManyPlacesOrIsCancelled)
{
    InNextDialog([](QWidget& box) {
        auto* edit = box.findChild<QLineEdit*>();
        EXPECT_EQ(Decimal::Parse(edit->text()), 1234.5_d);
        EXPECT_TRUE(edit->hasAcceptableInput());
        // The typed text replaces the initial value; the x and the third decimal are refused, so
        // 1x2,345 ends as 12,34.
        QTest::keyClicks(edit, "1x2,345");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(TInputDataBox::InputFloatBox("Wpłata", "Kwota:", 2, 1234.5_d), 12.34_d);

    // An empty optional tells a cancelled box from one confirmed with its text unchanged.
    InNextDialog([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(TInputDataBox::InputStringBox("Schemat", "Nazwa:", "stara"), std::nullopt);
}

TEST(PopupMessage, OpensOnlyWebLinks)
{
    InNextDialog([](QWidget& box) {
        // The signal is emitted directly, so no click has to hit the text. Of these five links
        // only the https address is expected to open.
        for (const char* link : {"httpx.sh", "http", "HTTP://example.org", "file:///bin/sh", "https://example.org/a"})
            Q_EMIT box.findChild<QLabel*>()->linkActivated(link);
        box.close();
    });
    ShowPopupMessage("Zobacz <A href=\"https://example.org/a\">opis</A>", "Nowa wersja");
    EXPECT_EQ(OpenedUrls(), std::vector{QUrl("https://example.org/a")});
}

TEST(ScrollHelper, ControlTurnsTheWheelSideways)
{
    auto* content = new QWidget;
    // The content is made large in both directions so that both bars have room to move; the
    // vertical one staying at 0 then means that the wheel did not turn it.
    content->setMinimumSize(2000, 2000);
    const std::unique_ptr<QScrollArea> box(TScrollHelper::WrapInScrollBox(content));
    box->show();
    QWheelEvent wheel({}, {}, {}, {0, -480}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &wheel);
    EXPECT_EQ(box->horizontalScrollBar()->value(),
              QApplication::wheelScrollLines() * box->horizontalScrollBar()->singleStep());
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}
