/*
 * Reads a replayer theme's layout XML into the table's members and answers the window's size,
 * paint and timer events. The load step parses the text, turns attribute strings into points,
 * colours, fonts and images through small helpers, and builds one seat record per seat of each
 * layout. The size handler derives the scale and offsets from the background image that load
 * stored, so it does nothing until a load has supplied one. Painting hands the window's size to
 * the shared drawing routine, and the timer only drives the expiry of action words. Attributes
 * that are empty or unreadable become defaults instead of stopping the load.
 */
#include "Gui/Replayer/vnPokerTable.h"

#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "Core/BitmapManager.h"
#include "Core/DateFunctions.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/FontManager.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/XPathExpression.h"
#include "Gui/Controls/vnHtmlToolTip.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Replayer/ReplayerWatermarks.h"

// The action timer is created with id -1, for which wxWidgets picks an id of its own, so the timer
// entry has to match any id.
wxBEGIN_EVENT_TABLE(vnPokerTable, WindowBase)
    EVT_SIZE(vnPokerTable::winSize)
    EVT_PAINT(vnPokerTable::winPaint)
    EVT_TIMER(wxID_ANY, vnPokerTable::winTimer)
wxEND_EVENT_TABLE()

namespace
{
// The layout text the last load logged: a second table of the same theme does not log
// the whole file again. Touched by load only, on the GUI thread.
wxString& lastLoggedLayout()
{
    static wxString text;
    return text;
}

// Upper and lower case are equal here; any other text, such as "1", "yes" or an absent attribute,
// counts as false.
bool isTrue(const wxString& text)
{
    return text.CmpNoCase("true") == 0;
}

// The fallback of 1.0 draws an image at its natural size when the theme gives no usable scale.
double scaleValue(const XPathExpression& xml, const wxString& path)
{
    return wxGetAsDouble(xml.findValue(path), 1.0);
}

// A theme size of "9" asks for an 11 point font. An unreadable size counts as 0, so the request is
// never below 2 points for a missing value.
wxFont themeFont(const wxString& face, const wxString& size, const wxString& bold)
{
    // Theme font sizes are two points below what is drawn.
    return FontManager::inst().getFont(wxGetAsInt(size, 10, 0) + 2, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                       isTrue(bold) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, face);
}

// Maps the theme's word to the arrangement codes of seat_info. The comparison is case-sensitive,
// unlike isTrue and parseAlign, so "Stacked" falls through to 2.
int arrangementOf(const wxString& word)
{
    if (word == "stacked")
        return 0;
    if (word == "layered")
        return 1;
    if (word == "sidebyside")
        return 2;
    if (word == "position")
        return 3;
    // A missing or unknown arrangement lays the cards side by side, the plainest form.
    return 2;
}

// The badge is decoded in memory: it never touches the disk.
wxBitmap decodeWatermark(const char* base64)
{
    const Buffer bytes = vnxBase64Decode(wxString::FromAscii(base64));
    if (bytes.getSize() == 0)
        return wxBitmap();
    // The stream reads straight from the buffer's memory without copying it, so the buffer has to
    // live until the image is loaded.
    wxMemoryInputStream stream(bytes.getData(), bytes.getSize());
    wxImage image;
    // Needs wxWidgets' PNG handler to be registered beforehand. On failure the caller gets an
    // invalid bitmap, which load tests with IsOk before it fits the badge to the table.
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG))
        return wxBitmap();
    return wxBitmap(image);
}
}

vnPokerTable::vnPokerTable(const wxString& name, wxWindow* parent, int kind, int id)
    : WindowBase(name, parent, id, wxFULL_REPAINT_ON_RESIZE)
    , themeKind(kind)
    , actionTimer(this, -1)
{
    numHoleCards = 2;
    currencySymbol = "$";
    // wxAutoBufferedPaintDC in winPaint requires this style; it also stops the system from erasing
    // the background before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    actionLog = new vnTextCtrl(this, -1, wxEmptyString, wxTE_MULTILINE | wxTE_READONLY);
    Array<int> mapping;
    // Starts with the identity mapping: hand seat n sits at position n, for seats 1 to 10.
    for (int seat = 1; seat <= 10; ++seat)
        mapping.add(seat);
    setSeatMapping(mapping);
    potTip = new vnHtmlToolTip(this, wxEmptyString, wxDefaultPosition, 175, false);
    potTip->Hide();
    clearAllPots();
}

