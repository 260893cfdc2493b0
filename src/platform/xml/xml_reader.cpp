#include "platform/xml/xml_reader.h"

#include "platform/values/error.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

QString Text(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

XmlElement Read(const xmlNode* node)
{
    XmlElement element{.name = Text(node->name)};
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        const std::unique_ptr<xmlChar, void (*)(void*)> value(xmlGetProp(node, attribute->name), xmlFree);
        element.attributes.emplace_back(Text(attribute->name), value ? Text(value.get()) : QString());
    }
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            element.children.push_back(Read(child));
        else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            element.text += Text(child->content);
    }
    return element;
}

} // namespace

QString XmlElement::Attribute(const QString& attribute) const
{
    for (const auto& [name, value] : attributes)
        if (name == attribute)
            return value;
    return {};
}

const XmlElement* XmlElement::Child(const QString& child) const
{
    for (const XmlElement& element : children)
        if (element.name == child)
            return &element;
    return nullptr;
}

QString XmlElement::ChildText(const QString& child) const
{
    const XmlElement* element = Child(child);
    return element ? element->text : QString();
}

XmlElement ParseXml(const QByteArray& utf8)
{
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
        xmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!document || !xmlDocGetRootElement(document.get()))
        throw Error("Niepoprawny dokument XML.");
    return Read(xmlDocGetRootElement(document.get()));
}
