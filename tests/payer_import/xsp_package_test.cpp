/*
 * Checks how XSP packages are opened, read and unpacked, with a fake library answering in place of
 * the real one. A test first gives the fake its header counts, field definitions and records, then
 * opens the wrapper file on disk and compares the returned code. The wrapper's real size matters
 * too, because counts from the header are held against it. Extraction builds on the same reading
 * and ends in files, so those tests look at folders, names and contents. The last test does
 * without the fixture and so without the fake library.
 */
#include "payer_import/logic/xsp_package.h"
#include "support/fake_xsp_library.h"
#include "platform/devices/xsp_library.h"
#include "platform/files/bzip2.h"
#include "platform/files/files.h"
#include "support/expectations.h"
#include "support/messages.h"

#include <QDir>
#include <QTemporaryDir>

#include <limits>

namespace {

/// A wrapper whose record names the file inside `name`, packed (1) or not (0).
std::vector<FakeField> WrapperFields()
{
    std::vector<FakeField> fields;
    for (int field = 0; field < 11; ++field)
        fields.push_back({QString("P%1").arg(field), "C", 40});
    fields.push_back({"DANE", "B", 0});
    return fields;
}

// Gives twelve values in the order of WrapperFields: the compression mark is at index 5, the file
// name at 9 and the content at 11, which is the binary field DANE.
QStringList WrapperRecord(const QString& compression, const QString& name, const QString& content)
{
    return {"", "", "", "3", "4", compression, "", "", "", name, "", content};
}

class XspPackage : public testing::Test {
protected:
    // The order of these members matters: the library must exist before it is installed and
    // outlive the installation, and the folder must exist before the wrapper's path is built from
    // it.
    FakeXspLibrary library;
    Outside<XspLibrary> installed{library};
    QTemporaryDir folder;
    QString wrapper = FakePackageFile(QDir(folder.path()).filePath("paczka.xsp"));
};

TEST_F(XspPackage, SectionsRecordsAndTheirErrors)
{
    // A text field of 3, a number of 5 and a binary field whose width is given as 0.
    library.fields = {{"A", "C", 3}, {"B", "N", 5}, {"C", "B", 0}};
    library.records = {{"abc", "12345", "bajty"}};
    TXSPPaczka package;
    ExpectMessage("Nazwa zbioru nie może być pusta!");
    EXPECT_EQ(package.SetFileName("   ", true), kXspEmptyName);

    ASSERT_EQ(package.Open(wrapper, false), kXspOk);
    // The binary field counts as 65,536 bytes despite its width of 0, so the record takes 3 + 5 +
    // 65,536.
    EXPECT_EQ(package.Documents[0]->Sections[0]->RecordLength, 3 + 5 + 65536);
    // Documents and sections are counted from zero, so index 1 is already past the only one.
    EXPECT_EQ(package.SelectSection(1, 0, false, false), kXspNoDocument);
    EXPECT_EQ(package.SelectSection(0, 1, false, false), kXspNoSection);

    // One element cannot take three fields. The call must refuse the list and leave it as it was,
    // neither resized nor partly filled.
    QStringList shortArray{"x"};
    EXPECT_EQ(package.Documents[0]->Sections[0]->ReadRecord(shortArray, false), kXspShortArray);
    EXPECT_EQ(shortArray, QStringList{"x"});
    EXPECT_EQ(package.SelectSectionReset(0, 0, false), kXspOk);
    EXPECT_EQ(package.ReadRecord(0, 0, false), kXspOk);
    EXPECT_EQ(package.CurrentRecord, (QStringList{"abc", "12345", "bajty"}));
    // The section holds one record, so the second read reports the end instead of repeating it.
    EXPECT_EQ(package.ReadRecord(0, 0, false), kXspEndOfSection);

    EXPECT_EQ(ErrorOf([&] { package.pException(43); }),
              "Nie można zapisać nagłówka dokumentu. Prawdopodobnie brak wystarczającej ilości miejsca na dysku!!!");
    // A code without a text of its own still gives a message, with the number in it.
    EXPECT_EQ(ErrorOf([&] { package.pException(60); }), "Nieznany błąd: 60!!!");
    EXPECT_EQ(ErrorOf([&] { package.pException(27); }),
              "Błąd krytyczny: Format RECORDU jest niezgodny z definicjami pól w danej sekcji!!!");
}

TEST_F(XspPackage, CountsOfAHeaderBeyondTheBytesOfItsFileAreRefusedBeforeAnythingIsMadeForThem)
{
    // The package file has 4,096 bytes: no more documents, sections or fields than that can be in it.
    constexpr int kHuge = std::numeric_limits<int>::max();
    // Each case gives the counts of documents, sections and fields, then the code expected. With a
    // file of 4,096 bytes, 4,096 sections are just accepted and 4,097 are one too many.
    const std::tuple<int, int, int, int> cases[] = {
        {kHuge, 1, 1, kXspBadPackage}, {-1, 1, 1, kXspBadPackage},  {1, kHuge, 1, kXspBadDocument},
        {1, 4097, 1, kXspBadDocument}, {1, -3, 1, kXspBadDocument}, {1, 4096, 1, kXspOk},
    };
    for (const auto& [documents, sections, fields, code] : cases) {
        library.package.documentCount = documents;
        library.document.sectionCount = sections;
        library.fields = std::vector<FakeField>(static_cast<size_t>(fields), FakeField{"A", "C", 3});
        TXSPPaczka package;
        EXPECT_EQ(package.Open(wrapper, false), code) << documents << " " << sections;
        // Even a count of 2,147,483,647 may leave at most one document behind, so the count has to
        // be checked before the list grows.
        EXPECT_LE(package.Documents.size(), 1U);
        if (code == kXspOk) {
            EXPECT_EQ(package.Documents[0]->Sections.size(), 4096U);
        } else if (!package.Documents.empty()) {
            // The document itself may have been made by the time its section count is refused, but
            // none of its sections.
            EXPECT_TRUE(package.Documents[0]->Sections.empty());
        }
    }
    // The same refusal with the second argument true also shows a message, which must be announced
    // before the call.
    ExpectMessage("Błąd biblioteki: 33 \nFormat PACZKI w odczytywanym zbiorze jest niepoprawny");
    library.package.documentCount = kHuge;
    TXSPPaczka shown;
    EXPECT_EQ(shown.Open(wrapper, true), kXspBadPackage);

    // A section whose fields take more than a record can hold, or are fewer than it counts, is refused as well.
    library.package.documentCount = 1;
    library.document.sectionCount = 1;
    library.fields = std::vector<FakeField>(4097, FakeField{"B", "B", 0});
    EXPECT_EQ(TXSPPaczka().Open(wrapper, false), kXspBadSection) << "4,097 fields in 4,096 bytes";
    library.fields = {{"A", "C", -5}};
    EXPECT_EQ(TXSPPaczka().Open(wrapper, false), kXspNotANumber);
    // 40,000 fields of 64 KB each: a record longer than any buffer can be.
    WriteFile(wrapper, QByteArray(40000, 'x'));
    // The wrapper now has 40,000 bytes, so the field count passes the check that stopped 4,097
    // fields above. The sum must be caught instead: 40,000 * 65,536 = 2,621,440,000, more than the
    // 2,147,483,647 a 32-bit int can hold.
    library.fields = std::vector<FakeField>(40000, FakeField{"B", "B", 0});
    EXPECT_EQ(TXSPPaczka().Open(wrapper, false), kXspBadRecordLength);
}

TEST_F(XspPackage, AnEmbeddedFileLandsInAPrivateFolderUnderItsBareNameAndOverwritesNothing)
{
    library.fields = WrapperFields();
    WriteFile(wrapper, "opakowanie z paczką w środku");
    WriteFile(QDir(folder.path()).filePath("obok.xsp"), "obok");
    // Each case gives the record, the bare name expected and the content expected. Packed bytes go
    // through fromLatin1, which turns each byte into one character, so a QString can carry them
    // unchanged.
    const std::tuple<QStringList, QString, QByteArray> cases[] = {
        {WrapperRecord("0", "../../poza.xsp", "jawny"), "poza.xsp", "jawny"},
        {WrapperRecord("1", "spakowany.xsp", QString::fromLatin1(CompressBzip2("rozpakowany"))), "spakowany.xsp",
         "rozpakowany"},
        // Named as the wrapper itself, or as a file beside it.
        {WrapperRecord("0", "paczka.xsp", "wewnatrz"), "paczka.xsp", "wewnatrz"},
        {WrapperRecord("1", "obok.xsp", QString::fromLatin1(CompressBzip2("spakowany obok"))), "obok.xsp",
         "spakowany obok"},
        {WrapperRecord("1", "obok.bz2", QString::fromLatin1(CompressBzip2("bz2"))), "obok.bz2", "bz2"},
    };
    QStringList folders;
    for (const auto& [record, name, content] : cases) {
        library.records = {record};
        // The argument works both ways: it goes in as the wrapper's path and comes back as the
        // path of the extracted file.
        QString file = wrapper;
        ASSERT_TRUE(ExtractXspEmbeddedFile(file, "haslo1", "haslo2", 1024, false)) << name;
        EXPECT_EQ(QFileInfo(file).fileName(), name);
        EXPECT_EQ(ReadFile(file), content) << name;
        // In Qt's permission flags 0x70 stands for the group and 0x07 for others, so a zero here
        // means only the owner has rights to the folder.
        EXPECT_EQ(QFileInfo(QFileInfo(file).path()).permissions().toInt() & 0x77, 0) << name;
        // The packed form must not stay behind next to the unpacked file.
        EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{name});
        folders << QFileInfo(file).path();
    }
    folders.removeDuplicates();
    // Five extractions must give five different folders, so files of equal name from two packages
    // cannot meet.
    EXPECT_EQ(folders.size(), std::size(cases));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"obok.xsp", "paczka.xsp"}));
    EXPECT_EQ(ReadFile(wrapper) + ReadFile(QDir(folder.path()).filePath("obok.xsp")), "opakowanie z paczką w środkuobok");

    // The name \"..\" leaves no usable file name, so the file gets a generated one, and it must
    // not land beside the wrapper.
    library.records = {WrapperRecord("0", "..", "bez nazwy")};
    QString file = wrapper;
    ASSERT_TRUE(ExtractXspEmbeddedFile(file, "haslo1", "haslo2", 1024, false));
    EXPECT_NE(QFileInfo(file).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("t"));
    EXPECT_EQ(ReadFile(file), "bez nazwy");

    // The mark is neither 0 nor 1: extraction returns false and the caller's path still points to
    // the wrapper.
    library.records = {WrapperRecord("2", "x.xsp", "nie")};
    file = wrapper;
    EXPECT_FALSE(ExtractXspEmbeddedFile(file, "haslo1", "haslo2", 1024, false));
    EXPECT_EQ(file, wrapper);
}

// Here the failure comes as an exception, not as a returned code, even though the second argument
// asks for no message.
TEST(XspPackageWithoutLibrary, ReadingGivesTheErrorOfAMissingLibrary)
{
    TXSPPaczka package;
    EXPECT_EQ(ErrorOf([&] { package.Open("paczka.xsp", false); }), "Błąd ładowania biblioteki xspdelp2.dll.");
}

} // namespace
