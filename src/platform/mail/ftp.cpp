/*
 * Downloads files over FTP on one libcurl handle, which Connect creates and the later calls reuse
 * together with its open connection. Connect adds the folder to the handle's base address, so the
 * paths given to Size and Fetch are taken below it. Connect must come first, because the other two
 * use the handle without checking it. Fetch passes a local Target to libcurl's callbacks, which
 * write the file and let the caller stop the transfer.
 */
#include "platform/mail/ftp.h"

#include "platform/mail/curl_session.h"

#include <QFile>
#include <QUrl>

namespace ftp {

// Defined here so that the header needs no libcurl.
struct Session::Handle : mail::Session {
    using mail::Session::Session;
};

namespace {

// What the callbacks share during one Fetch; it borrows both pointers.
struct Target {
    QFile* file;
    const Progress* progress;
    bool stopped = false;
};

// A failed write returns -1, which as size_t differs from the size offered, so libcurl ends the
// transfer with a write error.
size_t WriteTo(char* data, size_t size, size_t count, void* target)
{
    return static_cast<size_t>(static_cast<Target*>(target)->file->write(data, static_cast<qint64>(size * count)));
}

// A result other than 0 makes libcurl abort. `stopped` records that the caller wanted it; an empty
// progress function lets the transfer run on.
int Transferred(void* target, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t)
{
    auto& into = *static_cast<Target*>(target);
    if (*into.progress && !(*into.progress)(received, expected)) {
        into.stopped = true;
        return 1;
    }
    return 0;
}

// Slashes stay as separators: "a b/c#1.txt" becomes "a%20b/c%231.txt".
QByteArray Escaped(const QString& path)
{
    return QUrl::toPercentEncoding(path, "/");
}

} // namespace

Session::Session(Server server) : server_(std::move(server)) {}
// Defaulted here, where Handle is complete, as unique_ptr needs to delete it.
Session::~Session() = default;

mail::Outcome Session::Connect()
{
    // A new handle each time, so the folder is added to a fresh address and not to one that
    // already has it.
    handle_ = std::make_unique<Handle>(server_.account, "ftp");
    CURL* curl = handle_->curl;
    // "-" asks for active mode with the machine's default address; null keeps passive mode.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, server_.passive ? nullptr : "-");
    if (!server_.proxy.isEmpty()) {
        // libcurl keeps copies of the texts.
        curl_easy_setopt(curl, CURLOPT_PROXY, server_.proxy.toUtf8().constData());
        // Without the tunnel libcurl would ask the HTTP proxy to fetch the FTP address itself.
        curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, server_.proxyUser.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, server_.proxyPassword.toUtf8().constData());
    }
    // The closing slash marks a folder to enter rather than a file: "in/daily" gives an address
    // ending in "/in/daily/".
    if (!server_.folder.isEmpty())
        handle_->url += Escaped(server_.folder) + (server_.folder.endsWith(u'/') ? "" : "/");
    handle_->Reset(nullptr, false);
    // Listing the folder with nothing fetched logs in and enters it.
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    mail::Outcome outcome = handle_->Perform();
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 0L);
    // libcurl gives this code when the server refuses to change folder, so it counts only if a
    // folder was asked for.
    folderRefused_ = outcome && outcome->code == CURLE_REMOTE_ACCESS_DENIED && !server_.folder.isEmpty();
    return outcome;
}

std::optional<qint64> Session::Size(const QString& path)
{
    handle_->Reset(nullptr, false);
    curl_easy_setopt(handle_->curl, CURLOPT_FILETIME, 0L);
    if (handle_->Perform(Escaped(path)))
        return std::nullopt;
    // libcurl reports -1 for an unknown length, which comes out as nothing, just as a failed
    // request does.
    curl_off_t size = -1;
    curl_easy_getinfo(handle_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return size >= 0 ? std::optional<qint64>(size) : std::nullopt;
}

mail::Outcome Session::Fetch(const QString& path, const QString& target, const Progress& progress)
{
    // Cleared before the first return, so a target that cannot be opened does not show the flags
    // of an earlier call.
    stalled_ = stopped_ = false;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return mail::Failure{CURLE_WRITE_ERROR, file.errorString()};
    Target into{&file, &progress};
    CURL* curl = handle_->curl;
    handle_->Reset();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &into);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Transferred);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &into);
    mail::Outcome outcome = handle_->Perform(Escaped(path));
    // Progress calls end here, because `into` is gone after the return while the handle lives on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    // Closed before a failed download is removed.
    file.close();
    if (outcome) {
        stalled_ = outcome->code == CURLE_OPERATION_TIMEDOUT;
        stopped_ = into.stopped;
        QFile::remove(target);
    }
    return outcome;
}

} // namespace ftp
