// The reply that never comes back: the server has done a statement's work and answered, and the answer is lost on
// its way, with the connection, as when a cable is pulled at that moment. A cut before a statement
// (CutBeforeStatement) leaves nothing done; this leaves it done, committed where it ran alone, and the desk unaware.
#pragma once

#include "platform/postgres/connection.h"

#include <functional>
#include <memory>

/// While it lives, the default connection reaches the server through a link of its own, which loses the server's
/// whole reply to the first statement for which `which` holds (each statement sent being shown to it once), and then
/// closes that connection at both ends. A connection opened afterwards goes through the link unharmed.
class LoseReply {
public:
    explicit LoseReply(std::function<bool(const db::Statement&)> which);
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
