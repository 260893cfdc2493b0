// The commercial catalogues come from workbooks made on a fixed template: service ranges, services, a price list,
// the services of a package and their discounted additions, beneficiaries. Each kind is a sheet, its columns and what
// one row does; the import checks the header first and then reads rows until the first one that is incomplete.
#pragma once

#include "platform/values/variant.h"

#include <functional>
#include <memory>
#include <vector>

class Dataset;
class SheetRow;
class Workbook;

namespace komimport {

enum class Kind { ServiceRanges = 1, Services, PriceList, PackageServices, AdditionalServices, Beneficiaries };

enum class ValueType { Text = 1, Integer, Number, YesNo, Date, VatLetter, Pesel, List };

/// One expected column and the value that the current row holds in it.
struct TKomImpStruct {
    QString caption;
    /// From 1.
    int column = 0;
    /// Of the table or of the target's rows.
    QString field;
    ValueType type = ValueType::Text;
    /// Without its value the row is incomplete, and the data end there.
    bool required = false;
    /// Unassigned when the cell is empty or its text is no value of the type.
    Variant value = {};
};

struct TKomImpStructures {
    QString sheet;
    int headerRow = 0;
    int firstDataRow = 0;
    std::vector<TKomImpStruct> columns;
};

/// The value that a cell's text gives; unassigned for none.
Variant ParseValue(ValueType type, const QString& text);

/// Where an import reports: a line of the report, and the status line that each row replaces.
struct ImportLog {
    std::function<void(const QString&)> line;
    std::function<void(const QString&)> status;
};

class TKomImportXLS {
public:
    virtual ~TKomImportXLS() = default;

    /// Reports whether the sheet and its header are those of the template.
    bool VerifyStructure();
    /// Into the database in a transaction of its own unless one is open, or into `target`. False when an error
    /// stopped it and everything of it was undone.
    bool Import(Dataset* target);
    /// Stops before the next row.
    void Cancel() { cancelled_ = true; }

    const TKomImpStructures& Structures() const { return structures_; }

protected:
    TKomImportXLS(Workbook& workbook, ImportLog log, TKomImpStructures structures);

    /// False for a row that was refused, which the import counts and goes on.
    virtual bool ImportRow(int row, Dataset* target) = 0;

    Variant Value(const QString& field) const;
    bool Has(const QString& field) const;
    void Log(const QString& text) const;
    /// Every column's value into the target's field of the same name; a required one without a field raises.
    void AssignColumns(Dataset& target) const;

private:
    /// False when a required column has no value.
    bool ReadRow(const SheetRow& row);

    Workbook& workbook_;
    ImportLog log_;
    TKomImpStructures structures_;
    bool cancelled_ = false;
};

/// Nothing for a kind without an importer.
std::unique_ptr<TKomImportXLS> CreateImporter(Kind kind, Workbook& workbook, ImportLog log);

/// The dialog's title word of a kind: "usług", "cennika"...; empty for the others.
QString KindTitle(int kind);

} // namespace komimport
