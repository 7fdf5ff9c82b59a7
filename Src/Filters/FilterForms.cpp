// The text and JSON forms of a Filter and the process-wide global filters.
#include <mutex>
#include <string>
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

// The text form is written in one pass into a string of the exact length: every copy of a
// filter writes it. Wide literals throughout, since narrow ones would each be converted
// through the locale.
size_t savedLength(const Filter::group& group)
{
    if (group.isEmpty())
        return 0;
    size_t length = 8 + group.section.length() + 1 + 8 + 4; // BEG, SEC:, TYP:, END
    for (const Filter::info& entry : group.filters)
    {
        if (!entry.enabled)
            continue;
        length += 4 + entry.name.length() + 5 + entry.description.length() + 1;
        for (const wxString& value : entry.params)
            length += 4 + value.length() + 1;
    }
    for (const Filter::group& child : group.groups)
        length += savedLength(child);
    return length;
}

void append(wxString& out, const wxString& text)
{
    out.append(text.wc_str(), text.length());
}

void saveGroup(const Filter::group& group, wxString& out)
{
    if (group.isEmpty())
        return;
    out.append(L"BEG\tSEC:");
    append(out, group.section);
    out.append(1, L'\t');
    switch (group.type)
    {
    case Filter::GROUP_AND: out.append(L"TYP:AND\t"); break;
    case Filter::GROUP_OR: out.append(L"TYP:OR\t"); break;
    case Filter::GROUP_NOT: out.append(L"TYP:NOT\t"); break;
    }
    for (const Filter::info& entry : group.filters)
    {
        if (!entry.enabled)
            continue;
        out.append(L"FLT:");
        append(out, entry.name);
        out.append(L"\tDSC:");
        append(out, entry.description);
        out.append(1, L'\t');
        for (const wxString& value : entry.params)
        {
            out.append(L"PRM:");
            append(out, value);
            out.append(1, L'\t');
        }
    }
    for (const Filter::group& child : group.groups)
        saveGroup(child, out);
    out.append(L"END\t");
}

enum class Token
{
    Begin,
    Section,
    Type,
    Entry,
    Description,
    Parameter,
    End,
    Other,
};

