#include "Notes/NotesManager.h"

#include <pugixml.hpp>

#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"

NotesManager NotesManager::m_inst;

namespace
{
void collectText(const pugi::xml_node& node, wxString& out)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += wxString::FromUTF8(child.value());
        else if (child.type() == pugi::node_element)
        {
            const wxString name = wxString::FromUTF8(child.name());
            if (name == "paragraph")
            {
                wxString line;
                collectText(child, line);
                out += line + "\n";
            }
            else if (name != "properties" && name != "stylesheet")
                collectText(child, out);
        }
    }
}
} // namespace

wxString NotesManager::noteToText(const wxString& note)
{
    wxString trimmed = note;
    trimmed.Trim(false);
    if (!trimmed.StartsWith("<?xml") && !trimmed.StartsWith("<richtext"))
        return note;
    pugi::xml_document document;
    const wxScopedCharBuffer utf8 = note.ToUTF8();
    if (!document.load_buffer(utf8.data(), utf8.length(), pugi::parse_default | pugi::parse_ws_pcdata))
        return note;
    wxString text;
    collectText(document, text);
    return text;
}

bool NotesManager::getHandNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo,
                               bool tournament, wxString& note)
{
    if (!connection)
        return false;
    const wxString prefix = tournament ? "tourney" : "cash";
    const wxString sql = wxString::Format("SELECT note FROM notes WHERE enum_type='H' AND flg_tournament=%s AND "
                                          "id_x=(SELECT id_hand FROM %s_hand_summary WHERE id_site=%d AND "
                                          "hand_no=E'%s' LIMIT 1);",
                                          tournament ? "true" : "false", prefix, siteId, vnxSqlSafe(handNo));
    SmartPointer<ResultSet> result = connection->execute(sql);
    if (!result || !result->next())
        return false;
    note = result->getString(0);
    return true;
}

bool NotesManager::getHandStreetNote(const wxString& database, int siteId, const wxString& handNo, bool tournament,
                                     Array<wxString>& preflop, Array<wxString>& flop, Array<wxString>& turn,
                                     Array<wxString>& river, Array<wxString>* other)
{
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, "NotesManager::getHandStreetNote", true);
    if (!connection)
        return false;
    return getHandStreetNote(connection, siteId, handNo, tournament, preflop, flop, turn, river, other);
}

bool NotesManager::getHandStreetNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo,
                                     bool tournament, Array<wxString>& preflop, Array<wxString>& flop,
                                     Array<wxString>& turn, Array<wxString>& river, Array<wxString>* other)
{
    wxString note;
    const bool found = getHandNote(connection, siteId, handNo, tournament, note);
    if (!found || note.empty())
        return found;
    static const struct
    {
        const char* shortTag;
        const char* longTag;
        int street;
    } tags[] = {{"[p]", "[preflop]", 0}, {"[f]", "[flop]", 1}, {"[t]", "[turn]", 2}, {"[r]", "[river]", 3}};
    Array<wxString>* lists[4] = {&preflop, &flop, &turn, &river};
    const wxStringArray lines = wxTokenize(noteToText(note), "\n", false);
    for (int i = 0; i < lines.getCount(); ++i)
    {
        const wxString& line = lines[i];
        const wxString lower = line.Lower();
        bool tagged = false;
        for (const auto& tag : tags)
            if (lower.StartsWith(tag.shortTag) || lower.StartsWith(tag.longTag))
            {
                lists[tag.street]->add(line.AfterFirst(']'));
                tagged = true;
                break;
            }
        if (!tagged && other)
            other->add(line);
    }
    return true;
}
