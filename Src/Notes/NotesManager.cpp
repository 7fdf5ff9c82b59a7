/*
 * Reads, merges and writes the notes of players and hands in the database and carries them to and
 * from JSON files. Notes are normalised to rich-text XML by validateRTF before they are stored,
 * and the append methods merge new text with the stored text before they call the set methods.
 * Writes that touch two tables go through runWrite, so the note and the flag on its player or hand
 * change together. An import uses the same append methods, entry by entry, and so adds to existing
 * notes. init must run before the automatic-notes thread starts, and shutdown ends that thread
 * before it releases the engine's reports.
 */
#include "Notes/NotesManager.h"

#include <algorithm>
#include <ctime>

#include <pugixml.hpp>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Json.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

NotesManager NotesManager::m_inst;

namespace
{
// Walks the tree in document order and appends the text it meets. Elements it does not know are
// entered, so text nested in them is not lost.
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
                // The paragraph's text is gathered first and gets one line end, also when it is
                // empty, so blank lines of the note survive.
                wxString line;
                collectText(child, line);
                out += line + "\n";
            }
            else if (name != "properties" && name != "stylesheet")
                collectText(child, out);
        }
    }
}

// The time of a first save: the current UTC time as "yyyy/mm/dd hh:mm:ss".
wxString utcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, so threads that save notes at the same time do not
    // share a buffer. tm_year counts from 1900 and tm_mon from 0: 124 and 0 give "2024/01".
    gmtime_r(&now, &utc);
    return wxString::Format("%4d/%02d/%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                            utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// The result is the first part of a table name: callers put it before "_hand_summary".
const char* summaryTable(bool tournament) { return tournament ? "tourney" : "cash"; }

// The id of a stored hand, -1 when it is not stored or the statement fails.
int lookupHand(const SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
               wxString& error)
{
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT id_hand FROM %s_hand_summary WHERE id_site=%d AND hand_no=E'%s';",
                         summaryTable(tournament), siteId, vnxSqlSafe(handNo)),
        error, nullptr);
    // A hand that is not stored and a failed statement both give -1; only the failed statement has
    // an error text to report.
    if (!result || !result->next())
        return -1;
    return result->getInt(0);
}

wxString databaseOf(const SmartPointer<Connection>& connection)
{
    // The manager's own name for the connection comes first, the connection's name is the
    // fallback. createPlayer uses it to find the import writer of the same database.
    const wxString name = ConnectionManager::inst()->getDatabaseName(connection);
    return name.empty() ? connection->getDatabaseName() : name;
}
} // namespace

wxString NotesManager::noteToText(const wxString& note)
{
    wxString trimmed = note;
    trimmed.Trim(false);
    // Text without one of these beginnings is taken as plain and returned unchanged. This is
    // stricter than Notes::loadNote, which tries any text that begins with "<".
    if (!trimmed.StartsWith("<?xml") && !trimmed.StartsWith("<richtext"))
        return note;
    pugi::xml_document document;
    const wxScopedCharBuffer utf8 = note.ToUTF8();
    // parse_ws_pcdata keeps text nodes made only of blanks, which pugixml drops by default.
    // Without it, a space that stands alone between two formatted words would vanish. A note that
    // does not parse is returned as it is stored.
    if (!document.load_buffer(utf8.data(), utf8.length(), pugi::parse_default | pugi::parse_ws_pcdata))
        return note;
    wxString text;
    collectText(document, text);
    return text;
}


void NotesManager::init()
{
    const double start = Profiler::time();
    Notes::registerXmlHandler();
    // The Jotwell rules and the hidden reports of the engine, before its thread can run.
    load();
    initAutoNoteReports();
    logMessage("NotesManager", "Initialized: " + Profiler::format(Profiler::time() - start));
}

void NotesManager::shutdown()
{
    // The thread is joined first, because the reports released below belong to the engine it runs.
    stopThread(false);
    m_slots.disconnectAll();
    releaseAutoNoteReports();
}

// ---- Note text ---------------------------------------------------------------------------