vnPokerTable::~vnPokerTable()
{
    // The timer sends its events to this window, so it is stopped before the window is torn down.
    actionTimer.Stop();
}

// "120,45" gives (120, 45). Text without a comma gives the origin, and a half that is not a number
// becomes 0 without affecting the other half.
wxPoint vnPokerTable::parsePoint(const wxString& text)
{
    const int comma = text.Find(',');
    if (comma == wxNOT_FOUND)
        return wxPoint(0, 0);
    return wxPoint(wxGetAsInt(text.Left(comma), 10, 0), wxGetAsInt(text.Mid(comma + 1), 10, 0));
}

wxSize vnPokerTable::parseSize(const wxString& text)
{
    const wxPoint p = parsePoint(text);
    return wxSize(p.x, p.y);
}

// Combines the words into wxWidgets flags, so "right|bottom" sets both bits. Left and top are the
// zero values in wxWidgets, so those words, like unknown ones, add nothing. "center" centres in
// both directions.
int vnPokerTable::parseAlign(const wxString& text)
{
    int flags = 0;
    for (const wxString& piece : wxTokenize(text, "|", false))
    {
        if (piece.CmpNoCase("right") == 0)
            flags |= wxALIGN_RIGHT;
        else if (piece.CmpNoCase("bottom") == 0)
            flags |= wxALIGN_BOTTOM;
        else if (piece.CmpNoCase("center") == 0)
            flags |= wxALIGN_CENTER;
    }
    return flags;
}

// "1E90FF" gives 30, 144, 255. Blue is read from the end of the text, and the masks keep each part
// within 0 to 255. Empty text gives black, so callers that want another default test for empty
// text first.
wxColour vnPokerTable::parseColor(const wxString& text)
{
    const int red = wxGetAsInt(text.Mid(0, 2), 16, 0) & 0xFF;
    const int green = wxGetAsInt(text.Mid(2, 2), 16, 0) & 0xFF;
    const int blue = wxGetAsInt(text.length() >= 2 ? text.Right(2) : text, 16, 0) & 0xFF;
    return wxColour(red, green, blue, 255);
}

void vnPokerTable::extraXmlProcessing(XPathExpression&, const wxString&)
{
}

