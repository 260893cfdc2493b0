/*
 * Reads package files through the external library and unpacks the file that a wrapper package
 * carries. Opening goes down from the package to its documents and their sections, selecting each
 * before its header is read; all levels share one handle. The library keeps a current document and
 * section for that handle, so every read must select its section first. Methods return a code,
 * kXspOk on success, and `show` decides whether a failure is also told in a message box. The
 * package must be closed before another file is opened with the same object.
 */
#include "payer_import/logic/xsp_package.h"

#include "core/message_box.h"
#include "platform/devices/xsp_library.h"
#include "platform/files/files.h"
#include "platform/files/unpacking.h"
#include "platform/values/clock.h"
#include "platform/values/error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>
#include <numeric>

namespace {

// The order is the meaning: code n takes entry n - 1, from code 1 for no error to code 55. An
// entry added in the middle would shift the texts of all codes after it.
const QStringList kTexts{
    "Brak błędu",
    "Błąd podczas wykonania konstruktora paczki",
    "Można zdefiniowac tylko jedną paczkę",
    "Nie istnieje paczka",
    "Nie można dodać dokumentu",
    "Nie można dodać sekcji",
    "Nie można dodać pola",
    "Dokument nie istnieje lub nie został poprawnie wybrany",
    "Sekcja nie istnieje lub nie została poprawnie wybrana",
    "Niepoprawna liczba definicji typów",
    "Niepoprawna liczba definicji  rozmiarów",
    "Niepoprawna liczba podanych precyzji",
    "Niepoprawna liczba podanych nazw",
    "W paczce nie został zdefiniowany żaden dokument",
    "W dokumencie nie została zdefiniowana żaden sekcja",
    "W sekcji nie zostało zdefiniowane żadne pole",
    "Za dużo pól w rekordzie",
    "Za mało pól w rekordzie",
    "Długość danej większa od zadeklarowanego rozmiaru pola",
    "Nieudana próba przydzielenia pamięci dla danych",
    "Niepoprawna nazwa zbioru",
    "Błąd podczas tworzenia zbioru",
    "Błąd podczas zamykania zbioru",
    "Problem z zapisem do zbioru lub patrz opis EBADF",
    "Na wybranym dysku nie ma dostatecznie dużo wolnego miejsca",
    "Nie można otworzyć zbioru",
    "Format RECORDU jest niezgodny z definicjami pól w danej sekcji",
    "Format DEFPOL w odczytywanym zbiorze jest niepoprawny",
    "Format SEKCJI w odczytwyanym zbiorze jest niepoprawny",
    "Format SPISEK w odczytywanym zbiorze jest niepoprawny",
    "Format DOKUMENTU w odczytywanym zbiorze jest niepoprawny",
    "Format SPISDOK w odczytywanym zbiorze jest niepoprawny",
    "Format PACZKI w odczytywanym zbiorze jest niepoprawny",
    "W paczce nie został zdefiniowany żaden dokument",
    "W dokumencie nie została zdefiniowana żadna sekcja",
    "W sekcji nie zostały zdefiniowane żadne pola",
    "Długość rekordu nie jest zgodna z sumą długości zdefiniowanych w sekcji pól",
    "Podczas ustawiania pozycji w zbiorze wystąpił błąd",
    "Zanim zaczniesz czytać otwórz zbiór",
    "End of File",
    "Koniec danych w sekcji",
    "Nie można zapisać danych do sekcji",
    "Nie można zapisać nagłówka dokumentu",
    "Nie można zapisać nagłówka paczki",
    "Nie udało się utworzyć zbioru tymczsowego",
    "To nie jest kartoteka",
    "Zbiór jest już zamknięty",
    "Nieudane kopiowanie łańcucha",
    "Nieopisany błąd",
    "Niepoprawna suma kontrolna",
    "Błąd podczas szyfrowania danych",
    "W paczce nie został zdefiniowany ten dokument",
    "W dokumencie nie została zdefiniowana ta sekcja",
    "W sekcji nie zostało zdefiniowane to pole",
    "Niepoprawny typ pola. Na polu o takim typie nie może być wykonana żądana funkcja.",
};

/// The zero-terminated text at `position`.
QString FieldAt(const QByteArray& buffer, int position, int width)
{
    // A field that fills its whole width has no zero and is taken in full; past the buffer's end
    // the text is shorter or empty. The bytes are decoded in the system's local 8-bit encoding.
    const QByteArray field = buffer.mid(position, width);
    const qsizetype end = field.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? field : field.left(end));
}

