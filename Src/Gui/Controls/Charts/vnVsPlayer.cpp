/*
 * Turns a list of players and pairwise money results into a directed graph image and paints,
 * exports and offers a context menu for it. The owner calls clear, then addPlayer for the names,
 * then addPlayerResults, which looks those names up, and at last generate. That builds the DOT
 * text, writes it to a temporary file, runs the layout program on it and loads the PNG into
 * m_graph, or on failure puts the reason into emptyText. Painting and export share drawTo, which
 * shows m_graph when there is one and emptyText otherwise.
 */
#include "Gui/Controls/Charts/vnVsPlayer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/quantize.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/FileDialogs.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Players/Player.h"

// POSIX leaves it to the program to declare this variable; runGraphviz passes it on so that the
// child gets our environment.
extern char** environ;

namespace
{
const char* const kComponent = "vnVsPlayer";
const char* const kComponentError = "vnVsPlayer (Error)";
const wxString DQ = "\"";
const wxString NL = "\n";

// Deletes the file when the scope ends, whatever way it ends.
class TempFile
{
public:
    // CreateTempFileName creates the file as well as naming it, and gives an empty name on
    // failure, so callers check path() before use.
    TempFile()
        : m_path(wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/VN4"))
    {
    }
    ~TempFile()
    {
        if (!m_path.empty() && wxFileExists(m_path))
            wxRemoveFile(m_path);
    }
    // A copy would delete the same file a second time, or while the other object still needs it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const wxString& path() const { return m_path; }

private:
    wxString m_path;
};

std::atomic<int> s_timeLimit{vnVsPlayer::kGraphvizSeconds};

// Zero and not-a-number both count as no value: such a player gets neither a BB/100 line nor a
// fill.
bool hasValue(double value)
{
    return value != 0 && !std::isnan(value);
}

// The colour a "{CLR:rrggbb}" pair gives; 0 for a pair that is not hexadecimal.
int hexPair(const wxString& text)
{
    unsigned long value = 0;
    return text.length() == 2 && text.ToULong(&value, 16) ? static_cast<int>(value) : 0;
}
} // namespace

wxBEGIN_EVENT_TABLE(vnVsPlayer, wxPanel)
    EVT_PAINT(vnVsPlayer::winPaint)
    EVT_ERASE_BACKGROUND(vnVsPlayer::winErase)
    EVT_RIGHT_UP(vnVsPlayer::winMouseRightUp)
    EVT_MENU(vnVsPlayer::ID_MENU_REFRESH, vnVsPlayer::menuRefresh)
    EVT_MENU(vnVsPlayer::ID_MENU_EXPORT, vnVsPlayer::menuExport)
wxEND_EVENT_TABLE()

vnVsPlayer::vnVsPlayer(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    // clear also gives the panel its first size, so it has room to draw emptyText before any graph
    // exists.
    SetBackgroundColour(*wxWHITE);
    m_watermark = BitmapManager::inst().getBitmap("logo_vn_watermark.png");
    clear();
}

// With m_hero back at 0, the first player added next is the hero unless another is added with the
// hero flag.
void vnVsPlayer::clear()
{
    m_names = Array<wxString>();
    m_values = Array<double>();
    m_results = Array<result_info>();
    m_hero = 0;
    m_graph = wxNullBitmap;
    SetSize(wxSize(100, 100));
    Refresh();
}

// Names and values are parallel lists: a player's index in them is also his node number in the DOT
// text and what m_hero and the results refer to. When several players are flagged as hero, the
// last one counts.
void vnVsPlayer::addPlayer(const wxString& name, double value, bool hero)
{
    m_names.add(name);
    m_values.add(value);
    if (hero)
        m_hero = m_names.getCount() - 1;
}

// The names become indexes at once, so both players must have been added before their result.
void vnVsPlayer::addPlayerResults(const wxString& first, const wxString& second, double amount)
{
    result_info result;
    result.first = wxFindStringInArray(first, m_names);
    result.second = wxFindStringInArray(second, m_names);
    result.amount = amount;
    m_results.add(result);
}

wxString vnVsPlayer::dotEscape(const wxString& text)
{
    wxString out;
    out.reserve(text.length() + 4);
    for (wxUniChar c : text)
    {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// The strength grows with the size of the value up to 10 and stays there; green stands for a win,
// red for a loss. For 5, t is 0.5 and c is 197 (225 - 27.5, cut), which gives "#c5ffc5AA"; for -10
// or less c is 170, which gives "#ffaaaaAA".
wxString vnVsPlayer::fillColour(double value)
{
    if (!hasValue(value))
        return wxString();
    const double t = std::min(std::fabs(value) * 0.1, 1.0);
    const int c = static_cast<int>(225 - 55 * t);
    if (value > 0)
        return wxString::Format("#%02x%02x%02xAA", c, 255, c);
    return wxString::Format("#%02x%02x%02xAA", 255, c, c);
}

// The graph's text is four points smaller than the panel's own font: a 10 point font gives
// fontsize="6".
wxString vnVsPlayer::fontAttributes() const
{
    const wxFont font = GetFont();
    return "fontname=" + DQ + font.GetFaceName() + DQ + " fontsize=" + DQ +
           wxString::Format("%d", font.GetPointSize() - 4) + DQ;
}

// With hero 0, the results 0-1 and 0-2 form a star and give "neato"; one more result 1-2 joins two
// opponents and gives "dot". Without results the answer is "neato".
wxString vnVsPlayer::layoutProgram() const
{
    for (int i = 0; i < m_results.getCount(); ++i)
        if (m_results[i].first != m_hero && m_results[i].second != m_hero)
            return "dot";
    return "neato";
}

wxString vnVsPlayer::dotText() const
{
    const wxString F = fontAttributes();
    // The range check covers the empty chart, where m_hero is 0 but no name exists.
    const wxString hero = m_hero >= 0 && m_hero < m_names.getCount() ? m_names[m_hero] : wxString();
    wxString dot = "digraph vsPlayer {" + NL + "overlap=false" + NL + "splines=true" + NL + "bgcolor=" + DQ +
                   "transparent" + DQ + NL + "sep=.1" + NL;
    dot += F + NL;
    dot += "label=" + DQ + "Versus Player for " + dotEscape(hero) + DQ + NL;
    dot += "node [shape=ellipse width=.3 height=.25];" + NL;
    for (int i = 0; i < m_names.getCount(); ++i)
    {
        const double value = m_values[i];
        wxString W;
        wxString S;
        if (hasValue(value))
        {
            // The backslash and n are DOT's own line break inside a label. They are added after
            // dotEscape has run on the name, since escaping would double the backslash and print
            // it as text.
            W = "\\n" + wxFormatNumber(value, 2, true) + " BB/100";
            S = " style=filled fillcolor=" + DQ + fillColour(value) + DQ;
        }
        // Nodes are identified by index, so names with spaces or quotes, or two equal names,
        // cannot upset the graph; the name appears in the label alone.
        dot += wxString::Format("Player%d", i) + " [label = " + DQ + dotEscape(m_names[i]) + W + DQ + " " + F + S +
               "];" + NL;
    }
    const wxString symbol = CurrencyManager::m_inst.getGlobalCurrencySymbol();
    for (int i = 0; i < m_results.getCount(); ++i)
    {
        const result_info& r = m_results[i];
        const double m = r.amount;
        // The arrow runs from loser to winner. With first 0, second 1 and amount 12.5 it is
        // "Player1 -> Player0"; with -12.5 it is "Player0 -> Player1".
        const int source = m > 0 ? r.second : r.first;
        const int target = m > 0 ? r.first : r.second;
        const bool touchesHero = r.first == m_hero || r.second == m_hero;
        // Colour and sign follow the first player's result, so they read as the hero's own result
        // when he was passed as first. Between two opponents the arrow is black and the amount
        // loses its sign, as the direction already tells who lost.
        const wxString K = touchesHero ? (m < 0 ? "#AA0000" : "#00AA00") : "black";
        const wxString L = wxFormatMoney(touchesHero ? m : std::fabs(m), std::fabs(m) < 10 ? 2 : 0, true, symbol);
        dot += wxString::Format("Player%d -> Player%d", source, target) + " [label = " + DQ + L + DQ + " " + F +
               " color=" + DQ + K + DQ + " fontcolor=" + DQ + K + DQ + " len=2.5 arrowhead=empty];" + NL;
    }
    dot += "}" + NL;
    return dot;
}

// The exchange is atomic; a run that has already read its limit keeps it.
int vnVsPlayer::setGraphvizTimeLimit(int seconds)
{
    return s_timeLimit.exchange(seconds);
}

bool vnVsPlayer::runGraphviz(const wxString& program, const wxString& dotPath, const wxString& imagePath,
                             wxString& error)
{
    const wxString path = vnxFindProgram(program);
    if (path.empty())
    {
        error = "The Graphviz program \"" + program + "\" was not found (install the graphviz package).";
        return false;
    }
    // The arguments are passed as separate words, so spaces in the paths need no quoting.
    std::vector<std::string> words = {std::string(path.utf8_str()), "-Tpng",
                                      std::string(("-o" + imagePath).utf8_str()), std::string(dotPath.utf8_str())};
    // argv points into the strings of words, so it is filled after words is complete, and words
    // must stay unchanged until the spawn. The closing null pointer marks the end of the list for
    // posix_spawn.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    // Graphviz reads nothing from us and its messages go to the log, not to our terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, which is why the message uses spawned and not
    // errno.
    if (spawned != 0)
    {
        error = "The Graphviz program \"" + program + "\" could not be started: " + wxString(strerror(spawned));
        return false;
    }
    logMessage(kComponent, "Executing: " + path + " -Tpng -o" + imagePath + " " + dotPath);

    // The limit is read once, so that the message names the same number of seconds that the
    // deadline was made from. The steady clock keeps a change of the system time from shortening
    // or stretching the wait.
    const int limit = s_timeLimit.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    int status = 0;
    for (;;)
    {
        // With WNOHANG waitpid returns 0 while the child still runs; the loop then checks the
        // deadline and sleeps 10 ms. An interrupted call is simply tried again on the next round.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
        {
            error = "The Graphviz program \"" + program + "\" was lost: " + wxString(strerror(errno));
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            kill(pid, SIGKILL);
            // The killed child must still be waited for, or it would remain as a zombie process; a
            // signal arriving here restarts the wait.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
            error = wxString::Format("The Graphviz program \"%s\" did not finish within %d seconds and was stopped.",
                                     program, limit);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // WEXITSTATUS has a meaning just for a child that exited by itself, so a child ended by a
    // signal is told apart first and reported with the signal's number.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = WIFEXITED(status)
                    ? wxString::Format("The Graphviz program \"%s\" failed (exit status %d).", program,
                                       WEXITSTATUS(status))
                    : wxString::Format("The Graphviz program \"%s\" failed (signal %d).", program, WTERMSIG(status));
        return false;
    }
    return true;
}

void vnVsPlayer::generate()
{
    wxBusyCursor busy;
    // With no players added, the chart still shows one node: the active player as hero, without
    // value or arrows.
    if (m_names.isEmpty())
    {
        wxString name;
        int site = 0;
        Player::inst()->getActivePlayer(&name, &site, false, false);
        addPlayer(name, 0, true);
        m_hero = 0;
    }
    const wxString dot = dotText();
    wxString error;
    {
        // This block bounds the life of both files: the image is loaded into memory before they
        // are deleted at its end.
        TempFile dotFile;
        TempFile imageFile;
        if (dotFile.path().empty() || imageFile.path().empty())
            error = "Unable to create the temporary files of the money-flow chart.";
        else
        {
            wxFile out(dotFile.path(), wxFile::write);
            // The length is that of the UTF-8 buffer in bytes, which exceeds the number of
            // characters when a name has accents.
            const wxScopedCharBuffer utf8 = dot.utf8_str();
            // The file is closed here, with a failure to do so counted as a write error, before
            // Graphviz opens it.
            if (!out.IsOpened() || !out.Write(utf8.data(), utf8.length()) || !out.Close())
                error = "Unable to write the description of the money-flow chart to " + dotFile.path();
        }
        if (error.empty() && runGraphviz(layoutProgram(), dotFile.path(), imageFile.path(), error))
        {
            wxImage image;
            // The image file exists from the start, so a size of 0 means that nothing was written
            // to it.
            if (wxFileName::GetSize(imageFile.path()) > 0 && image.LoadFile(imageFile.path(), wxBITMAP_TYPE_PNG))
                m_graph = wxBitmap(image);
            else
                error = "Graphviz produced no readable image of the money-flow chart.";
        }
    }
    if (!error.empty())
    {
        // Dropping the previous graph makes drawTo show the message instead of an outdated
        // picture.
        m_graph = wxNullBitmap;
        logMessage(kComponentError, error);
        emptyText = "{CLR:FF0000}" + error;
    }
    // The panel takes the size of the image; exportGraph reads that size, so the exported picture
    // covers the whole graph.
    if (m_graph.IsOk())
        SetSize(wxSize(m_graph.GetWidth(), m_graph.GetHeight()));
    Refresh();
}

void vnVsPlayer::drawTo(wxDC& dc)
{
    const wxSize size = GetSize();
    // The rectangle's outline leaves the last column partly drawn: the whole context is
    // cleared to white first.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    if (m_graph.IsOk())
    {
        if (m_watermark.IsOk())
        {
            const int x = (size.GetWidth() - m_watermark.GetWidth()) / 2;
            const int room = size.GetHeight() - m_watermark.GetHeight();
            // The watermark is centred in height but starts at most 100 pixels from the top: a
            // room of 150 gives 75, a room of 600 gives 100.
            const int y = room > 201 ? 100 : room / 2;
            dc.DrawBitmap(m_watermark, x, y, false);
        }
        // Drawn second, on top of the watermark, which shows through because the graph's
        // background is transparent.
        dc.DrawBitmap(m_graph, 0, 0, false);
        return;
    }
    dc.SetFont(GetFont());
    wxString text = emptyText;
    // A leading "{CLR:rrggbb}" sets the text colour and is cut off: "{CLR:FF0000}No data" draws
    // "No data" in red. A brace that is never closed leaves nothing to draw.
    if (text.StartsWith("{"))
    {
        const int close = text.Find('}');
        const wxString code = close > 0 ? text.Mid(1, close - 1) : wxString();
        text = close > 0 ? text.Mid(close + 1) : wxString();
        if (code.StartsWith("CLR:"))
            dc.SetTextForeground(wxColour(hexPair(code.Mid(4, 2)), hexPair(code.Mid(6, 2)), hexPair(code.Mid(8, 2))));
    }
    dc.DrawText(text, 10, 10);
}

// Draws the panel's present content, graph or message, into a new bitmap of the panel's size; a
// panel without area is refused.
bool vnVsPlayer::exportGraph(wxBitmap& bitmap, wxString& error)
{
    logMessage(kComponent, "Exporting graph");
    const wxSize size = GetSize();
    logMessage(kComponent, wxString::Format("Image size: %d x %d", size.GetWidth(), size.GetHeight()));
    bitmap = wxBitmap();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0 || !bitmap.Create(size.GetWidth(), size.GetHeight(), 24))
    {
        error = "Unable to create bmp for graph export";
        logMessage(kComponent, error);
        return false;
    }
    wxMemoryDC dc;
    dc.SelectObject(bitmap);
    drawTo(dc);
    // The bitmap must be released from the memory context before the caller uses it.
    dc.SelectObject(wxNullBitmap);
    return true;
}

// The ending picks the format, whatever its case. Other names get ".bmp" added: "chart" is saved
// as "chart.bmp", which is why path is taken by value.
bool vnVsPlayer::exportGraph(wxString path, wxString& error)
{
    wxBitmap bitmap;
    if (!exportGraph(bitmap, error))
        return false;
    const wxString lower = path.Lower();
    wxBitmapType type = wxBITMAP_TYPE_BMP;
    if (lower.EndsWith(".jpg") || lower.EndsWith(".jpeg"))
        type = wxBITMAP_TYPE_JPEG;
    else if (lower.EndsWith(".png"))
        type = wxBITMAP_TYPE_PNG;
    else if (lower.EndsWith(".gif"))
        type = wxBITMAP_TYPE_GIF;
    else if (!lower.EndsWith(".bmp"))
        path += ".bmp";
    wxImage image = bitmap.ConvertToImage();
    // A GIF holds at most 256 colours: the picture is reduced to a palette first.
    if (type == wxBITMAP_TYPE_GIF)
    {
        wxImage reduced;
        if (wxQuantize::Quantize(image, reduced, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE))
            image = reduced;
    }
    // SaveFile needs a registered handler for the format, so the handlers are loaded on demand.
    if (!wxImage::FindHandler(type))
        wxInitAllImageHandlers();
    if (!image.SaveFile(path, type))
    {
        error = "Unable to export bmp to file";
        return false;
    }
    return true;
}

// The caller owns the menu and deletes it. Saving is offered once there are players.
wxMenu* vnVsPlayer::buildMenu() const
{
    auto* menu = new wxMenu();
    menu->Append(ID_MENU_REFRESH, "Refresh", wxString());
    if (!m_names.isEmpty())
        menu->Append(ID_MENU_EXPORT, "Save Image...", wxString());
    return menu;
}

void vnVsPlayer::winPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    drawTo(dc);
}

// Left empty on purpose: drawTo clears the whole area itself, and erasing before it would make the
// panel flicker.
void vnVsPlayer::winErase(wxEraseEvent&)
{
}

void vnVsPlayer::winMouseRightUp(wxMouseEvent& event)
{
    wxMenu* menu = buildMenu();
    PopupMenu(menu, event.GetPosition());
    // PopupMenu returns after the menu has closed, so it can be deleted here.
    delete menu;
}

// The panel cannot refill itself; whoever listens to the signal adds the data and calls generate
// again.
void vnVsPlayer::menuRefresh(wxCommandEvent&)
{
    refreshSignal.emit();
}

void vnVsPlayer::menuExport(wxCommandEvent&)
{
    wxString path;
    // False means that no file was chosen, and the export ends without a message.
    if (!vnxGetFileNameExport("MoneyFlowChart.png", kExportWildcard, kExportDirectory, path, this))
        return;
    wxString error;
    if (!exportGraph(path, error))
        wxMessageBoxVN3(error, "Unable to Export Graph", wxOK | wxICON_ERROR, this, false, wxOK, 0, "&OK", "&Cancel",
                        "&Yes", "&No");
}
