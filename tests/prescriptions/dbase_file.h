// A dBase III file of text fields, as the BAZYL files are, written in code page 852 for the tests and benchmarks.
#pragma once

#include "platform/values/code_page.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

/// Writes the file: the fields by name and width, the records in the fields' order.
inline void WriteDbase(const QString& path, const std::vector<std::pair<QByteArray, int>>& fields,
                       const std::vector<std::vector<QString>>& records)
{
    int recordLength = 1;
    for (const auto& field : fields)
        recordLength += field.second;
    const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
    QByteArray file(32, '\0');
    file[0] = 0x03;
    file[1] = 126;
    file[2] = 1;
    file[3] = 1;
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<char>((records.size() >> (8 * i)) & 0xFF);
    file[8] = static_cast<char>(headerLength & 0xFF);
    file[9] = static_cast<char>(headerLength >> 8);
    file[10] = static_cast<char>(recordLength & 0xFF);
    file[11] = static_cast<char>(recordLength >> 8);
    for (const auto& [name, length] : fields) {
        QByteArray descriptor = name.leftJustified(11, '\0');
        descriptor += 'C';
        descriptor += QByteArray(4, '\0');
        descriptor += static_cast<char>(length);
        file += descriptor.leftJustified(32, '\0');
    }
    file += '\r';
    for (const auto& record : records) {
        file += ' ';
        for (size_t i = 0; i < fields.size(); ++i)
            file += Encode(record[i], CodePage::Dos852).leftJustified(fields[i].second, ' ', true);
    }
    file += '\x1A';
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
}
