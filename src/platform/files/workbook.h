// An Excel workbook (.xls), opened for reading one sheet at a time.
#pragma once

#include "platform/files/workbook_formulas.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

/// A cell's text, or why it cannot be read.
struct CellReading {
    std::optional<QString> text;
    /// For a cell without text: "formuła daje błąd #DZIEL/0!" and the like.
    QString why;
    /// A formula that no program calculated: see kSaveAgain.
    bool uncalculated = false;
};

/// What the user does about formulas without results.
inline constexpr const char* kSaveAgain = "Proszę otworzyć plik w arkuszu kalkulacyjnym i zapisać go ponownie.";

class Workbook {
public:
    /// Raises when the file is no workbook that can be read, with the formula that may be the cause when there is one
    /// (see UncalculatedFormula).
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
    /// nothing for one that cannot be read. A number reads as it was typed, with a decimal comma ("12,5",
    /// "12345678901234"; a sheet keeps 15 significant digits); a date as "yyyy-mm-dd". A formula gives the result
    /// that was stored with it, and cannot be read when that is an error or when none was stored.
    std::optional<QString> CellText(int row, int column) const { return ReadCell(row, column).text; }
    CellReading ReadCell(int row, int column) const;

    /// For a sheet that cannot be selected: the workbook's first formula that no program calculated, with what to do,
    /// as a line of the report ('Arkusz "Dane", komórka C5: formuła nie ma zapisanego wyniku (plik zapisano bez
    /// przeliczenia formuł). Proszę otworzyć ...'); nothing when there is none.
    std::optional<QString> UncalculatedFormula() const;

private:
    QString path_;
    const void* handle_ = nullptr;
    std::map<QString, workbook_formulas::SheetResults> formulas_;
    const workbook_formulas::SheetResults* sheetFormulas_ = nullptr;
    unsigned rows_ = 0;
    unsigned short columns_ = 0;
    bool selected_ = false;
};
