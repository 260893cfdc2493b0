// A real logon to the demo clinic, for a test whose forms need the user's rights or a package's dictionaries.
#pragma once

#include "shell/program.h"
#include "shell/session/session.h"

/// The user is logged on for as long as it lives, and `db::` calls run as that user.
struct LoggedOnUser {
    explicit LoggedOnUser(const std::vector<Package>& packages = {}, const QString& user = "admin");

    Program program;
    TAppCtxSession session;
};
