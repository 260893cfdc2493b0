// Tells whoever remembers something about the user or the database when to load it and when to forget it.
#pragma once

#include "platform/values/event.h"

/// The connection, the user and the rights are in place. An error of a listener refuses the logon.
Broadcast<>& LoggedOn();
/// The user's forms are closed; the connection is still open, but may have been lost. Listeners must not throw.
Broadcast<>& LoggingOut();
