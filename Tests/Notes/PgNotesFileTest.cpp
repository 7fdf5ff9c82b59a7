/*
 * Exports notes to a file and imports them again, comparing the exact text written and the
 * database state afterwards. Players and hands are switched on separately for an export. An import
 * creates players it does not know but needs hands to be stored already, puts imported text in
 * front of what is there, and reports through its return value and a list of errors. The files lie
 * in a temporary folder held by the fixture object, so each test has its own.
 */
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "PgNotesFixture.h"

class PgNotesFile : public PgNotesFixture
{
protected:
    NotesManager& notes() { return NotesManager::m_inst; }
    wxString file(const char* name) const { return m_dir.path() + "/" + name; }
    std::string read(const wxString& path) { return text(wxReadFile(path)); }
    // The export encodes the whole stored document, not the text the user typed, so the expected
    // value is built from the note column.
    static std::string b64(const wxString& note) { return text(vnxBase64Encode(Buffer(note))); }
    TestSupport::TempDir m_dir;
};

TEST_F(PgNotesFile, TwoPlayerNotesAreWrittenInTheFixedLayout)
{
    // Zed has the lower id and gets his note first, yet Amy is expected first in the file. Output
    // in the order of insertion would fail the comparison.
    addPlayer(1, 2, "Zed");
    addPlayer(2, 2, "Amy");
    wxString error;
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, "Zed", 7, "z", error));
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, "Amy", 0, "a", error));
    // The save turns "a" and "z" into rich-text documents, so the stored form is read back by
    // player id before it is compared.
    const wxString amy = wxString::FromUTF8(scalar("SELECT note FROM notes WHERE id_x=2"));
    const wxString zed = wxString::FromUTF8(scalar("SELECT note FROM notes WHERE id_x=1"));
    ASSERT_TRUE(notes().exportNotes("Main", file("both.vn4notes"), true, true));
    const std::string expected = "{ \"VN4.Notes\": {\n"
                                 "  \"players\": [\n"
                                 "    { \"site\": 2, \"name\": \"Amy\", \"color\": 0, \"note64\": \"" +
                                 b64(amy) +
                                 "\" },\n"
                                 "    { \"site\": 2, \"name\": \"Zed\", \"color\": 7, \"note64\": \"" +
                                 b64(zed) +
                                 "\" }\n"
                                 "  ],\n"
                                 "  \"hands\": [\n"
                                 "  ]\n"
                                 "} }\n";
    EXPECT_EQ(expected, read(file("both.vn4notes")));
    ASSERT_TRUE(notes().exportNotes("Main", file("none.vn4notes"), false, false));
    // With both sections off the frame is still written, with an empty line in the place of the
    // sections. A section that is switched on but has no entries keeps its empty array, as the
    // next export shows.
    EXPECT_EQ("{ \"VN4.Notes\": {\n\n} }\n", read(file("none.vn4notes")));
    ASSERT_TRUE(notes().exportNotes("Main", file("hands.vn4notes"), false, true));
    EXPECT_EQ("{ \"VN4.Notes\": {\n  \"hands\": [\n  ]\n} }\n", read(file("hands.vn4notes")));
}

TEST_F(PgNotesFile, OddNamesAndHandNumbersSurviveExportAndImport)
{
    // These hold a quote and a backslash, which JSON must escape, and the name also has an
    // ampersand.
    const std::string name = "Q\"u&o\\te";
    const std::string hand = "12\"3\\";
    addPlayer(1, 2, name);
    addHand(5, 2, hand, true);
    const wxString note = wxString::FromUTF8("na\xC3\xAFve \xE2\x99\xA5");
    wxString error;
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, wxString::FromUTF8(name), 4, note, error));
    ASSERT_TRUE(notes().setHandNote(connection(), 2, wxString::FromUTF8(hand), true, "hand note", error));
    ASSERT_TRUE(notes().exportNotes("Main", file("odd.vn4notes"), true, true));
    const std::string written = read(file("odd.vn4notes"));
    // The name is escaped twice: quote and ampersand become entities, then the backslash is
    // doubled for JSON. The hand number gets the JSON escapes alone, so its quote is written with
    // a backslash. The import has to undo each in its own way.
    EXPECT_NE(std::string::npos, written.find("\"name\": \"Q&quot;u&amp;o\\\\te\"")) << written;
    EXPECT_NE(std::string::npos, written.find("\"handno\": \"12\\\"3\\\\\", \"tournament\": true")) << written;

    // The player goes as well, so the import has to create it again from the file. The hand row
    // stays, because an import refuses a note whose hand is not stored.
    exec("DELETE FROM notes");
    exec("DELETE FROM player");
    Array<wxString> errors;
    ASSERT_TRUE(notes().importNotes("Main", file("odd.vn4notes"), errors)) << (errors.getCount() ? text(errors[0]) : "");
    EXPECT_EQ(name, scalar("SELECT player_name FROM player"));
    int rating = 0;
    wxString stored;
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, wxString::FromUTF8(name), rating, stored));
    EXPECT_EQ(4, rating);
    EXPECT_EQ(text(note), plain(stored));
    ASSERT_TRUE(notes().getHandNote(connection(), 2, wxString::FromUTF8(hand), true, stored));
    EXPECT_EQ("hand note", plain(stored));

    // A second import places the file's notes in front of the stored ones again.
    ASSERT_TRUE(notes().importNotes("Main", file("odd.vn4notes"), errors));
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, wxString::FromUTF8(name), rating, stored));
    // The file's text is added even when the same text is already stored, so importing one file
    // twice doubles the note. The rating stays at 4.
    EXPECT_EQ(text(note) + "\n" + text(note), plain(stored));
    EXPECT_EQ(4, rating);
}

