/*
 * Builds the description of a column through chained calls that store their argument and return
 * the same column. Nothing is checked against a dataset here: width 0, an empty title and an unset
 * alignment mean "not given", and the grid fills them when it resolves its columns.
 */
#include "platform/ui/grid/grid_column.h"

#include "platform/ui/element.h"

GridColumn::GridColumn(QString fieldName, int characters, QString caption)
    : field(std::move(fieldName)), width(characters), title(std::move(caption))
{
}

GridColumn::GridColumn(QString fieldName, int characters, QString caption, QString dictionaryId)
    : GridColumn(std::move(fieldName), characters, std::move(caption))
{
    dictionary = std::move(dictionaryId);
}

GridColumn::GridColumn(QString fieldName, int characters, QString caption, Tick values)
    : GridColumn(std::move(fieldName), characters, std::move(caption))
{
    tick = std::move(values);
}

GridColumn& GridColumn::Format(QString pattern)
{
    format = std::move(pattern);
    return *this;
}

GridColumn& GridColumn::Align(Qt::Alignment how)
{
    alignment = how;
    return *this;
}

GridColumn& GridColumn::Wrap()
{
    wrapped = true;
    return *this;
}

GridColumn& GridColumn::Rich()
{
    // Sets `wrapped` too, and no call here takes it back.
    rich = wrapped = true;
    return *this;
}

GridColumn& GridColumn::Text(RowText compose)
{
    text = std::move(compose);
    return *this;
}

GridColumn& GridColumn::Hint(RowText compose)
{
    hint = std::move(compose);
    return *this;
}

GridColumn& GridColumn::Icon(RowText name)
{
    icon = std::move(name);
    return *this;
}

GridColumn& GridColumn::Style(RowStyle choose)
{
    style = std::move(choose);
    return *this;
}

GridColumn& GridColumn::Group(QString groupTitle)
{
    group = std::move(groupTitle);
    return *this;
}

GridColumn& GridColumn::Hidden(bool hide)
{
    hidden = hide;
    return *this;
}

GridColumn& GridColumn::Fixed()
{
    fixed = true;
    return *this;
}

GridColumn& GridColumn::Editable(RowTest when)
{
    editable = true;
    editableIn = std::move(when);
    return *this;
}

GridColumn& GridColumn::Sum(RowTest counts)
{
    summed = true;
    summedIn = std::move(counts);
    return *this;
}

GridColumn& GridColumn::Footer(QString label)
{
    // A fixed label is stored as a function as well, so HasFooter and the readers have one member
    // to look at.
    footer = [label] { return label; };
    return *this;
}

GridColumn& GridColumn::Footer(std::function<QString()> compose)
{
    footer = std::move(compose);
    return *this;
}

GridColumn& GridColumn::Editor(const ui::Element& control)
{
    // The flag is needed beside the control, because the grid looks at `editable` when it decides
    // whether a field can take the focus. A test given earlier to Editable stays in force.
    editable = true;
    // The element is copied into the function, so the caller's may be a temporary.
    makeEditor = [control](DataSource& source) { return control.Build({.source = &source}); };
    return *this;
}
