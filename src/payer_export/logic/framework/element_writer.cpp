/*
 * Turns table entries and values into XML elements, and collects messages about missing values on
 * the way. A format builds an ElementTable, a later version derives its own with With and
 * Reshaped, and ElementWriter takes one entry at a time together with its values. Start converts
 * all values, checks them, and only then touches the XML writer, so a refused element leaves
 * nothing in it. Callers must act on the result of Start and not on the error text, because a
 * Reported value adds text while the element is still written.
 */
#include "payer_export/logic/framework/element_writer.h"

#include "platform/values/decimal.h"
#include "platform/values/error.h"
#include "platform/xml/xml_writer.h"

namespace {

// Only this exact lower-case prefix is removed: "nfz:kod" becomes "kod", and names with other
// prefixes stay whole.
QString WithoutPrefix(const QString& name)
{
    return name.startsWith(u"nfz:") ? name.mid(4) : name;
}

} // namespace

const char* ElementSpec::Describe(QStringView attribute) const
{
    // An attribute without a description does not end the search, so a rule field of the same name
    // can still supply one.
    for (const AttributeSpec& spec : attributes)
        if (spec.description && WithoutPrefix(QString::fromUtf8(spec.name)) == WithoutPrefix(attribute.toString()))
            return spec.description;
    for (const auto& [field, description] : ruleFields)
        if (WithoutPrefix(QString::fromUtf8(field)) == WithoutPrefix(attribute.toString()))
            return description;
    return nullptr;
}

ElementTable::ElementTable(std::vector<ElementSpec> elements) : elements_(std::move(elements))
{
    Index();
}

// Must run after each change of elements_. The index holds positions, not pointers, so it stays
// right when the table is copied. Its keys are views of the entries' name or key characters, which
// must therefore outlive the table.
void ElementTable::Index()
{
    index_.clear();
    // For duplicate keys emplace keeps the first position; later entries stay in the list but Find
    // does not reach them.
    for (size_t i = 0; i < elements_.size(); ++i)
        index_.emplace(elements_[i].Key(), i);
}

const ElementSpec* ElementTable::Find(std::string_view key) const
{
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &elements_[found->second];
}

const ElementSpec& ElementTable::operator[](std::string_view key) const
{
    if (const ElementSpec* element = Find(key))
        return *element;
    throw Error(QString("Komunikat nie zna elementu %1.").arg(QLatin1StringView(key)));
}

// Works on a copy, so the earlier version's table is unchanged. A replaced entry keeps its
// position, which matters to Describe because it searches in order.
ElementTable ElementTable::With(std::vector<ElementSpec> elements) const
{
    ElementTable table = *this;
    for (ElementSpec& element : elements) {
        // The index is rebuilt only after the loop, so keys added during it are not found here.
        // Two new entries with the same key are both appended, and the first wins.
        if (const auto found = table.index_.find(element.Key()); found != table.index_.end())
            table.elements_[found->second] = std::move(element);
        else
            table.elements_.push_back(std::move(element));
    }
    table.Index();
    return table;
}

QString ElementTable::Describe(QStringView element, QStringView attribute) const
{
    // A matching element that has no description for the attribute is passed over, and the search
    // goes on to other entries of the same name.
    for (const ElementSpec& spec : elements_)
        if (WithoutPrefix(QString::fromUtf8(spec.Key())) == WithoutPrefix(element.toString()) ||
            WithoutPrefix(QString::fromUtf8(spec.name)) == WithoutPrefix(element.toString()))
            if (const char* description = spec.Describe(attribute))
                return QString::fromUtf8(description);
    return {};
}

QString MissingText(const QString& description)
{
    return "Nie podano " + description + "\r\n";
}

// Conversion is lenient: text that does not fit its kind is passed on, not refused, and an empty
// cell stays empty for every kind, so that Start can still see it as missing.
QString AttributeText(const QString& cell, ValueKind kind, int decimals)
{
    switch (kind) {
    case ValueKind::Text: return cell;
    case ValueKind::Date: return cell.left(10);
    case ValueKind::Moment: {
        // Nineteen characters end at the seconds: "2010-03-05 14:30:00.123" becomes
        // "2010-03-05T14:30:00". A bare date of ten characters gets midnight,
        // "2010-03-05T00:00:00".
        QString moment = cell.left(19);
        if (moment.size() == 10)
            moment += " 00:00:00";
        return moment.replace(u' ', u'T');
    }
    case ValueKind::Number: {
        if (cell.isEmpty() || decimals < 0)
            return cell;
        // A decimal comma is accepted by turning it into a point, so "12,5" is parsed as "12.5".
        // What cannot be parsed is returned as it came.
        const std::optional<Decimal> number = Decimal::Parse(QString(cell).replace(u',', u'.'));
        return number ? number->Rounded(decimals).ToPlainString() : cell;
    }
    }
    return cell;
}

