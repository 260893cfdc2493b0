// One export run as the export dialog makes it, with what it told the dialog, for the tests of the messages.
#pragma once

#include "payer_export/logic/framework/exporter.h"
#include "platform/xml/xml_reader.h"

#include <QFile>

#include <gtest/gtest.h>

struct MessageRun {
    bool ok = false;
    /// The file's name, as Execute gives it back.
    QString path;
    /// Every line but the progress, and the errors alone.
    QString reports;
    QString errors;

    /// The file's text: the reader knows attributes by their local names, so those of the prefix nfz: are read here.
    QString Text() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    XmlElement Message() const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << "\n" << reports.toStdString();
        return ParseXml(file.readAll());
    }
};

inline MessageRun RunExport(IRN_Eksporty& exporter, const QString& folder,
                           const std::function<void(int percent)>& onProgress = {})
{
    MessageRun run;
    run.path = folder;
    QStringList reports, errors;
    run.ok = exporter.Execute(run.path, [&](ProgressKind kind, const QString& text, int value) {
        if (kind == ProgressKind::Percent) {
            if (onProgress)
                onProgress(value);
            return;
        }
        reports << text;
        if (kind == ProgressKind::Error)
            errors << text;
    });
    run.reports = reports.join("\n");
    run.errors = errors.join("\n");
    return run;
}

/// The elements of that name anywhere below `element`, in the order of the file.
inline void Collect(const XmlElement& element, const QString& name, std::vector<const XmlElement*>& found)
{
    for (const XmlElement& child : element.children) {
        if (child.name == name)
            found.push_back(&child);
        Collect(child, name, found);
    }
}

inline std::vector<const XmlElement*> AllOf(const XmlElement& element, const QString& name)
{
    std::vector<const XmlElement*> found;
    Collect(element, name, found);
    return found;
}
