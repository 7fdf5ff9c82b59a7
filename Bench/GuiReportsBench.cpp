// The grid report's export: a 50,000-row, 20-column grid written to a CSV file.
#include "BenchToolkit.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "Database/Query/Query.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlData.h"
#include "Gui/Reports/vnQueryReport.h"

namespace
{
constexpr int kRows = 50000;
constexpr int kColumns = 20;

void ExportCsv(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "export bench");
    auto* report = new vnQueryReport(frame, wxID_ANY, "ExportBench");
    for (int c = 0; c < kColumns; ++c)
        report->grid->addColumn(wxString::Format("Column %d", c), "", 60, vnReportCtrl::SORT_TEXT,
                                vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_CENTER, false);
    vnReportCtrlData data(kColumns);
    data.setRowCount(kRows, false);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            data.setDataIndex(r, c, c == 1 ? wxString::Format("{CLR:990000}%d.%02d", r, c) : wxString::Format("%d", r * c),
                              wxString(), ".");
    report->grid->setReportData(data);
    const wxString path = wxFileName::CreateTempFileName("vnexport");
    for (auto _ : state)
    {
        wxString error;
        if (!report->exportToFile(path, error))
            state.SkipWithError(error.utf8_string().c_str());
    }
    wxRemoveFile(path);
    frame->Destroy();
    state.counters["rows"] = kRows;
}
BENCHMARK(ExportCsv)->Name("Reports/ExportCsv50kRows20Columns")->Unit(benchmark::kMillisecond);

} // namespace
