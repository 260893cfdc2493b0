// The payer's XSP dictionary packages, read through its library (platform/devices/xsp_library.h): the package with
// its header, its documents and their sections with the field definitions, records as arrays of texts, and a field of
// raw bytes extracted into a file. Every operation returns the library's code or one of the reader's (1 = success);
// with `show` a failure is also shown in an error box.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class XspLibrary;

/// The reader's own codes, beside the library's 1 to 55.
enum XspCode {
    kXspOk = 1,
    kXspBadFieldList = 28,
    kXspBadSection = 29,
    kXspBadDocument = 31,
    kXspBadPackage = 33,
    kXspBadRecordLength = 37,
    kXspEndOfSection = 41,
    kXspNotBinary = 55,
    kXspNotANumber = 500,
    kXspShortArray = 505,
    kXspNoSection = 511,
    kXspNoDocument = 512,
    kXspEmptyName = 513,
    kXspNoField = 514,
    kXspMissingObject = 999,
};

class TXSPBase {
public:
    virtual ~TXSPBase() = default;

    /// Raises the text of the code.
    virtual void pException(int code) const;
    static void pIntErrorMessBox(int code, bool show);
    static void pStrErrorMessBox(const QString& text, bool show);

protected:
    XspLibrary& Library() const;
};

class TXSPSekcja : public TXSPBase {
public:
    int ReadHeader(bool show);
    /// Into `fields`, which must hold at least `FieldCount` entries.
    int ReadRecord(QStringList& fields, bool show);
    int SetFieldExtract(int field, int secondField, const QString& target, const QString& phrase1,
                        const QString& phrase2, int number1, int number2, int bufferSize, bool show);

    int Handle = 0;
    /// The size of the package file, which no count of its headers can exceed.
    qint64 FileSize = 0;
    int FieldCount = 0;
    int HeaderNumber1 = 0, HeaderNumber2 = 0, HeaderNumber3 = 0;
    QString Name, Description;
    /// The sum of the widths, a field of type "B" counting 65536.
    int RecordLength = 0;
    QStringList FieldNames, FieldTypes, FieldDescriptions;
    std::vector<int> FieldWidths, FieldPrecisions;
};

class TXSPDokument : public TXSPBase {
public:
    int ReadHeader(bool show);
    int SelectSection(int section, bool show);
    int SelectSectionNoRes(int section, bool show);

    int Handle = 0;
    qint64 FileSize = 0;
    int Index = 0;
    int HeaderNumber1 = 0, HeaderNumber2 = 0, DocumentKind = 0, HeaderNumber3 = 0, SectionCount = 0;
    QString Name, Code, Description;
    std::vector<std::unique_ptr<TXSPSekcja>> Sections;
};

class TXSPPaczka : public TXSPBase {
public:
    ~TXSPPaczka() override;

    int SetFileName(const QString& name, bool show);
    int OpenInfo(const QString& file, bool show);
    int Open(const QString& file, bool show);
    int GetHeader(int& kind, QString& packageName, QString& secondName, QString& description) const;
    int SelectDocument(int document, bool show);
    int SelectSection(int document, int section, bool show, bool reset);
    int SelectSectionReset(int document, int section, bool show) { return SelectSection(document, section, show, true); }
    int ReadRecord(int document, int section, bool show);
    int ExtractBinaryField(int document, int section, bool show, int field, int secondField, const QString& target,
                           const QString& phrase1, const QString& phrase2, int number1, int number2, int bufferSize);
    int Close(bool show);
    void Clear();

    int DocumentCount = 0;
    int Handle = 0;
    int PackageKind = 0;
    QString PackageName, HeaderName2, HeaderText1, Description, HeaderText2, FileName;
    int HeaderNumber = 0;
    QStringList CurrentRecord;
    std::vector<std::unique_ptr<TXSPDokument>> Documents;
};

/// A name for a new file in `folder`: the prefix, the current time in base 40 and the extension.
bool GenerateUniqueFileName(const QString& folder, bool show, const QString& prefix, const QString& extension,
                            QString& fileName);
bool Bunzip2File(const QString& source, const QString& target, bool deleteSource);
/// Unwraps an enciphered dictionary package: `fileName` becomes the package inside, written under its own name in a
/// new private folder, so that it overwrites nothing.
bool ExtractXspEmbeddedFile(QString& fileName, const QString& phrase1, const QString& phrase2, int bufferSize,
                            bool show);

/// The library's text of a code from 1 to 55; empty for another.
QString XspErrorText(int code);
