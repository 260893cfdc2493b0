/*
 * Builds XML text in one string and, when a file is open, moves it there in UTF-8 chunks.
 * Attributes gather in a string of their own and are pasted into the next start tag. That tag
 * stays without its closing bracket until a later call shows whether the element has content,
 * which is how an empty element ends up self-closing. Without a file the text stays in memory, so
 * GetXML has to be called before CloseOutput, which clears it.
 */
#include "platform/xml/xml_writer.h"

#include "platform/values/error.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Counted in UTF-16 units, not bytes, and checked after appending, so the text may grow past it
// before a flush.
constexpr qsizetype kBufferedCharacters = 32 * 1024;

/// What a character of an attribute's value becomes; nullptr for itself.
const char16_t* Replacement(char16_t code)
{
    // Halves of a surrogate pair lie below 0xFFFE and come back as nullptr, so characters outside
    // the basic plane survive.
    switch (code) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'"': return u"&quot;";
    // A reader would turn these three into blanks.
    case u'\t': return u"&#9;";
    case u'\n': return u"&#10;";
    case u'\r': return u"&#13;";
    // XML has no way to write the other control characters.
    default: return code < u' ' || code >= 0xFFFE ? u" " : nullptr;
    }
}

void AppendEscaped(QString& text, QStringView value)
{
    // The runs between the characters that change go in whole: most values have none.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (const char16_t* replacement = Replacement(value[i].unicode())) {
            // For a<b the run "a" goes in at i = 1, then &lt;, and plain becomes 2; the line after
            // the loop adds "b".
            text += value.mid(plain, i - plain);
            text += QStringView(replacement);
            plain = i + 1;
        }
    }
    text += value.mid(plain);
}