QString ElementWriter::Missing(const ElementSpec& element, const char* attribute)
{
    const char* description = element.Describe(QString::fromUtf8(attribute));
    return MissingText(description ? QString::fromUtf8(description) : QString());
}

bool ElementWriter::Start(const ElementSpec& element, const ElementValues& values, QString& errors,
                          const QString& refusals) const
{
    std::vector<QString> texts;
    texts.reserve(element.attributes.size());
    size_t given = 0;
    for (const AttributeSpec& attribute : element.attributes) {
        if (attribute.source) {
            texts.push_back(AttributeText(values.row[attribute.source], attribute.kind, attribute.decimals));
        } else {
            // Too few values: leaving early keeps texts shorter than the attribute list, which the
            // check below detects.
            if (given == values.given.size())
                break;
            texts.push_back(AttributeText(values.given[given++], attribute.kind, attribute.decimals));
        }
    }
    // The first condition catches too few values and the second too many. Both would shift values
    // to the wrong attributes, so they raise instead of adding to the errors.
    if (texts.size() != element.attributes.size() || given != values.given.size())
        throw Error(QString("Element %1 otrzymał %2 wartości zamiast %3.")
                        .arg(QLatin1StringView(element.name))
                        .arg(values.given.size())
                        .arg(given + element.attributes.size() - texts.size()));

    // Refusals already decide the result, but the loop still runs so that missing values are
    // reported in the same pass.
    bool complete = refusals.isEmpty();
    errors += refusals;
    for (size_t i = 0; i < element.attributes.size(); ++i) {
        const AttributeSpec& attribute = element.attributes[i];
        // A non-empty fallback satisfies the requirement, so such an attribute is not reported as
        // missing. The fallback must not be null, as its first character is read.
        if ((attribute.need == Need::Required || attribute.need == Need::Reported) && texts[i].isEmpty() &&
            !*attribute.fallback) {
            errors += MissingText(attribute.description ? QString::fromUtf8(attribute.description) : QString());
            complete = complete && attribute.need == Need::Reported;
        }
    }
    // Must stay before the first AddAttribute, or the attributes of a refused element would
    // already be in the writer.
    if (!complete)
        return false;
    for (size_t i = 0; i < element.attributes.size(); ++i) {
        const AttributeSpec& attribute = element.attributes[i];
        QString& value = texts[i];
        // The fallback is put in before the cut, so it is shortened too. A cut of 0 means no
        // limit.
        if (value.isEmpty())
            value = QString::fromUtf8(attribute.fallback);
        if (attribute.cut > 0)
            value.truncate(attribute.cut);
        if (attribute.need == Need::Always)
            writer_.AddAttribute(attribute.name, value);
        else
            writer_.AddAttributeIfSet(attribute.name, value);
    }
    writer_.StartElement(element.name);
    return true;
}

void ElementWriter::End(const ElementSpec& element) const
{
    writer_.EndElement(element.name);
}

void ElementWriter::Write(const ElementSpec& element, const ElementValues& values, QString& errors,
                          const QString& refusals) const
{
    if (Start(element, values, errors, refusals))
        End(element);
}

void ElementWriter::Within(const ElementSpec& element, const ElementValues& values, QString& errors,
                           const std::function<void()>& children, const QString& refusals) const
{
    const bool started = Start(element, values, errors, refusals);
    // Runs even after a refused start, so children may then be written without their parent. In
    // that case errors has gained text, from the refusals or from a missing required value.
    if (children)
        children();
    if (started)
        End(element);
}

// Keeps the order in which Start consumes given values. The row is left at its default, so the
// caller must set it for an element with sourced attributes.
ElementValues ByName(const ElementSpec& element, const AttributeValues& values)
{
    ElementValues result;
    for (const AttributeSpec& attribute : element.attributes)
        if (!attribute.source)
            result.given.push_back(values.value(QString::fromLatin1(attribute.name)));
    return result;
}

ElementSpec Reshaped(ElementSpec entry, std::vector<std::pair<const char*, AttributeSpec>> added,
                     std::initializer_list<std::string_view> removed)
{
    // Removal comes first, so an added attribute can reuse the name of a removed one. Names are
    // compared whole, prefix included.
    std::erase_if(entry.attributes, [&](const AttributeSpec& attribute) {
        return std::find(removed.begin(), removed.end(), std::string_view(attribute.name)) != removed.end();
    });
    // Additions are applied in turn, so one may follow an attribute added just before it. Adding x
    // and then y, both after a, to "a, b" gives "a, y, x, b". An unknown name to follow puts the
    // attribute at the end.
    for (auto& [after, attribute] : added) {
        auto at = entry.attributes.begin();
        if (after) {
            at = std::find_if(entry.attributes.begin(), entry.attributes.end(),
                              [&](const AttributeSpec& old) { return std::string_view(old.name) == after; });
            if (at != entry.attributes.end())
                ++at;
        }
        entry.attributes.insert(at, attribute);
    }
    return entry;
}
