#include "Filters/FilterManager.h"

#include <string>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "Core/Buffer.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
const char* const kComponent = "FilterManager";

// A display group made independent of the caller's: the program's Array shares storage
// on copy, so every level gets arrays of its own.
FilterManager::st_filter_display detached(const FilterManager::st_filter_display& display)
{
    FilterManager::st_filter_display out;
    out.name = display.name;
    out.kind = display.kind;
    out.columns = display.columns;
    for (const wxString& name : display.filters)
        out.filters.add(name);
    for (const FilterManager::st_filter_display& child : display.groups)
        out.groups.add(detached(child));
    return out;
}

// Counts come from the file: a damaged one may claim any number, so records are added as
// they are read instead of made up front, and a failed read ends the list.
bool readCount(wxSerialize& stream, int& count)
{
    count = 0;
    return stream.ReadInt(count) && count >= 0;
}
} // namespace

FilterManager* FilterManager::inst()
{
    static FilterManager s_inst;
    return &s_inst;
}

Array<wxString> FilterManager::getSections()
{
    Array<wxString> sections;
    sections.add("Cash");
    sections.add("Tournament");
    return sections;
}

wxString FilterManager::definitionsFile()
{
    return Options::getDataDirectory() + "/Filters/FilterDefinitions.vn4";
}

wxString FilterManager::xmlFile()
{
    return Options::getDataDirectory() + "/Filters/FilterDefinitions.xml";
}

void FilterManager::backupFile(const wxString& path, int version)
{
    const wxString backup = wxReplace(path, ".vn4", wxString::Format(".%d.vn4.backup", version));
    if (wxFileExists(backup))
        return;
    vnCopyFile(path, backup, false);
}

void FilterManager::serializeFilters(wxSerialize& stream, Array<st_filter>& filters, bool withTypes)
{
    stream.EnterObject();
    if (stream.IsStoring())
    {
        stream.WriteInt(filters.getCount());
        for (const st_filter& filter : filters)
        {
            stream.EnterObject();
            stream.WriteString(filter.game);
            stream.WriteString(filter.name);
            stream.WriteString(filter.desc);
            stream.WriteString(filter.filter);
            if (withTypes)
            {
                stream.WriteInt(filter.type);
                stream.WriteString(filter.comments);
            }
            stream.LeaveObject();
        }
    }
    else
    {
        int count = 0;
        Array<st_filter> read;
        if (readCount(stream, count))
        {
            read.allocate(0, count < 1000 ? count : 1000);
            for (int i = 0; i < count && stream.IsOk(); ++i)
            {
                st_filter filter;
                stream.EnterObject();
                stream.ReadString(filter.game);
                stream.ReadString(filter.name);
                stream.ReadString(filter.desc);
                stream.ReadString(filter.filter);
                if (withTypes)
                {
                    int type = 0;
                    stream.ReadInt(type);
                    filter.type = type;
                    stream.ReadString(filter.comments);
                }
                stream.LeaveObject();
                if (!stream.IsOk())
                    break;
                filter.isProtected = true;
                read.add(filter);
            }
        }
        filters = read;
    }
    stream.LeaveObject();
}