wxString NotesManager::validateRTF(const wxString& note)
{
    // Plain text comes out as XML, and XML comes out rewritten by the current handler. An empty
    // note becomes a document without paragraphs, whose XML is itself not an empty string, so
    // callers that care about emptiness must test the note before this call.
    wxRichTextBuffer buffer;
    Notes::loadNote(note, buffer);
    return Notes::saveXml(buffer);
}

wxString NotesManager::mergeNotes(const Array<wxString>& notes)
{
    wxRichTextBuffer document;
    Notes::loadNote(wxString(), document);
    bool empty = true;
    for (int i = 0; i < notes.getCount(); ++i)
    {
        wxRichTextBuffer part;
        Notes::loadNote(notes[i], part);
        // Empty notes are left out, so they add no blank paragraphs and do not count as the first
        // note.
        if (part.GetOwnRange().GetLength() <= 0 && part.GetChildCount() == 0)
            continue;
        if (empty)
        {
            // The first note with content is copied whole, with the document's own attributes;
            // later notes give only their paragraphs.
            document.Copy(part);
            empty = false;
            continue;
        }
        // The note goes in as paragraphs of its own after the document's last one.
        for (wxRichTextObjectList::compatibility_iterator node = part.GetChildren().GetFirst(); node;
             node = node->GetNext())
            document.AppendChild(node->GetData()->Clone());
        // Appended paragraphs still carry the positions they had in their old document, so the
        // ranges are computed again for the whole.
        document.UpdateRanges();
        document.Invalidate(wxRICHTEXT_ALL);
    }
    return Notes::saveXml(document);
}

wxString NotesManager::mergeNotes(const wxString& first, const wxString& second)
{
    Array<wxString> notes;
    notes.add(first);
    notes.add(second);
    return mergeNotes(notes);
}

// ---- Player notes ------------------------------------------------------------------------

bool NotesManager::getPlayerNote(SmartPointer<Connection> connection, int siteId, const wxString& playerName,
                                 int& rating, wxString& note)
{
    // The outputs are reset before anything can fail, so after a false return the caller has
    // rating 0 and an empty note, not old values.
    rating = 0;
    note.clear();
    if (!connection)
        return false;
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT id_color, note FROM notes WHERE id_x=(SELECT id_player FROM player WHERE "
                         "id_site=%d AND player_name_search=E'%s') AND enum_type='P';",
                         siteId, vnxSqlSafe(playerName.Lower())));
    if (!result)
        return false;
    Array<wxString> texts;
    while (result->next())
    {
        // A player may have several note rows. The first rating other than 0 wins and equal texts
        // count once: rows (0, "A"), (3, "B") and (5, "A") give rating 3 and the merge of "A" and
        // "B".
        if (rating == 0)
            rating = result->getInt(0);
        const wxString text = result->getString(1);
        if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.add(text);
    }
    if (texts.getCount() == 1)
        note = texts[0];
    else if (texts.getCount() > 1)
        note = mergeNotes(texts);
    // A player without a note, or an unknown player, is a success with rating 0 and an empty text.
    // False means no connection or a failed query.
    return true;
}

bool NotesManager::runWrite(SmartPointer<Connection> connection, const wxString& first, const wxString& second,
                            wxString& error)
{
    // The two statements stand or fall together: the second is not tried after the first has
    // failed, and the rollback then undoes what was done. The error text is that of the failing
    // statement.
    connection->execute(connection->begin());
    bool done = static_cast<bool>(connection->execute(first, error, nullptr));
    if (done)
        done = static_cast<bool>(connection->execute(second, error, nullptr));
    if (!done)
    {
        logMessage("NoteManager", "Error: " + error);
        connection->execute(connection->rollback());
        return false;
    }
    connection->execute(connection->commit());
    return true;
}

