// A user's time at the workstation, from logon to logout.
#pragma once

#include "platform/postgres/connection.h"

class TAppCtxSession {
public:
    /// Logs on: the server checks the password, and the rest is checked here. A refusal raises with its reason, and
    /// leaves nothing behind.
    explicit TAppCtxSession(const db::ConnectionSettings& settings);
    TAppCtxSession(const TAppCtxSession&) = delete;
    TAppCtxSession& operator=(const TAppCtxSession&) = delete;
    /// Logs out. The user's forms must be closed by then.
    ~TAppCtxSession();

private:
    void Enter(const db::ConnectionSettings& settings);
    void Forget();

    std::shared_ptr<db::Connection> previousConnection_;
    /// Takes the logon lock again on a connection opened after a loss.
    Subscription relogon_;
};
