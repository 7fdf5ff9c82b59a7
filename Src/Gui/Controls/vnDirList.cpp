/*
 * Keeps a list of folders, or of files in file mode, twice: as rows of a list box and in m_dirs,
 * which getDirectories copies out. Each change is made to both in the same order, so a row number
 * also serves as an index into the array. A folder picked by the user must pass isValid, which
 * checks it against a process-wide banned list, filled under a lock by the first instance, and
 * against the rows already there. The button handlers emit sigChanged after a change, while
 * setDirectories stays silent.
 */
#include "Gui/Controls/vnDirList.h"

#include <mutex>

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"

namespace
{
// Guards sm_bannedDirs. It is not recursive, so initBannedDirs and getBannedDirs, which both take
// it, must not call each other while holding it.
std::mutex g_bannedLock;

vnDirList::DirChooserFn& dirChooser()
{
    static vnDirList::DirChooserFn chooser;
    return chooser;
}

vnDirList::FileChooserFn& fileChooser()
{
    static vnDirList::FileChooserFn chooser;
    return chooser;
}

bool toolkitDirChooser(wxWindow* parent, const wxString& message, const wxString& start, wxString& chosen)
{
    wxDirDialog dialog(parent, message, start, wxDD_DEFAULT_STYLE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    chosen = dialog.GetPath();
    return true;
}

bool toolkitFileChooser(wxWindow* parent, const wxString& title, const wxString& entry, const wxString& wildcard,
                        Array<wxString>& chosen)
{
    wxFileDialog dialog(parent, title, wxString(), entry, wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& path : paths)
        chosen.add(path);
    return true;
}

// An instance of our own: the folders do not depend on the application object, which
// tools and tests may not have.
struct Paths : wxStandardPaths
{
};

// One of the user's XDG folders ("DOCUMENTS", "DESKTOP", "DOWNLOAD") as xdg-user-dir
// gives it, from the user-dirs.dirs file of the configuration home; without an entry the
// folder of that name in the home folder.
wxString xdgUserDir(const wxString& key, const wxString& fallback)
{
    const wxString home = wxFileName::GetHomeDir();
    wxString configHome;
    // A variable that is set but empty counts as unset; otherwise the file would be looked for
    // directly under the root.
    if (!wxGetEnv("XDG_CONFIG_HOME", &configHome) || configHome.empty())
        configHome = home + "/.config";
    wxTextFile file;
    const wxString path = configHome + "/user-dirs.dirs";
    if (wxFileName::FileExists(path) && file.Open(path))
    {
        const wxString prefix = "XDG_" + key + "_DIR=";
        for (size_t i = 0; i < file.GetLineCount(); ++i)
        {
            wxString line = file.GetLine(i);
            line.Trim(false).Trim(true);
            wxString value;
            if (!line.StartsWith(prefix, &value))
                continue;
            if (value.length() >= 2 && value.StartsWith("\"") && value.EndsWith("\""))
                value = value.Mid(1, value.length() - 2);
            // With the home folder /home/me, "$HOME/Docs" loses its first 5 characters and becomes
            // "/home/me/Docs".
            if (value.StartsWith("$HOME"))
                value = home + value.Mid(5);
            // Only an absolute path is accepted. After any other value the search goes on and may
            // end at the fallback.
            if (value.StartsWith("/"))
                return value;
        }
    }
    return home + "/" + fallback;
}

wxString withoutTrailingSeparator(wxString path)
{
    // The length test preserves the root: "/data//" becomes "/data", while "/" stays as it is.
    while (path.length() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    return path;
}

Array<wxString> ownCopy(const Array<wxString>& list)
{
    Array<wxString> copy;
    for (const wxString& entry : list)
        copy.add(entry);
    return copy;
}
}

wxIMPLEMENT_CLASS(vnDirList, wxPanel);

Array<wxString> vnDirList::sm_bannedDirs;

wxBEGIN_EVENT_TABLE(vnDirList, wxPanel)
    EVT_BUTTON(vnDirList::ID_ADD, vnDirList::btnAdd)
    EVT_BUTTON(vnDirList::ID_REMOVE, vnDirList::btnRemove)
    EVT_BUTTON(vnDirList::ID_AUTODETECT, vnDirList::btnAutoDetect)
wxEND_EVENT_TABLE()

vnDirList::vnDirList(wxWindow* parent, wxWindowID id, bool showAutoDetect, bool fileMode, const wxString& wildcard,
                     const wxString& title)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_fileMode(fileMode)
    , m_wildcard(wildcard)
    , m_title(title)
{
    init(showAutoDetect);
}

vnDirList::~vnDirList() = default;

vnDirList::DirChooserFn vnDirList::setDirChooser(DirChooserFn chooser)
{
    std::swap(dirChooser(), chooser);
    return chooser;
}

vnDirList::FileChooserFn vnDirList::setFileChooser(FileChooserFn chooser)
{
    std::swap(fileChooser(), chooser);
    return chooser;
}

void vnDirList::init(bool showAutoDetect)
{
    initBannedDirs();
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_ADD, "&Add"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, ID_REMOVE, "&Remove"), 0, wxALL, 3);
    if (showAutoDetect)
        buttons->Add(new wxButton(this, ID_AUTODETECT, "Auto D&etect"), 0, wxALL, 3);
    sizer->Add(buttons, 0, wxALIGN_RIGHT, 0);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    sizer->Fit(this);
}

