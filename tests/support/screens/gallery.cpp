/*
 * Checks how a screen looks and, where a folder is set in the environment, saves pictures of it.
 * Exhibit looks at the screen as it stands, then turns through its visible, enabled tabs and looks
 * again after each turn. A look tests for cut-off texts, for Tab steps that go back and for a
 * window too large for the desk. ExhibitDialog does the same for a modal dialog, queueing the work
 * before the dialog is opened.
 */
#include "support/screens/gallery.h"

#include "platform/ui/control.h"
#include "support/screens/captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

bool IsCutOff(const QWidget& widget)
{
    // A wrapped label can always be made narrower, so its height decides: a text that needs 48
    // pixels at the present width is cut off in a label 32 high.
    if (auto* label = qobject_cast<const QLabel*>(&widget); label && label->wordWrap())
        return label->heightForWidth(label->width()) > label->height();
    // Whoever tells a widget to ignore its size hint has provided for a text that does not fit.
    if (widget.sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return false;
    auto* button = qobject_cast<const QAbstractButton*>(&widget);
    if (button && button->text().size() <= 1)
        return false;
    auto* tool = qobject_cast<const QToolButton*>(&widget);
    // Such a button draws its icon alone, so the text it carries cannot be cut off.
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
        return false;
    const QSize needed = widget.minimumSizeHint();
    // Buttons are judged by their width alone, other widgets by their height too.
    return needed.width() > widget.width() || (!button && needed.height() > widget.height());
}

/// Its caption, for a message.
QString Described(const QWidget& control, const QWidget& screen)
{
    // The buddy may be a composite control around the one that has the focus, so a label for an
    // ancestor counts as well.
    for (const QLabel* label : screen.findChildren<QLabel*>())
        if (label->buddy() && (label->buddy() == &control || label->buddy()->isAncestorOf(&control)))
            return TextOn(*label);
    return QString("%1 %2").arg(control.metaObject()->className(), control.objectName());
}

/// The controls in sight that Tab stops at and that take input, in the order of Tab.
std::vector<const QWidget*> InputsInTabOrder(const QWidget& screen)
{
    std::vector<const QWidget*> inputs;
    const QWidget* top = screen.window();
    // The focus chain is a ring, so the walk ends when it is back at the window. A widget with a
    // focus proxy is passed over, because the proxy takes the focus in its place.
    for (const QWidget* stop = top->nextInFocusChain(); stop != top; stop = stop->nextInFocusChain())
        if ((stop->focusPolicy() & Qt::TabFocus) && !stop->focusProxy() && stop->isVisible() &&
            screen.isAncestorOf(stop) && TakesInput(*stop))
            inputs.push_back(stop);
    return inputs;
}

QRect PlaceOn(const QWidget& widget, const QWidget& screen)
{
    // Brings widgets with different parents into the screen's coordinates, so that their places
    // can be compared. The screen has to be an ancestor of the widget.
    return QRect(widget.mapTo(&screen, QPoint(0, 0)), widget.size());
}

/// A combo elides the item that it shows where the item is wider than its room.
bool IsElided(const QComboBox& combo)
{
    if (combo.isEditable() || combo.currentText().isEmpty())
        return false;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.currentText = combo.currentText();
    const QRect room = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    return combo.fontMetrics().horizontalAdvance(combo.currentText()) > room.width();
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
        // The first view keeps the bare name; later ones are numbered from 2, as in "name-2".
        const QString name = ++views_ == 1 ? name_ : QString("%1-%2").arg(name_).arg(views_);
        EXPECT_EQ(CutOffTexts(screen_).join("; ").toStdString(), "") << "cut off in " << name.toStdString();
        EXPECT_EQ(BackwardTabs(screen_).join("; ").toStdString(), "") << "Tab goes back in " << name.toStdString();
        // The desk of 1366 x 768 less a task bar of 40 pixels, a title bar and the frame; the program's own window
        // is maximized.
        if (const QWidget* window = screen_.window(); window->objectName() != "TfMotherForm") {
            // The limits come to 1350 x 688, so a window 1351 pixels wide fails.
            EXPECT_TRUE(window->width() <= 1366 - 16 && window->height() <= 768 - 40 - 40)
                << name.toStdString() << " is " << window->width() << " x " << window->height()
                << ", more than a desk of 1366 x 768 with a task bar has room for";
        }
        if (const QString file = GalleryFile(name + ".png"); !file.isEmpty()) {
            EXPECT_TRUE(screen_.grab().save(file)) << file.toStdString();
        }
    }

    void TurnTabs(const QWidget& within)
    {
        const QList<QTabWidget*> all = within.findChildren<QTabWidget*>();
        // Turning a page may run handlers that delete tab widgets, so the list is copied into weak
        // pointers first.
        for (const QPointer<QTabWidget>& tabs : QList<QPointer<QTabWidget>>(all.begin(), all.end())) {
            // findChildren also gives nested tab widgets, and turned_ keeps those from being shown
            // twice. A hidden one is passed over before it is entered in the set, so it still gets
            // its turn when its page comes to the front.
            if (!tabs || !tabs->isVisible() || !turned_.insert(tabs).second)
                continue;
            const int front = tabs->currentIndex();
            // The front page was seen by the last Look, so only the tabs nested in it are left to
            // turn.
            if (tabs->currentWidget())
                TurnTabs(*tabs->currentWidget());
            for (int index = 0; index < tabs->count(); ++index) {
                if (index == front || !tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
                    continue;
                tabs->setCurrentIndex(index);
                Look();
                TurnTabs(*tabs->widget(index));
            }
            // Puts the first page back, so that the outer levels and the caller find the screen as
            // it was.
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
    // Created at the first call, so the list is ready even for callers that run before main.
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
        if (auto* combo = qobject_cast<const QComboBox*>(part); combo && IsElided(*combo))
            texts.append(combo->currentText());
        // The scroll bar's maximum is the width that does not fit: contents of 1000 pixels in a
        // view of 940 give 60.
        if (auto* area = qobject_cast<const QScrollArea*>(part);
            area && area->property("isContainer").toBool() && area->horizontalScrollBar()->isVisible())
            texts.append(QString("(%1 pixels too wide for the window)").arg(area->horizontalScrollBar()->maximum()));
    }
    return texts;
}

QStringList BackwardTabs(const QWidget& screen)
{
    const std::vector<const QWidget*> inputs = InputsInTabOrder(screen);
    QStringList found;
    for (size_t i = 1; i < inputs.size(); ++i) {
        const QRect from = PlaceOn(*inputs[i - 1], screen);
        const QRect to = PlaceOn(*inputs[i], screen);
        // Two controls share a line when their heights overlap, so small differences in their top
        // edges do not matter.
        const bool sameLine = to.top() < from.bottom() && from.top() < to.bottom();
        // Back up, but for the top of a column further right; or back along the same line.
        const bool backwards = (to.bottom() < from.top() && to.left() <= from.left()) ||
                               (sameLine && to.right() <= from.left());
        if (backwards)
            found.append(QString("%1 -> %2").arg(Described(*inputs[i - 1], screen), Described(*inputs[i], screen)));
    }
    return found;
}

void Exhibit(QWidget& screen, const QString& name)
{
    Exhibition(screen, name).ShowAll();
}

void ExhibitDialog(const QString& name, const std::function<void()>& show)
{
    // The work refers to this function's arguments, so show has to bring up the dialog before it
    // returns.
    ExpectDialog([&](FormDriver& dialog) {
        Exhibit(dialog.Widget(), name);
        // A dialog still open after the work would be reported as a failure.
        dialog.Widget().hide();
    });
    Guarded(show);
}
