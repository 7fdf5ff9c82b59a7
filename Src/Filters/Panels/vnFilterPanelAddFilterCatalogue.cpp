// The filter page catalogue: "Filters.xml" compiled into records and the compiled form.
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "Core/Buffer.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Core/XPathExpression.h"
#include "Filters/Panels/vnFilterPanelAddFilter.h"

namespace
{
// Given to the stream for writing and for reading. Only values are passed to the stream, not field
// names, so changing the order or the set of fields below makes a different layout under the same
// number.
const uint32_t kCacheVersion = 1;

// Only the exact text "true" sets a flag: "True" and "1" do not.
bool flagOf(const XPathExpression& xml, const wxString& path)
{
    return xml.findValue(path) == "true";
}

// Reads and writes one record field by field in the order of the compiled form; a read
// that fails leaves the field as it was (fresh).
template <typename T>
void field(wxSerialize& stream, T& value)
{
    if (stream.IsStoring())
        stream << value;
    else if (stream.IsOk())
    {
        // Read into a local first: a read that fails part way may already have changed its target,
        // and the record must not keep such a value.
        T read{};
        stream >> read;
        if (stream.IsOk())
            value = read;
    }
}

// Writes the count when storing. When reading, the value passed in is what remains if the read
// fails, so callers pass 0; a negative count such as -3 also becomes 0, and the loops that follow
// do not run.
int count(wxSerialize& stream, int value)
{
    field(stream, value);
    return value < 0 ? 0 : value;
}

// One function serves both directions, so writing and reading cannot differ in field order. The
// order of these calls is the file layout: moving a line changes the format.
void serializeItem(wxSerialize& s, vnFilterPanelAddFilter::item_info& item)
{
    field(s, item.type);
    field(s, item.name);
    field(s, item.ref);
    field(s, item.filter);
    field(s, item.minmax);
    field(s, item.defaults);
    field(s, item.exclusive);
    field(s, item.cashonly);
    field(s, item.tourneyonly);
    field(s, item.onoff);
    field(s, item.override);
    field(s, item.desc);
}

void serializeGroup(wxSerialize& s, vnFilterPanelAddFilter::group_info& group)
{
    field(s, group.name);
    field(s, group.type);
    field(s, group.trigger);
    field(s, group.explanation);
    field(s, group.id);
    field(s, group.linkedto);
    field(s, group.cashonly);
    field(s, group.tourneyonly);
    field(s, group.exclusive);
    field(s, group.filterlink);
    const int items = count(s, s.IsStoring() ? group.items.getCount() : 0);
    if (!s.IsStoring())
    {
        // When reading, the records are created first, so the loop below can fill them in place
        // just as it walks existing ones when storing. Fields the stream does not reach keep their
        // defaults.
        group.items = Array<vnFilterPanelAddFilter::item_info>();
        for (int i = 0; i < items; ++i)
            group.items.add(vnFilterPanelAddFilter::item_info());
    }
    for (int i = 0; i < items; ++i)
        serializeItem(s, group.items[i]);
}

void serializePage(wxSerialize& s, vnFilterPanelAddFilter::page_info& page)
{
    field(s, page.name);
    field(s, page.display);
    field(s, page.cashonly);
    field(s, page.tourneyonly);
    field(s, page.exclusive);
    field(s, page.filtertype);
    // The control belongs to a running panel and has no place in the file; null makes getPage
    // build the page when it is first shown.
    page.control = nullptr;
    const int groups = count(s, s.IsStoring() ? page.groups.getCount() : 0);
    if (!s.IsStoring())
    {
        page.groups = Array<vnFilterPanelAddFilter::group_info>();
        for (int i = 0; i < groups; ++i)
            page.groups.add(vnFilterPanelAddFilter::group_info());
    }
    for (int i = 0; i < groups; ++i)
        serializeGroup(s, page.groups[i]);
}
} // namespace

wxString vnFilterPanelAddFilter::xmlPath()
{
    return Options::getDataDirectory() + "/Filters/Filters.xml";
}

wxString vnFilterPanelAddFilter::cachePath()
{
    return Options::getUserDataDirectory() + "/Filters/Filters.vn4";
}

