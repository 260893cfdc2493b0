// A file of "[section]" and "key=value" lines. Unlike QSettings it gives "\", "/" and "," no meaning.
#pragma once

#include <QStringList>

#include <optional>
#include <vector>

/// Names are matched without regard to case. A missing file reads as empty.
class IniFile {
public:
    explicit IniFile(QString path);

    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    std::optional<QString> Find(const QString& section, const QString& key) const;
    QString Read(const QString& section, const QString& key, const QString& fallback = {}) const;

    void Write(const QString& section, const QString& key, const QString& value);
    void EraseSection(const QString& section);
    /// Replaces the file in one step, creating its folder. Raises when it cannot.
    void Save() const;

private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };

    QString path_;
    std::vector<Entry> entries_;
};