// Gives the code back unchanged, so a caller can report and return in one expression.
int Report(int code, bool show)
{
    if (code != kXspOk)
        TXSPBase::pIntErrorMessBox(code, show);
    return code;
}

/// Every document, section and field definition takes at least a byte of the package file, so a header that counts
/// more of them than the file has bytes is damaged, or made to exhaust the memory: it is refused before anything is
/// made for it.
bool FitsTheFile(int count, qint64 fileSize)
{
    // Zero passes: a header with nothing under it is valid. A negative count is refused, since
    // buffers and loops are sized by it.
    return count >= 0 && count <= fileSize;
}

} // namespace

// An empty text for a code outside the table.
QString XspErrorText(int code)
{
    return code >= 1 && code <= kTexts.size() ? kTexts[code - 1] : QString();
}

XspLibrary& TXSPBase::Library() const
{
    return xsp_library::Load();
}

// Turns a code into an exception and never returns. Code 1 means no error, so here it counts as
// unknown, like those above 55. Codes 42 to 45 add a hint about disk space; 2 to 19, 27 to 39 and
// 48 are called critical; the rest, such as 20 or 50, are plain errors.
void TXSPBase::pException(int code) const
{
    QString text;
    if (code < 2 || code > 55)
        text = QString("Nieznany błąd: %1").arg(code);
    else if (code >= 42 && code <= 45)
        text = XspErrorText(code) + ". Prawdopodobnie brak wystarczającej ilości miejsca na dysku";
    else if (code <= 19 || (code >= 27 && code <= 39) || code == 48)
        text = "Błąd krytyczny: " + XspErrorText(code);
    else
        text = "Błąd: " + XspErrorText(code);
    throw Error(text + "!!!");
}

void TXSPBase::pIntErrorMessBox(int code, bool show)
{
    if (!show)
        return;
    QString text = QString("Błąd biblioteki: %1 ").arg(code);
    // For a code without a text, such as 60, the message has the number alone.
    if (code >= 2 && code <= 55)
        text += "\n" + XspErrorText(code);
    TMessageBox::Error(text);
}

void TXSPBase::pStrErrorMessBox(const QString& text, bool show)
{
    if (show)
        TMessageBox::Error(text);
}

// Section