bool NotesManager::setPlayerNote(SmartPointer<Connection> connection, int siteId, const wxString& playerName,
                                 int rating, const wxString& note, wxString& error)
{
    if (!connection)
        return false;
    // The outer join returns a row for a player without a note as well, with id_note null. No row
    // at all thus means that the player does not exist.
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT id_player, id_note FROM player LEFT OUTER JOIN notes ON id_x=id_player AND "
                         "enum_type='P' WHERE id_site=%d AND player_name_search=E'%s';",
                         siteId, vnxSqlSafe(playerName.Lower())),
        error, nullptr);
    if (!result)
    {
        logMessage("NotesManager", "(Error) setPlayerNote: " + error);
        return false;
    }
    // This method does not create players. appendPlayerNote does so before it calls here.
    if (!result->next())
    {
        logMessage("NotesManager", "(Error) setPlayerNote: No player '" + playerName + "' found");
        return false;
    }
    const int idPlayer = result->getInt(0);
    // A null id_note reads as an empty string, which is how a missing note is told from a real id.
    // 0 then selects the INSERT below.
    const int idNote = result->getString(1).empty() ? 0 : result->getInt(1);
    const wxString stored = vnxSqlSafe(validateRTF(note));
    const wxString playerUpdate = wxString::Format("UPDATE player SET flg_note=true WHERE id_player=%d;", idPlayer);
    // A new note takes the highest id plus one, or 1 in an empty table. The INSERT names no
    // columns, so its values must follow the column order of the notes table; the same holds in
    // setHandNote.
    const wxString noteWrite =
        idNote != 0
            ? wxString::Format("UPDATE notes SET id_color=%d, note=E'%s' WHERE id_note = %d;", rating, stored, idNote)
            : wxString::Format("INSERT INTO notes VALUES (COALESCE((SELECT MAX(id_note)+1 FROM notes), 1), %d, 'P', "
                               "false, 0, '%s', %d, E'%s', '');",
                               idPlayer, utcNow(), rating, stored);
    if (!runWrite(connection, playerUpdate, noteWrite, error))
        return false;
    // Sent only after the write has gone through, so a listener that reads the note again finds
    // the new text. Hand notes send no such signal.
    sigNoteChanged.emit(siteId, playerName);
    return true;
}

bool NotesManager::createPlayer(SmartPointer<Connection> connection, int siteId, const wxString& playerName,
                                wxString& error)
{
    const wxString lower = playerName.Lower();
    // The import writer hands out player ids from its own counter: a player made here
    // takes its id from that counter when the database's writer is alive, and otherwise
    // from the table under the writers' lock, so the two never give one id twice.
    auto largest = [&]() -> int {
        SmartPointer<ResultSet> max = connection->execute("SELECT max(id_player) FROM player;");
        if (!max || !max->next())
            return -1;
        // This is the next free id, not the largest one: with 57 as the highest stored id it gives
        // 58. A failed query gives -1.
        return max->getInt(0) + 1;
    };
    auto store = [&](int id) -> bool {
        // The name is stored twice, as written and in lower case. The player look-ups in these
        // methods compare the lower-case form, so a search works whatever the case.
        const wxString values = wxString::Format("%d,%d,E'%s',E'%s',0,'f','f'", id, siteId, vnxSqlSafe(playerName),
                                                 vnxSqlSafe(lower));
        if (connection->execute("INSERT INTO player VALUES(" + values + ");", error, nullptr))
            return true;
        logMessage("NoteManager", "Error: " + error);
        return false;
    };
    return HandHistoryDatabaseImport::DatabaseVariables::storeOutsidePlayer(databaseOf(connection), siteId, lower,
                                                                           largest, store);
}

