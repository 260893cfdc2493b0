#include "payer_export/logic/framework/element_writer.h"

#include "platform/xml/xml_writer.h"

bool ElementWriter::Start(const ElementSpec& element, std::initializer_list<QString> values, QString& errors,
                          const QString& refusals) const
{
    return Start(element, std::vector<QString>(values), errors, refusals);
}

bool ElementWriter::Start(const ElementSpec& element, const std::vector<QString>& values, QString& errors,
                          const QString& refusals) const
{
    Q_ASSERT(values.size() == element.attributes.size());
    bool complete = refusals.isEmpty();
    errors += refusals;
    for (size_t i = 0; i < element.attributes.size(); ++i) {
        const AttributeSpec& attribute = element.attributes[i];
        if (attribute.need == Need::Required && values[i].isEmpty() && !*attribute.fallback) {
            const char* name = attribute.describedAs ? attribute.describedAs : attribute.name;
            errors += attribute.describedIn ? missing_(attribute.describedIn, name) : Missing(element, name);
            complete = false;
        }
    }
    if (!complete)
        return false;
    for (size_t i = 0; i < element.attributes.size(); ++i) {
        const AttributeSpec& attribute = element.attributes[i];
        QString value = values[i].isEmpty() ? QString(attribute.fallback) : values[i];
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

QString ElementWriter::Missing(const ElementSpec& element, const char* attribute) const
{
    return missing_(element.describedAs ? element.describedAs : element.name, attribute);
}
