// The engine under every importer of the payer's messages. It streams the file twice (counting the elements for the
// progress bar, then importing), reads the common header (`komunikat`, `swiadczeniodawca`, a leading `problem`),
// refuses a foreign or already imported message before anything of it is applied, and keeps the message's row in
// ps_importy_log, which is written outside the message's own transaction so that a failure is recorded too.
//
// A message format derives from TRN_Importy, overrides the Do... operations, and registers itself (import_formats.h).
#pragma once

#include "payer_import/logic/progress.h"
#include "platform/xml/xml_stream.h"

#include "platform/postgres/db.h"

#include <QString>

#include <memory>
#include <optional>

/// Where a format applies its rows.
enum class ImportTransaction {
    /// Each statement on its own.
    None,
    /// The whole message, begun right after its log row: all of it or nothing.
    WholeMessage,
};

class TRN_Importy {
public:
    TRN_Importy();
    virtual ~TRN_Importy();
    TRN_Importy(const TRN_Importy&) = delete;
    TRN_Importy& operator=(const TRN_Importy&) = delete;

    /// Reads the file; True when it was imported.
    virtual bool Import(const QString& fileName, TProgressCallback progress);
    /// Both passes; True when both ran to their end and nothing failed.
    bool ParseFile(const QString& fileName);
    /// Stops the import at its next element and undoes what its transaction applied.
    void Rollback();
    bool IsRunning() const { return running_; }
    int GetImportLogId() const { return ImportLogId; }

    /// The largest file that is read.
    static constexpr qint64 kSizeLimit = 1024LL * 1024 * 1024;

protected:
    enum class ErrorKind { Fatal = 0, Error = 1, Warning = 2 };
    virtual void HandleParseError(ErrorKind kind, int line, int column, int code, const QString& message);
    virtual void DoStartDocument() {}
    virtual void DoStartElement(const QString& localName, const XmlAttributes& attributes);
    virtual void DoEndElement(const QString& localName);
    virtual void DoCharacters(const QString& text);
    virtual void DoEndDocument() {}
    /// The probe of the message's kind reads the root only and writes nothing.
    virtual bool IsProbe() const { return false; }
    virtual ImportTransaction Transaction() const { return ImportTransaction::None; }

    /// Runs the header checks and writes the log row; a message that carries the provider on its root calls it so.
    void ProcessHeaderElement(const QString& localName, const XmlAttributes& attributes);
    void Report(ProgressKind kind, const QString& text, int value = 0) const;

    bool Failed = false;
    int ElementTotal = 0;
    int ElementNo = 0;
    TProgressCallback OnProgress;
    int ImportLogId = 0;
    QString ProviderInstId, RecipientId, RecipientInstId, SenderId, SenderInstId, GenerationNo, GenerationTime;
    int RecordsRead = 0;
    int RecordsLoaded = 0;
    QString FileName;
    bool CountingPass = false;
    QString MessageType, MessageVersion, MessageSubVersion, RecipientGenerationNo, SenderAppInfo, SenderContact;
    QString ProviderIdType, ProviderId, ProviderContact;
    QString ProblemWeight, ProblemCode, ProblemText;

private:
    class Handler;
    friend class Handler;

    void RegisterImport();
    std::optional<QString> HeaderRefusal() const;
    void SetStatus(const char* status) const;

    bool bodyStarted_ = false;
    bool running_ = false;
    std::optional<db::Transaction> transaction_;
};

/// "T" while it runs, "O" imported, "B" failed.
QString ImportStatusText(QChar status);
