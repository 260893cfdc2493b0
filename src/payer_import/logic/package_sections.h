// The payer's dictionary packages as descriptions. A kind says which documents it accepts (its check) and which
// sections it writes; each section is a mapping from its records' fields to a table's columns and keys. The engine
// does the rest, once for every kind: the check and its texts, the version, the line of the report, the records read
// by the batch and each batch written as a set (one statement updates the rows that exist, inserts the others and
// deletes those asked for,
// table_writer.h), the bar and the stop between batches.
//
//     const PackageKindRegistration kind{"PS_SL_KOL", [] { return std::make_unique<SectionPackageImport>(Describe());
//     }};
#pragma once

#include "payer_import/logic/import_formats.h"
#include "payer_import/logic/table_writer.h"
#include "platform/values/variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

/// A record of a section as the kind reads it.
class PackageRecord {
public:
    explicit PackageRecord(QStringList fields) : fields_(std::move(fields)) {}

    /// Trimmed and cut to `width` characters (0: whole); empty beyond the section's fields.
    QString Text(int field, int width = 0) const;
    void SetText(int field, const QString& text);
    /// The first character of field 0.
    QChar Operation() const { return Text(0).isEmpty() ? QChar() : Text(0)[0]; }
    /// The status of a record: "A" unless the field says "N".
    QString Status(int field) const;
    /// The modification date of a record: the field's date and time ("T" read as a blank), or now.
    QDateTime StatusDate(int field) const;

private:
    QStringList fields_;
};

/// A date written year.month.day, with or without a time: null for an empty text. Another text raises Error.
Variant ParseDotDate(const QString& text);

/// How a column's value comes from a record; a blank text is stored as null.
using ColumnValue = std::function<Variant(const PackageRecord&)>;

namespace package_columns {
ColumnValue Field(int field, int width = 0);
ColumnValue Constant(Variant value);
ColumnValue Status(int field);
ColumnValue StatusDate(int field);
ColumnValue DotDate(int field);
/// The trimmed text as an integer, 0 when it is not one.
ColumnValue IntegerOrZero(int field);
} // namespace package_columns

/// A column of the section's table (table_writer.h) and where its value comes from.
struct SectionColumn {
    const char* column;
    ColumnValue value;
    ColumnUse use = ColumnUse::Written;
    const char* expression = nullptr;
    const char* updating = nullptr;
};

struct SectionMapping {
    int section;
    const char* table;
    std::vector<SectionColumn> columns;
    /// Fields that must not be empty for the record to write anything.
    std::vector<int> required = {};
    /// A record that this refuses writes nothing and does not move the bar. It may adjust its fields.
    std::function<bool(PackageRecord&)> accept = {};
    /// As TableMapping's: the rows that a record refers to exist.
    std::vector<QString> conditions = {};
    /// The operations that write the row (inserted when it is missing, else updated by its key).
    QString writing = "MD";
    /// The operation that deletes the row by its key; none when null.
    QChar deleting = {};
    /// Before the batch is written: lookups that the whole batch needs, in a statement or two.
    std::function<void(std::vector<PackageRecord>&)> prepare = {};
    /// After the batch is written, with every record of it whatever its operation: the rows that follow from them.
    std::function<void(const std::vector<PackageRecord>&)> follow = {};
    /// Run once the package is committed, when the section had a record and the user owns the table (a CLUSTER).
    QString closing = {};
};

struct PackageDescription {
    const char* kind;
    /// The least fields of sections 0, 1, ... for the document's two version numbers; nothing when the version is
    /// not one that the kind reads.
    std::function<std::optional<std::vector<int>>(int main, int second)> leastFields;
    int leastSections;
    /// The sections written, in order, for the document's versions.
    std::function<std::vector<SectionMapping>(int main, int second)> sections;
};

/// Reads a package by its description, in the dispatcher's transaction.
class SectionPackageImport : public DictionaryPackageImport {
public:
    explicit SectionPackageImport(PackageDescription description) : description_(std::move(description)) {}
    QString Import(TXSPPaczka& package, const QString& signature, const Progress& progress) override;
    void Committed() override;

    /// Records written by one statement.
    static constexpr int kBatch = 1000;

private:
    /// The record count of each section that the kind knows; raises the refusal of a package it cannot read.
    std::vector<int> CheckPackage(const TXSPPaczka& package) const;
    /// Field 0 of the section's first record, trimmed; empty when it has none.
    static QString ReadSectionFirstValue(TXSPPaczka& package, int section);

    PackageDescription description_;
    /// The closing statements of the sections read, with their tables.
    std::vector<std::pair<const char*, QString>> closing_;
};

namespace package_sql {
/// `count` new ids of the general sequence, in one statement.
std::vector<int> NewIds(int count);
} // namespace package_sql
