/*
 * Sends files by SMTP and reads a mailbox by POP3, with libcurl for the transfers and GMime for
 * building and parsing messages. Each Open creates a handle and logs in with a harmless command,
 * and later calls reuse that connection; the POP3 calls that talk to the server need Open to have
 * run. Sending composes the whole message in memory and uploads it from there. Receiving goes
 * through Fetch, which parses one message and keeps it as the current one for the attachment and
 * sender calls. Errors raised on the way are turned into a Failure.
 */
#include "platform/mail/mail.h"

#include "platform/mail/curl_session.h"
#include "platform/files/files.h"
#include "platform/values/error.h"

#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>
#include <fcntl.h>

// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <vector>

namespace mail {

void InitialiseLibraries()
{
    // A static local is initialised once even when several threads arrive together, so both
    // libraries are started a single time.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_mime_init();
        return true;
    }();
    (void)done;
}

namespace {

// Gives back one reference when the pointer goes. GMime's containers take references of their own,
// so an object added to a message outlives its GPtr.
template <class T>
struct GUnref {
    void operator()(T* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <class T>
using GPtr = std::unique_ptr<T, GUnref<T>>;

// Collects a reply in the QByteArray set as the write target; libcurl calls it once for each piece
// that arrives.
size_t AppendTo(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// A message being uploaded; `sent` counts the bytes already handed over and does not pass the size
// of `bytes`.
struct Upload {
    QByteArray bytes;
    qsizetype sent = 0;
};

// Gives libcurl the next piece, and 0 once nothing is left, which ends the upload. With a buffer
// of 65536, a message of 150000 bytes goes out as 65536, 65536 and 18928.
size_t ReadFrom(char* buffer, size_t size, size_t count, void* source)
{
    auto& upload = *static_cast<Upload*>(source);
    const auto length = std::min<qsizetype>(static_cast<qsizetype>(size * count), upload.bytes.size() - upload.sent);
    memcpy(buffer, upload.bytes.constData() + upload.sent, static_cast<size_t>(length));
    upload.sent += length;
    return static_cast<size_t>(length);
}

} // namespace

std::optional<QString> FailureText(int code)
{
    // 0 means success and has no failure text; numbers outside the library's range are turned away
    // before the cast.
    if (code <= CURLE_OK || code >= CURL_LAST)
        return std::nullopt;
    return QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
}

// SMTP

struct SmtpSession::Handle : Session {
    using Session::Session;
};

SmtpSession::SmtpSession(Account account) : account_(std::move(account)) {}
SmtpSession::~SmtpSession() = default;

Outcome SmtpSession::Open()
{
    handle_ = std::make_unique<Handle>(account_, "smtp");
    // NOOP makes libcurl connect and log in without sending a message, so a wrong server or
    // password shows up here and not at the first file.
    handle_->Reset("NOOP");
    return handle_->Perform();
}

namespace {

/// The whole message, with CRLF line ends, as the server must receive it.
QByteArray ComposeMessage(const QString& from, const QString& to, const QString& path)
{
    GError* error = nullptr;
    GPtr<GMimeStream> file{g_mime_stream_fs_open(QFile::encodeName(path).constData(), O_RDONLY, 0, &error)};
    if (!file) {
        // The text is copied before the error that owns it is freed; without an error the path has
        // to serve as the text.
        const QString text = error ? QString::fromUtf8(error->message) : path;
        g_clear_error(&error);
        throw Error(text);
    }

    GPtr<GMimeMessage> message{g_mime_message_new(TRUE)};
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, nullptr, from.toUtf8().constData());
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO, nullptr, to.toUtf8().constData());
    g_mime_message_set_subject(message.get(), "", nullptr);

    GPtr<GMimeMultipart> parts{g_mime_multipart_new_with_subtype("mixed")};
    GPtr<GMimeTextPart> body{g_mime_text_part_new_with_subtype("plain")};
    g_mime_text_part_set_text(body.get(), " ");
    g_mime_multipart_add(parts.get(), GMIME_OBJECT(body.get()));

    GPtr<GMimePart> attachment{g_mime_part_new_with_type("application", "octet-stream")};
    // The wrapper only refers to the open file. Its bytes are read when the message is written out
    // below.
    GPtr<GMimeDataWrapper> content{g_mime_data_wrapper_new_with_stream(file.get(), GMIME_CONTENT_ENCODING_DEFAULT)};
    g_mime_part_set_content(attachment.get(), content.get());
    // The name alone, so the recipient does not see the sender's folders.
    g_mime_part_set_filename(attachment.get(), QFileInfo(path).fileName().toUtf8().constData());
    // Base64 turns any bytes into short lines of plain characters that mail servers pass on
    // unchanged.
    g_mime_part_set_content_encoding(attachment.get(), GMIME_CONTENT_ENCODING_BASE64);
    g_mime_multipart_add(parts.get(), GMIME_OBJECT(attachment.get()));
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(parts.get()));

