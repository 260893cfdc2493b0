#include "platform/report/export.h"
#include "platform/report/paint.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

namespace report {

QByteArray ToPdf(const Printout& printout)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);

    QPdfWriter writer(&buffer);
    writer.setTitle(printout.title);
    writer.setCreator(QCoreApplication::applicationName());
    const QSizeF size(printout.paper.width, printout.paper.height);
    writer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter, {}, QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));

    QPainter painter(&writer);
    painter.scale(writer.resolution() / 25.4, writer.resolution() / 25.4);
    for (const Page& page : printout.pages) {
        if (&page != &printout.pages.front())
            writer.newPage();
        PaintPage(painter, page);
    }
    painter.end();
    return pdf;
}

} // namespace report
