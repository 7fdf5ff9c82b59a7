/*
 * Keeps the registered site interfaces in a list, which fixes positions and search order, and in a
 * map by id that refers to the same objects. addInterface fills both and then calls the installed
 * hook. Lookup by position falls back to the generic interface, while lookup by id or name can
 * give null, so callers of those have to test the result.
 */
#include "HandHistory/Input/SiteInterfaceManager.h"

#include "HandHistory/Input/SiteInterface.h"

SiteInterfaceManager SiteInterfaceManager::sm_inst;

namespace
{
std::atomic<SiteInterfaceManager::SiteAddedHook> g_siteAddedHook{nullptr};
}

SiteInterfaceManager::SiteAddedHook SiteInterfaceManager::setSiteAddedHook(SiteAddedHook hook)
{
    return g_siteAddedHook.exchange(hook);
}

SiteInterfaceManager::SiteInterfaceManager() = default;

SiteInterfaceManager::~SiteInterfaceManager()
{
    for (SiteInterface* site : m_interfaces)
        delete site;
    m_interfaces.release();
    m_byId.clear();
    // The generic interface is created outside the list, so the loop above does not reach it; it
    // is null when nobody asked for it, which delete accepts.
    delete m_generic.exchange(nullptr);
}

int SiteInterfaceManager::addInterface(SiteInterface* site)
{
    m_interfaces.add(site);
    // A second interface of the same id replaces the first here, but both stay in the list:
    // getInterfaceFromID then finds the last one and getNameFromID the first.
    m_byId[site->getSiteID()] = site;
    if (SiteAddedHook hook = g_siteAddedHook.load())
        hook(site->getSiteID(), site->getSiteAbbr(), site->getSiteName(), site->getSiteDisplayName());
    return static_cast<int>(m_interfaces.getCount()) - 1;
}

SiteInterface* SiteInterfaceManager::getInterface(int index)
{
    if (index >= 0 && index < getInterfaceCount(false))
        return m_interfaces[index];
    return getGenericInterface();
}

int SiteInterfaceManager::getInterfaceCount(bool withGeneric) const
{
    return static_cast<int>(m_interfaces.getCount()) + (withGeneric ? 1 : 0);
}

SiteInterface* SiteInterfaceManager::getInterface(const wxString& name, bool byDisplayPrefix)
{
    for (SiteInterface* site : m_interfaces)
    {
        if (site->getSiteAbbr() == name || site->getSiteName() == name || site->getSiteDisplayName() == name)
            return site;
    }
    if (byDisplayPrefix)
    {
        // Runs only after the whole exact pass, so an exact match late in the list beats a prefix
        // match early in it.
        for (SiteInterface* site : m_interfaces)
        {
            if (name.StartsWith(site->getSiteDisplayName()))
                return site;
        }
    }
    return nullptr;
}

SiteInterface* SiteInterfaceManager::getInterfaceFromID(int id) const
{
    auto it = m_byId.find(id);
    if (it != m_byId.end())
        return it->second;
    if (id % 100 == 0)
        return nullptr;
    // A skin's id lies in its network's hundred; integer division truncates toward zero.
    it = m_byId.find((id / 100) * 100);
    return it != m_byId.end() ? it->second : nullptr;
}

SiteInterface* SiteInterfaceManager::getGenericInterface()
{
    GenericInterface* generic = m_generic.load(std::memory_order_acquire);
    if (generic)
        return generic;
    std::lock_guard<std::mutex> lock(m_genericLock);
    // Another thread may have created it while this one waited; the lock already orders this read,
    // so relaxed is enough.
    generic = m_generic.load(std::memory_order_relaxed);
    if (!generic)
    {
        generic = new GenericInterface();
        m_generic.store(generic, std::memory_order_release);
    }
    return generic;
}

wxString SiteInterfaceManager::getNameFromID(int id)
{
    for (SiteInterface* site : m_interfaces)
    {
        if (site->getSiteID() == id)
            return site->getSiteDisplayName();
    }
    return "Unknown Site";
}
