// The directory list: the system and program folders it refuses, the nesting and
// duplicate checks with their log lines and the conflict message, the signal after each
// change by the user, Auto Detect through an owner's override, and the file mode that
// remembers the chosen folder under the chooser's title.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnDirList.h"
#include "Support/LoggedUserFolder.h"

namespace
{
using Names = std::vector<wxString>;

// Takes a braced list, so a test can write its folders inline; the order and any duplicates are
// kept, which the validation tests depend on.
Array<wxString> arrayOf(std::initializer_list<wxString> names)
{
    Array<wxString> list;
    for (const wxString& name : names)
        list.add(name);
    return list;
}

// Copies into a std::vector, so that expectations can compare whole lists, order included, with
// ==.
Names plain(const Array<wxString>& list)
{
    return Names(list.begin(), list.end());
}

// An owner's list: Auto Detect answers what the test put in `detected`.
class OwnerDirList : public vnDirList
{
public:
    // The third argument decides whether the list has an Auto Detect button: it is true here, and
    // the first test passes false to a bare vnDirList and finds no such button.
    explicit OwnerDirList(wxWindow* parent, bool fileMode = false)
        : vnDirList(parent, wxID_ANY, true, fileMode, wxString(), wxString())
    {
        // The list listens to its own signal, so each change that is announced ends up in
        // `stored`.
        slots.addSlot(sigChanged.connect(new Slot_1_MemFunc<OwnerDirList, vnDirList*>(&sigChanged, this,
                                                                                      &OwnerDirList::dirListChange)));
    }
    // This version finds nothing and only records the call; DetectingDirList overrides it again to
    // return folders.
    Array<wxString> autoDetect(bool interactive) override
    {
        calls.push_back(interactive);
        return arrayOf({});
    }
    // Takes a snapshot of the directories at the moment of the signal. The size of `stored` is
    // therefore the number of signals, and its last entry is what a listener would have read.
    void dirListChange(vnDirList* list)
    {
        EXPECT_EQ(list, this);
        stored.push_back(plain(list->getDirectories()));
    }
    // Reads the texts from the list box itself rather than from getDirectories(), so a test can
    // compare the two and notice when the display and the data drift apart.
    Names rows() const
    {
        Names texts;
        for (unsigned i = 0; i < getListBox()->GetCount(); ++i)
            texts.push_back(getListBox()->GetString(i));
        return texts;
    }

    // The interactive flag of each autoDetect call: false when Add looks for a folder to start at,
    // true when the Auto Detect button is pressed.
    std::vector<bool> calls;
    std::vector<Names> stored;
    SlotContainer slots;
};

// Hands out `detected` unchecked, with banned, nested or repeated folders left in, so the
// filtering seen in the tests is the list's own work.
class DetectingDirList : public OwnerDirList
{
public:
    using OwnerDirList::OwnerDirList;
    Array<wxString> autoDetect(bool interactive) override
    {
        calls.push_back(interactive);
        Array<wxString> list;
        for (const wxString& folder : detected)
            list.add(folder);
        return list;
    }
    Names detected;
};

// The parts of a message dialog request that the tests compare, copied because the request is only
// a reference inside the hook.
struct Box
{
    wxString message;
    wxString caption;
    int style = 0;
    bool allowOptOut = false;
};
} // namespace

