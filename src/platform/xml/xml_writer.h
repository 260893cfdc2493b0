// Writes an indented UTF-8 document of elements and attributes, to a file or to memory.
//
// It checks no nesting, because an export is put together from fragments: a head that leaves its root open, parts
// that are dropped half written, and a tail of end tags alone.
#pragma once

#include <QString>

#include <memory>

class QFile;

class TSAXXMLWriter {
public:
    enum class Declaration { Write, Omit };

    TSAXXMLWriter();
    ~TSAXXMLWriter();

    /// An empty file name writes to memory. The style sheet is named only together with the declaration.
    void Open(const QString& fileName = {}, Declaration declaration = Declaration::Write,
              const QString& styleSheet = {});
    /// The file is complete only after this; raises when it could not be written.
    void CloseOutput();

    /// Opens the root element, unless its name is empty.
    void StartDocument(const QString& rootName = {});
    void EndDocument();

    /// Attributes wait for the next start tag.
    void AddAttribute(const QString& name, const QString& value);
    void AddAttributeIfSet(const QString& name, const QString& value);
    void ClearAttributes() { attributes_.resize(0); }
    void StartElement(const QString& name);
    void EndElement(const QString& name);
    /// The same, of a name that a format's table holds as a literal: an export writes hundreds of thousands of them,
    /// and these make no text of the name.
    void AddAttribute(const char* name, const QString& value);
    void AddAttributeIfSet(const char* name, const QString& value);
    void StartElement(const char* name);
    void EndElement(const char* name);
    /// Markup, written as it is.
    void WriteRaw(const QString& markup);

    /// What was written to memory; empty when the output is a file.
    QString GetXML() const;
    /// Drops what was written, with any waiting attributes, and goes on in memory.
    void ResetOutput();

private:
    template <class Name>
    void AppendAttribute(const Name& name, const QString& value);
    template <class Name>
    void AppendStartTag(const Name& name);
    template <class Name>
    void AppendEndTag(const Name& name);
    void FinishStartTag();
    void BeginLine();
    void Flush();

    std::unique_ptr<QFile> file_;
    QString text_;
    QString attributes_;
    QString rootName_;
    int depth_ = 0;
    bool inStartTag_ = false;
    bool atLineStart_ = true;
};
