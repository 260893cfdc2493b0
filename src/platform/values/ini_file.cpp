/*
 * Keeps the file as a flat list of entries in reading order, each with the name of its section.
 * Lookups scan that list, and changes stay in memory until Save writes the whole file anew from
 * it. Comments, blank lines and sections without keys are not entries, so they do not survive a
 * Save.
 */
#include "platform/values/ini_file.h"

#include "platform/values/error.h"
#include "platform/values/format.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {

bool SameName(const QString& left, const QString& right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path))
{
    QFile file(path_);
    // A file that cannot be opened is no error here; Save may create it later.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Keys above the first header belong to the section with an empty name.
    QString section;
    for (QTextStream lines(&file); !lines.atEnd();) {
        // The header test comes first, so "[a=b]" is a section. A value starts after the first
        // "=": "a=b=c" gives "b=c".
        const QString line = lines.readLine().trimmed();
        if (line.startsWith('[') && line.endsWith(']'))
            section = line.mid(1, line.size() - 2).trimmed();
        else if (line.contains('=') && !line.startsWith(';') && !line.startsWith('#'))
            entries_.push_back({section, line.section('=', 0, 0).trimmed(), line.section('=', 1).trimmed()});
    }
}

QStringList IniFile::Sections() const
{
    QStringList sections;
    for (const Entry& entry : entries_)
        if (!sections.contains(entry.section, Qt::CaseInsensitive))
            sections << entry.section;
    return sections;
}

// A key that the file repeats is listed repeatedly.
QStringList IniFile::Keys(const QString& section) const
{
    QStringList keys;
    for (const Entry& entry : entries_)
        if (SameName(entry.section, section))
            keys << entry.key;
    return keys;
}

// The first match wins, which is also the entry that Write changes.
std::optional<QString> IniFile::Find(const QString& section, const QString& key) const
{
    for (const Entry& entry : entries_)
        if (SameName(entry.section, section) && SameName(entry.key, key))
            return entry.value;
    return std::nullopt;
}

// The fallback is for a missing key only; an empty value is returned as empty.
QString IniFile::Read(const QString& section, const QString& key, const QString& fallback) const
{
    return Find(section, key).value_or(fallback);
}

void IniFile::Write(const QString& section, const QString& key, const QString& value)
{
    // A line break would split the entry in two at the next reading.
    const QString oneLine = QString(value).replace('\r', ' ').replace('\n', ' ');
    for (Entry& entry : entries_) {
        if (SameName(entry.section, section) && SameName(entry.key, key)) {
            entry.value = oneLine;
            return;
        }
    }
    entries_.push_back({section, key, oneLine});
}

void IniFile::EraseSection(const QString& section)
{
    std::erase_if(entries_, [&](const Entry& entry) { return SameName(entry.section, section); });
}

void IniFile::Save() const
{
    QString content;
    // Sections gives a name once, so parts of a section scattered over the file are joined under
    // its first spelling.
    for (const QString& section : Sections()) {
        content += '[' + section + "]\n";
        for (const Entry& entry : entries_)
            if (SameName(entry.section, section))
                content += entry.key + '=' + entry.value + '\n';
        content += '\n';
    }

    QFileInfo(path_).dir().mkpath(".");
    QSaveFile file(path_);
    // Without a successful commit QSaveFile leaves the old file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit())
        throw Error(Format("Nie można zapisać pliku '%s'.", path_));
}
