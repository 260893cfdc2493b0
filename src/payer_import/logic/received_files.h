// The road of every file that comes from the payer, from disk, the mailbox or the FTP server: it is recognised by its
// first bytes, unpacked or decrypted (into a private folder that is removed on every road) until an XML message
// remains, and the message is probed for its type and version and handed to its importer.
#pragma once

#include "payer_import/logic/importer.h"
#include "payer_import/logic/progress.h"

#include <QString>

#include <memory>

class TfRN_ImportFTP;

class TRN_ReceivedFiles {
public:
    TRN_ReceivedFiles();
    ~TRN_ReceivedFiles();

    /// True unless a step failed. A cancel raises Abort, which ends the caller's run.
    bool ImportFile(const QString& fileName);
    /// "ZIP", "BZ2", "GZ", "PGP", "XML", or empty for a file that cannot be read or is shorter than 10 bytes.
    static QString SniffFileKind(const QString& fileName);
    /// The XML step: probe, right, importer, log.
    bool DispatchMessage(const QString& fileName);
    /// Fetches the payer's mailbox and imports every file received. False when anything failed.
    bool ImportFromMail();
    /// Fetches the payer's newer dictionary files into `SYSTEM.FTP\\SciezkaImp` and imports them in order.
    bool ImportFromFtp(TfRN_ImportFTP& downloader);
    /// Stops the running import at its next element and a running download at its next block; loops stop before
    /// their next file.
    void Cancel();

    TProgressCallback OnProgress;
    bool CancelRequested = false;
    /// Gets the position and maximum of the bar of the files done.
    std::function<void(int position, int maximum)> onFileBar;
    /// Appends "Ok." to the last line of the report.
    std::function<void()> onLineOk;
    /// The most that one received file may unpack to.
    qint64 unpackLimit = 1024LL * 1024 * 1024;

private:
    bool ImportFile(const QString& fileName, int depth);
    bool ImportUnpacked(const QString& target, int depth, const QString& line);
    void Report(ProgressKind kind, const QString& text, int value = 0);
    void StopIfCancelled(const QString& text);

    std::unique_ptr<TRN_Importy> current_;
    TfRN_ImportFTP* downloader_ = nullptr;
};