vnPokerTable::seat_info vnPokerTable::readSeat(XPathExpression& xml, const wxString& themeDir, int layout, int seat)
{
    // XPath counts positions from 1, so both the layout and the seat number start at 1.
    const wxString path = wxString::Format("/replayer/seats/layout[%d]/seat[%d]", layout, seat);
    auto value = [&](const char* tail) { return xml.findValue(path + tail); };
    auto image = [&](const wxString& name) {
        // An empty name yields an invalid bitmap here; otherwise the manager would be asked for
        // the bare theme folder.
        return name.empty() ? wxBitmap() : BitmapManager::inst().getBitmap(themeDir + "/" + name);
    };

    seat_info info;
    for (int i = 1;; ++i)
    {
        const wxString imagePath = path + wxString::Format("/img[%d]", i);
        const wxString normal = xml.findValue(imagePath + "/@normal");
        // The first image without a normal picture ends the list, so a gap in the numbering hides
        // the images after it. A missing active picture still adds an invalid bitmap, which keeps
        // the four arrays the same length.
        if (normal.empty())
            break;
        info.images.add(image(normal));
        info.activeImages.add(image(xml.findValue(imagePath + "/@active")));
        info.imagePositions.add(parsePoint(xml.findValue(imagePath + "/@position")));
        info.showEmpty.add(isTrue(xml.findValue(imagePath + "/@showempty")));
    }
    info.dealerImage = image(value("/dealer/@img"));
    info.dealerPosition = parsePoint(value("/dealer/@position"));
    info.namePosition = parsePoint(value("/name/@position"));
    info.nameAlign = value("/name/@align");
    info.nameColour = parseColor(value("/name/@color"));
    info.nameActiveColour = parseColor(value("/name/@coloractive"));
    info.nameMaxWidth = wxGetAsInt(value("/name/@maxwidth"), 10, 0);
    info.winPercentPosition = parsePoint(value("/winpercent/@position"));
    info.winPercentAlign = value("/winpercent/@align");
    info.winPercentColour = parseColor(value("/winpercent/@color"));
    info.stackPosition = parsePoint(value("/stack/@position"));
    info.stackAlign = value("/stack/@align");
    info.stackColour = parseColor(value("/stack/@color"));
    info.stackActiveColour = parseColor(value("/stack/@coloractive"));
    info.downCardsImage2 = image(value("/downcards/@img2"));
    info.downCardsImage4 = image(value("/downcards/@img4"));
    info.downCardsPosition2 = parsePoint(value("/downcards/@position2"));
    info.downCardsPosition4 = parsePoint(value("/downcards/@position4"));
    info.downCardsScale2 = scaleValue(xml, path + "/downcards/@scale2");
    info.downCardsScale4 = scaleValue(xml, path + "/downcards/@scale4");
    info.betPosition = parsePoint(value("/bet/@position"));
    info.betAlign = parseAlign(value("/bet/@align"));
    const wxString betColour = value("/bet/@color");
    // An absent bet colour means white; parseColor alone would turn it into black.
    info.betColour = betColour.empty() ? *wxWHITE : parseColor(betColour);
    info.holdemCardsPosition = parsePoint(value("/cardsholdem/@position"));
    info.omahaCardsPosition = parsePoint(value("/cardsomaha/@position"));
    info.holdemCardsArrangement = arrangementOf(value("/cardsholdem/@type"));
    info.omahaCardsArrangement = arrangementOf(value("/cardsomaha/@type"));
    info.holdemCardsSpacing = wxGetAsInt(value("/cardsholdem/@typeval"), 10, 0);
    info.omahaCardsSpacing = wxGetAsInt(value("/cardsomaha/@typeval"), 10, 0);
    // Entries are added even when the attributes are absent, as (0, 0), so code that indexes the
    // two hold'em and four Omaha positions finds them in place.
    for (int i = 1; i <= 2; ++i)
        info.holdemCardPositions.add(parsePoint(xml.findValue(path + wxString::Format("/cardsholdem/@position%d", i))));
    for (int i = 1; i <= 4; ++i)
        info.omahaCardPositions.add(parsePoint(xml.findValue(path + wxString::Format("/cardsomaha/@position%d", i))));
    info.holdemCardsScale = scaleValue(xml, path + "/cardsholdem/@scale");
    info.omahaCardsScale = scaleValue(xml, path + "/cardsomaha/@scale");
    return info;
}

