/*
 * Compiles a group of schema files into one libxml2 schema and checks documents against it in two
 * ways. Validate parses the document into a tree, checks that and returns the first problem, while
 * Accepts checks the text as a stream and answers only yes or no. CheckWellFormed uses the parsing
 * half alone. Errors reach the caller through a FirstError on the stack, handed to libxml2 as
 * callback data, so it has to outlive the context that reports to it.
 */
#include "platform/xml/xml_schema.h"

#include "platform/values/error.h"

#include <QFileInfo>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

namespace {

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

// The last two options stop libxml2 from printing its messages; the error is still recorded in the
// parser context, from which Parse takes it.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

QString LineOf(const QByteArray& utf8, int line)
{
    if (line <= 0)
        return {};
    qsizetype start = 0;
    for (int n = 1; n < line && start >= 0; ++n)
        start = utf8.indexOf('\n', start) < 0 ? -1 : utf8.indexOf('\n', start) + 1;
    if (start < 0)
        return {};
    const qsizetype end = utf8.indexOf('\n', start);
    return QString::fromUtf8(utf8.mid(start, end < 0 ? -1 : end - start)).trimmed();
}

/// Keeps the first error that libxml2 reports.
struct FirstError {
    XmlProblem problem;
    const QByteArray* text = nullptr;

    // Serves both as the body of the libxml2 callbacks and as a direct call from Parse. Warnings
    // are passed over, and once a reason is set later errors change nothing.
    static void Take(void* data, xmlErrorPtr error)
    {
        auto& self = *static_cast<FirstError*>(data);
        if (!self.problem.IsEmpty() || !error || error->level < XML_ERR_ERROR)
            return;
        self.problem.reason = QString::fromUtf8(error->message).trimmed();
        self.problem.line = error->line;
        // No text is set while schemas are compiled, so a problem found there has no source line
        // to quote.
        if (self.text)
            self.problem.sourceText = LineOf(*self.text, error->line);
    }
};

// A null result comes with a non-empty reason in `first`. The address of `utf8` stays in `first`
// for errors that validation reports later, so the bytes must live as long as it is in use.
Document Parse(const QByteArray& utf8, FirstError& first)
{
    first.text = &utf8;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    Document document(xmlCtxtReadMemory(context, utf8.constData(), int(utf8.size()), nullptr, "UTF-8", kParseOptions));
    if (!document || !context->wellFormed) {
        // The error belongs to the context and has to be copied before the context is freed.
        FirstError::Take(&first, xmlCtxtGetLastError(context));
        document.reset();
    }
    xmlFreeParserCtxt(context);
    if (!document && first.problem.IsEmpty())
        first.problem.reason = "Dokument nie jest poprawnym XML.";
    return document;
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

XmlProblem CheckWellFormed(const QByteArray& utf8)
{
    FirstError first;
    Parse(utf8, first);
    return first.problem;
}

// A constructor that throws still destroys this with a null schema, which xmlSchemaFree accepts.
struct XmlSchemaSet::Compiled {
    xmlSchemaPtr schema = nullptr;
    ~Compiled() { xmlSchemaFree(schema); }
};

XmlSchemaSet::XmlSchemaSet(const std::vector<std::pair<QString, QString>>& namespaceFiles)
    : compiled_(std::make_unique<Compiled>())
{
    // One schema that imports the namespaces, so that a document may use them all.
    QString wrapper = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)";
    for (const auto& [uri, file] : namespaceFiles) {
        const QFileInfo info(file);
        // libxml2 can pass over an import it cannot locate with a mere warning, which FirstError
        // ignores, so a missing file has to be caught here.
        if (!info.isFile() || !info.isReadable())
            throw Error(QString("Nie można odczytać pliku schematu \"%1\".").arg(file));
        // The path is made absolute because the wrapper is parsed from memory and has no folder of
        // its own to resolve against. Both values are escaped since they stand inside quoted
        // attributes.
        wrapper += QString(R"(<xs:import namespace="%1" schemaLocation="%2"/>)")
                       .arg(Escaped(uri), Escaped(QUrl::fromLocalFile(info.absoluteFilePath()).toString()));
    }
    wrapper += "</xs:schema>";
    const QByteArray text = wrapper.toUtf8();

    FirstError first;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewMemParserCtxt(text.constData(), int(text.size()));
    xmlSchemaSetParserStructuredErrors(parser, [](void* data, xmlErrorPtr error) { FirstError::Take(data, error); },
                                       &first);
    // The entity loader is global to the process, so it is replaced just for the compilation and
    // put back before the check below can throw.
    const xmlExternalEntityLoader loader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    compiled_->schema = xmlSchemaParse(parser);
    xmlSetExternalEntityLoader(loader);
    xmlSchemaFreeParserCtxt(parser);
    if (!compiled_->schema)
        throw Error("Nie można skompilować schematu XML. " + first.problem.reason);
}

XmlSchemaSet::~XmlSchemaSet() = default;

XmlProblem XmlSchemaSet::Validate(const QByteArray& utf8) const
{
    FirstError first;
    const Document document = Parse(utf8, first);
    if (!document)
        return first.problem;
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(compiled_->schema);
    xmlSchemaSetValidStructuredErrors(validator, [](void* data, xmlErrorPtr error) { FirstError::Take(data, error); },
                                      &first);
    const int result = xmlSchemaValidateDoc(validator, document.get());
    xmlSchemaFreeValidCtxt(validator);
    // A non-zero result may also mean an internal failure that reported nothing; the general
    // reason keeps it from passing as a valid document.
    if (result != 0 && first.problem.IsEmpty())
        first.problem.reason = "Dokument nie odpowiada schematowi.";
    return first.problem;
}

// False covers malformed text, a breach of the schema and a check that could not be started.
// Validate can be asked for the reason.
bool XmlSchemaSet::Accepts(const QByteArray& utf8) const
{
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(compiled_->schema);
    if (!validator)
        return false;
    // What is wrong is not told, so nothing is kept; without a handler libxml2 would print it.
    xmlSchemaSetValidStructuredErrors(validator, [](void*, xmlErrorPtr) {}, nullptr);
    // The parser owns its copy of the text and frees it. (Read in place, through a static buffer, a document of some
    // hundred kilobytes came to a false end in this libxml2.) Given no SAX handler, it builds nothing and reports
    // its errors to nobody: the validator's handlers alone are called.
    xmlParserInputBufferPtr input =
        xmlParserInputBufferCreateMem(utf8.constData(), int(utf8.size()), XML_CHAR_ENCODING_UTF8);
    // Without an input buffer the result is -1, which counts as a refusal; 0 alone means valid.
    const int result = input ? xmlSchemaValidateStream(validator, input, XML_CHAR_ENCODING_UTF8, nullptr, nullptr) : -1;
    xmlSchemaFreeValidCtxt(validator);
    return result == 0;
}
