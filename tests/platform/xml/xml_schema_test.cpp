/*
 * Runs each document through Accepts and Validate of one schema set and requires the same verdict
 * from both, with nothing written to standard error. The schema goes to a temporary file first,
 * because the set takes a namespace with a path. The invalid documents fail at different points,
 * from the first character to the very end.
 */
#include "platform/xml/xml_schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(XmlSchema, TheStreamedVerdictIsTheTreesAndPrintsNothing)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("lista.xsd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:lista"
                             xmlns="urn:lista" elementFormDefault="qualified">
      <xs:element name="lista"><xs:complexType><xs:sequence>
        <xs:element name="poz" maxOccurs="unbounded"><xs:complexType>
          <xs:attribute name="nr" type="xs:positiveInteger" use="required"/>
        </xs:complexType></xs:element>
      </xs:sequence></xs:complexType></xs:element>
    </xs:schema>)");
    // Closing writes out what is still buffered; the schema must be complete on disk before it is
    // loaded by its path.
    file.close();
    const XmlSchemaSet schemas({{"urn:lista", path}});

    // A document of some hundred kilobytes, as a batch of an export is.
    QByteArray many = R"(<lista xmlns="urn:lista">)";
    for (int row = 1; row <= 5000; ++row)
        many += "\r\n\t<poz nr=\"" + QByteArray::number(row) + "\"/>";
    // Copied before the closing tag is added below, so it differs from the valid document by one
    // more row. That row's nr of 0 is no positiveInteger, and the error comes only after 5000 good
    // rows.
    const QByteArray wrongLast = QByteArray(many).append("\r\n\t<poz nr=\"0\"/></lista>");
    many += "\r\n</lista>";

    const struct {
        const char* what;
        QByteArray document;
        bool valid;
    } cases[] = {
        {"valid", many, true},
        {"valid, in Polish", "<lista xmlns=\"urn:lista\"><poz nr=\"1\"/><!-- Łódź --></lista>", true},
        {"the last of many refused", wrongLast, false},
        {"a missing attribute", R"(<lista xmlns="urn:lista"><poz/></lista>)", false},
        {"an unknown element", R"(<lista xmlns="urn:lista"><pozycja nr="1"/></lista>)", false},
        {"cut short", many.left(many.size() - 3), false},
        {"not XML", "lista", false},
        {"empty", "", false},
    };
    for (const auto& [what, document, valid] : cases) {
        // Only one capture can be active at a time, so each round ends its own before the next
        // begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(schemas.Accepts(document), valid) << what;
        EXPECT_EQ(schemas.Validate(document).IsEmpty(), valid) << what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << what;
    }
}

} // namespace
