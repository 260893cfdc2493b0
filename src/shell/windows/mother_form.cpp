/*
 * Hosts the start page and the pages of the running tasks in one area, below a band with the tabs,
 * the user's name and the logout button. The user's choices go to flow_, which reports back
 * through onChange; ShowCurrentTask then rebuilds the tabs and swaps the page. Tab 0 is the start
 * page, so the task at position n of shownTasks_ has tab n + 1.
 */
#include "shell/windows/mother_form.h"

#include "core/app_context.h"
#include "platform/ui/icons.h"
#include "platform/ui/layout.h"
#include "platform/ui/leaving.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"
#include "shell/flow/activity_page.h"
#include "shell/windows/logo.h"
#include "shell/windows/start_page.h"
#include "shell/windows/task_tabs.h"

#include <QBoxLayout>
#include <QEventLoop>
#include <QPushButton>

namespace {

constexpr int kBandHeight = 40;
constexpr int kLogoHeight = 22;

} // namespace

// Members are initialised in the order of their declaration, so pages_ must stay declared before
// flow_, which is given the widget.
TfMotherForm::TfMotherForm(const Program& program)
    : program_(program), pages_(new QWidget(this)), flow_(program, *pages_)
{
}

/// The pages go while the flow is still there for their forms to ask.
TfMotherForm::~TfMotherForm()
{
    // Cut off first, so that dropping the tasks cannot call ShowCurrentTask on a window that is
    // being taken down.
    flow_.onChange = nullptr;
    hide();
    flow_.DropAllTasks();
    delete pages_;
}

TfMotherForm::Ending TfMotherForm::Execute()
{
    QEventLoop loop;
    // Declared after the loop and so destroyed before it: the handler cannot outlive the loop it
    // refers to.
    const Subscription quit = closed.Subscribe([&loop] { loop.quit(); });
    setWindowState(Qt::WindowMaximized);
    ShowWindow();
    loop.exec();
    return ending_;
}

void TfMotherForm::Build()
{
    SetPreferredSize(1366, 768);
    setMinimumSize(800, 500);
    layout()->setContentsMargins({});
    layout()->setSpacing(0);
    AddHeader(*BuildTopBand());
    AddSidePanel(*pages_);
    (new QVBoxLayout(pages_))->setContentsMargins({});

    startPage_ = new TfStartowa(program_);
    startPage_->onStart = [this](int activity) { flow_.StartTask(activity); };
    startPage_->EmbedInto(pages_);

    AddAction("Strona startowa", [this] { TurnTo(nullptr); }).Shortcut("Alt+Home");
    AddAction("Następne zadanie", [this] { TurnToNeighbour(1); }).Shortcut("Alt+PgDown");
    AddAction("Poprzednie zadanie", [this] { TurnToNeighbour(-1); }).Shortcut("Alt+PgUp");

    // Connected only now, because ShowCurrentTask needs the tabs and the start page. The direct
    // call after it puts up the first page, as no task has changed yet.
    flow_.onChange = [this] { ShowCurrentTask(); };
    ShowCurrentTask();
}

QWidget* TfMotherForm::BuildTopBand()
{
    const auto free = [this] { return flow_.CanSwitchTasks(); };
    QWidget* tabs = BuildPart(ui::Custom<TaskTabs>().As(tabs_).EnabledWhen(free));
    // The tab strip reports task positions, not tab numbers; a negative one stands for the start
    // page.
    tabs_->onChoose = [this](int task) { TurnTo(task < 0 ? nullptr : shownTasks_[task]); };
    tabs_->onClose = [this](int task) { flow_.CloseTask(*shownTasks_[task]); };

    // Closing ends the loop in Execute, but that loop returns only once this handler has finished,
    // so ending_ is set in time. If Close is refused, ending_ keeps its value.
    const auto logOut = [this] {
        if (Close())
            ending_ = Ending::Logout;
    };
    const auto onDark = [](QPushButton& button) {
        button.setIcon(TintedIcon(Icon("system-shutdown"), theme::kSurface));
        button.setFocusPolicy(Qt::TabFocus);
    };

    auto* band = new QWidget;
    theme::SetRole(band, theme::Role::Header);
    band->setFixedHeight(kBandHeight);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(theme::kMargin + 2, 0, theme::kMargin, 0);
    row->setSpacing(theme::kMargin);
    row->addWidget(NewLogo(kLogoHeight));
    row->addSpacing(theme::kMargin);
    row->addWidget(tabs, 1, Qt::AlignBottom);
    row->addWidget(BuildPart(ui::Label(EscapeMarkup(AppCtxGeneral().GetUserFullName()))));
    row->addWidget(BuildPart(ui::Button("Wyloguj", logOut).Flat().With(onDark)));
    return band;
}

void TfMotherForm::ShowCurrentTask()
{
    // Holds bare pointers to tasks that the flow owns, so it is rebuilt whole and not patched. It
    // stays in step with captions: one position serves both.
    shownTasks_.clear();
    QStringList captions;
    int current = -1;
    for (const auto& task : flow_.Tasks()) {
        if (!task->VisiblePage())
            continue;
        if (task.get() == flow_.CurrentTask())
            current = static_cast<int>(shownTasks_.size());
        shownTasks_.push_back(task.get());
        captions << task->caption;
    }
    tabs_->ShowTasks(captions, current);
    SetCaption((current < 0 ? QString() : captions[current] + " - ") + AppCtxGeneral().GetAppTitle());

    ActivityPage* page = current < 0 ? nullptr : shownTasks_[current]->VisiblePage();
    QWidget* next = page ? static_cast<QWidget*>(page) : startPage_;
    // shownPage_ is a QPointer, so it reads as null if the page was deleted along with its task.
    // Then there is nothing to hide.
    QWidget* previous = std::exchange(shownPage_, next);
    if (previous == next)
        return;
    if (auto* left = dynamic_cast<ActivityPage*>(previous))
        left->Conceal();
    else if (previous)
        previous->hide();

    // A page joins the layout the first time it is shown; later turns only hide and show it.
    if (pages_->layout()->indexOf(next) < 0)
        pages_->layout()->addWidget(next);
    page ? page->Present() : startPage_->Present();
}

void TfMotherForm::TurnTo(Task* task)
{
    // The tabs are disabled in this state as well, but the keyboard shortcuts come here without
    // passing through them.
    if (!flow_.CanSwitchTasks())
        return;
    LeaveFocusedEditor(this);
    flow_.SwitchTo(task);
}

void TfMotherForm::TurnToNeighbour(int step)
{
    // Adding the count keeps the remainder from going negative. With a start page and three tasks,
    // a step of -1 from tab 0 gives (0 - 1 + 4) % 4 = 3, which is shownTasks_[2].
    const int tab = (tabs_->currentIndex() + step + tabs_->count()) % tabs_->count();
    TurnTo(tab == 0 ? nullptr : shownTasks_[tab - 1]);
}

bool TfMotherForm::FormCloseQuery(ModalResult)
{
    return flow_.CloseAllTasks();
}
