// The XML form of the filter definitions and the macros of its templates.
#include <sstream>

#include <pugixml.hpp>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Filters/FilterManager.h"

namespace
{
const char* const kComponent = "FilterManager";
const char* const kErrorComponent = "FilterManager (Error)";

// The position gives the number: "Toggle" is 1, "Hand Range" is 8, and 0 stands for no known type.
// Reordering would renumber the types, and the two functions below hold the count 8 on their own.
const char* const kTypeNames[] = {"Toggle",        "Date Range",            "Time Range", "Text Box",
                                  "Spinner(s)",    "SpinnerDouble",         "SpinnerDouble-Between",
                                  "Hand Range"};

// A macro pass that has run this often, or has grown a template this far, is going round
// in circles (a macro whose definition calls itself).
constexpr int kMaxPasses = 1000;
// Catches growth long before kMaxPasses does: a text that doubles on each pass is over this limit
// within 20 passes.
constexpr size_t kMaxLength = 1000000;

wxString utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

// The text between the first `opening` and the next ")" after it; empty without one.
wxString callArgument(const wxString& text, const wxString& opening)
{
    const size_t start = text.find(opening);
    if (start == wxString::npos)
        return wxString();
    const size_t from = start + opening.length();
    // The first ")" ends the call, so an argument read this way cannot hold a closing bracket of
    // its own.
    const size_t close = text.find(')', from);
    return close == wxString::npos ? wxString() : text.Mid(from, close - from);
}

// Runs `pass` while the text holds `marker`; false when a pass leaves the text as it was
// or the passes go on without end.
template <typename Pass>
bool expandWhile(wxString& text, const char* marker, Pass pass)
{
    // The pass changes the text through its own reference. A call it cannot resolve, such as one
    // without its closing bracket, leaves the text unchanged and would otherwise loop for ever.
    for (int passes = 0; text.Contains(marker); ++passes)
    {
        const wxString before = text;
        pass();
        if (text == before || passes >= kMaxPasses || text.length() > kMaxLength)
            return false;
    }
    return true;
}
} // namespace

int32_t FilterManager::getFilterTypeEnum(const wxString& name)
{
    for (int32_t i = 0; i < 8; ++i)
        if (name == kTypeNames[i])
            return i + 1;
    return 0;
}

// Reverse of getFilterTypeEnum: numbers outside 1 to 8 give "Unknown", which reads back as 0.
wxString FilterManager::getFilterTypeName(int32_t type)
{
    return type >= 1 && type <= 8 ? wxString(kTypeNames[type - 1]) : wxString("Unknown");
}

// Resolves one step of ppREPLACE(subject#search#replacement) and relies on expandWhile to call it
// again. ppREPLACE(a.x > 1#a.#b.) becomes b.x > 1.
wxString FilterManager::processReplace(const wxString& text)
{
    const int c = wxFind(text, "ppREPLACE(", 0);
    if (c < 0)
        return text;
    // The marker is 10 characters long, so its bracket is at offset 9. The closing one is found by
    // matching, so unlike with callArgument the argument may hold pairs of brackets.
    const int open = c + 9;
    const int close = vnxFindMatching(text, open, '(', ')');
    if (close < 0)
        return text;
    const wxString argument = text.Mid(open + 1, close - open - 1);
    // Inner calls go first: their "#" signs would otherwise be taken for the separators of the
    // outer call.
    if (argument.Contains("ppREPLACE("))
        return text.Left(open + 1) + processReplace(argument) + text.Mid(close);
    const int first = argument.Find('#');
    const wxString subject = first < 0 ? argument : argument.Left(first);
    const wxString rest = first < 0 ? wxString() : argument.Mid(first + 1);
    const int second = rest.Find('#');
    const wxString search = second < 0 ? wxString() : rest.Left(second);
    const wxString marker = "#" + search + "#";
    const int at = wxFind(argument, marker, 0);
    // All that follows the second "#" is the replacement, further "#" signs included. With fewer
    // than two, the call rebuilt below does not match the text, which stays as it was and makes
    // expandWhile fail.
    const wxString replacement = at < 0 ? wxString() : argument.Mid(at + marker.length());
    const wxString value = wxReplace(subject, search, replacement);
    return wxReplace(text, "ppREPLACE(" + subject + "#" + search + "#" + replacement + ")", value);
}

