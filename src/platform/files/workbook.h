// An Excel workbook (.xls), opened for reading one sheet at a time.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Workbook {
public:
    /// Raises when the file is no workbook that can be read.
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    QStringList SheetNames() const;
    /// The sheet of exactly this name; false when there is none.
    bool SelectSheet(const QString& name);
    /// Of the selected sheet.
    int RowCount() const;
    int ColumnCount() const;
    /// From 1, as the sheet numbers them; empty for an empty cell or one beyond the sheet's last row or column, and
    /// nothing for one that cannot be read. A number reads as a person writes it in Polish, "12,5"; a date as
    /// "yyyy-mm-dd".
    std::optional<QString> CellText(int row, int column) const;

private:
    const void* handle_ = nullptr;
    unsigned rows_ = 0;
    unsigned short columns_ = 0;
    bool selected_ = false;
};
