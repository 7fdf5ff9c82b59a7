/*
 * Passes import-status messages to one program-wide hook, held in an atomic pointer so that it can
 * be exchanged between threads.
 */
#include "Sites/GGPoker/GGPokerServices.h"

#include <atomic>

namespace
{
std::atomic<GGPokerServices::StatusMessage> g_statusMessage{nullptr};
}

namespace GGPokerServices
{
StatusMessage setStatusMessage(StatusMessage hook)
{
    return g_statusMessage.exchange(hook);
}

void statusMessage(int type, const wxString& text)
{
    // A single load serves both test and call, so a hook removed in between cannot leave a null
    // call.
    if (const StatusMessage hook = g_statusMessage.load())
        hook(type, text);
}
}
