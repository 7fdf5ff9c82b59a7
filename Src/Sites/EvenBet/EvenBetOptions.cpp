/*
 * Reads and writes the per-site settings and supplies defaults where none are stored. The site id
 * is turned into a settings group through the registered site name. A folder request uses the
 * stored text first and otherwise looks up the client's own preference file, which is read by
 * libplist or, for the old text form, by the small parser here. Seat points likewise come from the
 * site configuration first and from built-in sets after that. The table finder reaches these
 * functions through pointers that are installed once.
 */
#include "Sites/EvenBet/EvenBetOptions.h"

#include <mutex>

#include <plist/plist.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/SiteOptions.h"
#include "HandHistory/Input/TableFinderOptions.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"

namespace
{
wxString groupOf(int site)
{
    return "Site." + EvenBetOptions::siteName(site);
}

// Returns an empty string on success and a short reason otherwise, so callers test the result with
// empty(). Empty files and files above 16 MiB are refused before any memory is reserved for them.
wxString readWholeFile(const wxString& path, std::string& bytes)
{
    wxFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path))
        return "unreadable";
    const wxFileOffset length = file.Length();
    if (length <= 0 || length > 16 * 1024 * 1024)
        return "size";
    bytes.resize(static_cast<size_t>(length));
    if (file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return "short";
    return wxString();
}

// The old text form of a property list: { key = value; "key" = "quoted value"; ... }.
// Only what a top-level dictionary of strings needs: quoted and bare words, comments,
// nested values skipped.
class TextPlist
{
public:
    // Keeps a reference to the text, not a copy, so the string must outlive the reader.
    explicit TextPlist(const std::string& text)
        : m_text(text)
    {
    }

    // False when the text is not a dictionary of this form.
    bool lookup(const std::string& key, std::string& value, bool& isString)
    {
        // Parses on to the closing brace even after the key was found, so a syntax error further
        // down still gives false, and a later duplicate of the key replaces the earlier value.
        // True alone does not mean the key exists: if it is absent, isString keeps the value the
        // caller gave it.
        skipSpace();
        if (!take('{'))
            return false;
        for (;;)
        {
            skipSpace();
            if (take('}'))
                return true;
            std::string name;
            if (!word(name))
                return false;
            skipSpace();
            if (!take('='))
                return false;
            skipSpace();
            std::string text;
            bool plain = false;
            // Nested values are stepped over and leave plain false, so a key holding a list is
            // reported as present but not a string.
            if (peek() == '{' || peek() == '(' || peek() == '<')
            {
                if (!skipNested())
                    return false;
            }
            else if (word(text))
                plain = true;
            else
                return false;
            if (name == key)
            {
                value = text;
                isString = plain;
            }
            skipSpace();
            if (!take(';'))
                return false;
        }
    }

private:
    // Gives a null character at the end of the text, which matches none of the characters asked
    // for, so take() cannot move past the end.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    void skipSpace()
    {
        while (m_at < m_text.size())
        {
            const char c = m_text[m_at];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++m_at;
            else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/')
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '*')
            {
                const size_t end = m_text.find("*/", m_at + 2);
                m_at = end == std::string::npos ? m_text.size() : end + 2;
            }
            else
                break;
        }
    }
    bool word(std::string& out)
    {
        // Appends to out, so callers pass an empty string. A quoted word may be empty but must
        // have its closing quote; a bare word needs at least one character.
        const char quote = peek();
        if (quote == '"' || quote == '\'')
        {
            ++m_at;
            while (m_at < m_text.size() && m_text[m_at] != quote)
            {
                char c = m_text[m_at++];
                if (c == '\\' && m_at < m_text.size())
                {
                    // The character after a backslash is taken whole, so an escaped quote does not
                    // end the word. Apart from n and t it stands for itself.
                    c = m_text[m_at++];
                    if (c == 'n')
                        c = '\n';
                    else if (c == 't')
                        c = '\t';
                }
                out += c;
            }
            return take(quote);
        }
        const size_t from = m_at;
        while (m_at < m_text.size())
        {
            const unsigned char c = static_cast<unsigned char>(m_text[m_at]);
            // Bytes from 0x80 up are accepted so that UTF-8 letters stay in a bare word; the
            // unsigned type keeps the argument of isalnum in its valid range.
            if (std::isalnum(c) || c == '_' || c == '$' || c == '/' || c == ':' || c == '.' || c == '-' || c >= 0x80)
                ++m_at;
            else
                break;
        }
        out = m_text.substr(from, m_at - from);
        return m_at > from;
    }
    bool skipNested()
    {
        // Entered with an opening bracket as the next character, so depth is 1 before any closing
        // one is seen. The bracket kinds share one count: for (a, {b = c;}) it goes 1, 2, 1, 0 and
        // stops after the last bracket.
        int depth = 0;
        while (m_at < m_text.size())
        {
            const char c = m_text[m_at];
            // Quoted text is consumed as a unit so that brackets inside it do not change the
            // depth.
            if (c == '"' || c == '\'')
            {
                std::string ignored;
                if (!word(ignored))
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '(' || c == '<')
                ++depth;
            else if (c == '}' || c == ')' || c == '>')
            {
                if (--depth == 0)
                    return true;
            }
        }
        return false;
    }

    const std::string& m_text;
    size_t m_at = 0;
};

bool looksLikeXmlOrBinary(const std::string& bytes)
{
    if (bytes.compare(0, 6, "bplist") == 0)
        return true;
    // Skips white space and the bytes of a UTF-8 byte-order mark, so XML is recognised even when
    // its first angle bracket is not the first byte.
    const size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && bytes[first] == '<';
}

wxString finderSiteName(int site)
{
    return EvenBetOptions::siteName(site);
}

