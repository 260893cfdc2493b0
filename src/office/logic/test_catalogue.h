// The groups of laboratory and diagnostic tests, and the ready-made sets of tests and of rehabilitation procedures.
#pragma once

#include <QStringList>

/// A filter's list begins with an empty item that stands for all groups.
enum class EmptyItem { None, First };

namespace TBadanieLab {
QStringList GetGroups(EmptyItem empty = EmptyItem::None);
}

namespace TBadanieDiag {
QStringList GetGroups(EmptyItem empty = EmptyItem::None);
}

namespace TSchematBadanLab {
void Delete(int scheme);
}

namespace TSchematZabiegowRehab {
void Delete(int scheme);
}
