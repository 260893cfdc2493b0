/*
 * Draws dental charts inside a text document at the moment they are painted. A shared hook holds
 * the drawing function and the picture size; DentalChartUrl names a chart by its id, and the
 * handler put on the document's layout turns that name back into the id, asks the hook and keeps
 * the result. The handler is a child of its document and goes with it. The hook is read when a
 * chart is drawn, not when the handler is registered.
 */
#include "office/logic/history/dental_chart_pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QPainter>
#include <QTextDocument>
#include <QTextFormat>

#include <cstring>

namespace {

constexpr char kScheme[] = "diagram";
/// More than a screen shows at once, so that scrolling back and forth draws nothing again.
constexpr int kKeptPictures = 12;

DentalChartPictures& Hook()
{
    static DentalChartPictures pictures;
    return pictures;
}

/// The document's images, laid out by the size their element gives, so that a chart is drawn only when painted.
class ChartsInView : public QObject, public QTextObjectInterface {
public:
    explicit ChartsInView(QTextDocument& document) : QObject(&document), kept_(kKeptPictures)
    {
        // DrawDentalChartsInView finds an earlier handler among the document's children by this
        // name.
        setObjectName(kScheme);
    }

    void Forget() { kept_.clear(); }

    /// What the layout asks before it takes an object as a handler.
    void* qt_metacast(const char* name) override
    {
        // registerHandler checks the object with qobject_cast, which asks by this name; without
        // the match the layout would refuse the handler.
        if (name && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
            return static_cast<QTextObjectInterface*>(this);
        return QObject::qt_metacast(name);
    }

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        QSizeF size(image.width(), image.height());
        // A missing side comes from the picture itself, which for a chart not yet kept means
        // drawing it during layout.
        if (!image.hasProperty(QTextFormat::ImageWidth) || !image.hasProperty(QTextFormat::ImageHeight)) {
            const QImage picture = Picture(*document, image.name());
            if (!image.hasProperty(QTextFormat::ImageWidth))
                size.setWidth(picture.width());
            if (!image.hasProperty(QTextFormat::ImageHeight))
                size.setHeight(picture.height());
        }
        // As the document's own images: by the resolution of what it is laid out for.
        if (const QPaintDevice* device = document->documentLayout()->paintDevice())
            size *= device->logicalDpiY() / 96.0;
        // At 192 dpi an image of 300 by 150 takes 600 by 300.
        return size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat& format) override
    {
        const QImage picture = Picture(*document, format.toImageFormat().name());
        if (!picture.isNull())
            painter->drawImage(rect, picture);
    }

private:
    QImage Picture(QTextDocument& document, const QString& name)
    {
        const QUrl url(name);
        bool number = false;
        const int chart = url.path().toInt(&number);
        // diagram:17 gives chart 17; another scheme, or a path that is no number, is looked up
        // among the document's resources.
        if (url.scheme() != kScheme || !number) {
            const QVariant resource = document.resource(QTextDocument::ImageResource, url);
            return resource.userType() == QMetaType::QByteArray ? QImage::fromData(resource.toByteArray())
                                                                : resource.value<QImage>();
        }
        if (const QImage* picture = kept_.object(chart))
            return *picture;
        const DentalChartPictures& pictures = Hook();
        const std::vector<QImage> drawn = pictures ? pictures.draw({chart}) : std::vector<QImage>();
        if (drawn.empty())
            return {};
        // The cache owns this copy and counts one per picture, so the thirteenth pushes out the
        // least recently used.
        kept_.insert(chart, new QImage(drawn.front()));
        return drawn.front();
    }

    QCache<int, QImage> kept_;
};

} // namespace

void SetDentalChartPictures(DentalChartPictures pictures)
{
    Hook() = std::move(pictures);
}

const DentalChartPictures& GetDentalChartPictures()
{
    return Hook();
}

QUrl DentalChartUrl(int chart)
{
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(QString::number(chart));
    return url;
}

void DrawDentalChartsInView(QTextDocument& document)
{
    if (auto* charts = dynamic_cast<ChartsInView*>(document.findChild<QObject*>(kScheme, Qt::FindDirectChildrenOnly))) {
        charts->Forget();
        return;
    }
    document.documentLayout()->registerHandler(QTextFormat::ImageObject, new ChartsInView(document));
}