bool NotesManager::appendPlayerNote(SmartPointer<Connection> connection, int siteId, const wxString& playerName,
                                    int rating, const wxString& note, wxString& error)
{
    if (!connection)
        return false;
    SmartPointer<ResultSet> player = connection->execute(
        wxString::Format("SELECT id_player FROM player WHERE id_site=%d AND player_name_search=E'%s';", siteId,
                         vnxSqlSafe(playerName.Lower())),
        error, nullptr);
    // A failed look-up counts as a missing player too, and leads to an attempt to create one.
    const bool exists = player && player->next() && player->getInt(0) != -1;
    if (!exists && !createPlayer(connection, siteId, playerName, error))
        return false;
    wxString merged = validateRTF(note);
    int storedRating = 0;
    wxString storedNote;
    // Read through getPlayerNote, so several stored rows arrive here already merged into one text.
    if (getPlayerNote(connection, siteId, playerName, storedRating, storedNote))
    {
        // A rating of -1 means "keep what is stored". importPlayerNotes passes it for an entry
        // without a colour.
        if (rating == -1)
            rating = storedRating;
        // The new text goes above the stored one. The two are not compared, so appending the same
        // note twice leaves it there twice.
        merged = mergeNotes(merged, storedNote);
    }
    return setPlayerNote(connection, siteId, playerName, rating, merged, error);
}

// ---- Hand notes --------------------------------------------------------------------------

bool NotesManager::hasHandNote(const wxString& database, int siteId, const wxString& handNo, bool tournament)
{
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, "NotesManager::hasHandNote", true);
    if (!connection)
        return false;
    wxString note;
    // The answer is whether a note row exists; a row with an empty text counts as well. The note
    // read here is dropped.
    return getHandNote(connection, siteId, handNo, tournament, note);
}

bool NotesManager::getHandNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo,
                               bool tournament, wxString& note)
{
    if (!connection)
        return false;
    // Cash and tournament hands have their ids in separate tables, so the same id_x may belong to
    // one of each. The flg_tournament condition keeps their notes apart, and LIMIT 1 keeps the
    // inner select to one value.
    const wxString sql = wxString::Format("SELECT note FROM notes WHERE enum_type='H' AND flg_tournament=%s AND "
                                          "id_x=(SELECT id_hand FROM %s_hand_summary WHERE id_site=%d AND "
                                          "hand_no=E'%s' LIMIT 1);",
                                          tournament ? "true" : "false", summaryTable(tournament), siteId,
                                          vnxSqlSafe(handNo));
    SmartPointer<ResultSet> result = connection->execute(sql);
    // On failure the caller's note is left untouched, unlike in getPlayerNote, which clears it
    // first.
    if (!result || !result->next())
        return false;
    note = result->getString(0);
    return true;
}

bool NotesManager::setHandNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo,
                               bool tournament, const wxString& note, wxString& error)
{
    if (!connection)
        return false;
    const int idHand = lookupHand(connection, siteId, handNo, tournament, error);
    // A note cannot be stored for a hand that is not in the database. The error text may then be
    // empty, and importHandNotes words its own message for that case.
    if (idHand == -1)
        return false;
    const wxString stored = vnxSqlSafe(validateRTF(note));
    const char* flag = tournament ? "true" : "false";
    SmartPointer<ResultSet> existing = connection->execute(
        wxString::Format("SELECT id_note FROM notes WHERE id_x=%d AND enum_type='H' AND flg_tournament=%s;", idHand,
                         flag),
        error, nullptr);
    const int idNote = existing && existing->next() ? existing->getInt(0) : -1;
    // An existing row keeps its id and its first-save time; only the text changes.
    const wxString noteWrite =
        idNote == -1 ? wxString::Format("INSERT INTO notes VALUES (COALESCE((SELECT MAX(id_note)+1 FROM notes), 1), "
                                        "%d, 'H', %s, 0, '%s', 0, E'%s', '');",
                                        idHand, flag, utcNow(), stored)
                     : wxString::Format("UPDATE notes SET note=E'%s' WHERE id_note = %d;", stored, idNote);
    // The flag follows the caller's text, not the stored one, because validateRTF makes a
    // non-empty document even from an empty note. Saving an empty note thus clears the hand's
    // flag, while the row stays.
    const wxString handUpdate = wxString::Format("UPDATE %s_hand_summary SET flg_note=%s WHERE id_hand=%d;",
                                                 summaryTable(tournament), note.empty() ? "false" : "true", idHand);
    return runWrite(connection, noteWrite, handUpdate, error);
}