// Resolves the markers in a fixed order: macros first, as a definition may bring in the other
// markers, then copies, replacements and action lookups. After false the text may be half expanded
// and must be thrown away.
bool FilterManager::expandTemplate(wxString& text, const wxString& game, std::map<wxString, wxString>& macros)
{
    bool ok = expandWhile(text, "ppMACRO(", [&] {
        const wxString name = callArgument(text, "ppMACRO(");
        // A name without a definition expands to nothing; the lookup also leaves an empty entry
        // for it in the map.
        text = wxReplace(text, "ppMACRO(" + name + ")", macros[name]);
    });
    if (!ok)
        return false;

    // Pieces marked ppSEGMENT are sources for ppCOPYFILT only; their positions are those
    // of the template as written.
    Array<int> segments;
    if (text.Contains("ppSEGMENT"))
    {
        // Noted before the copying, since a copy brings the word ppSEGMENT into the piece that
        // asked for it, and that piece must stay.
        const wxStringArray pieces = wxTokenize(text, "|", false);
        for (int i = 0; i < pieces.getCount(); ++i)
            if (pieces[i].Contains("ppSEGMENT"))
                segments.add(i);
    }

    if (text.Contains("ppCOPYFILT("))
    {
        // Pieces count from 1 in the calls: "ppSEGMENT a.x|ppCOPYFILT(1) > 0" turns into
        // "ppSEGMENT a.x|ppSEGMENT a.x > 0", and in the end " a.x > 0" is left.
        const wxStringArray pieces = wxTokenize(text, "|", false);
        for (int i = 0; i < pieces.getCount(); ++i)
            text = wxReplace(text, wxString::Format("ppCOPYFILT(%d)", i + 1), pieces[i]);
    }

    ok = expandWhile(text, "ppREPLACE(", [&] { text = processReplace(text); });
    if (!ok)
        return false;

    ok = expandWhile(text, "ppLOOKUP_ACTIONS(", [&] {
        // The argument p#tbl#= 'C' gives lookup_actions.id_action=tbl.id_action_p AND
        // lookup_actions.action = 'C'.
        const wxString argument = callArgument(text, "ppLOOKUP_ACTIONS(");
        const int first = argument.Find('#');
        const wxString street = first < 0 ? wxString() : argument.Left(first);
        const wxString rest = first < 0 ? wxString() : argument.Mid(first + 1);
        const int second = rest.Find('#');
        const wxString table = second < 0 ? wxString() : rest.Left(second);
        const int at = second < 0 ? -1 : wxFind(argument, table + "#", 0);
        const wxString condition = at < 0 ? wxString() : argument.Mid(at + table.length() + 1);
        text = wxReplace(text, "ppLOOKUP_ACTIONS(" + argument + ")",
                         "lookup_actions.id_action=" + table + ".id_action_" + street +
                             " AND lookup_actions.action " + condition);
    });
    if (!ok)
        return false;

    if (segments.isEmpty())
        return true;
    wxStringArray pieces = wxTokenize(text, "|", false);
    if (game == "Tournament")
    {
        // Tournament templates join the tournament tables before the player table.
        int player = -1;
        for (int i = 0; i < pieces.getCount(); ++i)
        {
            if (player < 0 && pieces[i].Contains("player"))
                player = i;
            if (player >= 0 && (pieces[i].Contains("tourney_results") || pieces[i].Contains("tourney_summary")))
            {
                const wxString piece = pieces[i];
                pieces.removeAt(i);
                pieces.insert(piece, player);
            }
        }
    }
    wxString out;
    for (int i = 0; i < pieces.getCount(); ++i)
    {
        bool dropped = false;
        for (int segment : segments)
            dropped = dropped || segment == i;
        if (dropped)
            continue;
        // Removes the marker that a copy brought along from its segment.
        out << wxReplace(pieces[i], "ppSEGMENT", "");
        if (i + 1 < pieces.getCount())
            out << "|";
    }
    text = out;
    return true;
}

// Reads the XML file, whatever the name suggests, and appends to filters without clearing it. A
// file that does not parse leaves the array as it was.
void FilterManager::serializeFilters(const wxString& xmlPath, Array<st_filter>& filters)
{
    logMessage(kComponent, "Beginning xml load...");
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_file(xmlPath.utf8_str().data(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
    {
        logMessage(kErrorComponent, "Unable to load xml.");
        return;
    }
    // Filled while walking the file, so a Macro element has to stand before the filters that use
    // it.
    std::map<wxString, wxString> macros;
    for (pugi::xml_node node : document.document_element().children())
    {
        if (node.type() != pugi::node_element)
            continue;
        const std::string element = node.name();
        if (element == "Macro")
            macros[utf8(node.attribute("name").value())] = utf8(node.attribute("definition").value());
        else if (element == "Filter")
        {
            st_filter filter;
            // A missing attribute reads as an empty text in pugixml, so the fields need no check;
            // a missing type becomes 0.
            filter.game = utf8(node.attribute("game").value());
            filter.name = utf8(node.attribute("name").value());
            filter.desc = utf8(node.attribute("desc").value());
            filter.filter = utf8(node.attribute("filter").value());
            filter.type = getFilterTypeEnum(utf8(node.attribute("type").value()));
            filter.comments = utf8(node.attribute("comments").value());
            // Set on each filter read here; the XML is not asked, and saveFiltersAsXml does not
            // write it.
            filter.isProtected = true;
            // A template whose macros do not resolve is no SQL the database could run.
            if (!expandTemplate(filter.filter, filter.game, macros))
            {
                logMessage(kErrorComponent,
                           "Unable to expand the macros of the filter: " + filter.game + " - " + filter.name);
                continue;
            }
            filters.add(filter);
        }
    }
    logMessage(kComponent, "Xml loading complete");
}

// Writes m_filters under the lock, which is recursive, so a thread that already holds it can call
// this. The filter text goes out as it stands in the list, and no Macro elements are written.
void FilterManager::saveFiltersAsXml()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Filters");
    for (const st_filter& filter : m_filters)
    {
        pugi::xml_node node = root.append_child("Filter");
        // pugixml copies the value, so the temporary UTF-8 buffers need to last for the statement
        // only.
        node.append_attribute("game") = filter.game.utf8_str().data();
        node.append_attribute("name") = filter.name.utf8_str().data();
        node.append_attribute("type") = getFilterTypeName(filter.type).utf8_str().data();
        node.append_attribute("filter") = filter.filter.utf8_str().data();
        node.append_attribute("desc") = filter.desc.utf8_str().data();
        node.append_attribute("comments") = filter.comments.utf8_str().data();
    }
    std::ostringstream text;
    document.save(text, "    ", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = text.str();
    const wxString path = xmlFile();
    vnMkPath(wxPathOnly(path));
    if (!wxWriteFile(path, bytes.data(), static_cast<uint32_t>(bytes.size())))
        logMessage(kErrorComponent, "saveFiltersAsXml:  Unable to save xml.");
}
