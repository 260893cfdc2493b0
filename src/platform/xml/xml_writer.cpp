#include "platform/xml/xml_writer.h"

#include "platform/values/error.h"

#include <QFile>

namespace {

constexpr qsizetype kBufferedCharacters = 32 * 1024;

void AppendEscaped(QString& text, QStringView value)
{
    for (const QChar character : value) {
        switch (const char16_t code = character.unicode()) {
        case u'&': text += u"&amp;"; break;
        case u'<': text += u"&lt;"; break;
        case u'>': text += u"&gt;"; break;
        case u'"': text += u"&quot;"; break;
        // A reader would turn these three into blanks.
        case u'\t':
        case u'\n':
        case u'\r': text += QString("&#%1;").arg(int(code)); break;
        // XML has no way to write the other control characters.
        default: text += code < u' ' || code >= 0xFFFE ? QChar(u' ') : character;
        }
    }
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

TSAXXMLWriter::TSAXXMLWriter() = default;
TSAXXMLWriter::~TSAXXMLWriter() = default;

void TSAXXMLWriter::Open(const QString& fileName, Declaration declaration, const QString& styleSheet)
{
    ResetOutput();
    rootName_.clear();
    if (!fileName.trimmed().isEmpty()) {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw WriteError(*file);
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
    FinishStartTag();
    if (file_)
        Flush();
    ResetOutput();
}

void TSAXXMLWriter::StartDocument(const QString& rootName)
{
    rootName_ = rootName;
    if (!rootName_.isEmpty())
        StartElement(rootName_);
}

void TSAXXMLWriter::EndDocument()
{
    if (!rootName_.isEmpty())
        EndElement(rootName_);
    rootName_.clear();
}

void TSAXXMLWriter::AddAttribute(const QString& name, const QString& value)
{
    // Piece by piece into the room that the attributes keep: an export writes hundreds of thousands of them.
    attributes_ += u' ';
    attributes_ += name;
    attributes_ += u"=\"";
    AppendEscaped(attributes_, value);
    attributes_ += u'"';
}

void TSAXXMLWriter::AddAttributeIfSet(const QString& name, const QString& value)
{
    if (!value.isEmpty())
        AddAttribute(name, value);
}

void TSAXXMLWriter::StartElement(const QString& name)
{
    FinishStartTag();
    BeginLine();
    text_ += u'<';
    text_ += name;
    text_ += attributes_;
    // Keeps the room: an export starts tens of thousands of elements.
    attributes_.resize(0);
    inStartTag_ = true;
    ++depth_;
}

void TSAXXMLWriter::EndElement(const QString& name)
{
    depth_ = std::max(depth_ - 1, 0);
    if (inStartTag_) {
        text_ += u"/>";
        inStartTag_ = false;
    } else {
        BeginLine();
        text_ += "</" + name + u'>';
    }
}

void TSAXXMLWriter::WriteRaw(const QString& markup)
{
    FinishStartTag();
    text_ += markup;
    if (!markup.isEmpty())
        atLineStart_ = markup.endsWith(u'\n');
    if (file_ && text_.size() > kBufferedCharacters)
        Flush();
}

QString TSAXXMLWriter::GetXML() const
{
    if (file_)
        return {};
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
    WriteRaw((atLineStart_ ? "" : "\r\n") + QString(depth_, u'\t'));
    atLineStart_ = false;
}

void TSAXXMLWriter::Flush()
{
    const QByteArray bytes = text_.toUtf8();
    text_.resize(0);
    if (file_->write(bytes) != bytes.size())
        throw WriteError(*file_);
}
