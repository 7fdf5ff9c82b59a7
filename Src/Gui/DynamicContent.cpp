#include "Gui/DynamicContent.h"

#include <atomic>

namespace
{
std::atomic<bool> g_newerVersion {false};
}

bool DynamicContent::isNewerVersionAvailable()
{
    return g_newerVersion.load();
}

void DynamicContent::setNewerVersionAvailable(bool newer)
{
    g_newerVersion.store(newer);
}