bool NotesManager::appendHandNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo,
                                  bool tournament, const wxString& note, wxString& error)
{
    wxString merged = validateRTF(note);
    wxString stored;
    // As for players, the new text goes above the old one. Without a stored note, the new text
    // goes in alone.
    if (getHandNote(connection, siteId, handNo, tournament, stored))
        merged = mergeNotes(merged, stored);
    return setHandNote(connection, siteId, handNo, tournament, merged, error);
}

bool NotesManager::setSessionNote(SmartPointer<Connection>, int, const wxString&, const wxString&, const wxString&,
                                  wxString&)
{
    return false;
}

bool NotesManager::setTourneyNote(SmartPointer<Connection>, int, const wxString&, const wxString&, wxString&)
{
    return false;
}

// ---- Automatic and app notes ---------------------------------------------------------------

Array<wxString> NotesManager::convertAutoNotesToString(Array<AutoNote> notes)
{
    Array<wxString> texts;
    for (int i = 0; i < notes.getCount(); ++i)
    {
        // An array of one note lets autoNotesToText do the rendering, so each text has the same
        // prefix, count and closing "\n" as in the joined form.
        Array<AutoNote> one;
        one.add(notes[i]);
        const wxString line = Notes::autoNotesToText(one);
        const wxDateTime& date = notes[i].dateUpdated;
        // wxDateTime counts months from 0, hence the + 1: March is 2 and prints as 03, as in
        // "[2024/03/05] [P] text (2)". Notes from getPlayerAutoNotes carry no date and come out
        // without the bracket.
        texts.add(date.IsValid() ? wxString::Format("[%04d/%02d/%02d] %s", date.GetYear(),
                                                    static_cast<int>(date.GetMonth()) + 1, date.GetDay(), line)
                                 : line);
    }
    return texts;
}

bool NotesManager::getPlayerAutoNotes(SmartPointer<Connection> connection, int siteId, int gameKind, int gameType,
                                      const wxString& playerName, Array<AutoNote>& notes)
{
    if (!connection)
        return false;
    // A game kind of 2 selects tournament notes, any other value cash notes. Format leaves "{1}"
    // alone, and the next statement fills it.
    wxString sql = wxString::Format(
        "SELECT id_autonote, id_category, flg_tournament, id_gametype, note, cnt_times, id_hands FROM notes_auto "
        "WHERE id_player=(SELECT id_player FROM player WHERE id_site=%d AND player_name_search=E'%s') AND "
        "flg_tournament='%c' {1} ORDER BY id_category ASC, note ASC;",
        siteId, vnxSqlSafe(playerName.Lower()), gameKind == 2 ? 't' : 'f');
    // A game type below 1 drops the condition, so notes of every game type are returned.
    sql.Replace("{1}", gameType < 1 ? wxString() : wxString::Format("AND id_gametype=%d", gameType));
    SmartPointer<ResultSet> result = connection->execute(sql);
    if (!result)
        return false;
    while (result->next())
    {
        AutoNote note;
        note.id = result->getInt(0);
        note.category = result->getInt(1);
        note.tournament = result->getBool(2);
        note.gameType = result->getInt(3);
        note.note = result->getString(4);
        note.times = result->getInt(5);
        note.hands = result->getString(6);
        // Notes are added to what the caller's array already holds; it is not cleared first.
        notes.add(note);
    }
    return true;
}

NotesManager::ApiNotesSource NotesManager::setApiNotesSource(ApiNotesSource source)
{
    std::lock_guard<std::mutex> guard(m_apiLock);
    // After the swap the parameter holds the previous source, which goes back to the caller, who
    // can put it in place again later.
    std::swap(m_apiNotes, source);
    return source;
}

bool NotesManager::getPlayerApiNotes(int siteId, const wxString& playerName, const wxString& lastHandNo,
                                     Array<ApiNote>& notes)
{
    ApiNotesSource source;
    {
        std::lock_guard<std::mutex> guard(m_apiLock);
        // The source is copied under the lock and called outside it. A slow source then blocks
        // nobody, and one that calls setApiNotesSource does not deadlock. A call already under way
        // may therefore still use the old source after a change.
        source = m_apiNotes;
    }
    if (source)
        source(siteId, playerName, lastHandNo, notes);
    // Having no source is not an error: the notes stay as they were and the result is true.
    return true;
}