// Scripts the folder chooser, the file chooser and the message dialog, so no test waits for a
// user. The hooks are global and their lambdas capture this fixture, so afterClose must put the
// previous ones back before the fixture is destroyed.
class GuiDirList : public ControlFrameFixture
{
protected:
    GuiDirList()
        : ControlFrameFixture({.title = "directory list", .at = {40, 40}, .size = {420, 260}})
    {
    }
    void beforeFrame() override
    {
        // The user's XDG folders, as xdg-user-dirs writes them, in a configuration folder of
        // the test's own; the banned list is built from them by the first list made.
        m_xdg = m_log.path() + "/xdg";
        wxFileName::Mkdir(m_xdg, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_home = wxFileName::GetHomeDir();
        if (m_writeUserDirs)
            TestSupport::writeFile(m_xdg + "/user-dirs.dirs",
                               "XDG_DESKTOP_DIR=\"$HOME/Desk Top\"\nXDG_DOCUMENTS_DIR=\"/srv/papers\"\n"
                               "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
        // The value is copied into a string because the pointer from getenv may become invalid
        // once setenv changes the variable.
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        if (previous)
            m_previousXdg = previous;
        setenv("XDG_CONFIG_HOME", m_xdg.utf8_str(), 1);
        // Each call uses up one answer from the front of `dirAnswers`; with none left it returns
        // false, which is how a test plays a cancelled chooser.
        m_previousDir = vnDirList::setDirChooser([this](wxWindow*, const wxString& message, const wxString& start,
                                                        wxString& chosen) {
            dirRequests.push_back({message, start});
            if (dirAnswers.empty())
                return false;
            chosen = dirAnswers.front();
            dirAnswers.erase(dirAnswers.begin());
            return true;
        });
        // Unlike the folder answers, `fileAnswer` is not used up and serves each call until the
        // test changes it. The paths are handed over even when `fileConfirm` is false, so a cancel
        // also checks that the list ignores what the chooser filled in.
        m_previousFile = vnDirList::setFileChooser([this](wxWindow*, const wxString& title, const wxString& entry,
                                                          const wxString& wildcard, Array<wxString>& chosen) {
            fileRequests.push_back({title, entry, wildcard});
            for (const wxString& path : fileAnswer)
                chosen.add(path);
            return fileConfirm;
        });
        // Records the request and answers OK at once; a real modal box would block the test.
        m_previousBox = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back({request.message, request.caption, request.style, request.allowOptOut});
            return wxOK;
        });
    }
    // An empty saved value stands for a variable that was not set. One that was set but empty also
    // ends up unset, which the XDG rules treat alike.
    void afterClose() override
    {
        vnDirList::setDirChooser(m_previousDir);
        vnDirList::setFileChooser(m_previousFile);
        CoreHooks::setMessageDialog(m_previousBox);
        if (m_previousXdg.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_previousXdg.c_str(), 1);
    }
    // Makes the list fill the panel. The panel owns it as its parent window, so the returned
    // pointer must not be deleted by the test.
    template <class List = OwnerDirList>
    List* makeList(bool fileMode = false)
    {
        auto* list = new List(m_panel, fileMode);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        m_panel->SetSizer(sizer);
        m_panel->Layout();
        return list;
    }
    // Sends the click straight to the button's handler, from where a command event travels up to
    // the list. ProcessEvent is synchronous, so the effects can be checked as soon as this
    // returns. A failed ASSERT leaves only this function, not the test.
    static void press(vnDirList* list, int id)
    {
        wxWindow* button = list->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Adds the folder through the Add button as the user would.
    void add(vnDirList* list, const wxString& folder)
    {
        // Queued before the press because the chooser hook runs inside it.
        dirAnswers.push_back(folder);
        press(list, vnDirList::ID_ADD);
    }
    std::vector<wxString> logged() { return m_log.logged("vnDirList"); }

    struct DirRequest
    {
        wxString message;
        wxString start;
    };
    struct FileRequest
    {
        wxString title;
        wxString entry;
        wxString wildcard;
    };
    TestSupport::LoggedUserFolder m_log;
    // Read by beforeFrame, so a derived fixture has to change it in its constructor; setting it in
    // a test body is too late.
    bool m_writeUserDirs = true;
    wxString m_xdg;
    wxString m_home;
    Names dirAnswers;
    std::vector<DirRequest> dirRequests;
    Names fileAnswer;
    bool fileConfirm = true;
    std::vector<FileRequest> fileRequests;
    std::vector<Box> boxes;

private:
    std::string m_previousXdg;
    vnDirList::DirChooserFn m_previousDir;
    vnDirList::FileChooserFn m_previousFile;
    CoreHooks::MessageDialogFn m_previousBox;
};

TEST_F(GuiDirList, TheButtonsAndTheBannedFolders)
{
    OwnerDirList* list = makeList();
    // GetLabel keeps the mnemonic ampersands, so they belong to the expected texts.
    for (const auto& [id, label] : {std::pair{vnDirList::ID_ADD, "&Add"}, std::pair{vnDirList::ID_REMOVE, "&Remove"},
                                    std::pair{vnDirList::ID_AUTODETECT, "Auto D&etect"}})
    {
        auto* button = dynamic_cast<wxButton*>(list->FindWindow(id));
        ASSERT_NE(button, nullptr) << label;
        EXPECT_EQ(button->GetLabel(), label);
    }
    auto* plainList = new vnDirList(m_panel, wxID_ANY, false, false, wxString(), wxString());
    EXPECT_EQ(plainList->FindWindow(vnDirList::ID_AUTODETECT), nullptr);

    // The program's folder, the user data folder, the XDG Documents, Desktop and Downloads
    // folders and the root, in that order; nothing for a folder that has no Linux form.
    struct Paths : wxStandardPaths
    {
    };
    // The constructor of wxStandardPaths is protected; the empty derived struct makes an instance
    // possible.
    const wxString program = wxFileName(Paths().GetExecutablePath()).GetPath();
    wxString user = Options::getUserDirectory();
    // The banned list holds the folder without its trailing slash. The length check keeps a bare
    // "/" from becoming empty.
    if (user.length() > 1 && user.EndsWith("/"))
        user.RemoveLast();
    const Names banned{program, user, "/srv/papers", m_home + "/Desk Top", m_home + "/Fetched", "/"};
    EXPECT_EQ(plain(vnDirList::getBannedDirs()), banned);
}

// Without the XDG file the folders of those names in the home folder stand in.
class GuiDirListWithoutUserDirs : public GuiDirList
{
protected:
    GuiDirListWithoutUserDirs() { m_writeUserDirs = false; }
};

TEST_F(GuiDirListWithoutUserDirs, TheHomeFoldersStandIn)
{
    makeList();
    const Array<wxString> banned = vnDirList::getBannedDirs();
    // An ASSERT, because the indexing below needs the entries to exist.
    ASSERT_EQ(banned.getCount(), 6);
    EXPECT_EQ(banned[2], m_home + "/Documents");
    EXPECT_EQ(banned[3], m_home + "/Desktop");
    EXPECT_EQ(banned[4], m_home + "/Downloads");
    EXPECT_EQ(std::find(banned.begin(), banned.end(), m_home), banned.end()) << "the home folder itself is allowed";
}

TEST_F(GuiDirList, BannedFoldersAreRefusedSilentlyAndFoldersInsideThemAccepted)
{
    OwnerDirList* list = makeList();
    for (const wxString& banned : vnDirList::getBannedDirs())
    {
        add(list, banned);
        EXPECT_TRUE(list->rows().empty()) << banned;
    }
    EXPECT_TRUE(list->stored.empty()) << "a refusal changes nothing";
    EXPECT_TRUE(boxes.empty()) << "and shows nothing";
    const std::vector<wxString> lines = logged();
    // These two lines are searched for, not the whole log compared, since the program and user
    // folders differ between machines.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "isValid: Banned dir:/"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "isValid: Banned dir:" + m_home + "/Desk Top"), lines.end());

    // Both folders lie inside banned ones, and every absolute path lies inside the banned "/", so
    // a ban must match the folder exactly and not as a prefix.
    add(list, m_home + "/Desk Top/hands");
    add(list, "/srv/papers/poker");
    EXPECT_EQ(list->rows(), (Names{m_home + "/Desk Top/hands", "/srv/papers/poker"}));
    EXPECT_EQ(list->stored.size(), 2u) << "one signal per added folder";
    EXPECT_EQ(list->stored.back(), list->rows());
}

TEST_F(GuiDirList, NestedAndDuplicateFoldersAreRefused)
{
    OwnerDirList* list = makeList();
    list->setDirectories(arrayOf({"/x", "/Users/u/Hands"}), false);
    add(list, "/x");
    add(list, "/x/");
    add(list, "/x/y");
    EXPECT_EQ(list->rows(), (Names{"/x", "/Users/u/Hands"}));
    const std::vector<wxString> lines = logged();
    // The duplicate check compares the text as given, so "/x/" passes it against "/x". The nesting
    // check compares with a slash at the end: "/x/" matches "/x/", and "/x/y/" begins with "/x/".
    EXPECT_EQ(lines, (std::vector<wxString>{"isValid: Duplicate dir:/x", "isValid: Invalid dir:/x/ conflicts with /x/",
                                            "isValid: Invalid dir:/x/y/ conflicts with /x/"}))
        << "/x/ is refused by the nesting check, not as a duplicate";

    // With the closing slash "/xy/" does not begin with "/x/", so a sibling that merely shares the
    // first letters is no conflict.
    add(list, "/xy");
    add(list, "/Users/u/hands");
    EXPECT_EQ(list->rows(), (Names{"/x", "/Users/u/Hands", "/xy", "/Users/u/hands"})) << "case counts";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(list->stored.size(), 2u);
}

TEST_F(GuiDirList, AFolderHoldingListedOnesIsAcceptedWithTheConflictMessage)
{
    OwnerDirList* list = makeList();
    list->setDirectories(arrayOf({"/x/a"}), false);
    add(list, "/x");
    EXPECT_EQ(list->rows(), (Names{"/x/a", "/x"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "To optimize imports, directory:/x/a should be removed due to conflict with /x");
    EXPECT_EQ(boxes[0].caption, "Directory Conflict");
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_INFORMATION);
    EXPECT_TRUE(boxes[0].allowOptOut);
    // The conflict is logged as invalid although the folder is accepted; the log line alone does
    // not mean a refusal.
    EXPECT_EQ(logged(), std::vector<wxString>{"isValid: Invalid dir:/x/ conflicts with /x/a/"});

    // /x/a/b and /x listed: /x/a first names /x/a/b, then is refused because of /x.
    boxes.clear();
    list->setDirectories(arrayOf({"/x/a/b", "/x"}), false);
    add(list, "/x/a");
    EXPECT_EQ(list->rows(), (Names{"/x/a/b", "/x"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "To optimize imports, directory:/x/a/b should be removed due to conflict with /x/a");
    // Still the one signal from adding "/x": the refused "/x/a" showed its message but changed
    // nothing.
    EXPECT_EQ(list->stored.size(), 1u);
}

TEST_F(GuiDirList, AddStartsAtTheSelectionOrTheFirstDetectedFolder)
{
    DetectingDirList* list = makeList<DetectingDirList>();
    list->detected = {"/detected/one", "/detected/two"};
    // No answer is queued, so the chooser returns false.
    press(list, vnDirList::ID_ADD); // cancelled
    ASSERT_EQ(dirRequests.size(), 1u);
    EXPECT_EQ(dirRequests[0].message, "Choose Directory");
    EXPECT_EQ(dirRequests[0].start, "/detected/one");
    // Add asked for detection once, and not interactively, just to find the starting folder.
    EXPECT_EQ(list->calls, std::vector<bool>{false});
    EXPECT_TRUE(list->rows().empty());
    EXPECT_TRUE(list->stored.empty()) << "a cancelled chooser changes nothing";

    list->setDirectories(arrayOf({"/p/q", "/r"}), false);
    // Index 1 is "/r", which differs from both the first row and the detected folders, so the
    // start checked below can only come from the selection.
    list->getListBox()->SetSelection(1);
    add(list, "/s");
    EXPECT_EQ(dirRequests.back().start, "/r");
    EXPECT_EQ(list->calls.size(), 1u) << "a selection needs no detection";
    EXPECT_EQ(list->stored, (std::vector<Names>{{"/p/q", "/r", "/s"}}));

    list->detected.clear();
    // With no selection and nothing detected the start is empty, although the list has rows.
    list->getListBox()->SetSelection(wxNOT_FOUND);
    press(list, vnDirList::ID_ADD);
    EXPECT_EQ(dirRequests.back().start, "");
}

TEST_F(GuiDirList, RemoveAutoDetectAndReplacing)
{
    DetectingDirList* list = makeList<DetectingDirList>();
    list->setDirectories(arrayOf({"/a", "/b", "/c"}), false);
    EXPECT_TRUE(list->stored.empty()) << "setDirectories never signals";
    list->getListBox()->SetSelection(wxNOT_FOUND);
    press(list, vnDirList::ID_REMOVE);
    EXPECT_EQ(list->rows(), (Names{"/a", "/b", "/c"}));
    EXPECT_TRUE(list->stored.empty()) << "nothing selected: nothing";
    list->getListBox()->SetSelection(1);
    press(list, vnDirList::ID_REMOVE);
    EXPECT_EQ(list->rows(), (Names{"/a", "/c"}));
    EXPECT_EQ(list->stored, (std::vector<Names>{{"/a", "/c"}}));

    // Detection validates: the banned root and the duplicate go, from rows and list alike.
    list->detected = {"/d", "/", "/e", "/d", "/e/f"};
    press(list, vnDirList::ID_AUTODETECT);
    EXPECT_EQ(list->calls, std::vector<bool>{true});
    // Traced in order: "/d" is taken, "/" is banned, "/e" is taken, the second "/d" is a duplicate
    // and "/e/f" lies inside "/e". The earlier "/a" and "/c" are replaced, not added to.
    EXPECT_EQ(list->rows(), (Names{"/d", "/e"}));
    EXPECT_EQ(plain(list->getDirectories()), list->rows());
    EXPECT_EQ(list->stored.back(), list->rows());

    // An empty detection empties the list and still signals.
    list->detected.clear();
    press(list, vnDirList::ID_AUTODETECT);
    EXPECT_TRUE(list->rows().empty());
    // One signal each for the removal, the detection and the empty detection.
    EXPECT_EQ(list->stored.size(), 3u);
    EXPECT_TRUE(list->stored.back().empty());

    // Without validation everything is taken; the list handed out is a copy.
    list->setDirectories(arrayOf({"/", "/z", "/z"}), false);
    EXPECT_EQ(list->rows(), (Names{"/", "/z", "/z"}));
    Array<wxString> copy = list->getDirectories();
    copy[0] = "changed";
    EXPECT_EQ(plain(list->getDirectories()), (Names{"/", "/z", "/z"}));
    // The same three folders with validation on: "/" is banned and the second "/z" is a duplicate,
    // which leaves one.
    list->setDirectories(arrayOf({"/", "/z", "/z"}), true);
    EXPECT_EQ(list->rows(), Names{"/z"});
    EXPECT_EQ(plain(list->getDirectories()), Names{"/z"});
    // The count has not moved, so setDirectories stays silent with validation as well as without.
    EXPECT_EQ(list->stored.size(), 3u);
}

TEST_F(GuiDirList, FileModeTakesTheChosenFilesAndRemembersTheirFolder)
{
    OwnerDirList* list = makeList(true);
    fileAnswer = {"/h/a.txt", "/h/b.txt"};
    press(list, vnDirList::ID_ADD);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, "Choose File(s)");
    EXPECT_EQ(fileRequests[0].wildcard, "All Files (*.*)|*.*");
    // Nothing has been remembered under this title yet.
    EXPECT_EQ(fileRequests[0].entry, "");
    EXPECT_EQ(list->getTitle(), "Choose File(s)");
    EXPECT_EQ(list->rows(), (Names{"/h/a.txt", "/h/b.txt"}));
    EXPECT_EQ(list->stored.size(), 1u) << "once per confirmed choice";
    EXPECT_EQ(Options::getString("Directories", "Choose File(s)", wxString(), wxString()), "/h/*");
    EXPECT_TRUE(dirRequests.empty());

    // No checks in file mode; the remembered entry starts the next choice.
    fileAnswer = {"/h/a.txt", "/"};
    press(list, vnDirList::ID_ADD);
    EXPECT_EQ(fileRequests[1].entry, "/h/*");
    // The new files are appended to the earlier ones; the repeated "/h/a.txt" and the root, both
    // refused in folder mode, are taken.
    EXPECT_EQ(list->rows(), (Names{"/h/a.txt", "/h/b.txt", "/h/a.txt", "/"}));
    EXPECT_EQ(list->stored.size(), 2u);

    // A name without a folder leaves only the asterisk; a cancel or an empty choice nothing.
    fileAnswer = {"plain.txt"};
    press(list, vnDirList::ID_ADD);
    EXPECT_EQ(Options::getString("Directories", "Choose File(s)", wxString(), wxString()), "*");
    // `fileAnswer` still holds "plain.txt", so this press would add a sixth row if the cancel were
    // not respected.
    fileConfirm = false;
    press(list, vnDirList::ID_ADD);
    fileConfirm = true;
    fileAnswer.clear();
    press(list, vnDirList::ID_ADD);
    // Three confirmed choices with files in them signalled; the cancel and the empty choice did
    // not. The rows are 2 + 2 + 1 = 5.
    EXPECT_EQ(list->stored.size(), 3u);
    EXPECT_EQ(list->rows().size(), 5u);
}
