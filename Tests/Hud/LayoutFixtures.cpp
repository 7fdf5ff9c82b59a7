/*
 * Writes layout files in the record forms of versions 1007 to 1029 and sets up the application
 * folder that tests load from. The writers pass their version and a lambda to writeLayoutFile,
 * which serializes into memory and then saves the bytes. Helpers append fields in stream order, so
 * a call's place in the code is the field's place in the file, and many counts are literals
 * written ahead of the records they announce. Moving a field, or adding a record without raising
 * its count, shifts what a reader gets from there on.
 */
#include "LayoutFixtures.h"

#include <unistd.h>

#include <wx/filefn.h>
#include <wx/mstream.h>

#include "Core/FileFunctions.h"
#include "Core/Serialize.h"

namespace LayoutFixtures
{
Folders::Folders()
{
    // The old directory is read before the option changes, as the destructor puts this value back.
    // "Data" is made before hudFolder(), because wxMkdir creates one level at a time.
    m_previousApp = Options::getAppDirectory();
    Options::setAppDirectory(m_app.path());
    wxMkdir(m_app.path() + "/Data");
    wxMkdir(hudFolder());
}

Folders::~Folders()
{
    // A destructor's body runs before the members are destroyed, so the option stops naming
    // m_app's path while m_app still exists.
    Options::setAppDirectory(m_previousApp);
}

// Links the source tree's folders instead of copying them, so a write through these paths would
// change the real catalogue. It relies on the "Data" folder made by the constructor.
void Folders::linkShippedCatalogue()
{
    for (const char* folder : {"Stats", "Reports"})
    {
        const std::string source = std::string(VN_SOURCE_DIR) + "/Data/" + folder;
        // Copied into a std::string because the buffer from utf8_str() lasts only until the end of
        // the statement.
        const std::string target = std::string((m_app.path() + "/Data/" + folder).utf8_str());
        symlink(source.c_str(), target.c_str());
    }
}

wxString Folders::hudFolder() const
{
    return m_app.path() + "/Data/Hud";
}

// The stored name is the whole content: no groups or layouts follow it. The export header replaces
// the default one that the other writers use.
void Folders::addShippedProfile(const wxString& fileName, const wxString& stored)
{
    writeLayoutFile(hudFolder() + "/" + fileName, 1029, [&](wxSerialize& s) { s.WriteString(stored); },
                    "VN4.Hud.Layout.Export");
}

bool writeLayoutFile(const wxString& path, uint32_t version, const std::function<void(wxSerialize&)>& write,
                     const wxString& header)
{
    wxMemoryOutputStream output;
    {
        // The block destroys the serializer before the buffer is read, so whatever it still puts
        // out at its end is counted too.
        wxSerialize stream(output, version, header, false);
        write(stream);
    }
    const wxStreamBuffer* buffer = output.GetOutputStreamBuffer();
    // The length comes from the stream, since the buffer may be allocated larger than the bytes
    // written.
    return wxWriteFile(path, buffer->GetBufferStart(), uint32_t(output.GetSize()));
}

// The board has to stay last: writeCurrentLayout takes the first six entries as seats and leaves
// out index 6, (0, 0).
std::vector<wxRealPoint> cardPoints()
{
    return {{-0.5, -0.5}, {0.0, -0.6}, {0.5, -0.5}, {0.5, 0.5}, {0.0, 0.6}, {-0.5, 0.5}, {0.0, 0.0}};
}

namespace
{
// Shared by the item records of all versions here. Callers pass weight code 92 for the item named
// "Bold" and 90 for "Plain".
void font(wxSerialize& s, int size, const wxString& face, int weightCode)
{
    s.EnterObject();
    s.WriteInt(size);
    s.WriteInt(70);
    s.WriteString(face);
    s.WriteInt(90);
    s.WriteInt(weightCode);
    s << false;
    s.LeaveObject();
}

// A group of 1006 to 1008 with one statistic item.
void group1008(wxSerialize& s, uint32_t version, const wxString& name)
{
    s.EnterObject();
    s.WriteString(name);
    s.WriteInt(1);
    s.WriteString("|");
    s.WriteInt(2);
    s.WriteInt(2);
    s.WriteString(wxString());
    s.WriteString(wxString());
    s << true;
    s << uint32_t(0x00FF0000); // red without alpha
    s.WriteInt(10);
    s.EnterObject();
    s.WriteInt(1);
    s.EnterObject();
    s.WriteString("VPIP");
    s.WriteInt(1);
    s << uint32_t(0x0000FF00);
    s << uint32_t(0);
    s.WriteInt(1);
    s.WriteString("[");
    s.WriteString("]");
    s.WriteInt(0);
    s.WriteString(wxString());
    font(s, 150, "Geneva", 92);
    s.EnterObject();
    s.WriteInt(1);
    s.EnterObject();
    // The count of 1 and the object around the range are written either way. Version 1007 leaves
    // that object empty, while 1008 fills it with the bounds 10 and 20 and a colour.
    if (version == 1008)
    {
        s.WriteDouble(10);
        s.WriteDouble(20);
        s << uint32_t(0x000000FF);
    }
    s.LeaveObject();
    s.LeaveObject();
    s.LeaveObject();
    s.LeaveObject();
    // The group's positions of these files: a count and points, not read.
    s.EnterObject();
    s.WriteInt(1);
    s.WriteDouble(0.25);
    s.WriteDouble(0.25);
    s.LeaveObject();
    s.LeaveObject();
}

void key1008(wxSerialize& s, uint32_t version, const wxString& key, const wxString& group)
{
    s.EnterObject();
    s.WriteString(key);
    s.EnterObject();
    s.WriteInt(1);
    s.EnterObject();
    s.WriteString("Basic");
    s.WriteDouble(0.1);
    s.WriteDouble(-0.9);
    // A count: two pairs follow, (0.5, 0.5) and (0.6, 0.6).
    s.WriteInt(2);
    s.WriteDouble(0.5);
    s.WriteDouble(0.5);
    s.WriteDouble(0.6);
    s.WriteDouble(0.6);
    s.WriteInt(7);
    s.EnterObject();
    s.WriteInt(1);
    group1008(s, version, group);
    s.LeaveObject();
    s.LeaveObject();
    s.LeaveObject();
    s.LeaveObject();
}

// Ties a layout to its profile by name, so `profile` must repeat the name written in the profile
// record. Both counts come from the vectors, and an empty one gives a zero count with nothing
// after it.
void layoutRecord(wxSerialize& s, const wxString& key, const wxString& profile, const std::vector<wxRealPoint>& cards,
                  const std::vector<std::vector<wxRealPoint>>& groups)
{
    s.EnterObject();
    s.WriteString(key);
    s.WriteString(profile);
    s.WriteDouble(0.2);
    s.WriteDouble(-0.8);
    s.EnterObject();
    s.WriteInt(int(cards.size()));
    for (const wxRealPoint& p : cards)
    {
        s.WriteDouble(p.x);
        s.WriteDouble(p.y);
    }
    s.LeaveObject();
    s.EnterObject();
    s.WriteInt(int(groups.size()));
    for (const std::vector<wxRealPoint>& seats : groups)
    {
        s.EnterObject();
        s.WriteInt(int(seats.size()));
        for (const wxRealPoint& p : seats)
        {
            s.WriteDouble(p.x);
            s.WriteDouble(p.y);
        }
        s.LeaveObject();
    }
    s.LeaveObject();
    s.LeaveObject();
}

// An item in the record layout of version v.
void currentItem(wxSerialize& s, uint32_t v, const wxString& name, int size, const wxString& face, int weightCode)
{
    s.EnterObject();
    s.WriteString(name);
    s.WriteInt(1);
    // Both values are the same colour in two byte orders. Before 1012 red is the lowest byte and
    // the top byte is 0; from 1012 alpha 0x80 is on top, followed by red, green and blue.
    s << uint32_t(v >= 1012 ? 0x80102030 : 0x00302010); // red 0x10, green 0x20, blue 0x30
    s << uint32_t(0);
    s.WriteInt(2);
    s.WriteString("(");
    s.WriteString(")");
    s.WriteInt(512);
    s.WriteString("Popup");
    if (v >= 1010)
    {
        // From 1027 an integer takes the place of the older flag, so this is a change of type at
        // one position and not an added field.
        if (v >= 1027)
            s.WriteInt(3);
        else
            s << true;
        // The conditions follow the record's order, not the order of versions: the 1026 field
        // stands before those of 1023. For 1011 the block gives true, false, 2; for 1029 it gives
        // 3, 5, 50, false, 3, 3, 4, 1 and then the four fields of 1023.
        if (v >= 1028)
            s.WriteInt(5);
        if (v >= 1029)
            s.WriteInt(50);
        s << false;
        s.WriteInt(v <= 1011 ? 2 : 3);
        if (v >= 1012)
            s.WriteInt(3);
        if (v >= 1014)
            s.WriteInt(4);
        if (v >= 1026)
            s.WriteInt(1);
        if (v >= 1023)
        {
            s << false;
            s << uint32_t(0xFF00FF00);
            s << true;
            s << uint32_t(0);
        }
    }
    font(s, size, face, weightCode);
    s.EnterObject();
    s.WriteInt(1);
    s.EnterObject();
    s.WriteDouble(1);
    s.WriteDouble(2);
    s << uint32_t(v >= 1012 ? 0x40AABBCC : 0x00CCBBAA);
    s.LeaveObject();
    s.LeaveObject();
    s.LeaveObject();
}

// The platform mark exists from 1018 on; for older versions the argument is ignored.
void currentGroup(wxSerialize& s, uint32_t v, const wxString& name, const wxString& platform)
{
    s.EnterObject();
    s.WriteString(name);
    s.WriteInt(2);
    s.WriteString("/");
    s.WriteInt(3);
    s.WriteInt(4);
    s.WriteString("TTL:Stats\tPOP:Popup\n");
    s.WriteString("filter");
    s << false;
    s << uint32_t(v >= 1012 ? 0x7F010203 : 0x00030201);
    s.WriteInt(25);
    if (v >= 1013)
        s.WriteString("desc");
    if (v >= 1016)
        s.WriteInt(4);
    if (v >= 1018)
        s.WriteString(platform);
    if (v >= 1019)
        s.WriteInt(9);
    if (v >= 1023)
        s << uint32_t(0xFF00FFFF);
    s.EnterObject();
    // Has to match the number of currentItem calls below.
    s.WriteInt(3);
    currentItem(s, v, "Bold", 8, "Tahoma", 92);
    currentItem(s, v, "Plain", 9, "Tahoma", 90);
    currentItem(s, v, "Odd", 9, "Comic Sans", 90);
    s.LeaveObject();
    s.LeaveObject();
}
}

bool write1007(const wxString& path)
{
    return writeLayoutFile(path, 1007, [](wxSerialize& s) {
        // In this version the count of keys stands directly after the header, without the
        // enclosing object that later versions put around it.
        s.WriteInt(3);
        key1008(s, 1007, "PokerStars - 6 max - Tournament", "Main");
        key1008(s, 1007, "PokerStars - 6 max", "Other");
        key1008(s, 1007, "Party - 9 max", "Ignored");
    });
}

bool write1009to1010(const wxString& path, uint32_t version)
{
    return writeLayoutFile(path, version, [version](wxSerialize& s) {
        s.EnterObject();
        s.WriteInt(1);
        s.EnterObject();
        s.WriteString("Cash - Old");
        s.WriteInt(1);
        s.EnterObject();
        s.WriteString("G");
        s.WriteInt(1);
        s.WriteString(wxString());
        s.WriteInt(0);
        s.WriteInt(2);
        s.WriteString(wxString());
        s.WriteString(wxString());
        s << true;
        s.WriteInt(0x302010);
        s.WriteInt(0);
        s.EnterObject();
        s.WriteInt(1);
        s.EnterObject();
        s.WriteString("VPIP");
        s.WriteInt(1);
        s.WriteInt(0x0000FF);
        s.WriteInt(0);
        s.WriteInt(1);
        s.WriteString(wxString());
        s.WriteString(wxString());
        s.WriteInt(0);
        s.WriteString(wxString());
        // Only 1010 has these three fields, and they come between the last string and the font. A
        // 1009 item goes straight on to the font.
        if (version == 1010)
        {
            s << true;
            s << false;
            s.WriteInt(4);
        }
        font(s, 11, "Geneva", 90);
        s.EnterObject();
        s.WriteInt(1);
        s.EnterObject();
        s.WriteDouble(10);
        s.WriteDouble(20);
        s.WriteInt(0xFF0000);
        // Seven objects are closed here, from the inside out: range, range list, item, item list,
        // group, profile and profile list. The layouts start after them.
        s.LeaveObject();
        s.LeaveObject();
        s.LeaveObject();
        s.LeaveObject();
        s.LeaveObject();
        s.LeaveObject();
        s.LeaveObject();
        s.EnterObject();
        s.WriteInt(1);
        layoutRecord(s, "Party - 6 max", "Cash - Old", {{0.1, 0.1}}, {{{0.3, 0.3}}});
    });
}

bool writeCurrentLayout(const wxString& path, uint32_t version)
{
    return writeLayoutFile(path, version, [version](wxSerialize& s) {
        s.EnterObject();
        s.WriteInt(1);
        s.EnterObject();
        s.WriteString("Cash - Fonts");
        // Without the mark a reader could not tell the two groups apart by platform, so before
        // 1018 only "Win" is written and the count is 1.
        const bool marked = version >= 1018;
        s.WriteInt(marked ? 2 : 1);
        currentGroup(s, version, "Win", "win");
        if (marked)
            currentGroup(s, version, "Mac", "mac");
        s.LeaveObject();
        s.LeaveObject();
        s.EnterObject();
        s.WriteInt(1);
        const std::vector<wxRealPoint> cards = cardPoints();
        // All seven points go in as card positions, but the single group gets six, one for each
        // seat and none for the board.
        layoutRecord(s, "PokerStars - 6 max", "Cash - Fonts", cards,
                     {std::vector<wxRealPoint>(cards.begin(), cards.begin() + 6)});
    });
}
}
