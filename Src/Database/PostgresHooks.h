#pragma once

#include <functional>

#include <wx/string.h>

// The PostgreSQL driver sits below the subsystems that manage the local servers and the
// pool of connections, yet its recovery of a lost connection has to reach them: after a
// second loss it starts the local servers that are not running and, once a server
// answers, asks the connection manager to reconnect every pooled connection. Those
// subsystems install these hooks when they start; tests install their own. Until a hook
// is installed a harmless default runs that only logs.
namespace PostgresHooks
{
// Starts the local PostgreSQL servers that are not running; false with the reason in
// error when that failed. Default: logs that no local-server control is available and
// answers true (nothing to start).
using StartServiceFn = std::function<bool(wxString& error)>;

// Reconnects every pooled connection (the connection manager's reset). Default: logs.
using ResetConnectionsFn = std::function<void()>;

// Install a hook and return the one it replaces (empty for the default).
StartServiceFn setStartService(StartServiceFn fn);
ResetConnectionsFn setResetConnections(ResetConnectionsFn fn);

// Call the installed hooks (or the defaults).
bool startService(wxString& error);
void resetConnections();
}
