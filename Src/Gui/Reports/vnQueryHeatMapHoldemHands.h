#pragma once

#include "Core/GuiThreadExecutor.h"
#include "Gui/Reports/vnQueryCtrlBase.h"

class vnHeatMap;

// One statistic of the active player for each of the 169 hold'em starting hands on a
// 13 x 13 heat map (pairs on the diagonal, suited hands above it, offsuit below). In value
// mode a cell shows the statistic for that hand; in range mode the hand's share, in
// percent, of all the occasions the statistic counts, so that the cells add up to 100.
// The control registers a temporary report definition of its own (hole cards and the
// statistic, hold'em hands only) and supplies a drill-down condition for the statistic.
// GUI thread, except populate (the framework's population thread).
class vnQueryHeatMapHoldemHands : public vnQueryCtrlBase
{
public:
    vnQueryHeatMapHoldemHands(wxWindow* parent, int id, const wxString& name, const wxString& section);
    ~vnQueryHeatMapHoldemHands() override;

    // Stores the statistic and the mode; nothing is rebuilt or loaded.
    void setStat(const wxString& statName, bool rangeMode);
    // Registers the definition for the current statistic and makes it the control's query.
    void createQuery();
    // The condition that a hand counts for the statistic's numerator; meaningful after a
    // population.
    wxString getStatHandFilter();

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

    vnHeatMap* getHeatMap() const { return m_heatMap; }
    const wxString& getSection() const { return m_section; }
    wxString getStatsSection() const { return m_section + " Player"; }
    wxString getDefinitionName() const;
    const wxString& getNumeratorExpr() const { return m_numeratorExpr; }
    const Array<wxString>& getHandLabels() const { return m_handLabels; }
    const Array<wxString>& getHandValues() const { return m_handValues; }

    // The label of the cell at (row, column): "AA", "AKs" above the diagonal, "AKo" below.
    static wxString cellLabel(int row, int col);
    // Range mode: each numerator text becomes its share of the total, "%.2f" percent.
    static void rangeShares(Array<wxString>& values, int count, int total);
    // The value text a cell shows for a row's value: "%.1f" from 10 on, "%.2f" below.
    static wxString cellText(double value);

private:
    vnHeatMap* m_heatMap = nullptr;
    wxString m_section;
    wxString m_statName;
    bool m_rangeMode = false;
    wxString m_numeratorExpr;
    Array<wxString> m_handLabels;
    Array<wxString> m_handValues;
    bool m_completed = false;
};

// Hands a text a population thread sets to the control on the GUI thread.
class vnQueryEmptyTextError : public GuiThreadExecutor
{
public:
    vnQueryEmptyTextError(vnQueryCtrlBase* control, const wxString& message);
    void execute() override;

private:
    vnQueryCtrlBase* m_control;
    wxString m_message;
};
