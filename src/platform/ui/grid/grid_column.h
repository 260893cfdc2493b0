// One column of a data grid: which field it shows, and how.
#pragma once

#include "platform/dataset/dataset.h"

#include <QColor>

class DataSource;
class QWidget;

namespace ui {
class Element;
}

/// What is left unset stays as the grid has it.
struct CellStyle {
    QColor text = {};
    QColor background = {};
    /// The background while the row is selected or current, under light text, in place of the accent's.
    QColor highlight = {};
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
};

// These are called while the grid is painted: they read the row that they are given, and never the database.
using RowText = std::function<QString(const DataRow&)>;
using RowTest = std::function<bool(const DataRow&)>;
using RowStyle = std::function<CellStyle(const DataRow&)>;

/// The values of a check-box column: `{"status", 8, "Aktualny", Tick{"A", "N"}}`.
struct Tick {
    Variant checked = "1";
    Variant unchecked = "0";
};

struct GridColumn {
    /// The width is in characters, and "~" breaks a line of the title. What is not given is the field's own.
    GridColumn(QString fieldName, int characters = 0, QString caption = {});
    /// Shows the name that the dictionary gives to the field's code, as does a field that has an origin.
    GridColumn(QString fieldName, int characters, QString caption, QString dictionaryId);
    /// Shows a check box, as does a Boolean field.
    GridColumn(QString fieldName, int characters, QString caption, Tick values);

    /// A number or date pattern of format.h: "0.##", "yyyy-mm-dd hh:nn".
    GridColumn& Format(QString pattern);
    GridColumn& Money() { return Format(",0.00"); }
    GridColumn& Center() { return Align(Qt::AlignHCenter); }
    GridColumn& Right() { return Align(Qt::AlignRight); }
    GridColumn& Align(Qt::Alignment how);
    /// Long text takes several lines, and its row grows.
    GridColumn& Wrap();
    /// The text is markup (see markup.h), and wraps.
    GridColumn& Rich();
    /// Composes the text itself; the name of such a column need not be a field's.
    GridColumn& Text(RowText compose);
    /// Markup. Without it, the hint of a cell is its text when that does not fit.
    GridColumn& Hint(RowText compose);
    /// The name of an icon to draw before the text.
    GridColumn& Icon(RowText name);
    GridColumn& Style(RowStyle choose);
    /// Neighbours with the same group title stand under it together.
    GridColumn& Group(QString groupTitle);
    GridColumn& Hidden(bool hide = true);
    /// Keeps its width when the others share out the grid's.
    GridColumn& Fixed();

    /// Takes typing; a check box, a single click or Space. With `when`, only in the rows that pass.
    /// Like any control, it can start the edit only if its source has `autoEdit`.
    GridColumn& Editable(RowTest when = {});
    /// Is edited in a control of its own: `.Editor(Number{"krotnosc"}.Range(1, 999))`.
    GridColumn& Editor(const ui::Element& control);

    /// The footer shows the sum over all rows, or over those that `counts` passes.
    GridColumn& Sum(RowTest counts = {});
    GridColumn& Footer(QString label);
    /// Asked again whenever the data have changed.
    GridColumn& Footer(std::function<QString()> compose);

    bool HasFooter() const { return summed || footer; }

    QString field;
    int width;
    QString title;
    QString dictionary;
    std::optional<Tick> tick;
    QString format;
    std::optional<Qt::Alignment> alignment;
    QString group;
    bool wrapped = false;
    bool rich = false;
    bool hidden = false;
    bool fixed = false;
    bool editable = false;
    bool summed = false;
    RowText text;
    RowText hint;
    RowText icon;
    RowStyle style;
    RowTest editableIn;
    RowTest summedIn;
    std::function<QString()> footer;
    std::function<QWidget*(DataSource&)> makeEditor;
};
