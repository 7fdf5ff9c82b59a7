#pragma once

// The luck control: how often the active player's hold'em draws (flush draws, open-ended
// and gutshot straight draws, pocket pairs hoping for a set) came in against the number
// the outs lead one to expect, as one z-score per kind (clamped to -3 ... +3) drawn as
// markers on the bell curve. Its counts are temporary columns ("__cbcg__") and statistics
// ("__sbcg__") of a definition of its own. GUI thread except populate.

#include <memory>

#include "Gui/Reports/vnQueryGraphBase.h"

class vnBellCurveGraph;
class vnBellCurveGraphData;

class vnQueryBellCurveGraph : public vnQueryGraphBase
{
public:
    // One kind's counts read from a result row and what it scores.
    struct draw_counts
    {
        long long seen[4] = {0, 0, 0, 0};
        long long hits[4] = {0, 0, 0, 0};
    };

    vnQueryBellCurveGraph(wxWindow* parent, int id, const wxString& name, const wxString& gameType);
    ~vnQueryBellCurveGraph() override;

    void showFlushes(bool on) { m_showFlushes = on; }
    void showStraights(bool on) { m_showStraights = on; }
    void showSets(bool on) { m_showSets = on; }

    void createQuery();

    void resetControl(bool keep) override;
    void populate(Array<SmartPointer<Query>> queries) override;
    void setEmptyText(wxString text) override;
    wxString getEmptyText() override;
    void prePopulate() override;
    void postPopulate() override;

    // The scores, before clamping; NaN when the counts give none.
    static double flushScore(long long flopSeen, long long flopHits, long long turnSeen, long long turnHits);
    static double straightScore(const long long seen[4], const long long hits[4]);
    static double setScore(long long pairs, long long sets);
    static double clampScore(double z);

    // For the owner and tests.
    wxString getReportName() const;
    wxString getSection() const { return m_gameType + " Player"; }
    wxString getTablePrefix() const { return m_gameType == "Tournament" ? "tourney_" : "cash_"; }
    // The statistics of the definition in column order ("Player", "Hands", the counts).
    Array<wxString> getStatList() const;
    vnBellCurveGraph* getChart() const { return m_chart; }
    std::shared_ptr<vnBellCurveGraphData> getData() const { return m_data; }

private:
    bool m_showFlushes = false;
    bool m_showStraights = false;
    bool m_showSets = false;
    std::shared_ptr<vnBellCurveGraphData> m_data;
    wxString m_gameType;
    vnBellCurveGraph* m_chart = nullptr;
};
