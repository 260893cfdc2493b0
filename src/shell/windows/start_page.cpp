/*
 * Builds the page that greets the user and offers the tasks to start. The search box and the board
 * work as a pair: typing filters the board, Down moves the focus to its first task, Enter clicks
 * that task, and leaving the board upwards returns to the box. A started task is passed on through
 * onStart.
 */
#include "shell/windows/start_page.h"

#include "core/app_context.h"
#include "platform/ui/layout.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "shell/flow/search_box.h"
#include "shell/windows/task_board.h"
#include "shell/windows/task_button.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace {

constexpr int kPadding = 28;
constexpr int kWidestSheet = 1500;
constexpr int kGreetingPixels = 24;

// Polish month names in the genitive, the form that follows a day number. Counted from 0, while
// QDate counts from 1: May is month 5 and takes item 4, "maja".
constexpr const char* kMonthsOfDate[] = {"stycznia", "lutego",   "marca",    "kwietnia",     "maja",      "czerwca",
                                         "lipca",    "sierpnia", "września", "października", "listopada", "grudnia"};

QString TodayInWords()
{
    const QDate today = Today();
    return Format("%s, %d %s %d", WeekdayName(today.dayOfWeek()), today.day(), kMonthsOfDate[today.month() - 1],
                  today.year());
}

} // namespace

void TfStartowa::Build()
{
    board_ = new TaskBoard(program_);
    // onStart is looked up when a task is started, not when the page is built, so the owner may
    // set or change it later.
    board_->onStart = [this](int activity) { onStart(activity); };
    board_->onLeaveUpwards = [this] { FocusControl(*search_); };

    // An empty board has two causes. With nothing typed the user has no task at all; otherwise the
    // typed text has filtered them out.
    const auto nothingToShow = [this]() -> QString {
        return search_->text().isEmpty() ? "Nie masz uprawnień do żadnego zadania. Skontaktuj się z administratorem."
                                         : "Żadne zadanie nie pasuje do wpisanego tekstu.";
    };
    sheet_ = new QWidget;
    auto* column = new QVBoxLayout(sheet_);
    column->setSpacing(kPadding * 3 / 4);
    // Has to come before the label and the tab order below, because it creates search_, which both
    // of them use.
    column->addLayout(BuildGreeting());
    column->addWidget(BuildPart(ui::Label(nothingToShow).Muted().VisibleWhen([this] { return !board_->FirstTask(); })));
    column->addWidget(board_, 1);
    // With no task on the board the box is paired with itself, so no null pointer is passed.
    setTabOrder(search_, board_->FirstTask() ? board_->FirstTask() : static_cast<QWidget*>(search_));

    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area from being a stop of its own between the box and the tasks.
    scroller->setFocusPolicy(Qt::NoFocus);
    // The sheet follows the width of the view, which the margins worked out in resizeEvent count
    // on.
    scroller->setWidgetResizable(true);
    scroller->setWidget(sheet_);
    AddSidePanel(*scroller);
}

QLayout* TfStartowa::BuildGreeting()
{
    QWidget* greeting = BuildPart(ui::Label(Markup("Dzień dobry, %1", AppCtxGeneral().GetUserFullName())).Title());
    QFont font = greeting->font();
    font.setPixelSize(kGreetingPixels);
    greeting->setFont(font);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(greeting);
    words->addWidget(BuildPart(ui::Label(TodayInWords).Muted()));

    search_ = new SearchBox("Znajdź zadanie");
    search_->onTyped = [this] { board_->Filter(search_->text()); };
    search_->onDown = [this] {
        if (TaskButton* first = board_->FirstTask())
            FocusControl(*first);
    };
    // Goes through click(), so Enter takes the same path as the mouse. With nothing found it does
    // nothing.
    search_->onEnter = [this] {
        if (TaskButton* first = board_->FirstTask())
            first->click();
    };

    auto* row = new QHBoxLayout;
    row->addLayout(words, 1);
    row->addWidget(search_);
    return row;
}

void TfStartowa::Present()
{
    show();
    search_->clear();
    search_->setFocus();
}

/// On a wide screen the tasks keep together in the middle.
void TfStartowa::resizeEvent(QResizeEvent*)
{
    // At a width of 1920 each side gets (1920 - 1500) / 2 = 210. At 1366 the difference is
    // negative, and max falls back to the padding of 28.
    const int side = std::max(kPadding, (width() - kWidestSheet) / 2);
    sheet_->layout()->setContentsMargins(side, kPadding, side, theme::kMargin);
}
