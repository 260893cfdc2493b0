// Reads a small XML document into a tree of elements. The parser loads nothing from the network and expands no
// external entities.
#pragma once

#include "platform/values/error.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct XmlElement {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    /// The text directly inside, without that of the children.
    QString text;
    std::vector<XmlElement> children;

    /// Empty when missing.
    QString Attribute(const QString& attribute) const;
    bool HasAttribute(const QString& attribute) const;
    /// Replaces the value in its place, or appends the attribute.
    void SetAttribute(const QString& attribute, const QString& value);
    void RemoveAttribute(const QString& attribute);
    /// The first child of that name, or null.
    const XmlElement* Child(const QString& child) const;
    /// The text of the first child of that name; empty when there is none.
    QString ChildText(const QString& child) const;
};

/// A document that declares its own type, refused where files come from outside.
class XmlDtdRefused : public Error {
public:
    using Error::Error;
};

/// The document element of UTF-8 text. Raises Error when the text is not well formed.
XmlElement ParseXml(const QByteArray& utf8);
/// The same for a file that comes from outside: it also refuses a document type declaration, which could declare
/// entities.
XmlElement ParseXmlWithoutDtd(const QByteArray& utf8);

/// The element as markup, without a declaration: attributes in their order, text escaped.
QString WriteXml(const XmlElement& element);
