// The rows of the Pharmindex drug dictionary as its message (UBM) carries them: the catalogue of the 32 tables and
// their columns that the import knows, and the buffer that turns one `elem` into one change of a table.
#pragma once

#include "platform/values/variant.h"

#include <QString>
#include <QStringList>

#include <vector>

struct PharmTable {
    /// Without the "pharm_" prefix, as the message names it.
    const char* name;
    std::vector<const char*> columns;

    QString TableName() const { return QString("pharm_") + name; }
    bool HasColumn(const QString& column) const;
};

/// The 32 tables, in no order that matters.
const std::vector<PharmTable>& PharmCatalogue();
/// Null for a table that is not in the catalogue.
const PharmTable* FindPharmTable(const QString& name);

/// One row of the message, reused for every `elem`.
class TUBMTable {
public:
    enum class Operation { Insert, Update, Delete };

    /// Starts a table: its name without the prefix and its key columns, separated by commas.
    void StartTable(const QString& name, const QString& keys);
    /// Operation insert, no columns; the table and its keys stay.
    void Clear();
    /// "U" update, "D" delete, anything else insert.
    void SetOperation(const QString& letter);
    /// Appends a column with its value as the message writes it; gives its position.
    int AddField(const QString& column, const QString& value);

    const QString& Name() const { return name_; }
    /// Null when the table is not in the catalogue: its rows change nothing.
    const PharmTable* Table() const { return table_; }
    Operation GetOperation() const { return operation_; }
    const QStringList& Columns() const { return columns_; }
    const std::vector<Variant>& Values() const { return values_; }
    bool IsKey(const QString& column) const { return keys_.contains(column); }
    bool HasKeyColumn() const;

private:
    QString name_;
    QStringList keys_;
    const PharmTable* table_ = nullptr;
    Operation operation_ = Operation::Insert;
    QStringList columns_;
    std::vector<Variant> values_;
};

/// A value as it is stored: the message's entities written back as HTML, null for an empty text.
Variant PharmValue(const QString& text);
/// `icd_code` of `illness_icd` arrives as a list between two marks ("[A%,B%]") and is stored as an array of texts.
QString IcdCodeArray(const QString& text);