void FilterManager::serializeFilterDisplay(wxSerialize& stream, st_filter_display& display)
{
    stream.EnterObject();
    if (stream.IsStoring())
    {
        stream.WriteString(display.name);
        stream.WriteInt(display.kind);
        stream.WriteInt(display.columns);
        stream.EnterObject();
        stream.WriteInt(display.filters.getCount());
        for (const wxString& name : display.filters)
        {
            stream.EnterObject();
            stream.WriteString(name);
            stream.LeaveObject();
        }
        stream.LeaveObject();
        stream.EnterObject();
        stream.WriteInt(display.groups.getCount());
        for (st_filter_display& child : display.groups)
        {
            stream.EnterObject();
            serializeFilterDisplay(stream, child);
            stream.LeaveObject();
        }
        stream.LeaveObject();
    }
    else
    {
        int kind = 0;
        int columns = 0;
        stream.ReadString(display.name);
        stream.ReadInt(kind);
        stream.ReadInt(columns);
        display.kind = kind;
        display.columns = columns;
        int count = 0;
        stream.EnterObject();
        display.filters = Array<wxString>();
        if (readCount(stream, count))
        {
            for (int i = 0; i < count && stream.IsOk(); ++i)
            {
                wxString name;
                stream.EnterObject();
                stream.ReadString(name);
                stream.LeaveObject();
                if (stream.IsOk())
                    display.filters.add(name);
            }
        }
        stream.LeaveObject();
        stream.EnterObject();
        display.groups = Array<st_filter_display>();
        if (readCount(stream, count))
        {
            for (int i = 0; i < count && stream.IsOk(); ++i)
            {
                st_filter_display child;
                stream.EnterObject();
                serializeFilterDisplay(stream, child);
                stream.LeaveObject();
                if (stream.IsOk())
                    display.groups.add(child);
            }
        }
        stream.LeaveObject();
    }
    stream.LeaveObject();
}

void FilterManager::serializeFilterDisplays(wxSerialize& stream, Array<st_filter_disp>& displays)
{
    stream.EnterObject();
    if (stream.IsStoring())
    {
        stream.WriteInt(displays.getCount());
        for (st_filter_disp& display : displays)
        {
            stream.EnterObject();
            stream.WriteString(display.key);
            serializeFilterDisplay(stream, display.display);
            stream.LeaveObject();
        }
    }
    else
    {
        int count = 0;
        Array<st_filter_disp> read;
        if (readCount(stream, count))
        {
            for (int i = 0; i < count && stream.IsOk(); ++i)
            {
                st_filter_disp display;
                stream.EnterObject();
                stream.ReadString(display.key);
                serializeFilterDisplay(stream, display.display);
                stream.LeaveObject();
                if (stream.IsOk())
                    read.add(display);
            }
        }
        displays = read;
    }
    stream.LeaveObject();
}

void FilterManager::loadFilters(bool)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    logMessage(kComponent, "Loading filters...");
    const wxString path = definitionsFile();
    if (wxFileExists(path))
    {
        wxLogNull quiet; // the container reports its errors through the toolkit's log
        Buffer bytes = wxReadFileToBuffer(path);
        wxMemoryInputStream input(bytes.getSize() > 0 ? bytes.getData() : nullptr,
                                  static_cast<size_t>(bytes.getSize() > 0 ? bytes.getSize() : 0));
        wxSerialize stream(input, kFileVersion, wxString());
        const bool opened = stream.IsOk();
        const int version = static_cast<int>(stream.GetVersion());
        serializeFilters(stream, m_filters, version >= 1013);
        // Only a file this program wrote in an older version is worth keeping as it was.
        if (opened && version <= 1012)
            backupFile(path, version);
        if (version >= 1012)
            serializeFilterDisplays(stream, m_displays);
        if (!stream.IsOk())
            logMessage(kComponent + wxString(" (Error)"), "Damaged definitions file: " + path + ": " + stream.GetErrMsg());
        m_loaded = true;
        // A newer program ships definitions this file has not seen: they are added, and the
        // file's own definitions stay as the user left them.
        if (wxFileExists(xmlFile()) && addDefinitionsMissingFrom(xmlFile()))
            saveFilters(true);
    }
    else if (wxFileExists(xmlFile()))
    {
        serializeFilters(xmlFile(), m_filters);
        saveFilters(true);
    }
    logMessage(kComponent, "Filters loaded.");
}

bool FilterManager::addDefinitionsMissingFrom(const wxString& xmlPath)
{
    Array<st_filter> shipped;
    serializeFilters(xmlPath, shipped);
    int added = 0;
    for (const st_filter& filter : shipped)
    {
        bool known = false;
        for (int i = 0; i < m_filters.getCount() && !known; ++i)
            known = m_filters[i].game == filter.game && m_filters[i].name == filter.name;
        if (!known)
        {
            m_filters.add(filter);
            ++added;
        }
    }
    if (added > 0)
        logMessage(kComponent, wxString::Format("Added %d shipped definitions", added));
    return added > 0;
}

