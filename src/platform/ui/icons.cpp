#include "platform/ui/icons.h"

#include <QCache>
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
    // The style tints a primary button's icon each time it paints the button; made afresh, the pictures piled up in
    // Qt's pixmap cache. Kept for the life of the process, so that none is destroyed after the application.
    static auto& made = *new QCache<std::pair<qint64, QRgb>, QIcon>(256);
    const std::pair key{icon.cacheKey(), color.rgba()};
    if (const QIcon* known = made.object(key))
        return *known;
    for (const int side : {16, 22, 32, 44, 64}) {
        QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    made.insert(key, new QIcon(tinted));
    return tinted;
}