    GMimeFormatOptions* options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    GPtr<GMimeStream> memory{g_mime_stream_mem_new()};
    const auto written = g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), options, memory.get());
    g_mime_format_options_free(options);
    if (written < 0)
        throw Error(path);
    // The array belongs to the memory stream, so it is copied before the stream is released on
    // return.
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), static_cast<qsizetype>(bytes->len));
}

} // namespace

Outcome SmtpSession::SendFile(const QString& from, const QString& to, const QString& path)
{
    // Without Open there is no handle, and the caller gets a Failure.
    if (!handle_)
        return Failure{CURLE_FAILED_INIT, FailureText(CURLE_FAILED_INIT).value()};
    Upload upload;
    try {
        // Composed before the server is contacted, so a file that cannot be read sends nothing.
        upload.bytes = ComposeMessage(from, to, path);
    } catch (const Error& error) {
        return Failure{CURLE_READ_ERROR, error.Message()};
    }
    const QByteArray sender = "<" + from.toUtf8() + ">";
    // libcurl does not copy this list: it must live until the transfer ends.
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + to.toUtf8() + ">").constData());
    CURL* curl = handle_->curl;
    handle_->Reset();
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    // Set after Reset, which turns uploading off.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadFrom);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.bytes.size()));
    Outcome outcome = handle_->Perform();
    // Taken off the handle before the list is freed, or the handle would keep a pointer to freed
    // memory.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_slist_free_all(recipients);
    return outcome;
}

// POP3

struct Pop3Session::Handle : Session {
    using Session::Session;
};

// The attachments are borrowed from the message's tree and hold no references, so they are valid
// only as long as `message`.
struct Pop3Session::Message {
    GPtr<GMimeMessage> message;
    std::vector<GMimePart*> attachments;
};

Pop3Session::Pop3Session(Account account) : account_(std::move(account)) {}
Pop3Session::~Pop3Session() = default;

Outcome Pop3Session::Open()
{
    handle_ = std::make_unique<Handle>(account_, "pop3");
    // NOOP answers with a single line. Without the body switched off, libcurl would wait for a
    // longer reply.
    handle_->Reset("NOOP", false);
    return handle_->Perform();
}

Outcome Pop3Session::Count(int& messages)
{
    QByteArray listing;
    // With no command and no message number in the address, libcurl asks for the list of messages,
    // one line for each.
    handle_->Reset();
    curl_easy_setopt(handle_->curl, CURLOPT_WRITEFUNCTION, AppendTo);
    curl_easy_setopt(handle_->curl, CURLOPT_WRITEDATA, &listing);
    if (Outcome failure = handle_->Perform())
        return failure;
    // Set only after success; a failure leaves the caller's number alone. "1 1200\r\n2 845\r\n"
    // splits into three pieces, the last one empty, and counts as 2.
    messages = 0;
    for (const QByteArray& line : listing.split('\n'))
        if (!line.trimmed().isEmpty())
            ++messages;
    return std::nullopt;
}

