#pragma once

// Trees, texts and a data folder of their own for the filter tests.
#include <string>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include "Core/Settings/Options.h"
#include "Filters/Filter.h"
#include "Support/TestSupport.h"

namespace FilterTest
{
inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// The tab-terminated tokens written with "|" in place of each tab, so expected texts
// read as lists.
inline wxString tokens(const char* bars)
{
    wxString text = wxString::FromUTF8(bars);
    text.Replace("|", "\t");
    return text;
}

inline Filter::info entry(const wxString& name, const wxString& description, bool enabled = true)
{
    Filter::info e;
    e.name = name;
    e.description = description;
    e.enabled = enabled;
    return e;
}

// A group of the section and type over entries named and described by `names` (one
// character each).
inline Filter::group group(Filter::group_type_e type, const char* names, const wxString& section = "Cash")
{
    Filter::group g;
    g.section = section;
    g.type = type;
    for (const char* c = names; *c; ++c)
        g.filters.add(entry(wxString(*c), wxString(*c)));
    return g;
}

// The group with the children appended.
inline Filter::group withChildren(Filter::group root, std::initializer_list<Filter::group> children)
{
    for (const Filter::group& child : children)
        root.groups.add(child);
    return root;
}

inline Array<wxString> list(std::initializer_list<const char*> values)
{
    Array<wxString> out;
    for (const char* value : values)
        out.add(wxString::FromUTF8(value));
    return out;
}

// Every field of the tree, empty groups and absent parameter lists included.
inline std::string dump(const Filter::group& g)
{
    std::string out = "[" + utf8(g.section) + "|" + std::to_string(g.type);
    for (const Filter::info& e : g.filters)
    {
        out += " {" + utf8(e.name) + "|" + utf8(e.description) + "|" + (e.enabled ? "on" : "off");
        out += e.params.hasStorage() ? "|(" : "|-";
        for (const wxString& p : e.params)
            out += utf8(p) + ",";
        out += "}";
    }
    for (const Filter::group& child : g.groups)
        out += " " + dump(child);
    return out + "]";
}

inline std::string dump(const Filter& filter)
{
    Filter::group root;
    filter.getFilters(root);
    return dump(root);
}

// The application folder points at a temporary folder with an empty Data/Filters, and
// back at the previous folder afterwards.
class DataFolder
{
public:
    DataFolder()
        : m_previous(Options::getAppDirectory())
    {
        wxMkdir(m_dir.file("Data"));
        wxMkdir(m_dir.file("Data/Filters"));
        Options::setAppDirectory(m_dir.path());
    }
    ~DataFolder() { Options::setAppDirectory(m_previous); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Data/Filters/<name>
    wxString file(const wxString& name) const { return m_dir.file("Data/Filters/" + name); }
    void write(const wxString& name, const std::string& bytes) const
    {
        ASSERT_TRUE(TestSupport::writeFile(file(name), bytes)) << utf8(name);
    }
    std::string read(const wxString& name) const { return TestSupport::readFile(file(name)); }
    // The names in Data/Filters, sorted.
    std::string listing() const
    {
        wxArrayString names;
        wxString name;
        wxDir dir(m_dir.file("Data/Filters"));
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            names.Add(name);
        names.Sort();
        std::string out;
        for (const wxString& n : names)
            out += (out.empty() ? "" : " ") + utf8(n);
        return out;
    }

private:
    TestSupport::TempDir m_dir;
    wxString m_previous;
};
} // namespace FilterTest