// The pages argument is replaced only after the XML has loaded, so a false result leaves the
// caller's array as it was.
bool vnFilterPanelAddFilter::compileXml(const wxString& path, Array<page_info>& pages)
{
    if (!wxFileExists(path))
        return false;
    // The catalogue is ISO-8859-1: wxReadFile gives each byte as the character of its code.
    const wxString text = wxReadFile(path);
    XPathExpression xml;
    wxString error;
    if (!xml.load(text, error))
    {
        logMessage("wdMoreFilters (Error)", "Unable to load XML.  Reason: " + error);
        return false;
    }
    pages = Array<page_info>();
    // XPath positions start at 1. The first page without a name ends the reading, so each page
    // needs one: a nameless page would cut off all pages after it.
    for (int p = 1;; ++p)
    {
        const wxString pagePath = wxString::Format("/Filters/Page[%d]", p);
        page_info page;
        page.name = xml.findValue(pagePath + "/@name");
        if (page.name.IsEmpty())
            break;
        page.exclusive = flagOf(xml, pagePath + "/@exclusive");
        page.display = xml.findValue(pagePath + "/@display");
        page.cashonly = flagOf(xml, pagePath + "/@cashonly");
        page.tourneyonly = flagOf(xml, pagePath + "/@tourneyonly");
        page.filtertype = xml.findValue(pagePath + "/@filtertype");
        for (int g = 1;; ++g)
        {
            const wxString groupPath = pagePath + wxString::Format("/Group[%d]", g);
            group_info group;
            // Items come before the group's own attributes because they help decide whether the
            // group exists. The first item without a type ends the list: if the third of four has
            // none, the group keeps two.
            for (int i = 1;; ++i)
            {
                const wxString itemPath = groupPath + wxString::Format("/Item[%d]", i);
                item_info item;
                item.type = xml.findValue(itemPath + "/@type");
                if (item.type.IsEmpty())
                    break;
                item.ref = xml.findValue(itemPath + "/@ref");
                item.name = xml.findValue(itemPath + "/@name");
                item.filter = xml.findValue(itemPath + "/@filter");
                item.minmax = xml.findValue(itemPath + "/@minmax");
                item.defaults = xml.findValue(itemPath + "/@defaults");
                item.cashonly = flagOf(xml, itemPath + "/@cashonly");
                item.tourneyonly = flagOf(xml, itemPath + "/@tourneyonly");
                item.exclusive = flagOf(xml, itemPath + "/@exclusive");
                item.onoff = flagOf(xml, itemPath + "/@onoff");
                item.desc = xml.findValue(itemPath + "/@desc");
                item.override = flagOf(xml, itemPath + "/@override");
                group.items.add(item);
            }
            group.trigger = xml.findValue(groupPath + "/@trigger");
            // A group counts as present if it has an item or a trigger. The first one with neither
            // ends the page, even if it has a name and other groups follow.
            if (group.items.isEmpty() && group.trigger.IsEmpty())
                break;
            group.name = xml.findValue(groupPath + "/@name");
            group.type = xml.findValue(groupPath + "/@type");
            group.cashonly = flagOf(xml, groupPath + "/@cashonly");
            group.tourneyonly = flagOf(xml, groupPath + "/@tourneyonly");
            group.exclusive = flagOf(xml, groupPath + "/@exclusive");
            group.explanation = xml.findValue(groupPath + "/@explanation");
            group.linkedto = xml.findValue(groupPath + "/@linkedto");
            group.id = xml.findValue(groupPath + "/@id");
            group.filterlink = flagOf(xml, groupPath + "/@filterlink");
            page.groups.add(group);
        }
        pages.add(page);
    }
    return true;
}

// Serialises into memory first and touches the file only if that succeeded, so a failure while
// serialising leaves an existing cache as it is.
bool vnFilterPanelAddFilter::writeBinary(const wxString& path, const Array<page_info>& pages)
{
    wxMemoryOutputStream output;
    bool ok = false;
    {
        wxLogNull quiet; // the container reports its errors through the toolkit's log
        wxSerialize stream(output, kCacheVersion, wxString());
        int pageCount = pages.getCount();
        field(stream, pageCount);
        // serializePage needs records it can change and clears their control, so it is given a
        // separate array and not the caller's const one.
        Array<page_info> writing = pages;
        for (page_info& page : writing)
            serializePage(stream, page);
        // Asked inside the block, while the stream exists. The block's end then destroys the
        // stream before the bytes are taken from output, so whatever it might still write on
        // closing is included.
        ok = stream.IsOk();
    }
    if (!ok)
        return false;
    std::string bytes(static_cast<size_t>(output.GetLength()), '\0');
    output.CopyTo(bytes.data(), bytes.size());
    // The folder may not exist yet in the user's data folder, and the write needs it.
    vnMkPath(wxPathOnly(path));
    return wxWriteFile(path, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Returns false only when there is no file; what could be read from an existing one is judged by
// the pages themselves.
bool vnFilterPanelAddFilter::readBinary(const wxString& path, Array<page_info>& pages)
{
    if (!wxFileExists(path))
        return false;
    Buffer bytes = wxReadFileToBuffer(path);
    // An empty file becomes a stream of length zero over a null pointer, so the buffer is not
    // asked for data it does not have.
    wxMemoryInputStream input(bytes.getSize() > 0 ? bytes.getData() : nullptr,
                              static_cast<size_t>(bytes.getSize() > 0 ? bytes.getSize() : 0));
    wxSerialize stream(input, kCacheVersion, wxString());
    const int pageCount = count(stream, 0);
    pages = Array<page_info>();
    for (int p = 0; p < pageCount; ++p)
        pages.add(page_info());
    for (page_info& page : pages)
        serializePage(stream, page);
    return true;
}

bool vnFilterPanelAddFilter::loadXml()
{
    Array<page_info> pages;
    if (!compileXml(xmlPath(), pages))
        return false;
    // Replacing the array invalidates pointers into it and forgets built controls. This is
    // harmless here because load runs in the constructor before the first page is shown.
    m_pages = pages;
    // The pages stay usable without their compiled form: a cache that cannot be written
    // only costs the next panel a compile.
    if (!writeBinary(cachePath(), m_pages))
        logMessage("wdMoreFilters (Error)", "Unable to write the filter page cache: " + cachePath());
    return true;
}

bool vnFilterPanelAddFilter::loadBinary()
{
    Array<page_info> pages;
    if (!readBinary(cachePath(), pages))
        return false;
    m_pages = pages;
    return true;
}

// Uses the compiled form if it exists and the XML is missing or not newer; equal times count as
// current. With the XML at 10:01 and the cache at 10:00 the XML is compiled again, and writing the
// cache gives it a later time for the next panel. The existence tests come first so that no
// missing file is asked for its time.
bool vnFilterPanelAddFilter::load()
{
    const wxString xml = xmlPath(), cache = cachePath();
    // The compiled form speaks for the shipped catalogue only while nothing newer shipped.
    const bool current = wxFileExists(cache) &&
                         (!wxFileExists(xml) || wxFileName(xml).GetModificationTime() <= wxFileName(cache).GetModificationTime());
    if (current && loadBinary())
        return true;
    // Reached when the cache is missing, older than the XML or could not be loaded. A false result
    // here means that the panel has no pages.
    return loadXml();
}
