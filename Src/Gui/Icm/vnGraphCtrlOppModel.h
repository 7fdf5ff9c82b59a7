#pragma once

#include "Gui/Controls/Charts/vnGraphCtrl.h"

class wdICMOppModelEditor;

// The range graph of the opponent-model editor: one line per action over the six stack
// columns, whose points the user drags up and down. The graph does not capture the mouse:
// a drag ends at the next button release inside it. GUI thread only.
class vnGraphCtrlOppModel : public vnGraphCtrl
{
public:
    vnGraphCtrlOppModel(wxWindow* parent, wdICMOppModelEditor* editor);
    ~vnGraphCtrlOppModel() override;

    void populateChart(XYChart* chart) override;
    void handleWinMouseDown(wxMouseEvent& event) override;
    void handleWinMouseUp(wxMouseEvent& event) override;
    bool handleWinMouseMove(wxMouseEvent& event) override;
    void handleWinMouseCaptureLost() override;

    bool isDraggingPoint() const { return m_bDragging; }
    int getHoverAction() const { return m_nHoverAction; }
    int getHoverStack() const { return m_nHoverStack; }

private:
    wdICMOppModelEditor* m_pOppModel;
    bool m_bDragging = false;
    int m_nHoverAction = -1;
    int m_nHoverStack = -1;
};