void vnDirList::initBannedDirs()
{
    std::lock_guard<std::mutex> lock(g_bannedLock);
    Array<wxString>& dirs = sm_bannedDirs;
    // A filled list means an earlier instance has done the work. The test is made under the lock,
    // so two first calls cannot both add the folders.
    if (!dirs.isEmpty())
        return;
    Paths paths;
    // The program's own folder and its user data folder, then the user's XDG Documents,
    // Desktop and Downloads folders, then the root.
    dirs.add(wxFileName(paths.GetExecutablePath()).GetPath(wxPATH_GET_VOLUME));
    dirs.add(withoutTrailingSeparator(Options::getUserDirectory()));
    dirs.add(withoutTrailingSeparator(xdgUserDir("DOCUMENTS", "Documents")));
    dirs.add(withoutTrailingSeparator(xdgUserDir("DESKTOP", "Desktop")));
    dirs.add(withoutTrailingSeparator(xdgUserDir("DOWNLOAD", "Downloads")));
    dirs.add("/");
}

Array<wxString> vnDirList::getBannedDirs()
{
    std::lock_guard<std::mutex> lock(g_bannedLock);
    // The copy is made while the lock is held, so callers can loop over the result without it.
    return ownCopy(sm_bannedDirs);
}

bool vnDirList::isValid(const wxString& path)
{
    for (const wxString& banned : getBannedDirs())
    {
        // Only an exact match refuses the path, so folders below a banned one still pass;
        // otherwise the "/" entry would rule out every absolute path.
        if (banned == path)
        {
            logMessage("vnDirList", wxString::Format("isValid: Banned dir:%s", path));
            return false;
        }
    }
    const unsigned rows = m_list->GetCount();
    for (unsigned i = 0; i < rows; ++i)
    {
        if (m_list->GetString(i) == path)
        {
            logMessage("vnDirList", wxString::Format("isValid: Duplicate dir:%s", path));
            return false;
        }
    }
    const wxString separator = wxString(wxFileName::GetPathSeparators()[0]);
    // The added separator makes the prefix tests compare whole folder names: "/hands/site" is not
    // taken for a parent of "/hands/site2", since "/hands/site2/" does not start with
    // "/hands/site/".
    const wxString p = path.EndsWith(separator) ? path : path + separator;
    for (unsigned i = 0; i < rows; ++i)
    {
        const wxString row = m_list->GetString(i);
        const wxString r = row.EndsWith(separator) ? row : row + separator;
        if (p.StartsWith(r))
        {
            logMessage("vnDirList", wxString::Format("isValid: Invalid dir:%s conflicts with %s", p, r));
            return false;
        }
        // Here the new path is a parent of the row. That does not refuse it: the user is told
        // which row has become redundant and the loop goes on, so several nested rows give a
        // message each.
        if (r.StartsWith(p))
        {
            logMessage("vnDirList", wxString::Format("isValid: Invalid dir:%s conflicts with %s", p, r));
            wxMessageBoxVN3(wxString::Format("To optimize imports, directory:%s should be removed due to conflict "
                                             "with %s",
                                             row, path),
                            "Directory Conflict", wxOK | wxICON_INFORMATION, this, true, wxOK, 0, "&OK", "&Cancel",
                            "&Yes", "&No");
        }
    }
    return true;
}

