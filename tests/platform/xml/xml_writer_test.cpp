/*
 * Checks the text an XML writer produces, in memory and on disk. Attributes are added first and
 * wait for the next element that is started, so each call order here puts them ahead of their
 * element. Opened without a path, the writer keeps its text for GetXML; with one, the text goes to
 * the file and GetXML stays empty.
 */
#include "platform/xml/xml_writer.h"

#include "platform/values/error.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using Declaration = TSAXXMLWriter::Declaration;

TEST(XmlWriter, WritesAnIndentedDocument)
{
    TSAXXMLWriter xml;
    xml.Open({}, Declaration::Write, "wizyty.xsl");
    // AddAttribute writes an empty value, while AddAttributeIfSet leaves the attribute out.
    xml.AddAttribute("typ", "");
    xml.AddAttributeIfSet("wersja", "");
    xml.StartDocument("komunikat");
    xml.StartElement("pacjent");
    // Although "pacjent" is already started, this lands on "dane", the next element. The line
    // break becomes &#10;, as a reader would turn a plain one into a space, and the control
    // character, which XML 1.0 cannot hold, becomes a space.
    xml.AddAttributeIfSet("nazwa", "Żak & <\"syn\">\n\x01");
    xml.StartElement("dane");
    xml.EndElement("dane");
    xml.EndElement("pacjent");
    xml.EndDocument();

    EXPECT_EQ(xml.GetXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<?xml-stylesheet type=\"text/xsl\" href=\"wizyty.xsl\" ?>\r\n"
                            "<komunikat typ=\"\">\r\n"
                            "\t<pacjent>\r\n"
                            "\t\t<dane nazwa=\"Żak &amp; &lt;&quot;syn&quot;&gt;&#10; \"/>\r\n"
                            "\t</pacjent>\r\n"
                            "</komunikat>");
}

TEST(XmlWriter, ANameGivenAsALiteralIsWrittenAsItsText)
{
    TSAXXMLWriter literal;
    literal.Open({}, Declaration::Omit);
    literal.AddAttribute("miejscowość", "\tŁódź\r");
    literal.AddAttributeIfSet("puste", "");
    literal.StartElement("nfz:świadczenie");
    literal.StartElement("dane");
    literal.EndElement("dane");
    literal.EndElement("nfz:świadczenie");

    // The same document again with names as QString; both ways must give the same text. The empty
    // "puste" is missing here because it writes nothing above.
    TSAXXMLWriter text;
    text.Open({}, Declaration::Omit);
    text.AddAttribute(QString("miejscowość"), "\tŁódź\r");
    text.StartElement(QString("nfz:świadczenie"));
    text.StartElement(QString("dane"));
    text.EndElement(QString("dane"));
    text.EndElement(QString("nfz:świadczenie"));

    EXPECT_EQ(literal.GetXML(), "<nfz:świadczenie miejscowość=\"&#9;Łódź&#13;\">\r\n\t<dane/>\r\n</nfz:świadczenie>");
    EXPECT_EQ(text.GetXML(), literal.GetXML());
}

TEST(XmlWriter, WritesFragments)
{
    TSAXXMLWriter xml;
    // With the declaration omitted, the stylesheet line is left out too, although its name is
    // given.
    xml.Open({}, Declaration::Omit, "wizyty.xsl");
    xml.StartElement("komunikat");
    EXPECT_EQ(xml.GetXML(), "<komunikat>");

    xml.AddAttribute("dropped", "1");
    // Drops both the text so far and the waiting attribute, but the element that is open can still
    // be ended afterwards.
    xml.ResetOutput();
    xml.EndElement("komunikat");
    xml.StartElement("a");
    // Raw text goes in unescaped, straight after the start tag and without a line break or indent.
    xml.WriteRaw("<b/>");
    EXPECT_EQ(xml.GetXML(), "</komunikat>\r\n<a><b/>");
}

TEST(XmlWriter, StreamsALargeFileAndReportsAFullDisk)
{
    const auto write = [](const QString& path) {
        TSAXXMLWriter xml;
        xml.Open(path);
        xml.StartDocument("komunikat");
        for (int row = 0; row < 5000; ++row) {
            xml.AddAttribute("miasto", "Łódź");
            xml.StartElement("pozycja");
            xml.EndElement("pozycja");
        }
        xml.EndDocument();
        EXPECT_EQ(xml.GetXML(), "");
        // Closed explicitly so that a failure in writing out the last of the text can still be
        // reported as an error from `write`.
        xml.CloseOutput();
    };
    const QTemporaryDir folder;
    write(folder.filePath("a.xml"));

    QFile file(folder.filePath("a.xml"));
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&file);
    // Each start tag with the right town adds 1. The root has no such attribute, so the sum equals
    // the number of rows, and reading to the end proves the file well formed.
    int rows = 0;
    while (!reader.atEnd())
        rows += reader.readNext() == QXmlStreamReader::StartElement && reader.attributes().value("miasto") == u"Łódź";
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(rows, 5000);

    // On Linux this device can be opened but fails writes as a full disk does, whereas the missing
    // folder below makes the opening itself fail.
    EXPECT_THROW(write("/dev/full"), Error);
    EXPECT_THROW(write(folder.filePath("missing/a.xml")), Error);
}

} // namespace
