#pragma once

#include <functional>

#include <wx/datetime.h>

#include "Gui/Reports/vnQueryCtrlBase.h"
#include "Gui/WindowDialog.h"

class vnCalendar;
class vnTextCtrl;

// The calendar of the active player's play: for every day of the shown month a primary
// statistic as the day's main value and a secondary one as its small value. The control
// registers a temporary report definition for the shown month (one row per played day),
// reloads when the user picks another month and lets the user choose both statistics
// through the calendar's "Configure" link; the choice is kept in the GUI settings
// ("CalendarStats"). GUI thread, except populate (the framework's population thread).
class vnQueryCalendar : public vnQueryCtrlBase
{
public:
    vnQueryCalendar(wxWindow* parent, int id, const wxString& name, const wxString& gameType);
    ~vnQueryCalendar() override;

    void setPrimaryStat(const wxString& stat) { m_primaryStat = stat; }
    void setSecondaryStat(const wxString& stat) { m_secondaryStat = stat; }
    const wxString& getPrimaryStat() const { return m_primaryStat; }
    const wxString& getSecondaryStat() const { return m_secondaryStat; }
    bool hasStats() const { return !m_primaryStat.empty() && !m_secondaryStat.empty(); }
    const wxString& getGameType() const { return m_gameType; }

    // Registers the definition of the shown month and makes it the control's query.
    void createQuery();
    void monthChanged(wxDateTime::Month month, int year);
    virtual void configRequested();

    void resetControl(bool keep) override;
    void populate(Array<SmartPointer<Query>> queries) override;
    void setEmptyText(wxString text) override;
    wxString getEmptyText() override;
    void prePopulate() override;
    void postPopulate() override;
    // The control draws its data: its queries are built without the grids' launch and
    // player-info columns.
    bool isGraphControl() { return true; }
    bool queryBuildFlag() override { return isGraphControl(); }

    vnCalendar* getCalendar() const { return m_calendar; }
    wxString getStatsSection() const { return m_gameType + " Player"; }
    wxString getDefinitionName() const;
    // The settings keys of the two statistics.
    wxString settingsKey(const char* which) const;
    // The filter entry of the shown month.
    wxString monthFilter() const;

private:
    wxString m_primaryStat;
    wxString m_secondaryStat;
    wxString m_gameType;
    Array<wxString> m_primaryTexts;
    Array<wxString> m_secondaryTexts;
    bool m_hasTexts = false;
    vnCalendar* m_calendar = nullptr;
};

// Chooses the calendar's two statistics, each in the statistic chooser.
class wdCalendarConfig : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_PRIMARY = 10050;
    static constexpr int ID_SECONDARY = 10051;
    static constexpr int ID_OK = 5100;
    static constexpr int ID_CANCEL = 5101;

    // Asks for one statistic of a section (extra entries offered besides its own); true
    // with `chosen` set on OK.
    using StatChooserFn = std::function<bool(wxWindow* parent, const wxString& section,
                                             const Array<wxString>& extra, wxString& chosen)>;
    // Replaces the chooser (an empty function restores the statistic chooser dialog);
    // returns the previous one.
    static StatChooserFn setStatChooser(StatChooserFn chooser);
    // Runs the dialog modally (the program shows it; tests answer it); returns the end code.
    using RunFn = std::function<int(wdCalendarConfig& dialog)>;
    static RunFn setRunner(RunFn runner);
    static int run(wdCalendarConfig& dialog);

    wdCalendarConfig(wxWindow* parent, const wxString& gameType, const wxString& primary, const wxString& secondary);

    wxString getPrimary() const;
    wxString getSecondary() const;
    void btnConfigPrimary(wxCommandEvent& event);
    void btnConfigSecondary(wxCommandEvent& event);

private:
    void choose(vnTextCtrl* target, bool withTournaments);

    wxString m_gameType;
    vnTextCtrl* m_txtPrimary = nullptr;
    vnTextCtrl* m_txtSecondary = nullptr;
};