int TXSPSekcja::ReadHeader(bool show)
{
    // The library reads the header of its current section, so the document sets Handle and
    // FileSize and selects the section before this is called.
    XspSectionHeader header;
    int code = Library().ReadSekcjaHeadC(Handle, header);
    if (code != kXspOk)
        return Report(code, show);
    Name = header.name.left(16);
    Description = header.description.left(250);
    // Checked before it is stored, because FieldCount sizes the lists and the record buffer.
    if (!FitsTheFile(header.fieldCount, FileSize))
        return Report(kXspBadSection, show);
    FieldCount = header.fieldCount;
    HeaderNumber1 = header.number1;
    HeaderNumber2 = header.number2;
    HeaderNumber3 = header.number3;
    // A header read again must not add its fields to those of the last reading.
    FieldNames.clear();
    FieldTypes.clear();
    FieldDescriptions.clear();
    FieldWidths.clear();
    FieldPrecisions.clear();
    RecordLength = 0;
    // A section without fields is valid: there is no list to ask for, and its record length stays
    // 0.
    if (FieldCount < 1)
        return kXspOk;
    QByteArray definitions;
    code = Library().ReadListaDefPolC(Handle, definitions);
    if (code != kXspOk)
        return Report(code, show);
    const auto& sizes = XspLibrary::kDefinitionSizes;
    const qint64 definitionSize = std::accumulate(std::begin(sizes), std::end(sizes), qint64(0));
    // Each field takes one block of fixed size, so the loop below stays within the buffer. If the
    // sizes add up to 300, 10 fields need 3000 bytes.
    if (definitions.size() < FieldCount * definitionSize)
        return Report(kXspBadFieldList, show);
    qint64 length = 0;
    int position = 0;
    // The parts of a block follow each other as name, type, width, precision and description, and
    // `position` must move past each in that order.
    for (int field = 0; field < FieldCount; ++field) {
        FieldNames << FieldAt(definitions, position, sizes[0]);
        position += sizes[0];
        FieldTypes << FieldAt(definitions, position, sizes[1]);
        position += sizes[1];
        bool widthOk = false, precisionOk = false;
        const int width = FieldAt(definitions, position, sizes[2]).trimmed().toInt(&widthOk);
        position += sizes[2];
        const int precision = FieldAt(definitions, position, sizes[3]).trimmed().toInt(&precisionOk);
        position += sizes[3];
        FieldDescriptions << FieldAt(definitions, position, sizes[4]);
        position += sizes[4];
        // Leaves the section half read: the names and types have one entry more than the widths,
        // and RecordLength is still 0. No records may be read from it then. The code is returned
        // without a message from here.
        if (!widthOk || !precisionOk || width < 0)
            return kXspNotANumber;
        FieldWidths.push_back(width);
        FieldPrecisions.push_back(precision);
        // A field of type B takes 65536 bytes whatever width its definition gives, and ReadRecord
        // must count the same. Widths 10, B and 5 make 65551, and a buffer of 65554 with the byte
        // for each field.
        length += FieldTypes.last().trimmed() == u"B" ? 65536 : width;
    }
    // A record is read into one buffer of its length and a byte for each field.
    if (length + FieldCount > std::numeric_limits<int>::max())
        return Report(kXspBadRecordLength, show);
    RecordLength = static_cast<int>(length);
    return kXspOk;
}

// Fills the first FieldCount entries of `fields`, which the caller must have sized; it is not made
// longer here.
int TXSPSekcja::ReadRecord(QStringList& fields, bool show)
{
    QByteArray record(RecordLength + FieldCount, '\0');
    const int code = Library().ReadRecordC(Handle, record);
    // The end of the section is how a reading loop normally finishes, so it gives no message, only
    // its code.
    if (code != kXspOk && code != kXspEndOfSection)
        Report(code, show);
    // This comes before the library's code is returned, so a list that is too short hides a
    // failure or the end of the section.
    if (fields.size() < FieldCount)
        return kXspShortArray;
    if (code != kXspOk)
        return code;
    int position = 0;
    for (int field = 0; field < FieldCount; ++field) {
        const int width = FieldTypes[field].trimmed() == u"B" ? 65536 : FieldWidths[static_cast<size_t>(field)];
        // Each field is followed by one more byte, so with widths 10 and 5 the second starts at 11
        // and the buffer has 17 bytes.
        fields[field] = FieldAt(record, position, width + 1);
        position += width + 1;
    }
    return kXspOk;
}

// Only tells the library where the field is to go. ExtractXspEmbeddedFile reads the record after
// it and then takes the file as written.
int TXSPSekcja::SetFieldExtract(int field, int secondField, const QString& target, const QString& phrase1,
                                const QString& phrase2, int number1, int number2, int bufferSize, bool show)
{
    return Report(Library().SetDefPolExt(Handle, field, secondField, target, phrase1, phrase2, number1, number2,
                                         bufferSize),
                  show);
}

// Document

