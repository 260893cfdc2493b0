// An element of a payer's message is an entry of its format's table: its attributes in the order of the message, each
// with the length it is cut to, whether it is required, what an empty value becomes, the description that names it
// when it is missing, and where its value comes from (a column of a row, read as text, a date, a moment or a number
// with its decimals, or a value that the writer hands over). Writing checks the required values first; a missing one
// adds "Nie podano " with its description, and then nothing is written.
#pragma once

#include "payer_export/logic/framework/row_set.h"

#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <vector>

class TSAXXMLWriter;

enum class Need {
    Optional,
    Required,
    /// Written also when empty.
    Always,
    /// Required, but a missing one only adds its message: the element is written without it.
    Reported,
};

/// How a column's text becomes an attribute's value.
enum class ValueKind {
    Text,
    /// "2010-03-05".
    Date,
    /// "2010-03-05T14:30:00".
    Moment,
    /// Rounded to the attribute's decimals.
    Number,
};

struct AttributeSpec {
    const char* name;
    int cut = 0;
    Need need = Need::Optional;
    /// Taken for an empty value.
    const char* fallback = "";
    /// What the "Nie podano " message names; nullptr for a field nobody describes.
    const char* description = nullptr;
    /// The column of the row handed to Start; nullptr for a value handed over in order.
    const char* source = nullptr;
    ValueKind kind = ValueKind::Text;
    /// Of a number: the places after the point; -1 keeps the stored ones.
    int decimals = -1;
};

struct ElementSpec {
    const char* name;
    std::vector<AttributeSpec> attributes = {};
    /// The entry's key when two entries write elements of one name; else the name.
    const char* key = nullptr;
    /// Descriptions of fields that a rule of the format checks without an attribute of their own.
    std::vector<std::pair<const char*, const char*>> ruleFields = {};

    const char* Key() const { return key ? key : name; }
    /// The description of an attribute or rule field, the prefix nfz: not counting; nullptr when there is none.
    const char* Describe(QStringView attribute) const;
};

/// The elements of a format by their keys.
class ElementTable {
public:
    ElementTable() = default;
    ElementTable(std::vector<ElementSpec> elements);

    /// Raises for a key that the format does not have.
    const ElementSpec& operator[](std::string_view key) const;
    const ElementSpec* Find(std::string_view key) const;
    /// Entries of the same keys replaced, the others added.
    ElementTable With(std::vector<ElementSpec> elements) const;
    /// Of the first element whose key or name (without the prefix nfz:) is `element`; empty when none describes it.
    QString Describe(QStringView element, QStringView attribute) const;

private:
    void Index();

    std::vector<ElementSpec> elements_;
    std::unordered_map<std::string_view, size_t> index_;
};

/// The values of one element: the row its sourced attributes read, and the others' values in order.
struct ElementValues {
    RowRef row = {};
    std::vector<QString> given = {};
};

/// Values by the names of their attributes: the element takes those it has, in its order, and leaves the others out,
/// so that one writer serves the versions of an element that differ in their attributes. An attribute that no value
/// names is empty; one with a source reads its row.
using AttributeValues = QHash<QString, QString>;
ElementValues ByName(const ElementSpec& element, const AttributeValues& values);

/// An entry of a table with attributes added after the named ones (nullptr: at the start) and others left out: what a
/// later version changes in an element, without copying the rest.
ElementSpec Reshaped(ElementSpec entry, std::vector<std::pair<const char*, AttributeSpec>> added,
                     std::initializer_list<std::string_view> removed = {});

class ElementWriter {
public:
    explicit ElementWriter(TSAXXMLWriter& writer) : writer_(writer) {}

    /// False, with the missing values added to `errors`, when the element was not started; the caller then writes
    /// neither its children nor its end. `refusals` are what the caller's own checks of the element found: with any,
    /// nothing is written either. Raises when the values handed over are not one for each unsourced attribute.
    bool Start(const ElementSpec& element, const ElementValues& values, QString& errors,
               const QString& refusals = {}) const;
    bool Start(const ElementSpec& element, std::initializer_list<QString> given, QString& errors,
               const QString& refusals = {}) const
    {
        return Start(element, ElementValues{{}, given}, errors, refusals);
    }
    bool Start(const ElementSpec& element, const RowRef& row, QString& errors, const QString& refusals = {}) const
    {
        return Start(element, ElementValues{row}, errors, refusals);
    }
    void End(const ElementSpec& element) const;
    /// Start and End, for an element without children.
    void Write(const ElementSpec& element, const ElementValues& values, QString& errors,
               const QString& refusals = {}) const;
    void Write(const ElementSpec& element, const RowRef& row, QString& errors, const QString& refusals = {}) const
    {
        Write(element, ElementValues{row}, errors, refusals);
    }
    void Write(const ElementSpec& element, std::initializer_list<QString> given, QString& errors,
               const QString& refusals = {}) const
    {
        Write(element, ElementValues{{}, given}, errors, refusals);
    }
    /// The element around what `children` write, which they write also when it could not be started, so that one
    /// pass tells everything that is wrong; its end only when it was started.
    void Within(const ElementSpec& element, const ElementValues& values, QString& errors,
                const std::function<void()>& children = {}, const QString& refusals = {}) const;
    /// "Nie podano " + the description of one value + CR LF.
    static QString Missing(const ElementSpec& element, const char* attribute);

private:
    TSAXXMLWriter& writer_;
};

/// "Nie podano " + a description + CR LF.
QString MissingText(const QString& description);
/// The server's text of a cell as an attribute of that kind wants it.
QString AttributeText(const QString& cell, ValueKind kind, int decimals = -1);
