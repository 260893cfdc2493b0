/*
 * Fills XSD templates with the caller's declarations and writes them as UTF-8, replacing a file
 * already at the path. The target namespace is also the default one, so names such as
 * type="dowolny" resolve without a prefix. ASSERT_TRUE only returns from the function it stands
 * in: if the file cannot be opened, the test is marked as failed, but the caller runs on without a
 * schema.
 */
#include "support/message_schema.h"

#include <QFile>

#include <gtest/gtest.h>

void WriteMessageSchema(const QString& path, const QString& unit, const QString& attributes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Both gaps are filled by one arg() call, so a "%1" inside `attributes` stays as it is.
    // Attributes declared there are checked against their types, while others pass through the
    // wildcard. With only maxOccurs set, a message needs at least one unit after the header.
    file.write(QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://swd.tavrel.invalid/xml/swd-platnik/1"
           xmlns="http://swd.tavrel.invalid/xml/swd-platnik/1" elementFormDefault="qualified">
  <xs:element name="komunikat">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="swiadczeniodawca"><xs:complexType><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
        <xs:element name="%1" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence><xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
            %2
            <xs:anyAttribute processContents="skip"/>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
      <xs:anyAttribute processContents="skip"/>
    </xs:complexType>
  </xs:element>
</xs:schema>)")
                   .arg(unit, attributes)
                   .toUtf8());
}

void WriteDeclarationSchema(const QString& path, const QString& reportAttributes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A report without `deklaracje` is valid, but once that element is there it needs a
    // `personel-dekl`, and each of those a `dekl-poz`. A `dekl-poz` placed straight under the
    // report element is rejected.
    file.write(QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://swd.tavrel.invalid/xml/swd-platnik/1"
           xmlns="http://swd.tavrel.invalid/xml/swd-platnik/1" elementFormDefault="qualified">
  <xs:complexType name="dowolny">
    <xs:sequence><xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    <xs:anyAttribute processContents="skip"/>
  </xs:complexType>
  <xs:element name="komunikat"><xs:complexType><xs:sequence>
    <xs:element name="swiadczeniodawca" type="dowolny"/>
    <xs:element name="spraw-rozlicz-dekl-poz"><xs:complexType><xs:sequence>
      <xs:element name="deklaracje" minOccurs="0"><xs:complexType><xs:sequence>
        <xs:element name="personel-dekl" maxOccurs="unbounded"><xs:complexType><xs:sequence>
          <xs:element name="dekl-poz" type="dowolny" maxOccurs="unbounded"/>
        </xs:sequence><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
      </xs:sequence><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
    </xs:sequence>%1<xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
  </xs:sequence><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
</xs:schema>)")
                   .arg(reportAttributes)
                   .toUtf8());
}
