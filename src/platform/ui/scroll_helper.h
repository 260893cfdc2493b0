// Makes a panel scrollable where the screen is too small for it.
#pragma once

class QScrollArea;
class QWidget;

namespace TScrollHelper {

/// A borderless scroll area that owns `content`. The wheel scrolls it, sideways while Ctrl is held.
QScrollArea* WrapInScrollBox(QWidget* content);

} // namespace TScrollHelper
