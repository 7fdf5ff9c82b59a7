#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Filters/Filter.h"

class wxButton;
class wxStaticBox;
class vnFilterItemPageLink;
class vnFilterPage;
class vnReportCtrl;
class vnScrollContainer;

// Where the user composes new filters: a list of the catalogue's top-level pages at the
// left, the current page at the right, page links to further pages and a Back button that
// walks back through the pages visited. Pages are built on first display and kept with
// their choices until reset; getFilters collects every built page under a root named
// after the section.
//
// The catalogue ships as "Filters.xml" in the data folder's "Filters" folder and is
// compiled into "Filters.vn4" in the user's data folder (the installed data folder is
// read-only); the compiled form is rebuilt whenever "Filters.xml" is newer. Layout of the
// compiled form: a serialisation container with the empty header and version 1; the page
// count, then per page its name, display, cashonly, tourneyonly, exclusive, filtertype and
// group count; per group its name, type, trigger, explanation, id, linkedto, cashonly,
// tourneyonly, exclusive, filterlink and item count; per item its type, name, ref,
// filter, minmax, defaults, exclusive, cashonly, tourneyonly, onoff, override and desc,
// depth first. Flags are true only for the attribute value "true"; backslash-t sequences
// stay as written in the records and the cache, and become tabs when items are built.
//
// GUI thread only; building a page and every page switch run inside a freeze.
class vnFilterPanelAddFilter : public wxPanel
{
public:
    struct item_info
    {
        wxString type;
        wxString name;
        wxString ref;
        wxString filter;
        wxString minmax;
        wxString defaults;
        wxString desc;
        bool override = false;
        bool exclusive = false;
        bool cashonly = false;
        bool tourneyonly = false;
        bool onoff = false;
    };
    struct group_info
    {
        wxString name;
        wxString type;
        wxString trigger;
        wxString explanation;
        wxString id;
        wxString linkedto;
        bool cashonly = false;
        bool tourneyonly = false;
        bool exclusive = false;
        bool filterlink = false;
        Array<item_info> items;
    };
    struct page_info
    {
        wxString name;
        wxString display;
        bool cashonly = false;
        bool tourneyonly = false;
        bool exclusive = false;
        wxString filtertype;
        vnFilterPage* control = nullptr;
        Array<group_info> groups;
    };

    vnFilterPanelAddFilter(wxWindow* parent, int id, const wxString& section);
    ~vnFilterPanelAddFilter() override;

    void getFilters(Filter& filter);
    void reset();

    Signal_0 signal_cancel;
    Signal_0 signal_save;

    // The catalogue's files: "Filters.xml" in the data folder, its compiled form in the
    // user's data folder.
    static wxString xmlPath();
    static wxString cachePath();
    // Reads the XML catalogue (ISO-8859-1) into pages; false when the file is missing or
    // not well formed (logged).
    static bool compileXml(const wxString& path, Array<page_info>& pages);
    // The compiled form of the pages, and the pages read back from it (as far as the bytes
    // go: a damaged file gives the pages that could be read).
    static bool writeBinary(const wxString& path, const Array<page_info>& pages);
    static bool readBinary(const wxString& path, Array<page_info>& pages);

    // For the owner and tests: the page list and the pages visited.
    vnReportCtrl* getGrid() const { return m_grid; }
    wxButton* getBackButton() const { return m_back; }
    wxStaticBox* getPageBox() const { return m_pageBox; }
    Array<page_info>& getPages() { return m_pages; }
    int getHistoryCount() const { return m_history.getCount(); }
    page_info* getShownPage() const { return m_history.isEmpty() ? nullptr : m_history[m_history.getCount() - 1]; }
    page_info* getPage(const wxString& name, bool create);
    void loadPage(const wxString& name, bool push, vnFilterItemPageLink* link = nullptr);
    void rptChanged(int row);
    void fiPageLink(vnFilterItemPageLink* link);
    void btnBack(wxCommandEvent& event);
    void btnSave(wxCommandEvent& event);

private:
    bool load();
    bool loadXml();
    bool loadBinary();
    bool suits(bool cashonly, bool tourneyonly) const;
    void buildPage(page_info& page);
    void goBack();
    void setBackLabel(const wxString& caption);

    Array<page_info> m_pages;
    wxString m_section;
    vnReportCtrl* m_grid = nullptr;
    vnScrollContainer* m_scroll = nullptr;
    wxButton* m_back = nullptr;
    wxStaticBox* m_pageBox = nullptr;
    SlotContainer m_slots;
    Array<page_info*> m_history;

    wxDECLARE_EVENT_TABLE();
};
