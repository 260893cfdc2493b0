// The payer's package library as a test needs it: a package of one document with one section, whose fields and
// records the test sets, as the payer's library would read them. Install it with `Outside<XspLibrary> installed{fake}`.
#pragma once

#include "platform/devices/xsp_library.h"
#include "platform/files/files.h"

#include <QStringList>

#include <map>
#include <vector>

struct FakeField {
    QString name, type;
    int width;
};

struct FakeSection {
    std::vector<FakeField> fields;
    std::vector<QStringList> records;
};

/// Writes a package file at `path` for the fake to open: it reads none of its bytes, but the reader holds the counts
/// of a header to the size of its file, as it would a real package's.
inline QString FakePackageFile(const QString& path)
{
    WriteFile(path, QByteArray(4096, 'x'));
    return path;
}

class FakeXspLibrary : public XspLibrary {
public:
    XspPackageHeader package{.kind = 1, .name = "RUMKAT_CRYPT", .documentCount = 1};
    XspDocumentHeader document{.kind = 1, .sectionCount = 1};
    std::vector<FakeField> fields;
    std::vector<QStringList> records;
    /// When set, the document's sections instead of `fields` and `records`.
    std::vector<FakeSection> sections;

    int ReadInfoPaczkaC(const QString&, XspPackageHeader& header) override { return (header = package), 1; }
    int ReadPaczkaHeadC(const QString&, int& handle, XspPackageHeader& header) override
    {
        handle = 7;
        header = package;
        return 1;
    }
    int ReadDokumentHeadC(int, XspDocumentHeader& header) override
    {
        header = document;
        if (!sections.empty())
            header.sectionCount = static_cast<int>(sections.size());
        return 1;
    }
    int ReadSekcjaHeadC(int, XspSectionHeader& header) override
    {
        header = {.name = "S",
                  .fieldCount = static_cast<int>(Fields().size()),
                  .number1 = static_cast<int>(Records().size())};
        return 1;
    }
    int ReadListaDefPolC(int, QByteArray& definitions) override
    {
        for (const FakeField& field : Fields())
            for (const auto& [text, size] : {std::pair{field.name, 25},
                                             {field.type, 5},
                                             {QString::number(field.width), 5},
                                             {QString("0"), 5},
                                             {QString(), 251}})
                definitions += text.toLatin1().leftJustified(size, '\0', true);
        return 1;
    }
    int ReadRecordC(int, QByteArray& record) override
    {
        size_t& next = next_[current_];
        if (next >= Records().size())
            return 41;
        const QStringList& values = Records()[next++];
        if (!extractTo_.isEmpty()) {
            WriteFile(extractTo_, values[extracted_].toLatin1());
            extractTo_.clear();
        }
        int position = 0;
        for (size_t field = 0; field < Fields().size(); ++field) {
            const int width = Fields()[field].type == u"B" ? 65536 : Fields()[field].width;
            const QByteArray value = values.value(static_cast<int>(field)).toLocal8Bit().left(width);
            record.replace(position, value.size(), value);
            position += width + 1;
        }
        return 1;
    }
    int SetCurrentPaczka(int) override { return 1; }
    int SetCurrentDokument(int, int) override { return 1; }
    int SetCurrentSekcja(int, int section) override
    {
        current_ = section;
        next_[section] = 0;
        return 1;
    }
    int SetCurrentSekcjaNoRes(int, int section) override { return (current_ = section), 1; }
    int SetDefPolExt(int, int field, int, const QString& target, const QString&, const QString&, int, int, int) override
    {
        extracted_ = field;
        extractTo_ = target;
        return 1;
    }
    int FileClose(int) override { return 1; }
    int Clear(int) override { return 1; }

private:
    const std::vector<FakeField>& Fields() const
    {
        return sections.empty() ? fields : sections.at(static_cast<size_t>(current_)).fields;
    }
    const std::vector<QStringList>& Records() const
    {
        return sections.empty() ? records : sections.at(static_cast<size_t>(current_)).records;
    }

    int current_ = 0;
    std::map<int, size_t> next_;
    int extracted_ = 0;
    QString extractTo_;
};
