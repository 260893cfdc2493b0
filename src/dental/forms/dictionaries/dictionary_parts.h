// What the editors of the chart dictionaries share: the dialog below each list, the slot of a picture chosen from the
// graphics, and the choice of a colour.
#pragma once

#include "forms/base/dialog_form.h"
#include "forms/controls/paired_lists.h"
#include "platform/ui/grid/grid_column.h"

#include <QColor>

#include <vector>

namespace db {
class Result;
}

class QLabel;

/// Each dictionary dialog stands below its list. A save reloads the chart configuration and puts the list on the
/// saved row; a deletion refreshes the list.
class DentalDictionaryDialog : public TfABFDSetsDlg {
protected:
    /// The table that the dialog keeps, and the key by which the list finds its rows.
    DentalDictionaryDialog(QString table, QString keyField);

    void AfterAccept() override;
    void ActDeleteExecute() override;
    /// The rows that belong to the master are deleted with it, in one transaction.
    void DeleteWith(std::function<void()> deleteChildren);
    /// Writes of the dialog's own after the framework's, in the same transaction.
    void ApplyWith(std::function<void()> write);
    /// The title of a dialog that shows its name alone.
    QString NameTitle(const QString& whenNew, const QString& field = "nazwa");
    /// The title of one that shows code and name.
    QString CodeAndNameTitle(const QString& whenNew, const QString& code = "kod");

    bool Editing() { return GetFormMode() == fmodeEdit || GetFormMode() == fmodeInsert; }
    /// Two lists that choose the dialog's rows of a child table; a move makes the record being edited changed.
    ui::Element PairedListsOf(const QString& availableCaption, const QString& chosenCaption, PairedLists*& lists);

private:
    QString table_;
    QString keyField_;
};

/// A graphic of the chart dictionaries referred to by a field: its picture, its name, and the buttons that choose
/// another or remove it. `kind` is that of the graphics offered: "E" elements, "S" symbols, "D" fill patterns.
class PictureSlot {
public:
    PictureSlot(TfBFDSets& form, Dataset& rows, QString field, QString kind);

    ui::Element Layout(const QString& caption, Condition usable = {});
    /// Reads the graphic that the field names.
    void Show();
    void Clear();
    /// Only while the form is edited.
    void Load();
    void Remove();

    /// A cancelled choice empties the slot, where otherwise it keeps what it had.
    bool clearOnCancel = false;

private:
    TfBFDSets& form_;
    Dataset& rows_;
    QString field_;
    QString kind_;
    QString name_;
    QLabel* preview_ = nullptr;
};

/// A swatch and a button that drops down the colours, "Automatyczny" (white) and "Więcej kolorów...".
class ColourChoice {
public:
    explicit ColourChoice(std::function<void(const QColor&)> chosen) : chosen_(std::move(chosen)) {}

    ui::Element Layout(Condition usable);
    void Show(const QColor& colour);
    /// A stored colour; an empty one shows white.
    void ShowStored(const Variant& stored);

private:
    void Pick(int id);

    std::function<void(const QColor&)> chosen_;
    QColor shown_ = Qt::white;
    QLabel* swatch_ = nullptr;
};

/// The colour stored in `field`, for the cells of a list that show the colour alone.
CellStyle StoredColourStyle(const DataRow& row, const QString& field);

/// The rows of a chooser of two lists: each row's `codeColumn`, shown by its name, or by its code and name.
enum class ItemText { Name, CodeAndName };
std::vector<PairedLists::Item> PairedItems(const db::Result& rows, const char* codeColumn, ItemText text);
