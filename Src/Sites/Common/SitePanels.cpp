/*
 * Maps site ids to page makers behind one mutex.
 */
#include "Sites/Common/SitePanels.h"

#include <map>
#include <mutex>

namespace
{
// A local static is built on first use, so installing a maker works even during static
// initialization.
std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::map<int, SitePanels::Factory>& factories()
{
    static std::map<int, SitePanels::Factory> f;
    return f;
}
}

SitePanels::Factory SitePanels::setFactory(int siteId, Factory factory)
{
    std::lock_guard<std::mutex> guard(lock());
    Factory& slot = factories()[siteId];
    const Factory former = slot;
    slot = factory;
    return former;
}

wxWindow* SitePanels::create(int siteId, wxWindow* parent)
{
    // The pointer is copied under the lock and called after its release, so a maker may itself use
    // these functions without a deadlock.
    Factory factory = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock());
        const auto it = factories().find(siteId);
        if (it != factories().end())
            factory = it->second;
    }
    return factory ? factory(parent) : nullptr;
}