int TXSPDokument::ReadHeader(bool show)
{
    XspDocumentHeader header;
    int code = Library().ReadDokumentHeadC(Handle, header);
    if (code != kXspOk)
        return Report(code, show);
    HeaderNumber1 = header.number1;
    HeaderNumber2 = header.number2;
    Name = header.name.left(32);
    DocumentKind = header.kind;
    HeaderNumber3 = header.number3;
    SectionCount = header.sectionCount;
    Code = header.code.left(10);
    Description = header.description.left(250);
    // Cleared before the count is checked, so a refused header leaves no sections and a count of
    // 0.
    Sections.clear();
    if (!FitsTheFile(SectionCount, FileSize)) {
        SectionCount = 0;
        return Report(kXspBadDocument, show);
    }
    // All sections are made before the first is read, so after a failure part of the way Sections
    // still has SectionCount entries, the later ones unread.
    for (int index = 0; index < SectionCount; ++index)
        Sections.push_back(std::make_unique<TXSPSekcja>());
    for (int index = 0; index < SectionCount; ++index) {
        TXSPSekcja* section = Sections[static_cast<size_t>(index)].get();
        if (!section)
            return kXspMissingObject;
        // ReadHeader needs both: the handle for the library's calls and the file size to check the
        // number of fields.
        section->Handle = Handle;
        section->FileSize = FileSize;
        // The section must be current before its header is read; the first failure ends the
        // reading of the whole document.
        if ((code = SelectSection(index, show)) != kXspOk || (code = section->ReadHeader(show)) != kXspOk)
            return code;
    }
    return kXspOk;
}

int TXSPDokument::SelectSection(int section, bool show)
{
    return Report(Library().SetCurrentSekcja(Handle, section), show);
}

int TXSPDokument::SelectSectionNoRes(int section, bool show)
{
    return Report(Library().SetCurrentSekcjaNoRes(Handle, section), show);
}

// Package

TXSPPaczka::~TXSPPaczka()
{
    // Clear calls the library to release the handle, so it is run only when there is a handle and
    // the library is installed.
    if (Handle != 0 && Outside<XspLibrary>::IsInstalled())
        Clear();
}

// Refuses only a blank name; whether the file exists is found out when the library opens it.
int TXSPPaczka::SetFileName(const QString& name, bool show)
{
    if (name.trimmed().isEmpty()) {
        pStrErrorMessBox("Nazwa zbioru nie może być pusta!", show);
        return kXspEmptyName;
    }
    FileName = name;
    return kXspOk;
}

namespace {

// Shared by OpenInfo and Open, so the later header replaces the earlier one. Texts are cut to
// fixed lengths, and the document count is taken as the file gives it: Open checks it before it
// makes any documents.
void Keep(TXSPPaczka& package, const XspPackageHeader& header)
{
    package.PackageKind = header.kind;
    package.PackageName = header.name.left(32);
    package.HeaderName2 = header.secondName.left(32);
    package.HeaderText1 = header.text1.left(10);
    package.Description = header.description.left(250);
    package.HeaderNumber = header.number;
    package.HeaderText2 = header.text2.left(10);
    package.DocumentCount = header.documentCount;
}

} // namespace

int TXSPPaczka::OpenInfo(const QString& file, bool show)
{
    // With a package open this succeeds without reading, even for another file, and the header
    // kept is still that of the open one.
    if (Handle != 0)
        return kXspOk;
    if (const int code = SetFileName(file, show); code != kXspOk)
        return code;
    XspPackageHeader header;
    // Handle is not passed, so it stays 0 and Open can follow on the same object.
    const int code = Library().ReadInfoPaczkaC(file, header);
    if (code == kXspOk)
        Keep(*this, header);
    return Report(code, show);
}

