// Checks documents against XML schemas. A schema set is compiled once and then judges any number of documents; the
// schemas are read from local files only, and a document may bring no entities or DTD of its own.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

/// What is wrong with a document; empty when nothing is.
struct XmlProblem {
    QString reason;
    /// The line of the document where it was found, as written there.
    QString sourceText;
    int line = 0;

    bool IsEmpty() const { return reason.isEmpty(); }
};

/// Whether UTF-8 text is well-formed XML.
XmlProblem CheckWellFormed(const QByteArray& utf8);

class XmlSchemaSet {
public:
    /// Each file holds the schema of its namespace. Raises Error when a file cannot be read or compiled.
    explicit XmlSchemaSet(const std::vector<std::pair<QString, QString>>& namespaceFiles);
    ~XmlSchemaSet();
    XmlSchemaSet(const XmlSchemaSet&) = delete;
    XmlSchemaSet& operator=(const XmlSchemaSet&) = delete;

    /// The first problem of the document: not well-formed, or not what the schemas allow.
    XmlProblem Validate(const QByteArray& utf8) const;
    /// Whether the document is well-formed and what the schemas allow, judged as its text is read, without the tree
    /// that Validate builds and without saying what is wrong: for a large document whose faults, when it has any, are
    /// then sought part by part.
    bool Accepts(const QByteArray& utf8) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};
