// The text and JSON forms of a Filter and the process-wide global filters.
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Json.h"
#include "Core/Log.h"
#include "Filters/Filter.h"

namespace
{
// Nesting beyond any filter a person builds: a text or JSON document from outside (a quick
// filter file, an add-on app) nested deeper is read only down to here, so that the
// recursive walks of the tree stay within the stack.
constexpr size_t kMaxDepth = 200;

const wxString& typeName(Filter::group_type_e type)
{
    static const wxString names[] = {"AND", "OR", "NOT"};
    static const wxString none;
    return type >= Filter::GROUP_AND && type <= Filter::GROUP_NOT ? names[type] : none;
}

void saveGroup(const Filter::group& group, wxString& out)
{
    if (group.isEmpty())
        return;
    out << "BEG\tSEC:" << group.section << '\t';
    const wxString& type = typeName(group.type);
    if (!type.empty())
        out << "TYP:" << type << '\t';
    for (const Filter::info& entry : group.filters)
    {
        if (!entry.enabled)
            continue;
        out << "FLT:" << entry.name << "\tDSC:" << entry.description << '\t';
        for (const wxString& value : entry.params)
            out << "PRM:" << value << '\t';
    }
    for (const Filter::group& child : group.groups)
        saveGroup(child, out);
    out << "END\t";
}

bool startsWith(std::wstring_view token, std::wstring_view prefix)
{
    return token.size() >= prefix.size() && token.compare(0, prefix.size(), prefix) == 0;
}

wxString jsonText(const wxString& text)
{
    static const wxJSONWriter writer(wxJSONWRITER_NONE);
    wxString out;
    writer.Write(wxJSONValue(text), out);
    return out;
}

wxString jsonEntry(const Filter::info& entry)
{
    wxString out = "{\"name\": " + jsonText(entry.name);
    if (!entry.params.isEmpty())
    {
        out << ", \"params\": [";
        for (int i = 0; i < entry.params.getCount(); ++i)
            out << (i > 0 ? ", " : "") << jsonText(entry.params[i]);
        out << "]";
    }
    out << ", \"description\":" << jsonText(entry.description) << "}";
    return out;
}

wxString jsonGroup(const Filter::group& top)
{
    const Filter::group* group = &top;
    while (group->filters.isEmpty() && group->groups.getCount() == 1 && group->type == Filter::GROUP_AND)
        group = &group->groups[0];
    if (group->isEmpty())
        return wxString();
    const int entries = group->filters.getCount();
    const int children = group->groups.getCount();
    const bool oneOperand = (entries == 1 && children == 0) || (entries == 0 && children == 1);
    // An add-on app reads a one-operand OR as the plain condition it is.
    const wxString type =
        oneOperand ? wxString(group->type == Filter::GROUP_NOT ? "NOT" : "AND") : typeName(group->type);
    wxString out = "{\"type\":\"" + type + "\"";
    if (children > 0)
    {
        out << ", \"groups\": [";
        bool first = true;
        for (const Filter::group& child : group->groups)
        {
            const wxString part = jsonGroup(child);
            if (part.empty())
                continue;
            out << (first ? "" : ",") << part;
            first = false;
        }
        out << "]";
    }
    if (entries > 0)
    {
        out << ", \"filters\": [";
        bool first = true;
        for (const Filter::info& entry : group->filters)
        {
            if (!entry.enabled)
                continue;
            out << (first ? "" : ",") << jsonEntry(entry);
            first = false;
        }
        out << "]";
    }
    out << "}";
    return out;
}

// The texts of a JSON array in order, or the one text of a JSON string: how the add-on
// interface hands over lists.
Array<wxString> jsonTexts(const wxJSONValue& value)
{
    Array<wxString> out;
    if (value.IsArray())
    {
        for (int i = 0; i < value.Size(); ++i)
            out.add(value[static_cast<unsigned>(i)].AsString());
    }
    else if (value.IsString())
        out.add(value.AsString());
    else
        logMessage("ApiUtil (ERROR)", "json value is not an array");
    return out;
}

bool readJsonGroup(const wxJSONValue& value, const wxString& section, size_t depth, Filter::group& out)
{
    if (!value.HasMember("type"))
        return false;
    out.section = section;
    const wxString type = value["type"].AsString();
    out.type = type == "OR" ? Filter::GROUP_OR : type == "NOT" ? Filter::GROUP_NOT : Filter::GROUP_AND;
    if (value.HasMember("groups") && depth + 1 < kMaxDepth)
    {
        const wxJSONValue& groups = value["groups"];
        for (int i = 0; i < groups.Size(); ++i)
        {
            Filter::group child;
            if (readJsonGroup(groups[static_cast<unsigned>(i)], section, depth + 1, child) && !child.isEmpty())
                out.groups.add(child);
        }
    }
    if (value.HasMember("filters"))
    {
        const wxJSONValue& filters = value["filters"];
        for (int i = 0; i < filters.Size(); ++i)
        {
            const wxJSONValue& item = filters[static_cast<unsigned>(i)];
            if (!item.HasMember("name"))
                continue;
            Filter::info entry;
            entry.name = item["name"].AsString();
            if (item.HasMember("params"))
                entry.params = jsonTexts(item["params"]);
            // A missing member reads as JSON null, as the apps have always been sent it.
            entry.description = item.HasMember("description") ? item["description"].AsString() : wxString("null");
            entry.enabled = true;
            out.filters.add(entry);
        }
    }
    return true;
}

struct GlobalFilter
{
    wxString key;
    Filter filter;
};

std::recursive_mutex& globalLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<GlobalFilter>& globalFilters()
{
    static std::vector<GlobalFilter> filters;
    return filters;
}
} // namespace