int TXSPPaczka::Open(const QString& file, bool show)
{
    // An open package is left as it is, whatever file is named; Close must come first.
    if (Handle != 0)
        return kXspOk;
    if (const int code = SetFileName(file, show); code != kXspOk)
        return code;
    XspPackageHeader header;
    int code;
    try {
        // The library fills Handle here. A failure further down leaves it set, so the caller
        // closes the package after a failed Open too.
        code = Library().ReadPaczkaHeadC(file, Handle, header);
    } catch (const Error&) {
        pStrErrorMessBox("Wystąpił błąd podczas odczytu nagłówka paczki", show);
        Documents.clear();
        throw;
    }
    if (code != kXspOk)
        return Report(code, show);
    Keep(*this, header);
    Documents.clear();
    // The size bounds the counts at every level: it is handed down to the documents, and by them
    // to their sections.
    const qint64 fileSize = QFileInfo(file).size();
    // After a refusal Documents is empty while DocumentCount still has the header's number, so an
    // index must be checked against Documents.size(), as SelectSection does.
    if (!FitsTheFile(DocumentCount, fileSize))
        return Report(kXspBadPackage, show);
    for (int index = 0; index < DocumentCount; ++index) {
        Documents.push_back(std::make_unique<TXSPDokument>());
        Documents.back()->Index = index;
    }
    for (int index = 0; index < DocumentCount; ++index) {
        TXSPDokument& document = *Documents[static_cast<size_t>(index)];
        document.Handle = Handle;
        document.FileSize = fileSize;
        // Reading a document's header also selects its sections in turn. After a full Open the
        // library therefore stands at the last one read, and each later read has to select its
        // own.
        if ((code = SelectDocument(index, show)) != kXspOk || (code = document.ReadHeader(show)) != kXspOk)
            return code;
    }
    return kXspOk;
}

// Gives what the last OpenInfo or Open kept, and succeeds even when there was none; after Clear
// the kind is 0 and the texts are empty.
int TXSPPaczka::GetHeader(int& kind, QString& packageName, QString& secondName, QString& description) const
{
    kind = PackageKind;
    packageName = PackageName;
    secondName = HeaderName2;
    description = Description;
    return kXspOk;
}

int TXSPPaczka::SelectDocument(int document, bool show)
{
    // The package is made current first, as the document is chosen within it. The index is not
    // compared with Documents here; SelectSection does that before it calls.
    const int code = Library().SetCurrentPaczka(Handle);
    if (code != kXspOk)
        return Report(code, show);
    return Report(Library().SetCurrentDokument(Handle, document), show);
}

// Checks both indexes against what Open read. A wrong section index is found only after the
// document was selected, so that document stays current.
int TXSPPaczka::SelectSection(int document, int section, bool show, bool reset)
{
    if (document < 0 || document >= static_cast<int>(Documents.size())) {
        pStrErrorMessBox(QString("Nie ma dokumentu o indeksie: %1 !").arg(document), show);
        return kXspNoDocument;
    }
    if (const int code = SelectDocument(document, show); code != kXspOk)
        return code;
    const TXSPDokument& chosen = *Documents[static_cast<size_t>(document)];
    if (section < 0 || section >= static_cast<int>(chosen.Sections.size())) {
        pStrErrorMessBox(QString("Nie ma sekcji o indeksie: %1 !").arg(section), show);
        return kXspNoSection;
    }
    return Report(reset ? Library().SetCurrentSekcja(Handle, section) : Library().SetCurrentSekcjaNoRes(Handle, section),
                  show);
}

int TXSPPaczka::ReadRecord(int document, int section, bool show)
{
    // Selected without the reset, so calls in a row go on through the section's records until
    // kXspEndOfSection.
    if (const int code = SelectSection(document, section, show, false); code != kXspOk)
        return code;
    TXSPSekcja& chosen = *Documents[static_cast<size_t>(document)]->Sections[static_cast<size_t>(section)];
    // Made anew for each read: after a failed one it has FieldCount empty texts, not the record
    // before. When the selection fails, the earlier record stays.
    CurrentRecord = QStringList(chosen.FieldCount, QString());
    return chosen.ReadRecord(CurrentRecord, show);
}

