#pragma once

#include <functional>

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class wxListBox;

// The list of hand-history folders a site panel keeps: a list box with "&Add", "&Remove"
// and optionally "Auto D&etect". A folder that is one of the system and program folders,
// already listed, or inside (or equal to) a listed folder is refused (logged only); a
// folder that contains a listed one is accepted with a note to remove the listed one.
// After every change by the user sigChanged is emitted. In file mode the rows are files
// picked in a file chooser, taken without checks. Owners derive and override autoDetect.
// GUI thread only.
class vnDirList : public wxPanel
{
    wxDECLARE_CLASS(vnDirList);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_LIST = 11650,
        ID_ADD,
        ID_REMOVE,
        ID_AUTODETECT,
    };

    vnDirList(wxWindow* parent, wxWindowID id, bool showAutoDetect, bool fileMode, const wxString& wildcard,
              const wxString& title);
    ~vnDirList() override;

    void init(bool showAutoDetect);
    // Fills the process-wide list of banned folders once.
    static void initBannedDirs();
    static Array<wxString> getBannedDirs();

    // Whether the path may be added as a new row.
    virtual bool isValid(const wxString& path);
    // The folders the owner finds for its site; `interactive` is true for the button.
    virtual Array<wxString> autoDetect(bool interactive);

    Array<wxString> getDirectories();
    // Replaces the list (with `validate`, only the entries isValid accepts); emits nothing.
    void setDirectories(Array<wxString> directories, bool validate);

    Signal_1<vnDirList*> sigChanged;

    wxListBox* getListBox() const { return m_list; }
    const wxString& getWildcard() const { return m_wildcard; }
    const wxString& getTitle() const { return m_title; }

    void btnAdd(wxCommandEvent& event);
    void btnRemove(wxCommandEvent& event);
    void btnAutoDetect(wxCommandEvent& event);

    // The choosers, replaceable so tests answer for the user. The folder chooser gets the
    // message and the starting folder and returns whether the user confirmed with the
    // chosen folder; the file chooser gets the title, the initial entry and the wildcard
    // and returns the chosen files (none: cancelled). Each setter returns the one it
    // replaces; an empty function restores the toolkit's chooser.
    using DirChooserFn = std::function<bool(wxWindow* parent, const wxString& message, const wxString& start,
                                            wxString& chosen)>;
    using FileChooserFn = std::function<bool(wxWindow* parent, const wxString& title, const wxString& entry,
                                             const wxString& wildcard, Array<wxString>& chosen)>;
    static DirChooserFn setDirChooser(DirChooserFn chooser);
    static FileChooserFn setFileChooser(FileChooserFn chooser);

private:
    void addFolder();
    void addFiles();

    // The folders no list accepts, shared by all lists and filled by the first one made.
    static Array<wxString> sm_bannedDirs;

    wxListBox* m_list = nullptr;
    Array<wxString> m_dirs;
    bool m_fileMode = false;
    wxString m_wildcard;
    wxString m_title;
};
