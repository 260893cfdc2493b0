/*
 * Parses both texts with libxml2, compiles the second as a style sheet with libxslt, applies it to
 * the first and returns the result serialised by the sheet's own output rules. The libraries'
 * messages gather in a string per thread, which is cleared at the start of each transformation and
 * quoted in the errors raised.
 */
#include "platform/xml/xslt.h"

#include "platform/values/error.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace {

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct StyleSheetDeleter {
    void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
struct SecurityDeleter {
    void operator()(xsltSecurityPrefs* prefs) const { xsltFreeSecurityPrefs(prefs); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

xmlParserInputPtr RefuseEntity(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

/// Collects the library's messages, which it otherwise prints.
QString& LastMessage()
{
    thread_local QString message;
    return message;
}

void Collect(void*, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // A longer piece is cut to 511 bytes. The libraries may deliver one message in several calls,
    // hence the appending.
    char text[512];
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    LastMessage() += QString::fromUtf8(text);
}

Document Parse(const QString& text, const char* what)
{
    const QByteArray bytes = text.toUtf8();
    // The encoding given here overrides the one in the document's declaration: a text that
    // declares ISO-8859-2 has just been turned into UTF-8 bytes. CDATA sections become ordinary
    // text nodes.
    Document document(xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), what, "UTF-8",
                                    XML_PARSE_NONET | XML_PARSE_NOCDATA));
    if (!document)
        throw Error(QString("Niepoprawny dokument XML (%1): %2").arg(what, LastMessage().trimmed()));
    return document;
}

} // namespace

QString TransformXml(const QString& document, const QString& styleSheet)
{
    LastMessage().clear();
    // This loader is set for the whole process and stays in force after the call.
    xmlSetExternalEntityLoader(RefuseEntity);
    xmlSetGenericErrorFunc(nullptr, Collect);
    xsltSetGenericErrorFunc(nullptr, Collect);

    Document source = Parse(document, "dokument");
    Document sheetDocument = Parse(styleSheet, "arkusz stylów");
    // On failure the parsed document still belongs to sheetDocument, which frees it; only success
    // passes it on.
    std::unique_ptr<xsltStylesheet, StyleSheetDeleter> sheet(xsltParseStylesheetDoc(sheetDocument.get()));
    if (!sheet)
        throw Error("Niepoprawny arkusz stylów: " + LastMessage().trimmed());
    sheetDocument.release(); // the style sheet owns it now

    std::unique_ptr<xsltSecurityPrefs, SecurityDeleter> security(xsltNewSecurityPrefs());
    for (const xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
          XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(security.get(), option, xsltSecurityForbid);
    xsltTransformContextPtr context = xsltNewTransformContext(sheet.get(), source.get());
    // The context only refers to the preferences, so they must live until it is freed.
    xsltSetCtxtSecurityPrefs(security.get(), context);
    Document result(xsltApplyStylesheetUser(sheet.get(), source.get(), nullptr, nullptr, nullptr, context));
    xsltFreeTransformContext(context);
    if (!result)
        throw Error("Nie udało się przekształcić dokumentu: " + LastMessage().trimmed());

    xmlChar* output = nullptr;
    int length = 0;
    // An empty result leaves output null and length 0, which gives an empty string.
    xsltSaveResultToString(&output, &length, result.get(), sheet.get());
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(output), length);
    xmlFree(output);
    return text;
}