/// A name as the tables of the formats write it: ASCII but for a rare one.
void AppendName(QString& text, const char* name)
{
    const std::size_t length = std::strlen(name);
    // The cast matters where char is signed: a byte such as 0xC5 would be negative there and pass
    // for ASCII.
    if (std::all_of(name, name + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        text += QLatin1StringView(name, qsizetype(length));
    else
        text += QString::fromUtf8(name, qsizetype(length));
}

void AppendName(QString& text, const QString& name)
{
    text += name;
}

QString Escaped(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    AppendEscaped(escaped, value);
    return escaped;
}

Error WriteError(const QFile& file)
{
    return Error(QString("Nie można zapisać pliku \"%1\". %2").arg(file.fileName(), file.errorString()));
}

} // namespace

// Constructor and destructor are defined here because the header only declares QFile, and
// unique_ptr needs the complete type to delete it.
TSAXXMLWriter::TSAXXMLWriter() = default;
TSAXXMLWriter::~TSAXXMLWriter() = default;

void TSAXXMLWriter::Open(const QString& fileName, Declaration declaration, const QString& styleSheet)
{
    // An earlier document that CloseOutput did not finish loses its unflushed text here.
    ResetOutput();
    rootName_.clear();
    if (!fileName.trimmed().isEmpty()) {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw WriteError(*file);
        // Taken over only once it is open, so a failed Open leaves the writer in memory mode.
        file_ = std::move(file);
    }
    if (declaration == Declaration::Omit)
        return;
    WriteRaw(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    if (!styleSheet.isEmpty())
        WriteRaw("\r\n<?xml-stylesheet type=\"text/xsl\" href=\"" + Escaped(styleSheet) + "\" ?>");
}

void TSAXXMLWriter::CloseOutput()
{
    // The pending bracket has to be in the text before the last flush.
    FinishStartTag();
    if (file_)
        Flush();
    ResetOutput();
}

void TSAXXMLWriter::StartDocument(const QString& rootName)
{
    rootName_ = rootName;
    // Attributes added before StartDocument land on the root this way.
    if (!rootName_.isEmpty())
        StartElement(rootName_);
}

void TSAXXMLWriter::EndDocument()
{
    if (!rootName_.isEmpty())
        EndElement(rootName_);
    rootName_.clear();
}

template <class Name>
void TSAXXMLWriter::AppendAttribute(const Name& name, const QString& value)
{
    // Piece by piece into the room that the attributes keep: an export writes hundreds of thousands of them.
    attributes_ += u' ';
    AppendName(attributes_, name);
    attributes_ += u"=\"";
    AppendEscaped(attributes_, value);
    attributes_ += u'"';
}

void TSAXXMLWriter::AddAttribute(const QString& name, const QString& value)
{
    AppendAttribute(name, value);
}

void TSAXXMLWriter::AddAttribute(const char* name, const QString& value)
{
    AppendAttribute(name, value);
}

void TSAXXMLWriter::AddAttributeIfSet(const QString& name, const QString& value)
{
    if (!value.isEmpty())
        AppendAttribute(name, value);
}

void TSAXXMLWriter::AddAttributeIfSet(const char* name, const QString& value)
{
    if (!value.isEmpty())
        AppendAttribute(name, value);
}

template <class Name>
void TSAXXMLWriter::AppendStartTag(const Name& name)
{
    FinishStartTag();
    BeginLine();
    text_ += u'<';
    AppendName(text_, name);
    // Each attribute brings its own leading blank, so the string fits directly behind the name.
    text_ += attributes_;
    // Keeps the room: an export starts tens of thousands of elements.
    attributes_.resize(0);
    inStartTag_ = true;
    ++depth_;
}

void TSAXXMLWriter::StartElement(const QString& name)
{
    AppendStartTag(name);
}

void TSAXXMLWriter::StartElement(const char* name)
{
    AppendStartTag(name);
}

template <class Name>
void TSAXXMLWriter::AppendEndTag(const Name& name)
{
    // Lowered before the line begins, so the end tag lines up with its start tag. It stops at zero
    // for a tail of end tags alone; a negative depth would make BeginLine cut text off.
    depth_ = std::max(depth_ - 1, 0);
    if (inStartTag_) {
        text_ += u"/>";
        inStartTag_ = false;
    } else {
        BeginLine();
        text_ += u"</";
        AppendName(text_, name);
        text_ += u'>';
    }
}

void TSAXXMLWriter::EndElement(const QString& name)
{
    AppendEndTag(name);
}

void TSAXXMLWriter::EndElement(const char* name)
{
    AppendEndTag(name);
}

void TSAXXMLWriter::WriteRaw(const QString& markup)
{
    FinishStartTag();
    text_ += markup;
    // Empty markup leaves the line state alone, but it has still closed a start tag, so that
    // element gets a separate end tag.
    if (!markup.isEmpty())
        atLineStart_ = markup.endsWith(u'\n');
    if (file_ && text_.size() > kBufferedCharacters)
        Flush();
}

QString TSAXXMLWriter::GetXML() const
{
    if (file_)
        return {};
    // The bracket goes into the returned copy only; the element can still become self-closing
    // afterwards.
    return inStartTag_ ? text_ + u'>' : text_;
}

void TSAXXMLWriter::ResetOutput()
{
    file_.reset();
    text_.resize(0);
    attributes_.resize(0);
    depth_ = 0;
    inStartTag_ = false;
    atLineStart_ = true;
}

void TSAXXMLWriter::FinishStartTag()
{
    if (inStartTag_)
        text_ += u'>';
    inStartTag_ = false;
}

void TSAXXMLWriter::BeginLine()
{
    // The callers have finished any start tag already.
    if (!atLineStart_)
        text_ += u"\r\n";
    // At depth 2 the line starts with two tabs.
    text_.resize(text_.size() + depth_, u'\t');
    atLineStart_ = false;
    if (file_ && text_.size() > kBufferedCharacters)
        Flush();
}

void TSAXXMLWriter::Flush()
{
    const QByteArray bytes = text_.toUtf8();
    // Emptied before writing, so a chunk that fails is not sent a second time.
    text_.resize(0);
    if (file_->write(bytes) != bytes.size())
        throw WriteError(*file_);
}
