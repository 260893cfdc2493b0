// The payer's package library as a test needs it: a package of one document with one section, whose fields and
// records the test sets, as the payer's library would read them. Install it with `Outside<XspLibrary> installed{fake}`.
#pragma once

#include "platform/devices/xsp_library.h"
#include "platform/files/files.h"

#include <QStringList>

#include <vector>

struct FakeField {
    QString name, type;
    int width;
};

class FakeXspLibrary : public XspLibrary {
public:
    XspPackageHeader package{.kind = 1, .name = "RUMKAT_CRYPT", .documentCount = 1};
    XspDocumentHeader document{.kind = 1, .sectionCount = 1};
    std::vector<FakeField> fields;
    std::vector<QStringList> records;

    int ReadInfoPaczkaC(const QString&, XspPackageHeader& header) override { return (header = package), 1; }
    int ReadPaczkaHeadC(const QString&, int& handle, XspPackageHeader& header) override
    {
        handle = 7;
        header = package;
        return 1;
    }
    int ReadDokumentHeadC(int, XspDocumentHeader& header) override { return (header = document), 1; }
    int ReadSekcjaHeadC(int, XspSectionHeader& header) override
    {
        header = {.name = "S", .fieldCount = static_cast<int>(fields.size())};
        return 1;
    }
    int ReadListaDefPolC(int, QByteArray& definitions) override
    {
        for (const FakeField& field : fields)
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
        if (next_ >= records.size())
            return 41;
        const QStringList& values = records[next_++];
        if (!extractTo_.isEmpty()) {
            WriteFile(extractTo_, values[extracted_].toLatin1());
            extractTo_.clear();
        }
        int position = 0;
        for (size_t field = 0; field < fields.size(); ++field) {
            const int width = fields[field].type == u"B" ? 65536 : fields[field].width;
            const QByteArray value = values[static_cast<int>(field)].toLatin1().left(width);
            record.replace(position, value.size(), value);
            position += width + 1;
        }
        return 1;
    }
    int SetCurrentPaczka(int) override { return 1; }
    int SetCurrentDokument(int, int) override { return 1; }
    int SetCurrentSekcja(int, int) override { return (next_ = 0), 1; }
    int SetCurrentSekcjaNoRes(int, int) override { return 1; }
    int SetDefPolExt(int, int field, int, const QString& target, const QString&, const QString&, int, int, int) override
    {
        extracted_ = field;
        extractTo_ = target;
        return 1;
    }
    int FileClose(int) override { return 1; }
    int Clear(int) override { return 1; }

private:
    size_t next_ = 0;
    int extracted_ = 0;
    QString extractTo_;
};
