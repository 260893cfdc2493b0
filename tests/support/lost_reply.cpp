/*
 * Puts a relay between the database client and the server, so that a test can have a statement
 * carried out while its reply is lost. LoseReply makes a connection through the relay the default
 * one and watches the statement trace; the first statement that the test's condition picks arms
 * the relay. The relay's thread then holds the server's bytes back until the reply is complete,
 * drops them and closes the client's end. The two threads share only atomic flags.
 */
#include "support/lost_reply.h"

#include "platform/values/error.h"
#include "support/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

sockaddr_un AddressOf(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // A path as long as the field is refused too, which leaves room for the closing zero that the
    // cleared address provides.
    if (bytes.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        throw Error("Ścieżka gniazda jest za długa: " + path);
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    return address;
}

bool SendAll(int socket, const char* bytes, size_t size)
{
    while (size > 0) {
        // A socket may take only part of the bytes, so the loop sends the rest. MSG_NOSIGNAL turns
        // a closed peer into an error here, where SIGPIPE would end the whole test program.
        const ssize_t sent = send(socket, bytes, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

} // namespace

/// Passes the bytes of every connection on between a socket of its own and the server's, on a thread of its own.
class LoseReply::Link {
public:
    // The client builds the socket's name from the folder and the port, so keeping the server's
    // file name means that only the host setting has to change.
    Link(const QString& serverFolder, const QString& port)
        : target_(QDir(serverFolder).filePath(".s.PGSQL." + port)),
          own_(QDir(folder_.path()).filePath(".s.PGSQL." + port))
    {
        // The socket listens before the constructor returns, so a client that connects at once
        // waits in the queue until the thread accepts it.
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(own_);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listener_, 8) != 0 || pipe2(wake_, O_CLOEXEC) != 0)
            throw Error(QString("Nie można otworzyć łącza do serwera: %1").arg(std::strerror(errno)));
        thread_ = std::thread([this] { Run(); });
    }

    // The poll in Run has no timeout, so a byte in the pipe is what wakes it to end. The
    // descriptors are closed after the join because the thread uses them until then.
    ~Link()
    {
        (void)!write(wake_[1], "x", 1);
        thread_.join();
        close(listener_);
        close(wake_[0]);
        close(wake_[1]);
    }

    QString Folder() const { return folder_.path(); }
    void LoseNextReply(After after)
    {
        // The options are set before armed_, so the thread that finds it set also finds the
        // options of this loss.
        refuseOnce_ = after == After::RefusesOnce;
        keepServer_ = after == After::LeavesServerSession;
        armed_ = true;
    }
    bool Lost() const { return lost_; }

private:
    struct Pair {
        int desk = -1, server = -1;
        /// The server's end stays open after the desk's is closed.
        bool keepServer = false;
        /// The part of the reply being lost that has come so far.
        QByteArray held;
    };

    void Run()
    {
        std::vector<Pair> pairs;
        for (;;) {
            // The list is rebuilt on each turn: the pipe at 0, the listener at 1, then two places
            // for each pair, so the second pair has 4 and 5.
            std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Pair& pair : pairs) {
                watched.push_back({pair.desk, POLLIN, 0});
                watched.push_back({pair.server, POLLIN, 0});
            }
            if (poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (watched[0].revents != 0)
                break;
            for (size_t at = 0; at < pairs.size(); ++at) {
                Pair& pair = pairs[at];
                bool open = true;
                // Any event counts, not only data: after a hang-up the read gives nothing, and the
                // pair is closed.
                if (watched[2 + 2 * at].revents != 0)
                    open = Pass(pair.desk, pair.server);
                if (open && watched[3 + 2 * at].revents != 0)
                    open = Answer(pair);
                if (!open) {
                    close(pair.desk);
                    // The server is not told of the loss, so its session stays open until the link
                    // ends.
                    if (pair.keepServer)
                        kept_.push_back(pair.server);
                    else
                        close(pair.server);
                    pair.desk = pair.server = -1;
                }
            }
            // Closed pairs go only after the loop, as removing one earlier would shift the rest
            // against their places in the watched list. New connections are added later still,
            // since they have no places in it yet.
            std::erase_if(pairs, [](const Pair& pair) { return pair.desk < 0; });
            if ((watched[1].revents & POLLIN) != 0)
                if (const int desk = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); desk >= 0) {
                    // After the loss, one new connection is accepted and closed at once; exchange
                    // clears the wish, so the next attempt goes through.
                    if (lost_ && refuseOnce_.exchange(false)) {
                        close(desk);
                        continue;
                    }
                    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    const sockaddr_un address = AddressOf(target_);
                    if (server >= 0 &&
                        connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
                        pairs.push_back({desk, server, {}});
                    } else {
                        close(desk);
                        if (server >= 0)
                            close(server);
                    }
                }
        }
        for (const Pair& pair : pairs) {
            close(pair.desk);
            close(pair.server);
        }
        for (const int server : kept_)
            close(server);
    }

    static bool Pass(int from, int to)
    {
        char bytes[16384];
        const ssize_t read = recv(from, bytes, sizeof(bytes), 0);
        // Both the end of the stream and an error give false, which has Run close the pair.
        return read > 0 && SendAll(to, bytes, static_cast<size_t>(read));
    }

    /// The server's bytes go on to the desk, unless its reply is to be lost: then they are held back up to the end
    /// of the reply (ReadyForQuery, whose message type is 'Z'), which the server sends once the statement's work is
    /// done, and the connection is closed.
    bool Answer(Pair& pair)
    {
        char bytes[16384];
        const ssize_t read = recv(pair.server, bytes, sizeof(bytes), 0);
        if (read <= 0)
            return false;
        if (!armed_)
            return SendAll(pair.desk, bytes, static_cast<size_t>(read));
        // A message may be split between reads, so the bytes gather in the pair until a whole one
        // is there.
        pair.held.append(bytes, read);
        // Every message of the server is its type, a length of four bytes that counts itself, and the rest.
        while (pair.held.size() >= 5) {
            const auto byte = [&](int at) { return static_cast<quint32>(static_cast<unsigned char>(pair.held[at])); };
            // The type is not part of the counted length, hence the added 1: 'Z', 0, 0, 0, 5 and
            // one status byte make a message of 6 bytes.
            const qsizetype length = 1 + static_cast<qsizetype>(byte(1) << 24 | byte(2) << 16 | byte(3) << 8 | byte(4));
            if (pair.held.size() < length)
                break;
            const char type = pair.held[0];
            pair.held.remove(0, length);
            if (type == 'Z') {
                // Run reads this mark right after the false below, to decide whether the server's
                // end is closed or kept.
                pair.keepServer = keepServer_;
                armed_ = false;
                lost_ = true;
                return false;
            }
        }
        return true;
    }

    // Declared before own_, whose path is built from this folder; the folder and the socket in it
    // are removed with the link.
    QTemporaryDir folder_;
    const QString target_, own_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> armed_ = false, lost_ = false, refuseOnce_ = false, keepServer_ = false;
    /// The server's ends of the connections lost at the desk's end only.
    std::vector<int> kept_;
    std::thread thread_;
};

LoseReply::LoseReply(std::function<bool(const db::Statement&)> which, After after)
{
    db::ConnectionSettings settings = TestDatabase::Current().Settings();
    link_ = std::make_unique<Link>(settings.host, settings.port);
    settings.host = link_->Folder();
    // What this returns is kept for the destructor, which makes it the default again.
    before_ = db::SetDefaultConnection(std::make_shared<db::Connection>(settings));
    trace_ = db::StatementTrace().Subscribe([this, after, which = std::move(which)](const db::Statement& sent) {
        // This flag is never cleared, so one object loses at most one reply, and the condition is
        // not asked again after its first match.
        if (armed_ || !which(sent))
            return;
        armed_ = true;
        link_->LoseNextReply(after);
    });
}

LoseReply::~LoseReply()
{
    // The subscription ends first because its callback uses link_, and the link goes last, after
    // the default connection has stopped leading through it.
    trace_.reset();
    db::SetDefaultConnection(before_);
    link_.reset();
}

bool LoseReply::HasLost() const
{
    return link_->Lost();
}
