// The look of the program: its colours, spacing and widget style. Nothing else names a colour of the screen.
#pragma once

#include <QColor>

class QWidget;

namespace theme {

inline constexpr QColor kAccent{0x0B, 0x6B, 0xCB};
inline constexpr QColor kAccentDark{0x0A, 0x4A, 0x8C};
inline constexpr QColor kAccentSoft{0xDC, 0xEB, 0xFB}; ///< Selected rows, pressed buttons.
inline constexpr QColor kWindow{0xF4, 0xF6, 0xF9};
inline constexpr QColor kSurface{0xFF, 0xFF, 0xFF};
inline constexpr QColor kSurfaceAlt{0xF8, 0xFA, 0xFC}; ///< Every other row, table titles.
inline constexpr QColor kHover{0xEA, 0xF0, 0xF7};
inline constexpr QColor kReadOnly{0xEE, 0xF1, 0xF5}; ///< The ground of an editor that cannot be changed.
inline constexpr QColor kLine{0xE1, 0xE6, 0xEC};     ///< Dividers and the outline of cards.
inline constexpr QColor kBorder{0xC3, 0xCC, 0xD7};   ///< The outline of editors and buttons.
inline constexpr QColor kText{0x1B, 0x25, 0x33};
inline constexpr QColor kMutedText{0x5C, 0x6A, 0x7C};
inline constexpr QColor kDisabledText{0x8A, 0x95, 0xA3};
inline constexpr QColor kDanger{0xC6, 0x28, 0x28};
inline constexpr QColor kWarning{0xB2, 0x5E, 0x00};
inline constexpr QColor kSuccess{0x1B, 0x7F, 0x3B};
inline constexpr QColor kEditableCell{0xFF, 0xFB, 0xE6}; ///< Marks the few cells of a table that take typing.
inline constexpr QColor kBulkGround{0xD3, 0xF2, 0xD9};   ///< Warns that a save will change many records.

inline constexpr int kSpacing = 6; ///< Between neighbouring controls.
inline constexpr int kMargin = 10; ///< Between a container's edge and its content.
inline constexpr int kRadius = 4;
inline constexpr int kControlHeight = 26;
inline constexpr int kRowHeight = 24;

/// What a widget is for, where its class does not say it.
enum class Role {
    PrimaryButton, ///< Filled with the accent; a dialog's default button looks so by itself.
    FlatButton,    ///< No outline until the mouse is over it.
    Header,        ///< A dark band with light text.
    Bar,           ///< A white strip.
    Card,          ///< A QFrame: white, with a rounded outline.
    Title,         ///< Large text.
    Heading,       ///< The caption of a section.
    Muted,         ///< Secondary text.
    Danger,        ///< Text that warns, and the mark of a required field.
    Value,         ///< A QLabel that shows a value in the box of a read-only field, seen even when empty.
};

/// Installs the style, palette, font, icons and Qt's Polish texts. Call once, after the QApplication exists.
void Apply();

void SetRole(QWidget* widget, Role role);

} // namespace theme
