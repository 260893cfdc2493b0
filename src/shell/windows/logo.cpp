/*
 * Draws the program's sign, a cross on a rounded square, by one routine for both the icon and the
 * logo. The two callers pass the same pair of colours in opposite order.
 */
#include "shell/windows/logo.h"

#include "core/app_context.h"
#include "platform/ui/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

/// Drawn on a square of 16 units.
void DrawSign(QPainter& painter, const QRectF& square, const QColor& ground, const QColor& cross)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(square.topLeft());
    // From here on coordinates are in units: on the 128 pixel icon one unit is 8 pixels. The
    // upright bar spans 6.4 to 9.6, so it is centred on 8.
    painter.scale(square.width() / 16, square.height() / 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(0, 0, 16, 16), 4, 4);
    painter.setBrush(cross);
    painter.drawRoundedRect(QRectF(6.4, 3, 3.2, 10), 0.8, 0.8);
    painter.drawRoundedRect(QRectF(3, 6.4, 10, 3.2), 0.8, 0.8);
}

class Sign : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawSign(painter, rect(), theme::kSurface, theme::kAccent);
    }
};

} // namespace

QIcon ProgramIcon()
{
    QPixmap picture(128, 128);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    DrawSign(painter, picture.rect(), theme::kAccent, theme::kSurface);
    // The painter must let go of the pixmap before the return turns it into an icon.
    painter.end();
    return picture;
}

QWidget* NewLogo(int height)
{
    auto* sign = new Sign;
    sign->setFixedSize(height, height);
    auto* name = new QLabel(AppCtxGeneral().GetAppTitle());
    QFont font = name->font();
    // Whole-number arithmetic: a height of 44 gives 33 pixel letters, and 22 gives 16.
    font.setPixelSize(height * 3 / 4);
    font.setWeight(QFont::Medium);
    name->setFont(font);

    auto* logo = new QWidget;
    auto* row = new QHBoxLayout(logo);
    row->setContentsMargins({});
    row->setSpacing(height / 3);
    row->addWidget(sign);
    row->addWidget(name);
    return logo;
}