int TXSPPaczka::ExtractBinaryField(int document, int section, bool show, int field, int secondField,
                                   const QString& target, const QString& phrase1, const QString& phrase2, int number1,
                                   int number2, int bufferSize)
{
    // No reset here: a caller who wants the field of the first record calls SelectSectionReset
    // before.
    if (const int code = SelectSection(document, section, show, false); code != kXspOk)
        return code;
    TXSPSekcja& chosen = *Documents[static_cast<size_t>(document)]->Sections[static_cast<size_t>(section)];
    // Must come before the type is looked at, which indexes the list by `field`.
    if (field < 0 || field >= chosen.FieldCount) {
        pStrErrorMessBox(QString("Nie ma pola o indeksie: %1 !").arg(field), show);
        return kXspNoField;
    }
    if (chosen.FieldTypes[field].trimmed() != u"B") {
        pStrErrorMessBox("Niewłaściwy typ pola!", show);
        return kXspNotBinary;
    }
    return chosen.SetFieldExtract(field, secondField, target, phrase1, phrase2, number1, number2, bufferSize, show);
}

int TXSPPaczka::Close(bool show)
{
    int code = kXspOk;
    if (Handle != 0)
        code = Report(Library().FileClose(Handle), show);
    // Runs even when the file could not be closed, and after FileClose, which still needs the
    // handle. The code returned is that of FileClose alone.
    Clear();
    return code;
}

void TXSPPaczka::Clear()
{
    Documents.clear();
    DocumentCount = PackageKind = HeaderNumber = 0;
    PackageName.clear();
    HeaderName2.clear();
    HeaderText1.clear();
    Description.clear();
    HeaderText2.clear();
    CurrentRecord.clear();
    // The handle is forgotten only once the library has released it; otherwise it is kept, and the
    // destructor tries again. With no handle the library is not called.
    if (Handle != 0 && Library().Clear(Handle) == kXspOk)
        Handle = 0;
}

// Free routines

bool GenerateUniqueFileName(const QString& folder, bool show, const QString& prefix, const QString& extension,
                            QString& fileName)
{
    // There are 39 characters for a base of 40, so the digit 39 is written as "Q" below.
    static const QString kDigits = "0123456789abcdefghijklmnopqrstuvwxyz_#$";
    // The extension may be given with its dot or without.
    const QString suffix = extension.startsWith(u'.') ? extension.mid(1) : extension;
    const QString base = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    QString previous;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QDateTime now = Now();
        // Second, day, month, hour and minute: 14:07:09 on 5 March gives 0905031407. Read as the
        // number 905031407 and written in base 40, it becomes "8xl4p7".
        QString stamp = now.toString("ssddMMhhmm");
        // When the clock gives the stamp of the try before, the minutes give way to the last digit
        // of the attempt: on the second try 0905031407 becomes 0905031402.
        if (stamp == previous)
            stamp = now.toString("ssddMMhh") + QString("%1").arg(attempt % 10, 2, 10, QChar('0'));
        previous = stamp;
        qulonglong value = stamp.toULongLong();
        QString text;
        do {
            const int digit = static_cast<int>(value % 40);
            text.prepend(digit < kDigits.size() ? kDigits[digit] : QChar('Q'));
            value /= 40;
        } while (value > 0);
        const QString candidate = base + prefix + text + "." + suffix;
        // The name is only found to be free; the file is not made. `fileName` changes on success
        // alone.
        if (!QFileInfo::exists(candidate)) {
            fileName = candidate;
            return true;
        }
    }
    TXSPBase::pStrErrorMessBox(QString("Błąd podczas tworzenia nazwy pliku %1!").arg(suffix), show);
    return false;
}

bool Bunzip2File(const QString& source, const QString& target, bool deleteSource)
{
    try {
        // The LL keeps the product out of int: it is 2147483648, one more than a 32-bit int can
        // be.
        DecompressStreamFile(source, target, 2LL * 1024 * 1024 * 1024);
    } catch (const Error&) {
        return false;
    }
    // The source goes only after a full success, so a failed unpacking leaves it in place. Whether
    // the removal worked does not change the result.
    if (deleteSource)
        QFile::remove(source);
    return true;
}

