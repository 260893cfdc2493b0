/*
 * Reads the cells of an .xls workbook as text through FreeXL, and takes the results of formulas
 * from workbook_formulas, because FreeXL shows those cells as empty. The constructor opens the
 * file and loads all formula results once. SelectSheet then sets the active sheet, its size and
 * its formula results, on which ReadCell depends, so it must come first. Callers count rows and
 * columns from 1; FreeXL and the formula results count from 0.
 */
#include "platform/files/workbook.h"

#include "platform/files/sheet_rows.h"
#include "platform/values/error.h"

#include <QFile>

#include <freexl.h>

namespace {

/// Up to 15 significant digits, as a spreadsheet program keeps and shows them, and never in exponent form.
QString NumberText(double value)
{
    // Fifteen digits also drop the noise of binary fractions: 0.1 + 0.2 reads "0,3".
    QString text = QString::number(value, 'g', 15);
    if (const qsizetype e = text.indexOf(u'e'); e >= 0) {
        const int exponent = text.mid(e + 1).toInt();
        QString digits = text.left(e);
        const bool negative = digits.startsWith(u'-');
        digits.remove(u'-').remove(u'.');
        // The mantissa has one digit before its point, so the point belongs after exponent + 1
        // digits. 1.5e-07 gives -6: "0.", six zeros and "15". 1.5e+20 gives 21: "15" and 19 zeros.
        const int point = exponent + 1;
        text = point <= 0                    ? "0." + QString(-point, u'0') + digits
               : point >= int(digits.size()) ? digits + QString(point - int(digits.size()), u'0')
                                             : digits.left(point) + u'.' + digits.mid(point);
        // The sign was taken off with the point, so that the zeros are not put before it.
        if (negative)
            text.prepend(u'-');
    }
    return text.replace(u'.', u',');
}

CellReading Reading(const workbook_formulas::Result& result)
{
    if (const auto* text = std::get_if<QString>(&result))
        return {*text, {}};
    if (const double* number = std::get_if<double>(&result))
        return {NumberText(*number), {}};
    const auto& unreadable = std::get<workbook_formulas::Unreadable>(result);
    return {std::nullopt, unreadable.why, unreadable.uncalculated};
}

std::optional<QString> FirstUncalculated(const QString& path)
{
    const std::optional<workbook_formulas::Place> place = workbook_formulas::FirstUncalculated(path);
    if (!place)
        return std::nullopt;
    // The place counts from 0 and the message from 1: column 2, row 4 is named "C5".
    return QString("Arkusz \"%1\", komórka %2%3: formuła nie ma zapisanego wyniku (plik zapisano bez przeliczenia "
                   "formuł). %4")
        .arg(place->sheet, ColumnName(int(place->column) + 1))
        .arg(place->row + 1)
        .arg(kSaveAgain);
}

} // namespace

Workbook::Workbook(const QString& path) : path_(path)
{
    if (freexl_open(QFile::encodeName(path).constData(), &handle_) != FREEXL_OK) {
        // The destructor does not run when a constructor raises, so a handle left by the failed
        // opening is closed here.
        if (handle_)
            freexl_close(handle_);
        handle_ = nullptr;
        // This search reads the file by itself, without FreeXL, so it can name a formula even in a
        // workbook that FreeXL refuses.
        throw Error(FirstUncalculated(path).value_or("Nieprawidłowy format pliku XLS"));
    }
    formulas_ = workbook_formulas::Read(path);
}

std::optional<QString> Workbook::UncalculatedFormula() const
{
    return FirstUncalculated(path_);
}

Workbook::~Workbook()
{
    if (handle_)
        freexl_close(handle_);
}

QStringList Workbook::SheetNames() const
{
    unsigned count = 0;
    freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count);
    QStringList names;
    for (unsigned sheet = 0; sheet < count; ++sheet) {
        const char* name = nullptr;
        // A sheet whose name cannot be read still gets an empty entry, because SelectSheet uses
        // the position in this list as FreeXL's sheet number.
        names << (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(sheet), &name) == FREEXL_OK && name
                      ? QString::fromUtf8(name)
                      : QString());
    }
    return names;
}

bool Workbook::SelectSheet(const QString& name)
{
    // Cleared first, so that after a failed selection the counts are 0 and ReadCell gives a reason
    // instead of cells of the former sheet.
    selected_ = false;
    // Points into formulas_, which is not changed after the constructor; null for a sheet without
    // formulas.
    sheetFormulas_ = formulas_.count(name) ? &formulas_.at(name) : nullptr;
    const int index = int(SheetNames().indexOf(name));
    if (index < 0 || freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
        return false;
    selected_ = freexl_worksheet_dimensions(handle_, &rows_, &columns_) == FREEXL_OK;
    return selected_;
}

int Workbook::RowCount() const
{
    return selected_ ? int(rows_) : 0;
}

int Workbook::ColumnCount() const
{
    return selected_ ? int(columns_) : 0;
}

CellReading Workbook::ReadCell(int row, int column) const
{
    // Numbers below 1 must stop here: they would wrap to huge ones when made unsigned below.
    if (!selected_ || row < 1 || column < 1)
        return {std::nullopt, "nie wybrano arkusza"};
    // Empty, not unreadable: in a sheet of 10 rows, row 11 reads as blank.
    if (unsigned(row) > rows_ || column > columns_)
        return {QString(), {}};
    FreeXL_CellValue cell{};
    if (freexl_get_cell_value(handle_, unsigned(row - 1), static_cast<unsigned short>(column - 1), &cell) != FREEXL_OK)
        return {std::nullopt, "nie można odczytać komórki"};
    switch (cell.type) {
    case FREEXL_CELL_INT: return {QString::number(cell.value.int_value), {}};
    case FREEXL_CELL_DOUBLE: return {NumberText(cell.value.double_value), {}};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // FreeXL gives dates and times as text already, so they need no conversion.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return {cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString(), {}};
    case FREEXL_CELL_NULL:
        // FreeXL reads a formula as an empty cell.
        if (sheetFormulas_)
            if (const auto found = sheetFormulas_->find({unsigned(row - 1), unsigned(column - 1)});
                found != sheetFormulas_->end())
                return Reading(found->second);
        // No formula stands here either, so the cell really is empty.
        return {QString(), {}};
    default: return {std::nullopt, "nieznany rodzaj komórki"};
    }
}
