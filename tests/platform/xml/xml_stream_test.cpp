/*
 * Feeds small files to StreamXmlFile and checks the events a handler receives and the errors that
 * refuse a file. Recorder turns events into strings, so that a whole sequence compares as one
 * line. The fixture writes each document to a temporary file, because the function takes a path
 * together with a size limit.
 */
#include "platform/xml/xml_stream.h"
#include "support/expectations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// Writes the events down as text: "<a x=1>", "t:text", "</a>".
class Recorder : public XmlStreamHandler {
public:
    QStringList events;

    void StartElement(const QString&, const QString& name, const QString&, const XmlAttributes& attributes) override
    {
        // Namespace declarations are left out, so xmlns:nfz does not show, while other attributes
        // keep their prefix.
        QString event = "<" + name;
        for (const XmlAttribute& attribute : attributes)
            if (!attribute.namespaceDeclaration)
                event += " " + attribute.qualifiedName + "=" + attribute.value;
        events << event + ">";
    }
    void EndElement(const QString&, const QString& name, const QString&) override { events << "</" + name + ">"; }
    void Characters(const QString& text) override
    {
        // Text of nothing but white space is dropped; other text is recorded untrimmed.
        if (!text.trimmed().isEmpty())
            events << "t:" + text;
    }
};

class XmlStream : public testing::Test {
protected:
    QString File(const QByteArray& text)
    {
        // The counter gives every document of a test its own name, 1.xml, 2.xml and so on.
        const QString path = QDir(folder.path()).filePath(QString("%1.xml").arg(++count_));
        QFile file(path);
        // EXPECT is needed here, since ASSERT can only be used in functions that return nothing.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        return path;
    }

    QTemporaryDir folder;
    Recorder recorder;

private:
    int count_ = 0;
};

TEST_F(XmlStream, EventsComeInDocumentOrderWithLocalAndQualifiedNames)
{
    StreamXmlFile(File(R"(<k xmlns:nfz="urn:x" nfz:wersja="1.5"><a x="1"/><b>tekst &amp; więcej</b></k>)"), recorder, 1000);
    // An empty element gives a start and an end, and text around an entity must arrive decoded and
    // in one piece.
    EXPECT_EQ(recorder.events.join(' '), "<k nfz:wersja=1.5> <a x=1> </a> <b> t:tekst & więcej </b> </k>");
}

TEST_F(XmlStream, FilesFromOutsideAreRefusedWithTheirLine)
{
    // The refusals are an end tag that does not match, a document type with an entity, and 5007
    // bytes against a limit of 1000.
    const std::tuple<QByteArray, qint64, QString> cases[] = {
        {"<a>\n<b>\n</a>", 1000, "Błąd w linii 3"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]>\n<a>&e;</a>", 1000, "Błąd w linii"},
        {"<a>" + QByteArray(5000, ' ') + "</a>", 1000, "Plik jest większy niż dopuszczalne"},
    };
    for (const auto& [text, limit, error] : cases) {
        Recorder fresh;
        EXPECT_THAT(ErrorOf([&] { StreamXmlFile(File(text), fresh, limit); }), HasText(error)) << text.left(40).data();
        // An event t:x would mean that the entity had been expanded and delivered before the
        // refusal.
        EXPECT_FALSE(fresh.events.contains("t:x"));
    }
}

} // namespace
