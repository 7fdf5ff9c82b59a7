#pragma once

// The money-flow chart: how money moved between the active player (the hero) and the
// opponents he won most from and lost most to, as a directed graph of one ellipse per
// player and one arrow per pair between whom money changed hands, from the loser to the
// winner, labelled with the amount. The panel writes the graph in Graphviz's DOT language,
// lays it out and renders it to PNG with `neato` (a star around the hero) or `dot` (as soon
// as two opponents are joined), found on PATH, and paints the image over the watermark.
// It knows nothing of the database: its owner adds players and results and calls generate.
//
// Graphviz runs as a child process with an argument vector (no shell), limited to
// kGraphvizSeconds (30 s) and killed after that; both temporary files (DOT text and image) are
// deleted in every case. When the program is missing or fails, the reason is logged and
// shown in red in place of the graph.
//
// Threads: GUI thread only. generate blocks it (under the busy cursor) while Graphviz runs.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnVsPlayer : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_MENU_REFRESH = 11263;
    static constexpr int ID_MENU_EXPORT = 11264;
    static constexpr int kGraphvizSeconds = 30;
    // The time Graphviz gets before it is stopped; returns the one it replaces (tests
    // shorten it).
    static int setGraphvizTimeLimit(int seconds);
    static constexpr const char* kExportDirectory = "MoneyFlowChartDirectory";
    static constexpr const char* kExportWildcard =
        "PNG Files (*.png)|*.png|BMP Files (*.bmp)|*.bmp|JPEG Files(*.jpg;*.jpeg)|*.jpg;*.jpeg";

    // One arrow: indexes into the names (-1 when a name was not found) and the first
    // player's net result against the second (positive: the first won).
    struct result_info
    {
        int first = -1;
        int second = -1;
        double amount = 0;
    };

    explicit vnVsPlayer(wxWindow* parent);

    void clear();
    void addPlayer(const wxString& name, double value, bool hero);
    void addPlayerResults(const wxString& first, const wxString& second, double amount);
    void generate();

    void drawTo(wxDC& dc);
    bool exportGraph(wxBitmap& bitmap, wxString& error);
    bool exportGraph(wxString path, wxString& error);

    // The DOT text of the players and results added so far (what generate hands to
    // Graphviz), and the layout program it picks: "neato" or "dot".
    wxString dotText() const;
    wxString layoutProgram() const;
    // `text` with a backslash before every backslash and every double quote: one DOT label.
    static wxString dotEscape(const wxString& text);
    // The fill colour of a node of that value ("#rrggbbAA"), empty for 0 and not a number.
    static wxString fillColour(double value);

    // Runs the Graphviz program of that name from PATH on the DOT file, writing a PNG to
    // the image path; false with the reason when it is missing, cannot start, runs out of
    // time or ends with another status than 0.
    static bool runGraphviz(const wxString& program, const wxString& dotPath, const wxString& imagePath,
                            wxString& error);

    wxString emptyText;
    Signal_0 refreshSignal;

    // State, for the owner and tests.
    const wxBitmap& getGraphImage() const { return m_graph; }
    const Array<wxString>& getNames() const { return m_names; }
    const Array<double>& getValues() const { return m_values; }
    const Array<result_info>& getResults() const { return m_results; }
    int getHeroIndex() const { return m_hero; }
    // The context menu a right click shows.
    wxMenu* buildMenu() const;

private:
    void winPaint(wxPaintEvent& event);
    void winErase(wxEraseEvent& event);
    void winMouseRightUp(wxMouseEvent& event);
    void menuRefresh(wxCommandEvent& event);
    void menuExport(wxCommandEvent& event);
    // The font attributes of the graph, its nodes and edges.
    wxString fontAttributes() const;

    wxBitmap m_graph;
    wxBitmap m_watermark;
    Array<wxString> m_names;
    Array<double> m_values;
    int m_hero = 0;
    Array<result_info> m_results;
};