TEST_F(PgNotesFile, ImportReportsWhatItCouldNotTake)
{
    // A null error means that none is expected. An entry with missing keys is passed over and the
    // import still succeeds, but a hand that is not in the database makes it return false.
    const struct
    {
        const char* name;
        const char* content;
        const char* error;
        bool result;
    } cases[] = {
        {"not JSON", "this is { not json", "Error parsing file", false},
        {"no root member", "{ \"Other\": {} }", "Not a valid VN4 Notes file", false},
        {"a hand not stored", "{ \"VN4.Notes\": { \"hands\": [ { \"site\": 2, \"handno\": \"42\", \"tournament\": false, "
                              "\"note\": \"x\" } ] } }",
         "Hand #42 does not exist.", false},
        {"entries without their keys are skipped",
         "{ \"VN4.Notes\": { \"players\": [ { \"name\": \"a\" }, { \"site\": 2, \"name\": \"nocolor\" } ], \"hands\": "
         "[ { \"site\": 2, \"handno\": \"1\" } ] } }",
         nullptr, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(wxWriteFile(file("in.vn4notes"), wxString::FromUTF8(c.content)));
        Array<wxString> errors;
        EXPECT_EQ(c.result, notes().importNotes("Main", file("in.vn4notes"), errors));
        if (c.error)
        {
            ASSERT_EQ(1, errors.getCount());
            EXPECT_EQ(c.error, text(errors[0]));
        }
        else
            EXPECT_EQ(0, errors.getCount());
    }
    // None of the files made a player: "a" has no site, and "nocolor" has neither a colour nor a
    // note. One of the two is enough, as "New One" below is taken with a note and no colour.
    EXPECT_EQ("0", scalar("SELECT count(*) FROM player"));

    // A player entry with colour 0 and no text still resets the rating; the plain "note"
    // member is read too.
    addPlayer(1, 2, "Rated");
    wxString error;
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, "Rated", 5, "kept", error));
    ASSERT_TRUE(wxWriteFile(file("reset.vn4notes"),
                            "{ \"VN4.Notes\": { \"players\": [ { \"site\": 2, \"name\": \"Rated\", \"color\": 0 }, "
                            "{ \"site\": 2, \"name\": \"New One\", \"note\": \"plain\" } ] } }"));
    Array<wxString> errors;
    ASSERT_TRUE(notes().importNotes("Main", file("reset.vn4notes"), errors));
    // Starts at a value that is in neither the file nor the database, so the 0 below must come
    // from the read.
    int rating = 9;
    wxString stored;
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "Rated", rating, stored));
    EXPECT_EQ(0, rating);
    // The entry had a colour but no text: the rating went from 5 to 0 and the stored text was left
    // as it was.
    EXPECT_EQ("kept", plain(stored));
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "new one", rating, stored));
    EXPECT_EQ("plain", plain(stored));
}

TEST_F(PgNotesFile, AFileThatCannotBeWrittenFailsTheExport)
{
    // The export does not create missing folders; it returns false.
    EXPECT_FALSE(notes().exportNotes("Main", m_dir.path() + "/missing/folder/x.vn4notes", true, true));
    // A database that cannot be read: no file that looks complete.
    EXPECT_FALSE(notes().exportNotes("NoSuchDatabase", file("x.vn4notes"), true, true));
    EXPECT_FALSE(wxFileExists(file("x.vn4notes")));
}
