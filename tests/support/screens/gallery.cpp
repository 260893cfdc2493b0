#include "support/screens/gallery.h"

#include "support/screens/captions.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

bool IsCutOff(const QWidget& widget)
{
    if (auto* label = qobject_cast<const QLabel*>(&widget); label && label->wordWrap())
        return label->heightForWidth(label->width()) > label->height();
    // Whoever tells a widget to ignore its size hint has provided for a text that does not fit.
    if (widget.sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return false;
    auto* button = qobject_cast<const QAbstractButton*>(&widget);
    if (button && button->text().size() <= 1)
        return false;
    auto* tool = qobject_cast<const QToolButton*>(&widget);
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
        return false;
    const QSize needed = widget.minimumSizeHint();
    return needed.width() > widget.width() || (!button && needed.height() > widget.height());
}

class Exhibition {
public:
    Exhibition(QWidget& screen, QString name) : screen_(screen), name_(std::move(name)) {}

    void ShowAll()
    {
        Look();
        TurnTabs(screen_);
    }

private:
    void Look()
    {
        Settle();
        const QString name = ++views_ == 1 ? name_ : QString("%1-%2").arg(name_).arg(views_);
        EXPECT_EQ(CutOffTexts(screen_).join("; ").toStdString(), "") << "cut off in " << name.toStdString();
        if (const QString file = GalleryFile(name + ".png"); !file.isEmpty()) {
            EXPECT_TRUE(screen_.grab().save(file)) << file.toStdString();
        }
    }

    void TurnTabs(const QWidget& within)
    {
        const QList<QTabWidget*> all = within.findChildren<QTabWidget*>();
        for (const QPointer<QTabWidget>& tabs : QList<QPointer<QTabWidget>>(all.begin(), all.end())) {
            if (!tabs || !tabs->isVisible() || !turned_.insert(tabs).second)
                continue;
            const int front = tabs->currentIndex();
            if (tabs->currentWidget())
                TurnTabs(*tabs->currentWidget());
            for (int index = 0; index < tabs->count(); ++index) {
                if (index == front || !tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
                    continue;
                tabs->setCurrentIndex(index);
                Look();
                TurnTabs(*tabs->widget(index));
            }
            tabs->setCurrentIndex(front);
        }
    }

    QWidget& screen_;
    QString name_;
    int views_ = 0;
    std::set<const QTabWidget*> turned_;
};

} // namespace

std::vector<Package>& GalleryPackages()
{
    static std::vector<Package> packages;
    return packages;
}

QString GalleryFile(const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVREL_GALLERY");
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

QStringList CutOffTexts(const QWidget& screen)
{
    QStringList texts;
    for (const QWidget* part : screen.findChildren<QWidget*>()) {
        if (!part->isVisible())
            continue;
        if (!TextOn(*part).isEmpty() && IsCutOff(*part))
            texts.append(TextOn(*part));
        if (auto* area = qobject_cast<const QScrollArea*>(part);
            area && area->property("isContainer").toBool() && area->horizontalScrollBar()->isVisible())
            texts.append(QString("(%1 pixels too wide for the window)").arg(area->horizontalScrollBar()->maximum()));
    }
    return texts;
}

void Exhibit(QWidget& screen, const QString& name)
{
    Exhibition(screen, name).ShowAll();
}

void ExhibitDialog(const QString& name, const std::function<void()>& show)
{
    ExpectDialog([&](FormDriver& dialog) {
        Exhibit(dialog.Widget(), name);
        dialog.Widget().hide();
    });
    Guarded(show);
}