Array<wxPoint> finderCenterPoints(int site, int seats, const wxString& skin)
{
    return EvenBetOptions::centerPoints(site, seats, skin);
}

int finderPreferredSeat(int site, int seats)
{
    return EvenBetOptions::preferredSeat(site, seats);
}
}

wxString EvenBetOptions::siteName(int site)
{
    SiteInterface* interface = SiteInterfaceManager::sm_inst.getInterfaceFromID(site);
    // An interface whose own id differs from the one asked for counts as no match, giving an empty
    // name.
    return interface && interface->getSiteID() == site ? interface->getSiteName() : wxString();
}

int EvenBetOptions::preferredSeat(int site, int size)
{
    const wxString group = groupOf(site);
    const wxString key = wxString::Format("Preferred.%d", size);
    // A cleared seat is stored as empty text, so it is answered as 0 before any number is read.
    if (Options::getString(group, key, wxString()).empty())
        return 0;
    return Options::getInteger(group, key, 0);
}

void EvenBetOptions::preferredSeat(int site, int size, int seat)
{
    const wxString group = groupOf(site);
    const wxString key = wxString::Format("Preferred.%d", size);
    if (seat != 0)
        Options::setInteger(group, key, seat);
    else
        Options::setString(group, key, wxString());
}

Array<wxString> EvenBetOptions::handHistoryDirectories(int site)
{
    const wxString stored = Options::getString(groupOf(site), "HandHistoryDirectory", wxString());
    if (stored.empty())
        return detectHandHistoryDirectories(false, site);
    // These markers mean a deliberately empty list; returning here keeps detection from filling it
    // again.
    if (stored == "-" || stored == "-;")
        return Array<wxString>();
    return SiteFolderList::split(stored);
}

void EvenBetOptions::handHistoryDirectories(const Array<wxString>& dirs, int site)
{
    Options::setString(groupOf(site), "HandHistoryDirectory", SiteFolderList::join(dirs));
}

Array<wxString> EvenBetOptions::detectHandHistoryDirectories(bool, int site)
{
    Array<wxString> found;
    const std::map<wxString, wxString> install = SiteOptions::install(site);
    const auto keyAt = install.find("key");
    wxString key = keyAt == install.end() ? wxString() : keyAt->second;
    // The order matters: dots become dashes before slashes become dots, otherwise the new dots
    // would be changed too. A key a.b/c gives a-b.c and so the file com.a-b.c.plist.
    key.Replace(".", "-");
    key.Replace("/", ".");
    if (key.empty())
        return found;
    wxFileName path(SiteClientRoots(groupOf(site)).home(wxString::Format("Library/Preferences/com.%s.plist", key)));
    path.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    if (!path.FileExists())
        return found;
    wxString value = readSitePreference(path.GetFullPath(), "HandsHistoryDir");
    if (value.empty())
        return found;
    if (value.EndsWith("/"))
        value.RemoveLast();
    if (wxDir::Exists(value))
        found.add(value);
    return found;
}

wxString EvenBetOptions::readSitePreference(const wxString& path, const wxString& key)
{
    std::string bytes;
    if (!readWholeFile(path, bytes).empty())
        return wxString();
    const std::string wanted = key.ToStdString(wxConvUTF8);
    if (!looksLikeXmlOrBinary(bytes))
    {
        std::string value;
        bool isString = false;
        TextPlist reader(bytes);
        // Both results are needed: the text must parse, and the key must hold a plain word.
        if (!reader.lookup(wanted, value, isString) || !isString)
            return wxString();
        return wxString::FromUTF8(value.data(), value.size());
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // root was set to null beforehand, so a failed parse is noticed here.
    if (!root)
        return wxString();
    wxString result;
    if (plist_get_node_type(root) == PLIST_DICT)
    {
        plist_t node = plist_dict_get_item(root, wanted.c_str());
        if (node && plist_get_node_type(node) == PLIST_STRING)
        {
            char* text = nullptr;
            plist_get_string_val(node, &text);
            if (text)
            {
                // The text is a separate copy made by libplist, so it is converted first and then
                // freed here.
                result = wxString::FromUTF8(text);
                free(text);
            }
        }
    }
    // Releases the whole tree, including the node taken from it, which is why the result is copied
    // out before.
    plist_free(root);
    return result;
}

Array<wxPoint> EvenBetOptions::centerPoints(int site, int size, const wxString& name)
{
    const Array<wxPoint> points = SiteOptions::centerPoints(site, size, name);
    if (points.getCount() > 0)
        return points;
    // The fallback depends on the size alone; the name only matters for the configured points.
    return SiteSeatPoints::parse(builtInCenterPoints(size));
}

wxString EvenBetOptions::builtInCenterPoints(int size)
{
    switch (size)
    {
    case 2:
        return "699,257|93,257";
    case 6:
        return "595,101|699,257|556,391|226,390|93,257|211,103";
    case 8:
        return "593,98|693,201|692,297|565,392|249,388|102,301|96,202|200,100";
    // Sizes without a case of their own also get this nine-seat set, so a request for 4 returns
    // nine points.
    default:
        return "586,101|696,202|696,305|576,389|405,418|224,389|94,303|115,202|213,104";
    }
}

void EvenBetOptions::installFinderOptions()
{
    static std::once_flag once;
    // Every site constructor comes through here, and call_once lets the assignment happen a single
    // time even if several threads arrive together.
    std::call_once(once, [] {
        EvenBetFinderOptions options;
        options.siteName = &finderSiteName;
        options.centerPoints = &finderCenterPoints;
        options.preferredSeat = &finderPreferredSeat;
        setEvenBetFinderOptions(options);
    });
}