bool ExtractXspEmbeddedFile(QString& fileName, const QString& phrase1, const QString& phrase2, int bufferSize,
                            bool show)
{
    // `fileName` names the wrapper on the way in and the file taken out of it on the way out; on a
    // failure it stays as it was.
    TXSPPaczka package;
    // Gives -1 for a field that is missing, not a number or negative, so one comparison with 0
    // covers them all. It looks at the record that is current when it is called.
    const auto integer = [&](int field) {
        bool number = false;
        const int value = package.CurrentRecord.value(field).trimmed().toInt(&number);
        return number && value >= 0 ? value : -1;
    };
    if (package.OpenInfo(fileName, show) != kXspOk)
        return false;
    int kind = 0;
    QString name, secondName, description;
    package.GetHeader(kind, name, secondName, description);
    if (package.Open(fileName, show) != kXspOk) {
        package.Close(false);
        return false;
    }
    package.GetHeader(kind, name, secondName, description);
    // The order of the tests matters: the first document and section are looked at only once they
    // are known to exist. More than 11 fields are asked for because the field with index 11 is
    // extracted below.
    const bool wrapper = (name == u"CENTRALA" || name == u"RUMKAT_CRYPT") && kind == 1 &&
                         package.Documents.size() == 1 && package.Documents[0]->DocumentKind == 1 &&
                         !package.Documents[0]->Sections.empty() && package.Documents[0]->Sections[0]->FieldCount > 11;
    if (!wrapper || package.ReadRecord(0, 0, show) != kXspOk) {
        package.Close(false);
        return false;
    }
    const int compression = integer(5), number1 = integer(3), number2 = integer(4);
    // Compression is 0 for a file carried as it is and 1 for one packed with bzip2; any other
    // value is refused.
    if (compression < 0 || compression > 1 || number1 < 0 || number2 < 0) {
        package.Close(false);
        return false;
    }
    // The file inside goes to a folder of its own that nobody else can enter, so whatever the payer names it, it
    // overwrites neither the wrapper nor any file beside it. Only the name's last component is used.
    QString folder;
    try {
        folder = MakeTempFolder();
    } catch (const Error& error) {
        TXSPBase::pStrErrorMessBox(error.Message(), show);
        package.Close(false);
        return false;
    }
    // Both slashes divide, whatever the system: "C:\out\a.xsp" gives "a.xsp", and "out/" gives an
    // empty name, which is replaced below.
    QString target = package.CurrentRecord.value(9).trimmed().section(QRegularExpression("[/\\\\]"), -1);
    if (target.isEmpty() || target == u"." || target == u"..") {
        QString generated;
        if (!GenerateUniqueFileName(folder, show, "t", "xsp", generated)) {
            package.Close(false);
            return false;
        }
        // Only the name is kept here, because the folder is put before it again below.
        target = QFileInfo(generated).fileName();
    }
    target = QDir(folder).filePath(target);
    // Packed, it is written first under a name that cannot be the target's.
    const QString written = compression == 1 ? MakeTempFileName("bz2") : target;
    // The first record was already read above, so the section is reset to read it again, this time
    // with the extraction set. The extraction must stand between the reset and the read.
    if (package.SelectSectionReset(0, 0, show) != kXspOk ||
        package.ExtractBinaryField(0, 0, show, 11, 10, written, phrase1, phrase2, number1, number2, bufferSize) !=
            kXspOk ||
        package.ReadRecord(0, 0, show) != kXspOk) {
        package.Close(false);
        return false;
    }
    package.Close(false);
    // The package is closed before the unpacking starts. The packed file is deleted once it is
    // unpacked and stays when that fails.
    if (compression == 1 && !Bunzip2File(written, target, true)) {
        TXSPBase::pStrErrorMessBox("Błąd podczas rozpakowywania pliku", show);
        return false;
    }
    // The file and its temporary folder are not removed here; they are left to the caller.
    fileName = target;
    return true;
}