// ---- Hand street notes -------------------------------------------------------------------

bool NotesManager::getHandStreetNote(const wxString& database, int siteId, const wxString& handNo, bool tournament,
                                     Array<wxString>& preflop, Array<wxString>& flop, Array<wxString>& turn,
                                     Array<wxString>& river, Array<wxString>* other)
{
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, "NotesManager::getHandStreetNote", true);
    if (!connection)
        return false;
    // The connection is taken for this one call; the overload below does the work and suits
    // callers that already have one.
    return getHandStreetNote(connection, siteId, handNo, tournament, preflop, flop, turn, river, other);
}

bool NotesManager::getHandStreetNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo,
                                     bool tournament, Array<wxString>& preflop, Array<wxString>& flop,
                                     Array<wxString>& turn, Array<wxString>& river, Array<wxString>* other)
{
    wxString note;
    const bool found = getHandNote(connection, siteId, handNo, tournament, note);
    // An existing but empty note gives true with no lines added, a missing one gives false.
    if (!found || note.empty())
        return found;
    static const struct
    {
        const char* shortTag;
        const char* longTag;
        int street;
    } tags[] = {{"[p]", "[preflop]", 0}, {"[f]", "[flop]", 1}, {"[t]", "[turn]", 2}, {"[r]", "[river]", 3}};
    // The order matches the street numbers in tags, which index this array.
    Array<wxString>* lists[4] = {&preflop, &flop, &turn, &river};
    // The stored XML is turned into plain text first, so that a tag is found at the start of a
    // visible line.
    const wxStringArray lines = wxTokenize(Notes::notesToText(note, Array<AutoNote>(), Array<ApiNote>()), "\n", false);
    for (int i = 0; i < lines.getCount(); ++i)
    {
        const wxString& line = lines[i];
        const wxString lower = line.Lower();
        bool tagged = false;
        // A tag counts only at the start of a line, in any case, and holds for that line alone;
        // the next untagged line does not inherit the street.
        for (const auto& tag : tags)
            if (lower.StartsWith(tag.shortTag) || lower.StartsWith(tag.longTag))
            {
                // The text after the bracket is kept with its leading space: "[Flop] check raise"
                // adds " check raise" to the flop list.
                lists[tag.street]->add(line.AfterFirst(']'));
                tagged = true;
                break;
            }
        // Untagged lines, blank ones included, go to the extra list; without one they are dropped.
        if (!tagged && other)
            other->add(line);
    }
    return true;
}

// ---- Notes files -------------------------------------------------------------------------

namespace
{
bool writeText(wxFile& file, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.ToUTF8();
    // The comparison is in UTF-8 bytes, not characters, so a short write, for example on a full
    // disk, is noticed.
    return file.Write(utf8.data(), utf8.length()) == utf8.length();
}

// Note texts are XML with quotes and line ends. In base64 they fit between JSON quotes without
// escaping, and noteOf turns them back.
wxString base64Of(const wxString& note) { return vnxBase64Encode(Buffer(note)); }

// A text as one JSON string, quotes included.
wxString jsonText(const wxString& text)
{
    wxString out;
    wxJSONWriter(wxJSONWRITER_NONE).Write(wxJSONValue(text), out);
    return out;
}

// Writes one section: its opening line, the entries separated by "},\n", its closing
// bracket line.
bool writeSection(wxFile& file, const char* name, SmartPointer<ResultSet> result,
                  const std::function<wxString(ResultSet&)>& entry)
{
    // Without a result nothing is written, and false makes exportNotes remove the file.
    if (!result)
        return false;
    writeText(file, wxString::Format("  \"%s\": [\n", name));
    wxString previous;
    bool any = false;
    while (result->next())
    {
        const wxString text = entry(*result);
        // Entries come without their closing brace, and each is held back until it is known
        // whether another follows. With three rows the first two end in "},\n" and the last in
        // "}\n", so no comma precedes the closing bracket.
        if (any)
            writeText(file, previous + "},\n");
        previous = text;
        any = true;
    }
    if (any)
        writeText(file, previous + "}\n");
    writeText(file, "  ]");
    return true;
}

wxString noteOf(const wxJSONValue& entry)
{
    // The base64 form has priority; a plain "note" member is accepted as well. With neither, the
    // entry counts as having no text.
    if (entry.HasMember("note64"))
        return vnxBase64Decode(entry["note64"].AsString()).toString();
    if (entry.HasMember("note"))
        return entry["note"].AsString();
    return wxString();
}
} // namespace

