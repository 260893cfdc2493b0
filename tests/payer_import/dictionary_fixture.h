// The payer's dictionary messages, imported through the dispatch as the import window does, for branch "07",
// provider "070001" and installation "INST1".
#pragma once

#include "dispatched_import.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QTemporaryDir>

template <class Database>
class DictionaryImport : public Database {
protected:
    DictionaryImport() { SetPayerInstallation(); }

    /// True when imported whole; the report's lines are kept in `report`.
    bool Import(const QString& message, const QString& name = "slownik.xml")
    {
        const QString path = QDir(folder.path()).filePath(name);
        WriteFile(path, message.toUtf8());
        return ImportDispatched(path, report);
    }

    /// The import log's statuses and texts, oldest first.
    static QString Log()
    {
        return RowsText("SELECT status_importu, blad_opis FROM ps_importy_log ORDER BY id_importu");
    }

    QString Report() const { return report.join('\n'); }

    QTemporaryDir folder;
    QStringList report;
};
