// The payer's library that reads its XSP dictionary packages: a package holds documents, a document sections, and a
// section field definitions and records of fixed-width fields. The format is the payer's own and no library ships
// with Tavrel: where none is installed as `Outside<XspLibrary>`, reading a package ends with the error of a library
// that cannot be loaded. Every call returns the library's code, 1 for success.
#pragma once

#include "platform/ui/outside/outside.h"

#include <QByteArray>
#include <QString>

struct XspPackageHeader {
    int kind = 0;
    QString name, secondName, text1, description;
    int number = 0;
    QString text2;
    int documentCount = 0;
};

struct XspDocumentHeader {
    int number1 = 0, number2 = 0;
    QString name;
    int kind = 0, number3 = 0, sectionCount = 0;
    QString code, description;
};

struct XspSectionHeader {
    QString name, description;
    int fieldCount = 0;
    int number1 = 0, number2 = 0, number3 = 0;
};

class XspLibrary {
public:
    /// The size of one field definition in the buffer of ReadListaDefPolC: name, type, width, precision, description.
    static constexpr int kDefinitionSizes[] = {25, 5, 5, 5, 251};

    virtual ~XspLibrary() = default;

    /// The header, without keeping the package open.
    virtual int ReadInfoPaczkaC(const QString& file, XspPackageHeader& header) = 0;
    virtual int ReadPaczkaHeadC(const QString& file, int& handle, XspPackageHeader& header) = 0;
    virtual int ReadDokumentHeadC(int handle, XspDocumentHeader& header) = 0;
    virtual int ReadSekcjaHeadC(int handle, XspSectionHeader& header) = 0;
    /// The definitions of the current section's fields, one after another.
    virtual int ReadListaDefPolC(int handle, QByteArray& definitions) = 0;
    /// The next record of the current section, each field a zero-terminated text in its width + 1; 41 after the last.
    virtual int ReadRecordC(int handle, QByteArray& record) = 0;
    virtual int SetCurrentPaczka(int handle) = 0;
    virtual int SetCurrentDokument(int handle, int document) = 0;
    /// Back to the section's first record.
    virtual int SetCurrentSekcja(int handle, int section) = 0;
    virtual int SetCurrentSekcjaNoRes(int handle, int section) = 0;
    /// The next record read writes that field, deciphered, into the target file.
    virtual int SetDefPolExt(int handle, int field, int secondField, const QString& target, const QString& phrase1,
                             const QString& phrase2, int number1, int number2, int bufferSize) = 0;
    virtual int FileClose(int handle) = 0;
    virtual int Clear(int handle) = 0;
};

namespace xsp_library {

/// The installed library. Raises "Błąd ładowania biblioteki xspdelp2.dll." when there is none.
XspLibrary& Load();

} // namespace xsp_library