void vnPokerTable::load()
{
    const wxString themeDir = wxThemeFile("Replayer", themeKind);
    const wxString file = themeDir + "/Replayer.xml";
    const wxString text = wxReadFile(file);
    logMessage("vnPokerTable::load", "begin:" + file);
    if (text != lastLoggedLayout())
    {
        // Line breaks are removed so that the whole layout takes a single log entry.
        wxString flat = text;
        flat.Replace("\r", wxEmptyString);
        flat.Replace("\n", wxEmptyString);
        logMessage("vnPokerTable::load", flat);
        lastLoggedLayout() = text;
    }

    XPathExpression xml;
    wxString error;
    // Leaves before the first layout member is assigned, so a failed parse changes nothing on the
    // table.
    if (!xml.load(text, error))
    {
        logMessage("vnPokerTable::load", "Error:" + error);
        return;
    }
    m_themeDir = themeDir;

    auto value = [&](const wxString& path) { return xml.findValue(path); };
    auto image = [&](const wxString& name) {
        return name.empty() ? wxBitmap() : BitmapManager::inst().getBitmap(themeDir + "/" + name);
    };

    backgroundImage = image(value("/replayer/background"));
    tableImage = image(value("/replayer/table/@img"));
    tablePosition = parsePoint(value("/replayer/table/@position"));

    static const double denominations[] = {0.01, 0.05, 0.25, 1,     5,      25,     100,    500,
                                           1000, 5000, 25000, 100000, 500000, 1000000, 5000000};
    for (double denomination : denominations)
    {
        // Builds the text the theme uses as key: 0.25 stays "0.25", while 5000 becomes "5000.00"
        // and then "5000".
        wxString number = wxString::Format("%.2f", denomination);
        number.Replace(".00", wxEmptyString);
        const wxBitmap chip = image(value("/replayer/chips/chip[@value='" + number + "']/@img"));
        // The denominations ascend and each chip goes in at the front, so the list ends up with
        // the largest value first. Denominations without an image are left out. The list is not
        // cleared first, so a second load would add the chips again.
        if (chip.IsOk())
            chips.insert(chip_info{denomination, chip}, 0);
    }

    rakePosition = parsePoint(value("/replayer/rake/@position"));
    rakeAlign = parseAlign(value("/replayer/rake/@align"));
    potPosition = parsePoint(value("/replayer/pot/@position"));
    potAlign = parseAlign(value("/replayer/pot/@align"));
    const wxString potColourText = value("/replayer/pot/@color");
    potColour = potColourText.empty() ? *wxWHITE : parseColor(potColourText);
    oddsPosition = parsePoint(value("/replayer/odds/@position"));
    oddsAlign = parseAlign(value("/replayer/odds/@align"));
    oddsFont = themeFont(value("/replayer/odds/@fontface"), value("/replayer/odds/@fontsize"),
                         value("/replayer/odds/@fontbold"));
    oddsColour = parseColor(value("/replayer/odds/@color"));

    const wxString totalPotFace = value("/replayer/totalpot/@fontface");
    // The total pot text is optional: without a font face its font, colour, position and alignment
    // keep their initial values.
    if (!totalPotFace.empty())
    {
        totalPotFont = themeFont(totalPotFace, value("/replayer/totalpot/@fontsize"),
                                 value("/replayer/totalpot/@fontbold"));
        totalPotColour = parseColor(value("/replayer/totalpot/@color"));
        totalPotPosition = parsePoint(value("/replayer/totalpot/@position"));
        totalPotAlign = parseAlign(value("/replayer/totalpot/@align"));
    }

    boardPosition = parsePoint(value("/replayer/board/@position"));
    boardScale = scaleValue(xml, "/replayer/board/@scale");
    actionTextPosition = parsePoint(value("/replayer/actiontxt/@position"));
    actionTextSize = parseSize(value("/replayer/actiontxt/@size"));
    // These are unscaled theme coordinates; winSize places the log again for the actual window
    // size.
    actionLog->Move(actionTextPosition);
    actionLog->SetSize(actionTextSize);

    namesFont = themeFont(value("/replayer/seats/font[@which='names']/@face"),
                          value("/replayer/seats/font[@which='names']/@size"),
                          value("/replayer/seats/font[@which='names']/@bold"));
    stacksFont = themeFont(value("/replayer/seats/font[@which='stacks']/@face"),
                           value("/replayer/seats/font[@which='stacks']/@size"),
                           value("/replayer/seats/font[@which='stacks']/@bold"));

    watermarkPosition = parsePoint(value("/replayer/watermark/@position"));
    const bool dark = value("/replayer/watermark/@color").CmpNoCase("black") == 0;
    watermarkImage = decodeWatermark(dark ? replayerWatermarkDarkBase64() : replayerWatermarkLightBase64());
    watermarkScale = scaleValue(xml, "/replayer/watermark/@scale");
    if (watermarkScale < 0.5)
        watermarkScale = 0.5;
    if (watermarkPosition.x < 0)
        watermarkPosition.x = 0;
    if (watermarkPosition.y < 0)
        watermarkPosition.y = 0;
    // Without a table image the box the badge must stay in is unknown: it keeps its place.
    if (watermarkImage.IsOk() && tableImage.IsOk())
    {
        const double width = watermarkImage.GetWidth() * watermarkScale;
        const double height = watermarkImage.GetHeight() * watermarkScale;
        // Moves the badge back inside the table image. A badge 300 wide at scale 0.5 takes 150
        // pixels, so on a table 800 wide an x of 700 becomes 650.
        if (watermarkPosition.x + width > tableImage.GetWidth())
            watermarkPosition.x = static_cast<int>(tableImage.GetWidth() - width);
        if (watermarkPosition.y + height > tableImage.GetHeight())
            watermarkPosition.y = static_cast<int>(tableImage.GetHeight() - height);
    }

    // Layouts are read until the first one without a count. A count of 0 or an unreadable one
    // still adds an entry without seats, so entry n - 1 stays the file's layout n.
    for (int n = 1;; ++n)
    {
        const wxString countText = value(wxString::Format("/replayer/seats/layout[%d]/@count", n));
        if (countText.empty())
            break;
        layout_info layout;
        layout.count = wxGetAsInt(countText, 10, 0);
        for (int k = 1; k <= layout.count; ++k)
            layout.seats.add(readSeat(xml, themeDir, n, k));
        layouts.add(layout);
    }
    activeLayout = 0;

    // Runs before the window is resized below, so derived classes have their theme data when the
    // resulting size event is handled.
    extraXmlProcessing(xml, themeDir);

    // Without a background the natural size is unknown: the window keeps its parent's size.
    if (backgroundImage.IsOk())
    {
        // The background has to fill the client area, so the window's borders are added to its
        // size.
        const wxSize natural = ClientToWindowSize(backgroundImage.GetSize());
        SetSize(natural);
        SetMinSize(natural);
    }
}

