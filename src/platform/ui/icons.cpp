#include "platform/ui/icons.h"

#include <QPainter>
#include <QPixmap>

QIcon Icon(const QString& name)
{
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

QIcon TintedIcon(const QIcon& icon, const QColor& color)
{
    QIcon tinted;
    if (icon.isNull())
        return tinted;
    for (const int side : {16, 22, 32, 44, 64}) {
        QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}
