// An element of a payer's message is a table: its attributes in the order of the message, each with the length it is
// cut to, whether it is required, and what an empty value becomes. Writing checks the required values first; a
// missing one adds "Nie podano " with the description of its field, and then nothing is written.
#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class TSAXXMLWriter;

enum class Need {
    Optional,
    Required,
    /// Written also when empty.
    Always,
};

struct AttributeSpec {
    const char* name;
    int cut = 0;
    Need need = Need::Optional;
    /// Taken for an empty value.
    const char* fallback = "";
    /// The attribute under which the field is described, when it is not the name.
    const char* describedAs = nullptr;
    /// The element under which it is described, when it is not that of the rest.
    const char* describedIn = nullptr;
};

struct ElementSpec {
    const char* name;
    std::vector<AttributeSpec> attributes = {};
    /// The element under which the fields are described, when it is not the name (the prefix left out, or another
    /// element's descriptions).
    const char* describedAs = nullptr;
};

/// (element, attribute) → "Nie podano ..." + CR LF.
using MissingValue = std::function<QString(const QString& element, const QString& attribute)>;

class ElementWriter {
public:
    ElementWriter(TSAXXMLWriter& writer, MissingValue missing) : writer_(writer), missing_(std::move(missing)) {}

    /// The values follow the attributes. False, with the missing values added to `errors`, when the element was not
    /// started; the caller then writes neither its children nor its end. `refusals` are what the caller's own checks
    /// of the element found: with any, nothing is written either.
    bool Start(const ElementSpec& element, std::initializer_list<QString> values, QString& errors,
               const QString& refusals = {}) const;
    bool Start(const ElementSpec& element, const std::vector<QString>& values, QString& errors,
               const QString& refusals = {}) const;
    void End(const ElementSpec& element) const;
    /// The description of one required value that a rule of the message finds missing.
    QString Missing(const ElementSpec& element, const char* attribute) const;

    TSAXXMLWriter& Writer() const { return writer_; }

private:
    TSAXXMLWriter& writer_;
    MissingValue missing_;
};