void vnPokerTable::winSize(wxSizeEvent& event)
{
    // Size events can arrive before the theme is loaded, and without a background there is nothing
    // to divide by.
    if (!backgroundImage.IsOk())
        return;
    const wxSize size = event.GetSize();
    const double bw = backgroundImage.GetWidth();
    const double bh = backgroundImage.GetHeight();
    // The smaller ratio keeps the whole background visible, and the offsets centre it. A
    // background of 800 x 600 in a 1000 x 600 window has ratios 1.25 and 1.0, so the scale is 1.0,
    // offsetX 100 and offsetY 0.
    scale = std::min(size.GetWidth() / bw, size.GetHeight() / bh);
    offsetX = (size.GetWidth() - bw * scale) / 2;
    offsetY = (size.GetHeight() - bh * scale) / 2;
    // The log is a child window that the table drawing does not scale, so it is moved and sized
    // here by the same factor and offsets. In the example above, a theme x of 50 lands at 150.
    actionLog->Move(static_cast<int>(actionTextPosition.x * scale + offsetX),
                    static_cast<int>(actionTextPosition.y * scale + offsetY));
    actionLog->SetSize(static_cast<int>(std::lround(actionTextSize.GetWidth() * scale)),
                       static_cast<int>(std::lround(actionTextSize.GetHeight() * scale)));
    Refresh();
}

void vnPokerTable::winPaint(wxPaintEvent&)
{
    const wxSize size = GetSize();
    // Created even if no graphics context follows, since a paint handler must construct a paint DC
    // or the system keeps asking for a repaint.
    wxAutoBufferedPaintDC dc(this);
    wxGraphicsContext* gc = wxGraphicsContext::Create(dc);
    if (gc)
    {
        drawTable(gc, size);
        // The caller owns the context. It is deleted while the DC still exists, because it may
        // flush pending drawing into it.
        delete gc;
    }
}

void vnPokerTable::winTimer(wxTimerEvent&)
{
    // advanceTimer returns how many words were pending when it was called, so the tick that
    // expires the last word still returns 1; the timer stops on the tick after it.
    if (advanceTimer(vnxGetTime()) == 0 && actionTimer.IsRunning())
        actionTimer.Stop();
}
