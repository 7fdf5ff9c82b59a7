#pragma once

// The hover map of a freshly built chart, collected off the GUI thread.
//
// A build of a chart with data hands the chart to a new vnGraphBaseThreadImageMap and
// starts it on the ThreadPool. Its entry, under the task's own lock, reads the panel's
// hot-spot attribute template, makes an ImageMapHandler over the chart's hot spots and
// queues a vnGraphBaseThreadImageMapGE that installs the handler on the GUI thread; in
// every case it then destroys the chart.
//
// Withdrawal (the panel's next build, or its destruction; GUI thread) takes the task's lock,
// withdraws a queued hand-off (destroying it and the handler it carries) and clears the
// panel pointer, so a task still running finishes without touching the panel. The lock is
// held for the whole entry, so a withdrawal waits until a running task has queued its
// hand-off and then withdraws that.

#include <wx/thread.h>

#include "Core/GuiThreadExecutor.h"
#include "Core/ThreadPool.h"

class ImageMapHandler;
class XYChart;
class vnGraphBase;
class vnGraphBaseThreadImageMapGE;

class vnGraphBaseThreadImageMap : public ThreadInterface
{
public:
    // Takes over the chart.
    vnGraphBaseThreadImageMap(vnGraphBase* graph, XYChart* chart);
    ~vnGraphBaseThreadImageMap() override;

    void entry() override;

    // Withdraws the pending hand-off and forgets the panel. Any thread.
    void withdraw();

private:
    wxMutex m_mutex{wxMUTEX_RECURSIVE};
    vnGraphBase* m_graph;
    XYChart* m_chart;
    vnGraphBaseThreadImageMapGE* m_handOff = nullptr;
};

// Installs a hover map on the GUI thread.
class vnGraphBaseThreadImageMapGE : public GuiThreadExecutor
{
public:
    vnGraphBaseThreadImageMapGE(vnGraphBase* graph, ImageMapHandler* imageMap);
    ~vnGraphBaseThreadImageMapGE() override;

    void execute() override;

private:
    vnGraphBase* m_graph;
    ImageMapHandler* m_imageMap;
};
