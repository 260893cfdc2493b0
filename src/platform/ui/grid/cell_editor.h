// The box in which a cell of a data grid is edited. It holds the column's own control, or a plain line of text.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/ui/grid/grid_column.h"

#include <QWidget>

class CellEditor : public QWidget {
public:
    CellEditor(const GridColumn& column, DataSource& source, QWidget* parent);

    /// Takes the focus; `typed` is what the user began with, and replaces the text.
    void Begin(const QString& typed);
    /// Writes the input into the field; raises when it is refused.
    void Flush();
    /// Goes away without writing anything more, and hands the focus on if it has it.
    void Dismiss(QWidget& successor);

private:
    /// The editor's own, so that it can let go of the dataset at once although it is destroyed later.
    DataSource source_;
    QWidget* control_;
};
