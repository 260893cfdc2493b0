// Fetches the payer's dictionary files from its FTP server: those of the kinds that the installation keeps whose
// versions are newer than the ones it holds, in the order of the server's index, each preferably packed with bzip2.
#pragma once

#include "data/settings/secret_setting.h"

#include <QString>
#include <QStringList>

#include <functional>

constexpr SecretSetting kFtpPassword{"SYSTEM.FTP\\PASSWORD"};
constexpr SecretSetting kFtpProxyPassword{"SYSTEM.FTP\\PROXYPASSWORD"};

class TfRN_ImportFTP {
public:
    /// Report lines, written as they stand.
    std::function<void(const QString& line)> report;
    /// Appends "Ok." to the last report line.
    std::function<void()> reportOk;
    /// The percentage of the file being fetched, and the files done of how many.
    std::function<void(int percent)> fileBar;
    std::function<void(int done, int total)> listBar;
    /// How long a transfer may receive nothing.
    int stallSeconds = 60;

    /// True when the code is 0. `versions` and `kinds` get lines "file=version" and "file=kind" on success.
    bool Download(const QString& localFolder, bool dialUp, int& errorCode, QStringList& versions, QStringList& kinds,
                  const QStringList& signatures);
    /// The transfer breaks off at its next block.
    void Stop() { stopRequested_ = true; }
    bool IsRunning() const { return running_; }

private:
    int FetchFile(const QString& path, const QString& folder, int version, const QString& kind);
    void Line(const QString& text) const;
    void ErrorLine(const QString& text) const;
    QString KindName(const QString& kind) const;

    class Connection;
    Connection* connection_ = nullptr;
    bool stopRequested_ = false;
    bool running_ = false;
    bool aborted_ = false;
    bool indexFetched_ = false;
    int errorCode_ = 0;
};

/// The text of a result code of the download.
QString FtpErrorText(int code);