wxString Filter::save() const
{
    wxString out;
    saveGroup(m_root, out);
    return out;
}

void Filter::load(const wxString& text)
{
    group root;
    root.section = m_section;
    if (!text.StartsWith("BEG\t"))
    {
        m_root = std::move(root);
        return;
    }
    const std::wstring_view view(text.wc_str(), text.length());
    std::vector<group> open;
    open.push_back(std::move(root));
    bool nestingLogged = false;
    size_t pos = 4;
    for (;;)
    {
        const size_t tab = view.find(L'\t', pos);
        if (tab == std::wstring_view::npos)
            break;
        const std::wstring_view token = view.substr(pos, tab - pos);
        pos = tab + 1;
        const size_t colon = token.find(L':');
        const std::wstring_view value =
            colon == std::wstring_view::npos ? std::wstring_view() : token.substr(colon + 1);
        group& current = open.back();
        if (startsWith(token, L"BEG"))
        {
            if (open.size() >= kMaxDepth)
            {
                if (!nestingLogged)
                    logMessage("FilterManager (Error)", "Filter text nested too deeply: " + text.Left(200));
                nestingLogged = true;
                break;
            }
            group child;
            child.section = m_section;
            open.push_back(std::move(child));
        }
        else if (startsWith(token, L"SEC:"))
            current.section = wxString(value.data(), value.size());
        else if (startsWith(token, L"TYP:"))
        {
            if (value == L"AND")
                current.type = GROUP_AND;
            else if (value == L"OR")
                current.type = GROUP_OR;
            else if (value == L"NOT")
                current.type = GROUP_NOT;
        }
        else if (startsWith(token, L"FLT:"))
        {
            info entry;
            entry.name = wxString(value.data(), value.size());
            entry.enabled = true;
            current.filters.add(entry);
        }
        else if (startsWith(token, L"DSC:"))
        {
            if (!current.filters.isEmpty())
                current.filters[current.filters.getCount() - 1].description = wxString(value.data(), value.size());
        }
        else if (startsWith(token, L"PRM:"))
        {
            if (!current.filters.isEmpty())
                current.filters[current.filters.getCount() - 1].params.add(wxString(value.data(), value.size()));
        }
        else if (startsWith(token, L"END"))
        {
            if (open.size() == 1)
                break;
            group done = std::move(open.back());
            open.pop_back();
            open.back().groups.add(done);
        }
    }
    // A text cut short keeps what it holds: open subgroups join their parents.
    while (open.size() > 1)
    {
        group done = std::move(open.back());
        open.pop_back();
        open.back().groups.add(done);
    }
    m_root = std::move(open.front());
}

wxString Filter::saveAsJSON() const
{
    return jsonGroup(m_root);
}

void Filter::loadFromJSON(const wxJSONValue& value)
{
    group root;
    if (!readJsonGroup(value, m_section, 0, root))
    {
        root = group();
        root.section = m_section;
    }
    m_root = std::move(root);
}

void Filter::setGlobalFilter(const wxString& key, const Filter& filter)
{
    std::lock_guard<std::recursive_mutex> lock(globalLock());
    const wxString text = filter.save();
    for (GlobalFilter& stored : globalFilters())
    {
        if (stored.key == key)
        {
            stored.filter.load(text);
            return;
        }
    }
    globalFilters().push_back(GlobalFilter{key, Filter(wxString())});
    globalFilters().back().filter.load(text);
}

void Filter::getGlobalFilter(const wxString& key, Filter& filter)
{
    std::lock_guard<std::recursive_mutex> lock(globalLock());
    for (const GlobalFilter& stored : globalFilters())
    {
        if (stored.key == key)
        {
            filter.load(stored.filter.save());
            return;
        }
    }
}
