// The reply that never comes back: the server has done a statement's work and answered, and the answer is lost on
// its way, with the connection, as when a cable is pulled at that moment. A cut before a statement
// (CutBeforeStatement) leaves nothing done; this leaves it done, committed where it ran alone, and the desk unaware.
#pragma once

#include "platform/postgres/connection.h"

#include <functional>
#include <memory>

/// While it lives, the default connection reaches the server through a link of its own, which loses the server's
/// whole reply to the first statement for which `which` holds (each statement sent being shown to it once), and then
/// closes that connection at both ends. A connection opened afterwards goes through the link unharmed, unless
/// `after` says otherwise.
class LoseReply {
public:
    enum class After {
        /// The next connection goes through at once.
        Reconnects,
        /// The first connection tried after the loss is refused, as by a server that cannot be reached for a moment:
        /// the desk cannot ask what became of the statement. Those after it go through.
        RefusesOnce,
        /// The link goes down at the desk's end only, as when a cable is pulled: the server keeps the session, with
        /// whatever it holds, until it is ended. The next connection goes through.
        LeavesServerSession,
    };

    explicit LoseReply(std::function<bool(const db::Statement&)> which, After after = After::Reconnects);
    LoseReply(const LoseReply&) = delete;
    LoseReply& operator=(const LoseReply&) = delete;
    ~LoseReply();

    /// Whether a reply was lost: the server had sent all of it.
    bool HasLost() const;

private:
    class Link;
    std::unique_ptr<Link> link_;
    std::shared_ptr<db::Connection> before_;
    bool armed_ = false;
    Subscription trace_;
};
