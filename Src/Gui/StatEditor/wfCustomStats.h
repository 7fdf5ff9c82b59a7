#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/StatEditor/vnStatEditPage.h"
#include "Gui/WindowFrame.h"

class StatManager;
class vnButtonBar;
class vnComboBox;
class vnImageButton;
class vnTextCtrl;

// A section item of the "Statistics" window: the container of one page with the name
// filter, the show filter and the link to more statistics.
class vnCustomStatSectionItem : public vnStatEditPageContainer
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_SHOW = 8595,
        ID_FILTER = 8596,
    };

    vnCustomStatSectionItem(wxWindow* parent, int id, StatManager* stats, const wxString& gameType,
                            const wxString& sectionType, const wxString& itemType);

    void init(vnStatEditPage* page) override;
    void filter(const wxString& text);
    void cmbShow(wxCommandEvent& event);
    void txtFilter(wxCommandEvent& event);

    vnTextCtrl* filterText = nullptr;
    vnComboBox* showCombo = nullptr;
};

// The small help button at the end of a button row.
class vnCustomStatHelpButton : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_BUTTON = 8594,
    };
    vnCustomStatHelpButton(wxWindow* parent, const wxString& help);
    void btnPressed(wxCommandEvent& event);

private:
    wxString m_help;
    vnImageButton* m_button = nullptr;
};

// The "Statistics" window: the statistics, columns and variables of the four sections,
// edited in a private copy of the definitions that Apply, OK or Yes to the closing
// question write to the definition files before the process-wide definitions reload.
class wfCustomStats : public WindowFrame
{
    wxDECLARE_EVENT_TABLE();

public:
    static const char* const CASH_SYM_TITLE;
    static const char* const TOURNEY_SYM_TITLE;
    static const char* const PLAYERS_SECTION_TITLE;
    static const char* const HAND_SECTION_TITLE;

    explicit wfCustomStats(wxWindow* parent);
    ~wfCustomStats() override;

    // Raises the open window, or opens one.
    static void show();
    // Imports statistic files into the process-wide definitions and saves them at once.
    static void importStat();
    // The open window, or null.
    static wfCustomStats* instance();

    bool canClose(wxString& message, wxString& caption) override;
    void processOkay() override;
    bool permitCancel() override;

    void btnApply(wxCommandEvent& event);
    void onIdle(wxIdleEvent& event);
    void onPageActivated(int index, const wxString& title);
    void onPageModified(vnStatEditPage& page);
    void statConverted(const wxString& section, const wxString& name);
    void statImported(const wxString& section, const wxString& name);
    bool save();
    void selectPage(int index);

    StatManager* getStatManager() { return statManager; }
    vnButtonBar* getTypeBar() { return typeBar; }
    const Array<vnButtonBar*>& getSectionBars() const { return sectionBars; }
    const Array<vnCustomStatSectionItem*>& getSectionItems() const { return sectionItems; }
    bool isModified() const { return modified; }

private:
    void initType(wxWindow* panel, const wxString& gameType);
    void initSection(wxWindow* panel, const wxString& gameType, const wxString& sectionType);
    void showSection(const wxString& section);

    vnButtonBar* typeBar = nullptr;
    Array<vnButtonBar*> gameBars; // the two bars of level 2: Cash, then Tournament
    Array<vnButtonBar*> sectionBars;
    Array<vnCustomStatSectionItem*> sectionItems;
    StatManager* statManager = nullptr;
    SlotContainer slots;
    bool modified = false;
    bool focusPending = true;
};