void FilterManager::saveFilters(bool fromLoading)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!fromLoading && m_filters.isEmpty())
        loadFilters(false);
    for (int i = m_displays.getCount() - 1; i >= 0; --i)
        if (m_displays[i].key.empty())
            m_displays.removeAt(i);
    wxMemoryOutputStream output;
    bool written = false;
    {
        wxLogNull quiet;
        wxSerialize stream(output, kFileVersion, wxString());
        serializeFilters(stream, m_filters, true);
        serializeFilterDisplays(stream, m_displays);
        written = stream.IsOk();
    }
    const wxString path = definitionsFile();
    if (written)
    {
        vnMkPath(wxPathOnly(path));
        std::string bytes(static_cast<size_t>(output.GetLength()), '\0');
        output.CopyTo(bytes.data(), bytes.size());
        written = wxWriteFile(path, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    if (!written)
        logMessage(kComponent + wxString(" (Error)"), "Unable to write the definitions file: " + path);
    if (!fromLoading)
        saveFiltersAsXml();
}

void FilterManager::ensureLoaded()
{
    if (m_filters.isEmpty())
        loadFilters(false);
}

const FilterManager::st_filter* FilterManager::find(const wxString& section, const wxString& name) const
{
    for (const Array<st_filter>* list : {&m_filters, &m_unprotectedFilters})
        for (const st_filter& filter : *list)
            if (filter.game == section && filter.name == name)
                return &filter;
    return nullptr;
}

Array<wxString> FilterManager::getFilters(const wxString& section)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    Array<wxString> names;
    for (const Array<st_filter>* list : {&m_filters, &m_unprotectedFilters})
        for (const st_filter& filter : *list)
            if (filter.game == section)
                names.add(filter.name);
    return names;
}

wxString FilterManager::getFilterDescription(const wxString& section, const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    const st_filter* filter = find(section, name);
    return filter ? filter->desc : wxString();
}

int32_t FilterManager::getFilterType(const wxString& section, const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    const st_filter* filter = find(section, name);
    return filter ? filter->type : 0;
}

wxString FilterManager::getFilterData(const wxString& section, const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    const st_filter* filter = find(section, name);
    return filter ? filter->comments : wxString();
}

bool FilterManager::getFilterProtected(const wxString& section, const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    const st_filter* filter = find(section, name);
    return filter && filter->isProtected;
}

void FilterManager::addFilter(const wxString& section, const wxString& name, const wxString& description,
                              const wxString& filterTemplate, int32_t type, const wxString& data, bool isProtected)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    Array<st_filter>& list = isProtected ? m_filters : m_unprotectedFilters;
    for (st_filter& filter : list)
    {
        if (filter.game == section && filter.name == name)
        {
            filter.desc = description;
            filter.filter = filterTemplate;
            filter.type = type;
            filter.comments = data;
            filter.isProtected = isProtected;
            return;
        }
    }
    list.add(st_filter{section, name, description, filterTemplate, type, data, isProtected});
}

void FilterManager::remFilter(const wxString& section, const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    for (Array<st_filter>* list : {&m_unprotectedFilters, &m_filters})
    {
        for (int i = 0; i < list->getCount(); ++i)
        {
            if ((*list)[i].game == section && (*list)[i].name == name)
            {
                list->removeAt(i);
                return;
            }
        }
    }
}

void FilterManager::setFilterDisplay(const wxString& key, const st_filter_display& display)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    if (!m_loaded)
        loadFilters(false);
    for (st_filter_disp& stored : m_displays)
    {
        if (stored.key == key)
        {
            stored.display = detached(display);
            return;
        }
    }
    m_displays.add(st_filter_disp{key, detached(display)});
}

void FilterManager::getFilterDisplay(const wxString& key, st_filter_display& display)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    if (!m_loaded)
        loadFilters(false);
    for (const st_filter_disp& stored : m_displays)
    {
        if (stored.key == key)
        {
            display = detached(stored.display);
            return;
        }
    }
}
