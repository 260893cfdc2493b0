// Icons by their name in the Breeze theme: "list-add", "document-edit", "edit-delete", "document-print"...
#pragma once

#include <QIcon>

/// A null icon for an empty or unknown name.
QIcon Icon(const QString& name);

/// The icon's shape in one colour, for use on a dark or accented ground.
QIcon TintedIcon(const QIcon& icon, const QColor& color);