bool NotesManager::exportNotes(const wxString& database, const wxString& path, bool players, bool hands)
{
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, "NotesManager::exportNotes", true);
    if (!connection)
        return false;
    wxFile file;
    {
        // A path that cannot be opened is reported by the return value alone, without a log
        // message from wxWidgets.
        wxLogNull quiet;
        if (!file.Open(path, wxFile::write))
            return false;
    }
    // The first section written clears this flag and later ones put a comma in front of
    // themselves. It is a member shared by both section methods, so two exports must not run at
    // the same time.
    m_exportFirst = true;
    bool written = writeText(file, "{ \"VN4.Notes\": {\n");
    // A section whose query fails would leave a file that looks complete: the export
    // fails then, so that the user hears of it, and the partial file goes.
    if (players)
        written = exportPlayerNotes(connection, file) && written;
    if (hands)
        written = exportHandNotes(connection, file) && written;
    written = writeText(file, "\n} }\n") && written;
    // Closing may still have to write data, so its result counts too.
    written = file.Close() && written;
    if (!written)
        wxRemoveFile(path);
    return written;
}

bool NotesManager::exportPlayerNotes(SmartPointer<Connection> connection, wxFile& file)
{
    if (m_exportFirst)
        m_exportFirst = false;
    else
        writeText(file, ",\n");
    wxString error;
    SmartPointer<ResultSet> result =
        connection->execute("SELECT player.id_site, player.player_name, id_color, note FROM notes, player WHERE "
                            "enum_type = 'P' AND notes.id_x = player.id_player ORDER BY player.id_site, "
                            "player.player_name;",
                            error, nullptr);
    return writeSection(file, "players", result, [](ResultSet& row) {
        wxString name = Xml::encode(row.getString(1));
        // A backslash would begin a JSON escape, so it is doubled. This comes after the XML
        // encoding; importPlayerNotes decodes the name again.
        name.Replace("\\", "\\\\");
        return wxString::Format("    { \"site\": %d, \"name\": \"%s\", \"color\": %d, \"note64\": \"%s\" ",
                                row.getInt(0), name, row.getInt(2), base64Of(row.getString(3)));
    });
}

bool NotesManager::exportHandNotes(SmartPointer<Connection> connection, wxFile& file)
{
    if (m_exportFirst)
        m_exportFirst = false;
    else
        writeText(file, ",\n");
    wxString error;
    // The two halves read the two hand tables, and flg_tournament ties each note to the right one.
    // Notes whose hand is no longer stored match no row and are not exported.
    SmartPointer<ResultSet> result = connection->execute(
        "(SELECT cash_hand_summary.id_site, cash_hand_summary.hand_no, flg_tournament, note FROM notes, "
        "cash_hand_summary WHERE enum_type = 'H' AND flg_tournament='f' AND id_x = cash_hand_summary.id_hand ORDER "
        "BY cash_hand_summary.id_site, cash_hand_summary.hand_no) UNION (SELECT tourney_hand_summary.id_site, "
        "tourney_hand_summary.hand_no, flg_tournament, note FROM notes, tourney_hand_summary WHERE enum_type = 'H' "
        "AND flg_tournament='t' AND id_x = tourney_hand_summary.id_hand ORDER BY tourney_hand_summary.id_site, "
        "tourney_hand_summary.hand_no);",
        error, nullptr);
    return writeSection(file, "hands", result, [](ResultSet& row) {
        // The hand number goes through the JSON writer, so that no hand number can end
        // the string early; a plain number comes out as it stands.
        return wxString::Format("    { \"site\": %d, \"handno\": %s, \"tournament\": %s, \"note64\": \"%s\" ",
                                row.getInt(0), jsonText(row.getString(1)), row.getBool(2) ? "true" : "false",
                                base64Of(row.getString(3)));
    });
}

