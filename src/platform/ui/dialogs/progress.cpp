#include "platform/ui/dialogs/progress.h"

#include "platform/ui/dialogs/dialog_parent.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

class TProgress : public QFrame {
public:
    /// It belongs to the window in front, so that it stays above that one and beneath a message box.
    TProgress() : QFrame(DialogParent(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName("TProgress");
        setAttribute(Qt::WA_ShowWithoutActivating);
        setMinimumSize(505, 80);
        theme::SetRole(this, theme::Role::Card);
        theme::SetRole(&caption, theme::Role::Heading);
        caption.setTextFormat(Qt::RichText);
        caption.setWordWrap(true);
        bar.setTextVisible(false);
        bar.setFixedHeight(8);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 16, 20, 20);
        layout->addWidget(&caption);
        layout->addWidget(&bar);
    }

    QLabel caption;
    QProgressBar bar;
    /// The steps taken; the bar shows them when it is next drawn.
    int steps = 0;
    /// Since the events were last handled and the bar last drawn.
    QElapsedTimer shown;
};

/// A bar drawn and events handled at every step of a job of thousands took a fifth of its time; 25 times a second
/// moves as smoothly.
constexpr int kShowEveryMs = 40;

QPointer<TProgress> window;

} // namespace

void ShowProgress(const QString& caption, int maximum)
{
    if (!window)
        window = new TProgress;
    window->bar.setRange(0, std::max(maximum, 0));
    window->bar.setValue(0);
    window->steps = 0;
    SetProgressCaption(caption);
    window->adjustSize();
    window->move(window->screen()->availableGeometry().center() - window->rect().center());
    window->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    window->shown.start();
}

void StepProgress(bool closeAtEnd, const QString& caption)
{
    if (!window)
        return;
    if (!caption.isEmpty())
        SetProgressCaption(caption);
    const bool atEnd = window->steps >= window->bar.maximum();
    if (!atEnd)
        ++window->steps;
    // The last step and a new caption are shown at once.
    if (atEnd || window->steps == window->bar.maximum() || !caption.isEmpty() ||
        window->shown.hasExpired(kShowEveryMs)) {
        QApplication::processEvents();
        if (!window)
            return;
        window->bar.setValue(window->steps);
        window->shown.start();
    }
    if (atEnd && closeAtEnd)
        HideProgress();
}

void SetProgressCaption(const QString& caption)
{
    if (!window)
        return;
    window->caption.setText(MarkupToHtml("<P align=\"center\">" + caption + "</P>"));
    window->repaint();
}

void HideProgress()
{
    delete window;
}
