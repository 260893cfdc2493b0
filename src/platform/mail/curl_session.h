// One libcurl handle, whose connection stays open between its transfers and is closed at its end.
#pragma once

#include "platform/mail/mail.h"

#include <curl/curl.h>

#include <algorithm>

namespace mail {

// Must run before any handle is made; the constructor below sees to it, and repeated calls do
// nothing.
void InitialiseLibraries();

// Without a write callback libcurl prints the body to standard output. Returning the full size
// tells it that everything was taken; a smaller number would fail the transfer.
inline size_t DiscardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// Cannot be copied: libcurl holds the address of `detail`, and the destructor frees the handle.
struct Session {
    CURL* curl = nullptr;
    char detail[CURL_ERROR_SIZE] = {};
    // `url` ends with a slash, and paths are added straight after it.
    QByteArray url, user, password;

    Session(const Account& account, const char* scheme)
    {
        InitialiseLibraries();
        curl = curl_easy_init();
        url = QString("%1%2://%3:%4/")
                  .arg(scheme, account.ssl ? "s" : "", account.server)
                  .arg(account.port)
                  .toUtf8();
        user = account.user.toUtf8();
        password = account.password.toUtf8();
        // Whole seconds, at least 1: 30000 ms gives 30, while 500 ms would give 0, which libcurl
        // does not take as a short limit.
        const long seconds = std::max<long>(1, static_cast<long>(account.timeout.count() / 1000));
        // Keeps libcurl from using signals for its time-outs, which would disturb a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(account.timeout.count()));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
        // Together with the next option, gives up a transfer that stays below one byte a second
        // for that long.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { curl_easy_cleanup(curl); }

    /// Runs one transfer on `path` below the server's address.
    Outcome Perform(const QByteArray& path = {})
    {
        // `path` is joined as it stands, so the caller must already have escaped it for a URL.
        const QByteArray address = url + path;
        curl_easy_setopt(curl, CURLOPT_URL, address.constData());
        // libcurl may fail without writing here, and the text of an earlier failure would then be
        // reported again.
        detail[0] = 0;
        const CURLcode code = curl_easy_perform(curl);
        if (code == CURLE_OK)
            return std::nullopt;
        QString text = QString::fromUtf8(curl_easy_strerror(code));
        if (detail[0])
            text += ": " + QString::fromUtf8(detail);
        return Failure{code, text};
    }

    // Clears what the previous transfer set, while login, time-outs and the open connection stay.
    // Options for one transfer must therefore be set after this call.
    void Reset(const char* command = nullptr, bool body = true)
    {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command);
        curl_easy_setopt(curl, CURLOPT_NOBODY, body ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        // The write target may still point to a local variable of an earlier call; this callback
        // ignores it.
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    }
};


} // namespace mail
