/*
 * Turns UTF-8 text into a tree of XmlElement values and back into markup. Both public parsers go
 * through Parse, which lets libxml2 build its own document and has Read copy it recursively into
 * strings and vectors; the libxml2 document is freed on return, so the tree holds no pointer into
 * it. The lookups and edits scan the attribute or child vectors in order, and WriteXml walks the
 * tree in that same order.
 */
#include "platform/xml/xml_reader.h"

#include "platform/values/error.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>

namespace {

QString Text(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// A name is the local one: an element written with a declared prefix loses it here. Namespace
// declarations are not copied either, because libxml2 keeps them apart from the properties walked
// below.
XmlElement Read(const xmlNode* node)
{
    XmlElement element{.name = Text(node->name)};
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        // xmlGetProp allocates the string it returns, so it must be released with xmlFree, even if
        // a later copy throws.
        const std::unique_ptr<xmlChar, void (*)(void*)> value(xmlGetProp(node, attribute->name), xmlFree);
        element.attributes.emplace_back(Text(attribute->name), value ? Text(value.get()) : QString());
    }
    // Comments and processing instructions are skipped, and the pieces of text are joined:
    // `<a>x<b/>y</a>` gives the text "xy" and one child.
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            element.children.push_back(Read(child));
        else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            element.text += Text(child->content);
    }
    return element;
}

} // namespace

// A missing attribute and one with an empty value read alike; HasAttribute tells them apart.
QString XmlElement::Attribute(const QString& attribute) const
{
    for (const auto& [name, value] : attributes)
        if (name == attribute)
            return value;
    return {};
}

// The pointer leads into `children`, so adding or removing children can leave it dangling.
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

namespace {

XmlElement Parse(const QByteArray& utf8, bool refuseDtd)
{
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
        xmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!document || !xmlDocGetRootElement(document.get()))
        throw Error("Niepoprawny dokument XML.");
    // libxml2 attaches an internal subset for a DOCTYPE even when that declares nothing, so a bare
    // one is refused too.
    if (refuseDtd && (document->intSubset || document->extSubset))
        throw XmlDtdRefused("Dokument XML zawiera deklarację typu dokumentu (DOCTYPE), której nie przyjmujemy.");
    return Read(xmlDocGetRootElement(document.get()));
}

// A parser turns a literal line break or tab in an attribute into a space, so there they become
// character references. A carriage return needs one in text as well, where it would be read back
// as a line feed.
QString Escaped(const QString& text, bool attribute)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += attribute ? "&quot;" : "\""; break;
        case '\n': escaped += attribute ? "&#10;" : "\n"; break;
        case '\r': escaped += "&#13;"; break;
        case '\t': escaped += attribute ? "&#9;" : "\t"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

void Write(const XmlElement& element, QString& out)
{
    out += '<' + element.name;
    for (const auto& [name, value] : element.attributes)
        out += ' ' + name + "=\"" + Escaped(value, true) + '"';
    if (element.children.empty() && element.text.isEmpty()) {
        out += "/>";
        return;
    }
    // The blanks that indented the children are not content.
    out += '>';
    // An element without children keeps its blanks, since there they may be the value. Text
    // precedes the children because the tree does not record where it stood between them.
    if (element.children.empty() || !element.text.trimmed().isEmpty())
        out += Escaped(element.text, false);
    for (const XmlElement& child : element.children)
        Write(child, out);
    out += "</" + element.name + '>';
}

} // namespace

bool XmlElement::HasAttribute(const QString& attribute) const
{
    return std::any_of(attributes.begin(), attributes.end(), [&](const auto& pair) { return pair.first == attribute; });
}

void XmlElement::SetAttribute(const QString& attribute, const QString& value)
{
    for (auto& [name, old] : attributes)
        if (name == attribute) {
            old = value;
            return;
        }
    attributes.emplace_back(attribute, value);
}

// Does nothing when the attribute is missing.
void XmlElement::RemoveAttribute(const QString& attribute)
{
    std::erase_if(attributes, [&](const auto& pair) { return pair.first == attribute; });
}

XmlElement ParseXml(const QByteArray& utf8)
{
    return Parse(utf8, false);
}

// The refusal is an XmlDtdRefused, itself an Error, so a caller may catch it apart from malformed
// text or together with it.
XmlElement ParseXmlWithoutDtd(const QByteArray& utf8)
{
    return Parse(utf8, true);
}

QString WriteXml(const XmlElement& element)
{
    QString out;
    Write(element, out);
    return out;
}
