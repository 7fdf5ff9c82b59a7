#pragma once

#include "Core/GuiThreadExecutor.h"
#include "Gui/Reports/vnQueryCtrlBase.h"

class vnKeyStats;

// The query control that shows its first query as a strip of key statistics: every
// display column of positive width is one named value with the statistic's description
// and details as its explanation. One result row gives that row's values; several rows
// give the columns' summaries. The strip shows no empty texts (neither progress nor
// errors). GUI thread except populate.
class vnQueryKeyStats : public vnQueryCtrlBase
{
public:
    vnQueryKeyStats(wxWindow* parent, int id, const wxString& name, const wxString& title);
    ~vnQueryKeyStats() override;

    void resetControl(bool keepStatistics) override;
    void populate(Array<SmartPointer<Query>> queries) override;
    void setEmptyText(wxString) override {}
    wxString getEmptyText() override { return wxString(); }
    void settingQueries() override;
    void prePopulate() override;
    void postPopulate() override;

    vnKeyStats* getKeyStats() const { return m_keyStats; }

private:
    vnKeyStats* m_keyStats;
    Array<wxString> m_statNames;
    Array<wxString> m_texts;
    Array<double> m_values;
};

// Hands a population's error to the control on the GUI thread.
class vnQueryKeyStatsError : public GuiThreadExecutor
{
public:
    vnQueryKeyStatsError(vnQueryCtrlBase* control, const wxString& message);
    void execute() override;

private:
    vnQueryCtrlBase* m_control;
    wxString m_message;
};
