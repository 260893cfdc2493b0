// What the layout words and the window share among themselves.
#pragma once

#include "platform/ui/layout.h"
#include "platform/ui/window.h"

#include <QBoxLayout>

namespace ui {

// Names of dynamic properties.
inline constexpr const char* kIsContainer = "isContainer";
inline constexpr const char* kIsHost = "isHost";
inline constexpr const char* kIsDefaultButton = "isDefaultButton";
inline constexpr const char* kIsCancelButton = "isCancelButton";

/// Keeps its items together at the top or left unless one of them wants the spare room.
class PackedLayout : public QBoxLayout {
public:
    PackedLayout(Direction direction, QWidget* parent);

    void Append(QWidget* widget, int share = 0);
    void Append(QLayout* inner);
    /// Only what the items want, so that the filler does not make the whole box greedy.
    Qt::Orientations expandingDirections() const override;
};

/// Marks the widget as one that hands its mode on instead of taking it.
QWidget* AsContainer(QWidget* widget);

/// Builds `content` into `holder`, with a margin around it. A content that cannot be built deletes the holder.
QWidget* Fill(QWidget* holder, const Element& content, const BuildContext& context, int margin);

/// Builds a line of elements and ties each caption to the control behind it. Empty elements give null. When one of
/// them cannot be built, those built before it are deleted.
std::vector<QWidget*> BuildLine(const Elements& line, const BuildContext& context);

/// Asks for the size of its content, and scrolls when it gets less than the content's minimum.
QWidget* BuildScrolled(const Element& content, const BuildContext& context);

/// Calls `apply` whenever `value()` differs from what it was last time.
template <class Source, class Apply>
void Follow(Window* window, QWidget& widget, Source value, Apply apply)
{
    if (!window)
        return;
    window->Watch(widget, [value, apply, last = std::optional<decltype(value())>()]() mutable {
        if (const auto now = value(); last != now) {
            last = now;
            apply(now);
        }
    });
}

/// The widgets inside `parent` at which Tab stops, in its order, and the hosts that keep a place in it.
std::vector<QWidget*> TabStops(const QWidget& parent);

/// Puts `second` right after `first` in the Tab chain, also when either takes no focus itself (a window or a host).
void PutAfter(QWidget& first, QWidget& second);

/// Puts the stops right after `anchor` in the Tab chain, in the order given, and returns the last one (or `anchor`).
/// A compound control that hands its focus on to one of them (a grid to its table, a radio group to its button) goes
/// along right before it: Tab enters a compound where the compound stands in the chain, not where its part does.
QWidget& ChainAfter(QWidget& anchor, const std::vector<QWidget*>& stops);

} // namespace ui
