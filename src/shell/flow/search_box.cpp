#include "shell/flow/search_box.h"

#include "platform/ui/icons.h"
#include "platform/values/error.h"

#include <QKeyEvent>

namespace {

constexpr int kWidth = 280;

} // namespace

SearchBox::SearchBox(const QString& prompt)
{
    setPlaceholderText(prompt);
    setAccessibleName("Szukaj");
    setClearButtonEnabled(true);
    addAction(Icon("edit-find"), LeadingPosition);
    setFixedWidth(kWidth);
    connect(this, &QLineEdit::textChanged, this, [this] { Guarded(onTyped); });
}

void SearchBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Guarded(onEnter);
    else if (event->key() == Qt::Key_Down)
        Guarded(onDown);
    else if (event->key() == Qt::Key_Escape && !text().isEmpty())
        clear();
    else
        QLineEdit::keyPressEvent(event);
}
