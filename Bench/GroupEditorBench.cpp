// The HUD group editor with a group of 100 statistics in 10 lines, in a shown frame with its
// item list and preview: one edit (an item moved: the lines written to the group's list,
// the grid laid out and painted, the item list rebuilt, the preview laid out and painted)
// and one pointer motion of a drag (the drop markers recomputed and the canvas repainted).
// Needs a display.
#include <benchmark/benchmark.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "BenchToolkit.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorDisplay.h"
#include "Gui/HudEditor/vnGroupEditorList.h"

namespace
{
struct EditorFrame
{
    wxFrame* frame = nullptr;
    vnGroupEditor* editor = nullptr;
    vnGroupEditorList* list = nullptr;
    vnGroupEditorDisplay* display = nullptr;

    EditorFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "group editor bench", wxPoint(0, 0), wxSize(1200, 800));
        editor = new vnGroupEditor(frame, wxID_ANY);
        list = new vnGroupEditorList(frame, wxID_ANY);
        display = new vnGroupEditorDisplay(frame, wxID_ANY, editor);
        editor->setList(list);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(editor, 1, wxEXPAND);
        sizer->Add(list, 0, wxEXPAND);
        sizer->Add(display, 0);
        frame->SetSizer(sizer);
        LayoutManager::group_info group;
        for (int line = 0; line < 10; ++line)
        {
            if (line > 0)
            {
                LayoutManager::group_item_info newLine;
                newLine.name = "New Line";
                newLine.type = LayoutManager::ITEM_SPECIAL;
                group.items.add(newLine);
            }
            for (int i = 0; i < 10; ++i)
            {
                LayoutManager::group_item_info stat;
                stat.name = wxString::Format("Stat %d.%d", line, i);
                stat.type = LayoutManager::ITEM_STAT;
                group.items.add(stat);
            }
        }
        editor->loadFrom(group, false);
        frame->Show();
        wxYield();
    }
    ~EditorFrame()
    {
        frame->Destroy();
        wxYield();
    }
};

void mouse(wxWindow* canvas, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = type != wxEVT_LEFT_UP;
    event.SetEventObject(canvas);
    canvas->HandleWindowEvent(event);
}

void BM_GroupEditorEdit(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    EditorFrame host;
    bool right = true;
    for (auto _ : state)
    {
        vnGroupEditorEntry* item = host.editor->model.lines[4].items[5].get();
        right ? host.editor->moveItemRight(item) : host.editor->moveItemLeft(item);
        right = !right;
        // The repaint, drawn here as well: a refresh that the window system defers would
        // otherwise fall outside the measurement.
        wxClientDC dc(host.editor->canvas);
        host.editor->canvas->DoPrepareDC(dc);
        host.editor->canvas->paintAll(dc);
        // The preview laid out and painted as well (the item list rebuilt with the save).
        wxClientDC preview(host.display);
        host.display->paintAll(preview, host.display->GetClientSize());
    }
}
BENCHMARK(BM_GroupEditorEdit)->Unit(benchmark::kMillisecond);

void BM_GroupEditorDragMotion(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    EditorFrame host;
    vnGroupEditorScrollWindow* canvas = host.editor->canvas;
    vnGroupEditorEntry* dragged = host.editor->model.lines[0].items[0].get();
    wxRect from = canvas->itemRect(dragged);
    mouse(canvas, wxEVT_LEFT_DOWN, from.GetPosition() + wxPoint(2, 2));
    mouse(canvas, wxEVT_MOTION, from.GetPosition() + wxPoint(3, 2));
    wxRect a = canvas->itemRect(host.editor->model.lines[5].items[3].get());
    wxRect b = canvas->itemRect(host.editor->model.lines[6].items[7].get());
    bool first = true;
    for (auto _ : state)
    {
        wxRect r = first ? a : b;
        first = !first;
        mouse(canvas, wxEVT_MOTION, canvas->CalcScrolledPosition(r.GetPosition() + wxPoint(2, 2)));
        wxClientDC dc(canvas);
        canvas->DoPrepareDC(dc);
        canvas->paintAll(dc);
    }
    if (!canvas->draggedItem() || !(host.editor->model.lines[6].items[7]->dropHighlight ||
                                    host.editor->model.lines[5].items[3]->dropHighlight))
        state.SkipWithError("the drag did not run");
    mouse(canvas, wxEVT_LEFT_UP, wxPoint(-100, -100));
}
BENCHMARK(BM_GroupEditorDragMotion)->Unit(benchmark::kMillisecond);
} // namespace
