// What a window does between events: posted calls, timers and the polling of state.
#include "platform/postgres/db.h"
#include "platform/ui/window_state.h"
#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QApplication>

namespace {

constexpr int kRetryWhenBusyMs = 50;

} // namespace

void Window::Post(std::function<void()> call)
{
    Post(nullptr, std::move(call));
}

void Window::Post(const void* key, std::function<void()> call)
{
    Withdraw(key);
    state_->posted.push_back({key, std::move(call)});
    state_->postTimer.start(0);
}

void Window::Withdraw(const void* key)
{
    if (key)
        std::erase_if(state_->posted, [key](const State::PostedCall& posted) { return posted.key == key; });
}

bool Window::IsPosted(const void* key) const
{
    return std::any_of(state_->posted.begin(), state_->posted.end(),
                       [key](const State::PostedCall& posted) { return posted.key == key; });
}

/// Work that slipped into somebody's open transaction would be committed or rolled back with it. A dialog opened
/// inside the transaction is a part of it.
bool Window::IsBusy() const
{
    return db::IsTransactionOpen() && QApplication::activeModalWidget() != window();
}

bool Window::RunPostedCall()
{
    const bool closing = state_->loop && state_->result != ModalResult::None;
    if (state_->posted.empty() || closing)
        return false;
    if (IsBusy()) {
        state_->postTimer.start(kRetryWhenBusyMs);
        return false;
    }
    const std::function<void()> call = std::move(state_->posted.front().call);
    state_->posted.pop_front();
    if (!state_->posted.empty())
        state_->postTimer.start(0);
    Guarded(call);
    return true;
}

void Window::Watch(QWidget& widget, std::function<void()> update)
{
    state_->watchers.push_back({&widget, std::move(update)});
}

void Window::UpdateState()
{
    if (state_->updating)
        return;
    const ScopedValue updating(state_->updating, true);
    for (auto watcher = state_->watchers.begin(); watcher != state_->watchers.end();) {
        const QWidget* widget = watcher->widget;
        // A part that has not been placed yet would be shown as a window of its own.
        const bool waits = widget && widget != this && !widget->parentWidget();
        // One that fails is dropped, or its message would come back for ever.
        if (widget && (waits || Guarded(std::ref(watcher->update))))
            ++watcher;
        else
            watcher = state_->watchers.erase(watcher);
    }
}

void UpdateWindows()
{
    for (const QPointer<Window>& window : AllWindows())
        if (window && window->isVisible())
            window->UpdateState();
}

bool RunAllPostedCalls()
{
    bool ran = false;
    for (const QPointer<Window>& window : AllWindows())
        while (window && window->RunPostedCall())
            ran = true;
    return ran;
}

void ProcessPendingEvents()
{
    UpdateWindows();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Timer::Timer(Window& window, int milliseconds, Event<void()> onTimer)
    : window_(window), timer_(std::make_unique<QTimer>())
{
    timer_->setInterval(milliseconds);
    QObject::connect(timer_.get(), &QTimer::timeout, [this, onTimer] { window_.Post(this, onTimer); });
}

Timer::~Timer()
{
    Stop();
}

void Timer::Restart()
{
    Stop();
    timer_->setSingleShot(true);
    timer_->start();
}

void Timer::StartRepeating()
{
    timer_->setSingleShot(false);
    timer_->start();
}

void Timer::Stop()
{
    timer_->stop();
    window_.Withdraw(this);
}
