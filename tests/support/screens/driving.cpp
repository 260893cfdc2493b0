// Time passing in a test, and the modal windows that open meanwhile.
#include "platform/ui/theme.h"
#include "support/screens/form_driver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

/// Hands each modal window to the test, so that none can wait for ever.
class DialogWatch : public QObject {
public:
    DialogWatch() { qApp->installEventFilter(this); }
    ~DialogWatch() override
    {
        // The watch is destroyed at the end of each test, so work still queued here belongs to a
        // dialog that the test never saw.
        if (!expected.empty())
            ADD_FAILURE() << expected.size() << " expected dialog(s) never came";
    }

    std::deque<std::function<void(FormDriver&)>> expected;
    std::function<void(FormDriver&)> allowed;

private:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QWidget*>(target) : nullptr;
        // A progress dialog is left alone, as it puts no question to the user.
        const bool waitsForUser = dialog && (dynamic_cast<Window*>(dialog) || dialog->inherits("QDialog")) &&
                                  !dialog->inherits("QProgressDialog");
        // Show arrives before the dialog's own event loop runs, so the work is posted to run
        // inside that loop. With the dialog as context, the timer is dropped if the dialog dies
        // first.
        if (waitsForUser && dialog->isWindow() && dialog->isModal())
            QTimer::singleShot(0, dialog, [this, dialog] { Work(dialog); });
        return false;
    }

    void Work(const QPointer<QWidget>& dialog)
    {
        if (!dialog->isVisible())
            return;
        const std::string title = dialog->windowTitle().toStdString();
        std::function<void(FormDriver&)> work = allowed;
        if (!expected.empty()) {
            // Taken off the queue before it runs, so that a second dialog opened by this work gets
            // the next entry.
            work = std::move(expected.front());
            expected.pop_front();
        }
        try {
            FormDriver driver(*dialog);
            if (work)
                work(driver);
            if (!driver.IsOpen())
                return;
            ADD_FAILURE() << (work ? "The test left a dialog open: " : "Unexpected dialog: ") << title;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "In the dialog \"" << title << "\": " << error.what();
        }
        // Hides the dialog after a failure too, so that the code that opened it can go on.
        if (dialog)
            dialog->hide();
    }
};

std::unique_ptr<DialogWatch> watch;

class DrivingOfEachTest : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { theme::Apply(); }
    void OnTestEnd(const testing::TestInfo&) override { watch.reset(); }
};

// Registers the listener before main runs; the listener list then owns it.
const bool kRegistered = (testing::UnitTest::GetInstance()->listeners().Append(new DrivingOfEachTest), true);

} // namespace

void BeginDriving()
{
    if (!watch)
        watch = std::make_unique<DialogWatch>();
}

void ExpectDialog(std::function<void(FormDriver&)> work)
{
    BeginDriving();
    watch->expected.push_back(std::move(work));
}

void AllowDialogs(std::function<void(FormDriver&)> work)
{
    BeginDriving();
    watch->allowed = std::move(work);
}

void Settle()
{
    // A posted call may post another or change a state, so this repeats until RunAllPostedCalls
    // returns false.
    do {
        QApplication::processEvents();
        UpdateWindows();
    } while (RunAllPostedCalls());
    // processEvents leaves deferred deletions waiting, so they are sent by hand, and what they
    // cause is processed after them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

bool WaitUntil(const std::function<bool()>& done)
{
    for (const QDeadlineTimer deadline(5000); !deadline.hasExpired(); QThread::msleep(10)) {
        Settle();
        if (done())
            return true;
    }
    return false;
}
