/*
 * Shows marked-up text in a modal dialog and returns once it is closed. Links clicked in the text
 * go to OpenWebLink, which filters them before they reach the desktop.
 */
#include "platform/ui/dialogs/popup_message.h"

#include "platform/ui/dialogs/dialog_parent.h"
#include "platform/ui/markup.h"
#include "platform/ui/outside/desktop.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void ShowPopupMessage(const QString& markup, const QString& caption)
{
    constexpr int kWidestLine = 900;
    QDialog dialog(DialogParent());
    dialog.setWindowTitle(caption);

    auto* text = new QLabel(MarkupToHtml(markup));
    // The width is measured before wrapping is turned on, so it is that of the unwrapped text: 400
    // stays 400, while 1500 becomes 900 and the text wraps.
    text->setMinimumWidth(std::min(text->sizeHint().width(), kWidestLine));
    text->setWordWrap(true);
    QObject::connect(text, &QLabel::linkActivated, [](const QString& link) { Guarded([&] { OpenWebLink(link); }); });

    auto* ok = new QPushButton("OK");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    dialog.exec();
}

void OpenWebLink(const QString& link)
{
    const QUrl url(link);
    if ((link.startsWith("http://") || link.startsWith("https://")) && url.isValid() && !url.host().isEmpty())
        Outside<Desktop>::Get().Open(url);
}
