// The colours of settlement positions in their lists: a correcting position is written in green and a deleted one in
// red, and while selected each stands on a background of its own hue, under light text.
#pragma once

#include "platform/ui/grid/grid_column.h"

#include <QColor>

namespace position_colours {

inline const QColor kCorrecting{Qt::darkGreen};
inline const QColor kCorrectingSelected{83, 136, 5};
inline const QColor kDeleted{Qt::red};
inline const QColor kDeletedSelected{139, 5, 16};

inline const CellStyle kCorrectingRow{.text = kCorrecting, .highlight = kCorrectingSelected};
inline const CellStyle kDeletedRow{.text = kDeleted, .highlight = kDeletedSelected};

/// A row of ps_rozliczenia: correcting with `id_rozl_kor`, else deleted with `czy_usuniete` "1".
inline CellStyle OfPosition(const DataRow& row)
{
    if (!row["id_rozl_kor"].IsBlank())
        return kCorrectingRow;
    return row["czy_usuniete"] == "1" ? kDeletedRow : CellStyle{};
}

} // namespace position_colours
