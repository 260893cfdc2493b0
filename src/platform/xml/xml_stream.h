// Reads an XML file of any size as a stream of events, holding no more than the current element. Files come from
// outside: nothing is loaded from the network, a document type declaration is refused (so no entity is ever defined,
// let alone expanded), and a file over the size limit stops the reading. Every error carries its line.
#pragma once

#include "platform/values/error.h"

#include <QString>

#include <vector>

struct XmlAttribute {
    QString localName;
    QString qualifiedName;
    QString value;
    /// "xmlns" or "xmlns:prefix", which only a copy of the document needs.
    bool namespaceDeclaration = false;
};

using XmlAttributes = std::vector<XmlAttribute>;

/// Empty when missing. Namespace declarations are not attributes here.
QString AttributeByLocalName(const XmlAttributes& attributes, const QString& name);

class XmlStreamHandler {
public:
    virtual ~XmlStreamHandler() = default;

    virtual void StartDocument() {}
    virtual void StartElement(const QString& namespaceUri, const QString& localName, const QString& qualifiedName,
                              const XmlAttributes& attributes) = 0;
    virtual void EndElement(const QString& namespaceUri, const QString& localName, const QString& qualifiedName) = 0;
    virtual void Characters(const QString& text) = 0;
    virtual void EndDocument() {}

    /// The line of the event being handled.
    int CurrentLine() const { return line_; }

private:
    friend void StreamXmlFile(const QString&, XmlStreamHandler&, qint64);
    int line_ = 0;
};

/// A file that is not well formed, too large or not allowed.
class XmlStreamError : public Error {
public:
    XmlStreamError(int line, int column, int code, const QString& message);

    int Line() const { return line_; }
    int Column() const { return column_; }
    int Code() const { return code_; }
    /// Without the line.
    const QString& Reason() const { return reason_; }
    /// The text is not valid in the encoding that the file declares, or that encoding is unknown.
    bool IsEncodingError() const;

private:
    int line_, column_, code_;
    QString reason_;
};

/// Calls the handler for each event in document order. An exception of the handler ends the reading and passes on.
void StreamXmlFile(const QString& path, XmlStreamHandler& handler, qint64 sizeLimit);
