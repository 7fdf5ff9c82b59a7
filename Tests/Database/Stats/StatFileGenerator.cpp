/*
 * Builds definition and exchange files in memory by streaming the records of a Content through a
 * wxSerialize, then hands them back as byte strings. Each public builder passes container() a
 * lambda that calls the block writers in the order that kind of file needs. Fields carry no names
 * here, so a reader depends on the order of blocks and fields and on the version, which goes both
 * to the serializer and to the writers whose layout varies. Only writeFile touches the disk.
 */
#include "Database/Stats/StatFileGenerator.h"

#include <cstdio>

#include <wx/filename.h>
#include <wx/mstream.h>

#include "Core/Serialize.h"

namespace StatFileGenerator
{
namespace
{
// Wraps the whole list in one object, with the item count first and then one nested object per
// item. Two items give enter, 2, enter, item, leave, enter, item, leave, leave; an empty list
// still writes its object with a count of 0.
template <typename Item, typename Write>
void block(wxSerialize& s, const std::vector<Item>& items, Write write)
{
    s.EnterObject();
    s << static_cast<int>(items.size());
    for (const Item& item : items)
    {
        s.EnterObject();
        write(item);
        s.LeaveObject();
    }
    s.LeaveObject();
}

// Unlike block(), this opens no object around the list, so the count lands directly in the record
// being written by the caller.
void strings(wxSerialize& s, const std::vector<wxString>& items)
{
    s << static_cast<int>(items.size());
    for (const wxString& item : items)
    {
        s.EnterObject();
        s << item;
        s.LeaveObject();
    }
}

void pairs(wxSerialize& s, const std::vector<std::pair<wxString, wxString>>& items)
{
    s << static_cast<int>(items.size());
    for (const auto& [first, second] : items)
    {
        s.EnterObject();
        s << first << second;
        s.LeaveObject();
    }
}

void sections(wxSerialize& s, const Content& c)
{
    block(s, c.sections, [&](const wxString& name) { s << name << name; });
}

void columns(wxSerialize& s, int version, const Content& c)
{
    block(s, c.columns, [&](const Column& col) {
        s << col.section << col.name << col.expr << col.groupBy << col.summary << col.description << col.valueType;
        // A 1013 record ends at valueType; a 1014 record has one more field.
        if (version >= 1014)
            s << col.cached;
    });
}

void variables(wxSerialize& s, const Content& c)
{
    block(s, c.variables,
          [&](const Variable& v) { s << v.section << v.name << v.expr << v.summary << v.description; });
}

void categories(wxSerialize& s, const Content& c)
{
    block(s, c.categoryTable, [&](const wxString& name) { s << wxString("Cash Player") << name << name; });
}

void stats(wxSerialize& s, int version, const Content& c)
{
    // The threshold follows the flag in the content, not the builder called, so content for an
    // exchange file has to set it. At version 1011 the flag decides whether details and essential
    // are written; from 1012 on it changes nothing.
    const int detailsFrom = c.exchange ? 1005 : 1012;
    block(s, c.stats, [&](const Stat& st) {
        s << st.section << st.name << st.description << st.title << st.value << st.format << st.formatSummary
          << st.width << st.align << st.canFilterBy;
        if (version >= detailsFrom)
        {
            s << st.details << st.essential;
            if (version >= 1022)
                s << st.fixedType;
            if (version >= 1024)
                s << st.showWhenApplicable;
        }
        strings(s, st.categories);
        s << static_cast<int>(st.colours.size());
        for (const Colour& colour : st.colours)
        {
            s.EnterObject();
            // The cast keeps the 32 bits, so 0xFF000000 goes out as -16777216. No byte order is
            // converted here: the caller supplies the value in the form that suits the version.
            s << colour.condition << colour.hud << colour.tracker << static_cast<int>(colour.value);
            s.LeaveObject();
        }
    });
}

void statOvers(wxSerialize& s, const Content& c)
{
    block(s, c.statOvers, [&](const StatOver& o) { s << o.section << o.stat << o.key << o.value; });
}

// The five lists stay in the record even when empty, each as a bare count of 0, so later lists
// keep their position.
void reportBlock(wxSerialize& s, int version, const Content& c)
{
    block(s, c.reports, [&](const Report& r) {
        s << r.section << r.name << r.description << r.activePlayer;
        if (version >= 1002)
            s << r.summary;
        if (version >= 1003)
            s << r.filterSimple;
        strings(s, r.stats);
        strings(s, r.filters);
        strings(s, r.groupBy);
        pairs(s, r.orderBy);
        pairs(s, r.overrides);
    });
}

template <typename Write>
std::string container(int version, const wxString& header, Write write)
{
    wxMemoryOutputStream out;
    {
        // The inner scope destroys the serializer before the stream is measured and copied, so
        // anything it still writes on destruction is included.
        wxSerialize s(out, static_cast<uint32_t>(version), header);
        write(s);
    }
    // CopyTo fills existing storage, so the string gets its full length first.
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
} // namespace

std::string builtInStats(int version, const Content& c)
{
    return container(version, wxString(), [&](wxSerialize& s) {
        sections(s, c);
        columns(s, version, c);
        variables(s, c);
        categories(s, c);
        stats(s, version, c);
    });
}

std::string customStats(int version, const Content& c)
{
    return container(version, wxString(), [&](wxSerialize& s) {
        columns(s, version, c);
        variables(s, c);
        stats(s, version, c);
        statOvers(s, c);
    });
}

std::string externalStats(int version, const Content& c)
{
    return container(version, wxString(), [&](wxSerialize& s) {
        categories(s, c);
        stats(s, version, c);
    });
}

std::string reports(int version, const Content& c, bool overrides)
{
    return container(version, wxString(), [&](wxSerialize& s) {
        reportBlock(s, version, c);
        // Below 1003 the block is left out altogether, even when asked for; from 1003 on an empty
        // list still yields a block with count 0.
        if (overrides && version >= 1003)
            block(s, c.reportOvers, [&](const ReportOver& o) {
                s << o.section << o.report << o.baseStats;
                strings(s, o.stats);
            });
    });
}

std::string statExchange(int version, const wxString& header, const Content& c)
{
    return container(version, header, [&](wxSerialize& s) {
        sections(s, c);
        columns(s, version, c);
        variables(s, c);
        categories(s, c);
        stats(s, version, c);
    });
}

std::string reportExchange(int version, const Content& c)
{
    return container(version, "VN3.Report.Export", [&](wxSerialize& s) {
        sections(s, c);
        columns(s, version, c);
        variables(s, c);
        categories(s, c);
        stats(s, version, c);
        reportBlock(s, version, c);
    });
}

bool writeFile(const wxString& path, const std::string& bytes)
{
    // The result is not checked, since a folder that could not be made shows up as a failed fopen.
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    FILE* file = std::fopen(path.utf8_str().data(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it also flushes
    // buffered data, so a full disk may be reported only here.
    return std::fclose(file) == 0 && ok;
}
} // namespace StatFileGenerator
