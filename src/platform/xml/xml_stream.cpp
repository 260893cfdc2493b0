/*
 * Pulls an XML file through libxml2's text reader and turns its nodes into handler calls. The
 * reader fetches bytes through ReadBlock, which counts them in Source, while Remember stores the
 * first parser error in Failure. StreamXmlFile looks at both after its loop and raises an
 * XmlStreamError if either tells of trouble. A handler may therefore have received many events
 * before an error, and EndDocument is its one sign that the whole file was good.
 */
#include "platform/xml/xml_stream.h"

#include <QFile>

#include <libxml/xmlreader.h>

#include <memory>

namespace {

/// Codes of our own refusals, beside those of the parser.
constexpr int kTooLarge = -2, kDocumentType = -3, kUnreadable = -4;

// An element outside any namespace has a null URI, which becomes an empty string.
QString Text(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

struct Source {
    QFile file;
    qint64 limit = 0;
    qint64 read = 0;
    bool tooLarge = false;
};

// Returns the bytes delivered, 0 at the end of the file and -1 to stop the parser. With a limit of
// 10, blocks of 8 and 4 bytes bring the count to 12, so the second is refused; a file of exactly
// 10 bytes passes.
int ReadBlock(void* context, char* buffer, int length)
{
    auto& source = *static_cast<Source*>(context);
    const qint64 got = source.file.read(buffer, length);
    if (got < 0)
        return -1;
    source.read += got;
    if (source.read > source.limit) {
        source.tooLarge = true;
        return -1;
    }
    return static_cast<int>(got);
}

// The QFile belongs to Source and closes when that is destroyed, after the reader, which is
// declared later.
int CloseNothing(void*)
{
    return 0;
}

struct Failure {
    bool set = false;
    int line = 0, column = 0, code = 0;
    QString message;
};

// Copies what it needs, since the error structure is libxml2's own and may be reused after the
// call. For parser errors `int2` holds the column.
void Remember(void* context, xmlErrorPtr error)
{
    auto& failure = *static_cast<Failure*>(context);
    if (failure.set || !error || error->level < XML_ERR_ERROR)
        return;
    failure = {true, error->line, error->int2, error->code, Text(reinterpret_cast<const xmlChar*>(error->message))};
    failure.message = failure.message.trimmed();
}

} // namespace

// The reader gives `xmlns:id` the local name "id", so without the second test a declaration could
// be taken for the attribute. Prefixes are ignored, and the first match wins.
QString AttributeByLocalName(const XmlAttributes& attributes, const QString& name)
{
    for (const XmlAttribute& attribute : attributes)
        if (attribute.localName == name && !attribute.namespaceDeclaration)
            return attribute.value;
    return {};
}

// The message is inserted last, so a percent sign followed by a digit inside it is not taken for a
// placeholder.
XmlStreamError::XmlStreamError(int line, int column, int code, const QString& message)
    : Error(QString("Błąd w linii %1: %2").arg(line).arg(message)), line_(line), column_(column), code_(code),
      reason_(message)
{
}

// The negative codes of our own refusals fall under the default and are not encoding errors.
bool XmlStreamError::IsEncodingError() const
{
    switch (code_) {
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_I18N_CONV_FAILED:
        return true;
    default:
        return false;
    }
}

void StreamXmlFile(const QString& path, XmlStreamHandler& handler, qint64 sizeLimit)
{
    Source source;
    source.file.setFileName(path);
    source.limit = sizeLimit;
    // Nothing has been parsed yet, so line and column are 0.
    if (!source.file.open(QIODevice::ReadOnly))
        throw XmlStreamError(0, 0, kUnreadable, "Nie można odczytać pliku: " + source.file.errorString());

    // Without XML_PARSE_DTDLOAD and XML_PARSE_NOENT nothing outside the file is read and no entity is substituted.
    const std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
        xmlReaderForIO(ReadBlock, CloseNothing, &source, nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOCDATA),
        xmlFreeTextReader);
    if (!reader)
        throw XmlStreamError(0, 0, kUnreadable, "Nie można rozpocząć odczytu pliku XML.");
    Failure failure;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), Remember, &failure);

    // Throws on each call, with the parser's present position; the code after a call is not
    // reached.
    const auto fail = [&](int code, const QString& message) {
        throw XmlStreamError(xmlTextReaderGetParserLineNumber(reader.get()),
                             xmlTextReaderGetParserColumnNumber(reader.get()), code, message);
    };

    handler.StartDocument();
    XmlAttributes attributes;
    int result;
    // 1 means a node was read, 0 the end of the document and -1 an error, so the loop ends on
    // either of the last two.
    while ((result = xmlTextReaderRead(reader.get())) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        handler.line_ = xmlTextReaderGetParserLineNumber(reader.get());
        switch (type) {
        case XML_READER_TYPE_DOCUMENT_TYPE:
        case XML_READER_TYPE_ENTITY_REFERENCE:
        case XML_READER_TYPE_ENTITY:
            fail(kDocumentType, "Plik zawiera deklarację typu dokumentu lub encje, których system nie przyjmuje.");
            break;
        case XML_READER_TYPE_ELEMENT: {
            // The parser may have read ahead of the element; the element knows its own line.
            if (const long own = xmlGetLineNo(xmlTextReaderCurrentNode(reader.get())); own > 0)
                handler.line_ = static_cast<int>(own);
            // Names and emptiness are taken before the attribute loop, because that moves the
            // reader's cursor and the same functions would then describe an attribute.
            const QString uri = Text(xmlTextReaderConstNamespaceUri(reader.get()));
            const QString local = Text(xmlTextReaderConstLocalName(reader.get()));
            const QString qualified = Text(xmlTextReaderConstName(reader.get()));
            const bool empty = xmlTextReaderIsEmptyElement(reader.get()) == 1;
            attributes.clear();
            while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1)
                attributes.push_back({Text(xmlTextReaderConstLocalName(reader.get())),
                                      Text(xmlTextReaderConstName(reader.get())),
                                      Text(xmlTextReaderConstValue(reader.get())),
                                      xmlTextReaderIsNamespaceDecl(reader.get()) == 1});
            xmlTextReaderMoveToElement(reader.get());
            handler.StartElement(uri, local, qualified, attributes);
            // The reader reports no end for `<a/>`, though it does for `<a></a>`. Adding it here
            // gives the handler a matching end in both forms.
            if (empty)
                handler.EndElement(uri, local, qualified);
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            handler.EndElement(Text(xmlTextReaderConstNamespaceUri(reader.get())),
                               Text(xmlTextReaderConstLocalName(reader.get())),
                               Text(xmlTextReaderConstName(reader.get())));
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            handler.Characters(Text(xmlTextReaderConstValue(reader.get())));
            break;
        // Comments and processing instructions raise no event. Nor does blank text, unless
        // `xml:space` asks to preserve it and the reader calls it significant.
        default:
            break;
        }
    }
    // Comes first because the -1 from ReadBlock can also leave a parser error behind, which would
    // hide the real cause.
    if (source.tooLarge)
        fail(kTooLarge, QString("Plik jest większy niż dopuszczalne %1 MB.").arg(sizeLimit / (1024 * 1024)));
    // A remembered error refuses the file even if the reader came to its end. It carries its own
    // position, whereas the general message below uses the one where reading stopped.
    if (result != 0 || failure.set) {
        if (failure.set)
            throw XmlStreamError(failure.line, failure.column, failure.code, failure.message);
        fail(kUnreadable, "Plik nie jest poprawnym dokumentem XML.");
    }
    handler.EndDocument();
}