bool NotesManager::importNotes(const wxString& database, const wxString& path, Array<wxString>& errors)
{
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, "NotesManager::importNotes", true);
    if (!connection)
    {
        errors.add(error);
        return false;
    }
    const wxString text = wxReadFile(path);
    wxJSONReader reader(wxJSONREADER_TOLERANT | wxJSONREADER_MEMORYBUFF, 30);
    wxJSONValue root;
    // The whole file must parse before anything is written, so a damaged file changes nothing in
    // the database.
    if (reader.Parse(text, &root) > 0 || reader.GetErrorCount() > 0)
    {
        errors.add("Error parsing file");
        return false;
    }
    if (!root.HasMember("VN4.Notes"))
    {
        errors.add("Not a valid VN4 Notes file");
        return false;
    }
    const wxJSONValue& notes = root["VN4.Notes"];
    // If a player entry has failed, the hands are not tried. Entries are written one by one, each
    // in its own transaction, so those that succeeded before stay in the database.
    if (!importPlayerNotes(connection, notes["players"], errors))
        return false;
    return importHandNotes(connection, notes["hands"], errors);
}

bool NotesManager::importPlayerNotes(SmartPointer<Connection> connection, const wxJSONValue& players,
                                     Array<wxString>& errors)
{
    // A section that is not an array has nothing to import and is no error, so a file with only
    // hands or only players is accepted.
    if (!players.IsArray())
        return true;
    bool all = true;
    for (int i = 0; i < players.Size(); ++i)
    {
        const wxJSONValue& entry = players[static_cast<unsigned>(i)];
        // An entry without its key members is passed over without a message and does not make the
        // import fail.
        if (!entry.HasMember("site") || !entry.HasMember("name"))
            continue;
        wxString name = Xml::decode(entry["name"].AsString());
        name.Replace("\\\\", "\\");
        const int rating = entry.HasMember("color") ? entry["color"].AsInt() : -1;
        const wxString note = noteOf(entry);
        // An entry must bring a colour or a text. A colour alone is imported and changes the
        // rating; a text alone leaves the stored rating as it is.
        if (rating < 0 && note.empty())
            continue;
        wxString error;
        if (!appendPlayerNote(connection, entry["site"].AsInt(), name, rating, note, error))
        {
            // A failure is noted and the loop goes on, so one bad entry does not keep the others
            // out; the result is false at the end all the same.
            errors.add(error);
            all = false;
        }
    }
    return all;
}

bool NotesManager::importHandNotes(SmartPointer<Connection> connection, const wxJSONValue& hands,
                                   Array<wxString>& errors)
{
    if (!hands.IsArray())
        return true;
    bool all = true;
    for (int i = 0; i < hands.Size(); ++i)
    {
        const wxJSONValue& entry = hands[static_cast<unsigned>(i)];
        if (!entry.HasMember("site") || !entry.HasMember("handno") || !entry.HasMember("tournament"))
            continue;
        const wxString note = noteOf(entry);
        // Hand notes have no colour, so an entry without text has nothing to add. Skipping it also
        // avoids marking the hand as noted.
        if (note.empty())
            continue;
        const wxString handNo = entry["handno"].AsString();
        wxString error;
        if (!appendHandNote(connection, entry["site"].AsInt(), handNo, entry["tournament"].AsBool(), note, error))
        {
            // No error text means that no statement failed: the hand was simply not found by
            // lookupHand. The user gets a message with its number instead of an empty line.
            if (error.empty())
                error = "Hand #" + handNo + " does not exist.";
            errors.add(error);
            all = false;
        }
    }
    return all;
}
