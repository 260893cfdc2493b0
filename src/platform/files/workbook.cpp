#include "platform/files/workbook.h"

#include "platform/values/error.h"

#include <QFile>

#include <freexl.h>

Workbook::Workbook(const QString& path)
{
    if (freexl_open(QFile::encodeName(path).constData(), &handle_) != FREEXL_OK) {
        if (handle_)
            freexl_close(handle_);
        handle_ = nullptr;
        throw Error("Nieprawidłowy format pliku XLS");
    }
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
        names << (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(sheet), &name) == FREEXL_OK && name
                      ? QString::fromUtf8(name)
                      : QString());
    }
    return names;
}

bool Workbook::SelectSheet(const QString& name)
{
    selected_ = false;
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

std::optional<QString> Workbook::CellText(int row, int column) const
{
    if (!selected_ || row < 1 || column < 1)
        return std::nullopt;
    if (unsigned(row) > rows_ || column > columns_)
        return QString();
    FreeXL_CellValue cell{};
    if (freexl_get_cell_value(handle_, unsigned(row - 1), static_cast<unsigned short>(column - 1), &cell) != FREEXL_OK)
        return std::nullopt;
    switch (cell.type) {
    case FREEXL_CELL_INT: return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return QString::number(cell.value.double_value, 'g', 15).replace('.', ',');
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    case FREEXL_CELL_NULL: return QString();
    default: return std::nullopt;
    }
}