Array<wxString> vnDirList::autoDetect(bool)
{
    return Array<wxString>();
}

Array<wxString> vnDirList::getDirectories()
{
    return ownCopy(m_dirs);
}

void vnDirList::setDirectories(Array<wxString> directories, bool validate)
{
    m_dirs = ownCopy(directories);
    m_list->Clear();
    // isValid compares with the rows appended so far, so earlier entries win: from "/a", "/a/b",
    // "/c" the second is dropped because "/a" is already a row. The index moves on only when an
    // entry is kept, since removeAt brings the next one to position i.
    for (int i = 0; i < m_dirs.getCount();)
    {
        if (!validate || isValid(m_dirs[i]))
        {
            m_list->Append(m_dirs[i]);
            ++i;
        }
        else
            m_dirs.removeAt(i);
    }
}

void vnDirList::btnAdd(wxCommandEvent&)
{
    if (m_fileMode)
        addFiles();
    else
        addFolder();
}

void vnDirList::addFolder()
{
    wxString start;
    const int selected = m_list->GetSelection();
    if (selected != wxNOT_FOUND)
        start = m_list->GetString(static_cast<unsigned>(selected));
    else
    {
        // Passing false tells an override that the user did not ask for detection; the result only
        // supplies a starting folder for the chooser.
        Array<wxString> detected = autoDetect(false);
        if (!detected.isEmpty())
            start = detected[0];
    }
    const DirChooserFn chooser = dirChooser();
    wxString chosen;
    const bool confirmed = chooser ? chooser(this, "Choose Directory", start, chosen)
                                   : toolkitDirChooser(this, "Choose Directory", start, chosen);
    // isValid runs only after a confirmed choice, since it may itself open a message box.
    if (!confirmed || !isValid(chosen))
        return;
    m_list->Append(chosen);
    m_dirs.add(chosen);
    sigChanged.emit(this);
}

void vnDirList::addFiles()
{
    // The title is also the key under which the last entry is remembered in Options, so its
    // default has to be in place before the lookup below.
    if (m_title.empty())
        m_title = "Choose File(s)";
    if (m_wildcard.empty())
        m_wildcard = "All Files (*.*)|*.*";
    const wxString entry = Options::getString("Directories", m_title, wxString(), wxString());
    const FileChooserFn chooser = fileChooser();
    Array<wxString> chosen;
    const bool confirmed = chooser ? chooser(this, m_title, entry, m_wildcard, chosen)
                                   : toolkitFileChooser(this, m_title, entry, m_wildcard, chosen);
    if (!confirmed)
        return;
    for (const wxString& path : chosen)
    {
        m_list->Append(path);
        m_dirs.add(path);
    }
    // A confirmed but empty result has changed nothing, so nothing is remembered or signalled. The
    // access to chosen[0] below relies on this return.
    if (chosen.isEmpty())
        return;
    const wxString first = chosen[0];
    const size_t cut = first.find_last_of(wxFileName::GetPathSeparators());
    const wxString folder = cut == wxString::npos ? wxString() : first.Left(cut + 1);
    Options::setString("Directories", m_title, folder + "*", wxString());
    sigChanged.emit(this);
}

void vnDirList::btnRemove(wxCommandEvent&)
{
    const int selected = m_list->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    m_list->Delete(static_cast<unsigned>(selected));
    if (selected < m_dirs.getCount())
        m_dirs.removeAt(selected);
    sigChanged.emit(this);
}

void vnDirList::btnAutoDetect(wxCommandEvent&)
{
    // The detected folders replace the whole list rather than adding to it. As setDirectories
    // emits nothing, the signal is sent here.
    setDirectories(autoDetect(true), true);
    sigChanged.emit(this);
}
