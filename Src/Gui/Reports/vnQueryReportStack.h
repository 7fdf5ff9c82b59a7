#pragma once

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Filters/Filter.h"

#include <wx/panel.h>

class vnQueryReport;
class vnQueryReportStack;
class wxListEvent;

// A narrow strip with a label turned on its side: "Back to ..." for the levels above the
// shown one (angle 90), "Double-Click a Row for Details" beside it (angle 270). A click
// or a double click emits selectedSignal.
class vnQueryReportStackBreadcrumb : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    vnQueryReportStackBreadcrumb(wxPanel* parent, const wxString& label, int angle);

    void winPaint(wxPaintEvent& event);
    void mouseLeftDouble(wxMouseEvent& event);

    Signal_1<vnQueryReportStackBreadcrumb*> selectedSignal;
    wxString label;
    int angle;
};

// Lays a stack out on a later turn of the GUI thread; a stack that is gone or laid out
// already clears the pointer first.
class vnQueryReportStackSizer : public GuiThreadExecutor
{
public:
    explicit vnQueryReportStackSizer(vnQueryReportStack* stack)
        : stack(stack)
    {
    }
    void execute() override;
    vnQueryReportStack* stack;
};

// Grid reports chained into a drill-down: the root is shown first; a double click on a
// row of the shown report opens the next level, whose filter the owner's callback builds
// from the level above; the levels above collapse into strips that lead back. Levels
// are never removed. GUI thread only.
class vnQueryReportStack : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    // (context, stack, previous report, current report, filter to fill, label to fill)
    using Callback = void (*)(void*, vnQueryReportStack*, vnQueryReport*, vnQueryReport*, Filter*, wxString*);

    struct stack_info
    {
        wxString label;
        vnQueryReport* report = nullptr;
        Callback callback = nullptr;
        vnQueryReportStackBreadcrumb* breadcrumb = nullptr;
        bool active = false;
        void* context = nullptr;
    };

    vnQueryReportStack(wxWindow* parent, int id, const wxString& name);
    ~vnQueryReportStack() override;

    // The report must be a child of the stack.
    void addReport(const wxString& label, vnQueryReport* report, void* context, Callback callback);
    void breadcrumbSelected(vnQueryReportStackBreadcrumb* crumb);
    void rptActivated(wxListEvent& event);
    void backToRoot();
    void backOneLevel();
    // The shown level's report; null while the root is shown.
    vnQueryReport* getActiveReport();
    void filterReset();
    void activePlayerChanged();
    void adjustSizer();
    void winSize(wxSizeEvent& event);

    // Layouts run so far (for tests and benchmarks).
    int getLayoutCount() const { return m_layouts; }
    // Whether size events are laid out through an executor (the "Resizing" setting,
    // read once per run); tests may set it.
    static void setNeedsExecutor(bool on);

    Array<stack_info> reports;
    vnQueryReportStackBreadcrumb* detailsCrumb;
    vnQueryReportStackSizer* sizerExecutor = nullptr;
    Signal_0 backToRootSignal;
    Signal_1<vnQueryReport*> breadcrumbSignal;

private:
    void notifyAll();
    void loadLevel(int index, vnQueryReport* previous);

    SlotContainer m_slots;
    int m_layouts = 0;
};