// Tokens are told apart by prefix, in the order BEG, SEC:, TYP:, FLT:, DSC:, PRM:, END,
// so "BEGIN" opens a group and "ENDS" ends one. Compared character by character: the
// prefixes are three or four characters and every copy of a filter reads them.
Token classify(std::wstring_view token)
{
    auto is = [token](const wchar_t* prefix, size_t length) {
        if (token.size() < length)
            return false;
        for (size_t i = 0; i < length; ++i)
            if (token[i] != prefix[i])
                return false;
        return true;
    };
    if (token.empty())
        return Token::Other;
    switch (token[0])
    {
    case L'B': return is(L"BEG", 3) ? Token::Begin : Token::Other;
    case L'S': return is(L"SEC:", 4) ? Token::Section : Token::Other;
    case L'T': return is(L"TYP:", 4) ? Token::Type : Token::Other;
    case L'F': return is(L"FLT:", 4) ? Token::Entry : Token::Other;
    case L'D': return is(L"DSC:", 4) ? Token::Description : Token::Other;
    case L'P': return is(L"PRM:", 4) ? Token::Parameter : Token::Other;
    case L'E': return is(L"END", 3) ? Token::End : Token::Other;
    default: return Token::Other;
    }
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

// What writing the group and reading it back gives, made directly: enabled entries only,
// groups without entries and subgroups gone, a join outside the three read as AND. False
// where the text form would read something else (a tab inside a text splits its token) or
// the reader would stop (nesting): such trees go through the text itself.
bool hasTab(const wxString& text)
{
    return text.find(L'\t') != wxString::npos;
}

bool copyAsRead(const Filter::group& source, Filter::group& out, size_t depth)
{
    if (depth + 2 >= kMaxDepth || hasTab(source.section))
        return false;
    out.section = source.section;
    out.type = source.type >= Filter::GROUP_AND && source.type <= Filter::GROUP_NOT ? source.type : Filter::GROUP_AND;
    for (const Filter::info& entry : source.filters)
    {
        if (!entry.enabled)
            continue;
        if (hasTab(entry.name) || hasTab(entry.description))
            return false;
        out.filters.add(Filter::info());
        Filter::info& copy = out.filters[out.filters.getCount() - 1];
        copy.name = entry.name;
        copy.description = entry.description;
        copy.enabled = true;
        for (const wxString& value : entry.params)
        {
            if (hasTab(value))
                return false;
            copy.params.add(value);
        }
    }
    for (const Filter::group& child : source.groups)
    {
        if (child.isEmpty())
            continue;
        Filter::group copy;
        if (!copyAsRead(child, copy, depth + 1))
            return false;
        // A subgroup left with nothing (disabled entries only) reads back as no subgroup.
        if (!copy.isEmpty())
            out.groups.add(copy);
    }
    return true;
}

// The innermost open group joins its parent, unless it holds nothing: the text form writes
// nothing for such a group, so keeping it would give a tree whose text reads back as another.
void closeGroup(std::vector<Filter::group>& open)
{
    Filter::group done = std::move(open.back());
    open.pop_back();
    if (!done.isEmpty())
        open.back().groups.add(done);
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
    out.reserve(savedLength(m_root));
    saveGroup(m_root, out);
    return out;
}

void Filter::load(const wxString& text)
{
    group root;
    root.section = m_section;
    if (!text.StartsWith(wxS("BEG\t")))
    {
        m_root = std::move(root);
        return;
    }
    const std::wstring_view view(text.wc_str(), text.length());
    std::vector<group> open;
    open.reserve(8);
    open.push_back(std::move(root));
    size_t pos = 4;
    for (bool reading = true; reading;)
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
        switch (classify(token))
        {
        case Token::Begin:
        {
            if (open.size() >= kMaxDepth)
            {
                logMessage("FilterManager (Error)", "Filter text nested too deeply: " + text.Left(200));
                reading = false;
                break;
            }
            group child;
            child.section = m_section;
            open.push_back(std::move(child));
            break;
        }
        case Token::Section:
            current.section = wxString(value.data(), value.size());
            break;
        case Token::Type:
            if (value == L"AND")
                current.type = GROUP_AND;
            else if (value == L"OR")
                current.type = GROUP_OR;
            else if (value == L"NOT")
                current.type = GROUP_NOT;
            break;
        case Token::Entry:
        {
            current.filters.add(info());
            info& entry = current.filters[current.filters.getCount() - 1];
            entry.name = wxString(value.data(), value.size());
            entry.enabled = true;
            break;
        }
        case Token::Description:
            if (!current.filters.isEmpty())
                current.filters[current.filters.getCount() - 1].description = wxString(value.data(), value.size());
            break;
        case Token::Parameter:
            if (!current.filters.isEmpty())
                current.filters[current.filters.getCount() - 1].params.add(wxString(value.data(), value.size()));
            break;
        case Token::End:
            if (open.size() == 1)
            {
                reading = false;
                break;
            }
            closeGroup(open);
            break;
        case Token::Other:
            break;
        }
    }
    // A text cut short keeps what it holds: open subgroups join their parents.
    while (open.size() > 1)
        closeGroup(open);
    // A root that read nothing is the empty filter, whatever its tokens said.
    if (open.front().isEmpty())
    {
        m_root = group();
        m_root.section = m_section;
        return;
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
    for (GlobalFilter& stored : globalFilters())
    {
        if (stored.key == key)
        {
            stored.filter.loadTree(filter.m_root);
            return;
        }
    }
    globalFilters().push_back(GlobalFilter{key, Filter(wxString())});
    globalFilters().back().filter.loadTree(filter.m_root);
}

void Filter::getGlobalFilter(const wxString& key, Filter& filter)
{
    std::lock_guard<std::recursive_mutex> lock(globalLock());
    for (const GlobalFilter& stored : globalFilters())
    {
        if (stored.key == key)
        {
            filter.loadTree(stored.filter.m_root);
            return;
        }
    }
}

void Filter::loadTree(const group& root)
{
    group copy;
    if (!root.isEmpty() && !copyAsRead(root, copy, 0))
    {
        wxString text;
        text.reserve(savedLength(root));
        saveGroup(root, text);
        load(text);
        return;
    }
    if (copy.isEmpty())
    {
        copy = group();
        copy.section = m_section;
    }
    m_root = std::move(copy);
}