namespace {

// Called for each part of the message. Containers are passed over; a leaf counts if it has a file
// name or is marked as an attachment, so a named inline picture is taken too.
void CollectAttachment(GMimeObject*, GMimeObject* part, gpointer attachments)
{
    if (!GMIME_IS_PART(part))
        return;
    auto* leaf = GMIME_PART(part);
    if (g_mime_part_get_filename(leaf) || g_mime_part_is_attachment(leaf))
        static_cast<std::vector<GMimePart*>*>(attachments)->push_back(leaf);
}

} // namespace

Outcome Pop3Session::Fetch(int message)
{
    // Dropped first, so after a failure there is no current message and the old one's attachments
    // cannot be taken for the new one's.
    current_.reset();
    QByteArray bytes;
    handle_->Reset();
    curl_easy_setopt(handle_->curl, CURLOPT_WRITEFUNCTION, AppendTo);
    curl_easy_setopt(handle_->curl, CURLOPT_WRITEDATA, &bytes);
    // The number becomes the path of the address, which makes libcurl retrieve that message.
    if (Outcome failure = handle_->Perform(QByteArray::number(message)))
        return failure;

    GPtr<GMimeStream> stream{g_mime_stream_mem_new_with_buffer(bytes.constData(), static_cast<size_t>(bytes.size()))};
    GPtr<GMimeParser> parser{g_mime_parser_new_with_stream(stream.get())};
    auto parsed = std::make_unique<Message>();
    parsed->message.reset(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!parsed->message)
        return Failure{CURLE_RECV_ERROR, "Wiadomość nie jest w formacie MIME."};
    g_mime_message_foreach(parsed->message.get(), CollectAttachment, &parsed->attachments);
    // Becomes current only when it is parsed and its attachments are collected.
    current_ = std::move(parsed);
    return std::nullopt;
}

QStringList Pop3Session::AttachmentNames() const
{
    QStringList names;
    if (current_)
        for (GMimePart* part : current_->attachments) {
            const char* name = g_mime_part_get_filename(part);
            // A part without a name still gets an entry, so positions in this list match the index
            // that SaveAttachment takes.
            names << (name ? QString::fromUtf8(name) : QString());
        }
    return names;
}

Outcome Pop3Session::SaveAttachment(int index, const QString& path) const
{
    // Covers a call without a fetched message as well as an index outside the list.
    if (!current_ || index < 0 || index >= static_cast<int>(current_->attachments.size()))
        return Failure{CURLE_BAD_FUNCTION_ARGUMENT, FailureText(CURLE_BAD_FUNCTION_ARGUMENT).value()};
    GMimeDataWrapper* content = g_mime_part_get_content(current_->attachments[static_cast<size_t>(index)]);
    GPtr<GMimeStream> memory{g_mime_stream_mem_new()};
    // Writing through the wrapper undoes the transfer encoding, such as base64, so the memory
    // stream receives the original bytes.
    if (!content || g_mime_data_wrapper_write_to_stream(content, memory.get()) < 0)
        return Failure{CURLE_RECV_ERROR, "Nie można odczytać treści załącznika."};
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
    try {
        WriteFile(path, QByteArray(reinterpret_cast<const char*>(bytes->data), static_cast<qsizetype>(bytes->len)));
    } catch (const Error& error) {
        return Failure{CURLE_WRITE_ERROR, error.Message()};
    }
    return std::nullopt;
}

// Takes the first From address only, without the display name. A missing From, or a group in first
// place, gives nothing.
std::optional<QString> Pop3Session::Sender() const
{
    if (!current_)
        return std::nullopt;
    InternetAddressList* from = g_mime_message_get_from(current_->message.get());
    if (!from || internet_address_list_length(from) < 1)
        return std::nullopt;
    InternetAddress* address = internet_address_list_get_address(from, 0);
    if (!INTERNET_ADDRESS_IS_MAILBOX(address))
        return std::nullopt;
    return QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
}

// Only marks the message: by the POP3 rules the others keep their numbers until the session ends,
// so a loop over the counted numbers stays right after deletions.
Outcome Pop3Session::Delete(int message)
{
    handle_->Reset("DELE", false);
    return handle_->Perform(QByteArray::number(message));
}

} // namespace mail
