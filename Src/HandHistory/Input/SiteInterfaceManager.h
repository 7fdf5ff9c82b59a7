#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"

class GenericInterface;
class SiteInterface;

// The process-wide registry of site interfaces.
//
// The application shell creates every site's interface at start-up, in a fixed order, and
// adds it here; everything else finds an interface by position, by id or by name. The
// registry is filled on the main thread before any import thread starts and only read
// afterwards, so the lookups take no lock. The one later write, the creation of the
// generic interface on first need, is guarded: any thread may be the first to ask.
//
// The registry owns every interface added to it and the generic one, and deletes them
// when it goes (the static instance lives until program exit).
class SiteInterfaceManager
{
public:
    static SiteInterfaceManager sm_inst;

    // Tells the lookup tables about a newly registered site: id, abbreviation, name and
    // display name. The layer that keeps those tables installs it at start-up; until then
    // registration only fills the registry. Returns the hook it replaces.
    using SiteAddedHook = void (*)(int id, const wxString& abbreviation, const wxString& name,
                                   const wxString& displayName);
    static SiteAddedHook setSiteAddedHook(SiteAddedHook hook);

    SiteInterfaceManager();
    ~SiteInterfaceManager();
    SiteInterfaceManager(const SiteInterfaceManager&) = delete;
    SiteInterfaceManager& operator=(const SiteInterfaceManager&) = delete;

    // Appends the interface (duplicates are not checked), makes it the interface of its id
    // (the last one registered under an id wins), tells the lookup tables, and returns its
    // position.
    int addInterface(SiteInterface* site);

    // The interface at that position; any position outside 0 ... count - 1 gives the
    // generic interface, so position count reaches it in loops over
    // getInterfaceCount(true).
    SiteInterface* getInterface(int index);
    // The number of registered interfaces, plus one with the generic interface.
    int getInterfaceCount(bool withGeneric) const;

    // The first registered interface whose abbreviation, name or display name equals the
    // text exactly; failing that, with byDisplayPrefix, the first whose display name
    // begins the text. Never the generic interface; null when nothing matches.
    SiteInterface* getInterface(const wxString& name, bool byDisplayPrefix);

    // The interface of the id; failing that, for an id that is not a multiple of 100, the
    // interface of its hundred (a skin falls back to its network: 131 to 100). Null when
    // neither is registered.
    SiteInterface* getInterfaceFromID(int id) const;

    // The generic interface, created on first need.
    SiteInterface* getGenericInterface();

    // The display name of the first registered interface with that id, else "Unknown Site".
    wxString getNameFromID(int id);

private:
    std::atomic<GenericInterface*> m_generic{nullptr};
    std::mutex m_genericLock;
    Array<SiteInterface*> m_interfaces;
    std::map<int, SiteInterface*> m_byId;
};
