/*
 * Finds controls and buttons by the words a user sees. PartsOf lists the reachable widgets of a
 * screen, TextOn reads the words on each, and SameCaption compares them with the caption wanted.
 * FindLabelled goes on from a label to the control it names, while FindButton returns the button
 * itself; both give null when nothing fits.
 */
#include "support/screens/captions.h"

#include "platform/ui/control.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTextDocumentFragment>

namespace {

// Keeps the character after the mark: "&Zapisz" becomes "Zapisz", and "A && B" becomes "A & B".
QString WithoutMnemonic(QString text)
{
    static const QRegularExpression mark("&(.)");
    return text.replace(mark, "\\1");
}

// Drops the blanks, colons and asterisks at the end, so "Nazwisko: *" compares as "Nazwisko".
QString Bare(QString caption)
{
    static const QRegularExpression tail(R"([\s:*]+$)");
    return caption.remove(tail).simplified();
}

/// A caption may stand before a row of controls; it then names the first of them.
QWidget* ControlIn(QWidget* widget)
{
    if (dynamic_cast<Control*>(widget))
        return widget;
    // Searches all levels below the widget; if no reachable Control is there, the widget itself is
    // the answer.
    for (QWidget* inner : widget->findChildren<QWidget*>())
        if (dynamic_cast<Control*>(inner) && IsReachable(*inner))
            return inner;
    return widget;
}

QWidget* NamedBy(QWidget& widget, const QString& label)
{
    if (!SameCaption(TextOn(widget), label))
        return nullptr;
    // A label names a control only through its buddy; without one it is plain text.
    if (auto* caption = qobject_cast<QLabel*>(&widget))
        return caption->buddy() ? ControlIn(caption->buddy()) : nullptr;
    // A group's title is left to FindLabelled, which tries it only after labels and object names
    // have failed.
    if (qobject_cast<QGroupBox*>(&widget))
        return nullptr;
    return qobject_cast<QCheckBox*>(&widget) || qobject_cast<QRadioButton*>(&widget) ? &widget : nullptr;
}

/// Depth first, which is the reading order.
void Collect(const QWidget& parent, std::vector<QWidget*>& widgets)
{
    // Going one level at a time lets an unreachable child or a separate window drop out with
    // everything inside it.
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !IsReachable(*child))
            continue;
        widgets.push_back(child);
        Collect(*child, widgets);
    }
}

/// Those in sight first.
std::vector<QWidget*> PartsOf(const QWidget& screen)
{
    std::vector<QWidget*> parts;
    Collect(screen, parts);
    // The stable partition keeps the reading order within both halves. The second half holds
    // reachable widgets not on view, such as those on the other pages of a stack.
    std::stable_partition(parts.begin(), parts.end(), [](const QWidget* part) { return part->isVisible(); });
    return parts;
}

} // namespace

QString TextOn(const QWidget& widget)
{
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->textFormat() == Qt::RichText)
            return QTextDocumentFragment::fromHtml(label->text()).toPlainText().simplified();
        // QLabel treats "&" as a mnemonic mark only when it has a buddy; otherwise the character
        // is shown and must stay.
        return label->buddy() ? WithoutMnemonic(label->text()) : label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // A button without text, such as one with only an icon, goes by its accessible name, or
        // else by its tool tip.
        const QString unwritten = button->accessibleName().isEmpty() ? button->toolTip() : button->accessibleName();
        return WithoutMnemonic(button->text().isEmpty() ? unwritten : button->text());
    }
    if (auto* group = qobject_cast<const QGroupBox*>(&widget))
        return WithoutMnemonic(group->title());
    return {};
}

bool SameCaption(const QString& shown, const QString& wanted)
{
    // Lets "Zapisz" find "Zapisz (F2)" or "Zapisz (Ctrl+S)". The full caption is compared as well,
    // so asking with the shortcut also works. An empty wanted caption matches nothing.
    static const QRegularExpression shortcut(R"(\s*\((\w+[-+])*(F\d+|\w|Esc|Enter|Ins|Del|Home|End)\)$)");
    const QString bare = Bare(WithoutMnemonic(wanted));
    return !bare.isEmpty() && (Bare(shown) == bare || Bare(shown).remove(shortcut) == bare);
}

bool IsReachable(const QWidget& widget)
{
    // isHidden() tells of a widget's own state, so each parent is asked in turn. A stack hides the
    // pages not in front, which the user can still turn to, so these count as reachable. The
    // window itself is not asked, so a screen not yet shown can be searched.
    for (const QWidget* part = &widget; !part->isWindow(); part = part->parentWidget())
        if (part->isHidden() && !qobject_cast<QStackedWidget*>(part->parentWidget()))
            return false;
    return true;
}

QWidget* FindLabelled(const QWidget& screen, const QString& label)
{
    // "Kod[2]" asks for the second control called "Kod"; without a number the first is meant.
    // "Kod[0]" or a number past the last match gives null.
    static const QRegularExpression numbered(R"(^(.*)\[(\d+)\]$)");
    const QRegularExpressionMatch match = numbered.match(label);
    const QString name = match.hasMatch() ? match.captured(1) : label;
    const size_t wanted = match.hasMatch() ? match.captured(2).toUInt() : 1;

    const std::vector<QWidget*> parts = PartsOf(screen);
    std::vector<QWidget*> found;
    // A control named by two labels counts once, or the numbering would shift.
    for (QWidget* part : parts)
        if (QWidget* control = NamedBy(*part, name); control && std::count(found.begin(), found.end(), control) == 0)
            found.push_back(control);
    // Object names, in any letter case, are tried only when no caption matched, so a number never
    // counts across both kinds.
    if (found.empty())
        std::copy_if(parts.begin(), parts.end(), std::back_inserter(found),
                     [&](const QWidget* part) { return part->objectName().compare(name, Qt::CaseInsensitive) == 0; });
    // A lone control in a group goes by the group's title.
    for (QWidget* part : parts)
        if (found.empty() && qobject_cast<QGroupBox*>(part) && SameCaption(TextOn(*part), name))
            found.push_back(ControlIn(part));
    return wanted >= 1 && wanted <= found.size() ? found[wanted - 1] : nullptr;
}

QAbstractButton* FindButton(const QWidget& screen, const QString& caption)
{
    QAbstractButton* disabled = nullptr;
    for (QWidget* part : PartsOf(screen)) {
        auto* button = qobject_cast<QAbstractButton*>(part);
        if (!button || !SameCaption(TextOn(*button), caption))
            continue;
        // Parts in sight come first, so an enabled visible button wins. A hidden enabled one is
        // taken only if no disabled match came before it; otherwise the disabled one is returned,
        // for the caller to see that it is disabled.
        if (button->isEnabled() && (button->isVisible() || !disabled))
            return button;
        disabled = disabled ? disabled : button;
    }
    return disabled;
}

QString ListCaptions(const QWidget& screen)
{
    QStringList captions;
    for (const QWidget* part : PartsOf(screen))
        captions.append(TextOn(*part));
    // Takes out the parts without words, since a null QString equals an empty one.
    captions.removeAll(QString());
    return captions.join(" | ");
}
