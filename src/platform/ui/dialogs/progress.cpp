#include "platform/ui/dialogs/progress.h"

#include "platform/ui/dialogs/dialog_parent.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"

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
};

QPointer<TProgress> window;

} // namespace

void ShowProgress(const QString& caption, int maximum)
{
    if (!window)
        window = new TProgress;
    window->bar.setRange(0, std::max(maximum, 0));
    window->bar.setValue(0);
    SetProgressCaption(caption);
    window->adjustSize();
    window->move(window->screen()->availableGeometry().center() - window->rect().center());
    window->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StepProgress(bool closeAtEnd, const QString& caption)
{
    if (!window)
        return;
    if (!caption.isEmpty())
        SetProgressCaption(caption);
    QApplication::processEvents();
    if (window && window->bar.value() < window->bar.maximum())
        window->bar.setValue(window->bar.value() + 1);
    else if (closeAtEnd)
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
