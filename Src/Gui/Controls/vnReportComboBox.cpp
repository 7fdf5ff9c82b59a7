/*
 * Draws and measures drop-down rows written as tab-separated markup, and builds such rows for card
 * hands. An item string is split by tokens(), kindOf() sorts each token by its prefix, and one
 * left-to-right walk exists twice, in OnDrawItem and in measureItem. A field tag draws nothing
 * itself: its width waits in a local variable until the next image or text uses it up. The two
 * walks have to change together, or rows will not fit the size measured for them. The derived
 * class composes the string in handItem, and its resize() takes widths from the measuring walk.
 */
#include "Gui/Controls/vnReportComboBox.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/file.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
enum class TokenKind
{
    LeftField,
    RightField,
    Colour,
    Image,
    Text,
};

// The prefix alone decides, and case matters. A token that opens with any other tag falls through
// to Text and is drawn letter by letter.
TokenKind kindOf(const wxString& token)
{
    if (token.StartsWith("{LJUST:"))
        return TokenKind::LeftField;
    if (token.StartsWith("{RJUST:"))
        return TokenKind::RightField;
    if (token.StartsWith("{CLR:"))
        return TokenKind::Colour;
    if (token.StartsWith("{IMG:"))
        return TokenKind::Image;
    return TokenKind::Text;
}

// Everything between the tag's colon and the token's last character.
wxString parameterOf(const wxString& token)
{
    // The first colon is the tag's own, so a later one, as in a path with a drive letter, stays in
    // the parameter. For "{LJUST:80}" the colon is at 6 and the length 10, so Mid(7, 2) gives
    // "80".
    const size_t colon = token.find(':');
    // The lengths are unsigned: without this test a token ending at its colon would make the
    // subtraction below wrap to a huge count.
    if (colon == wxString::npos || token.length() < colon + 2)
        return wxString();
    return token.Mid(colon + 1, token.length() - colon - 2);
}

// A width that does not parse gives 0, which both walks treat as no field at all.
int fieldWidth(const wxString& token)
{
    long value = 0;
    if (!parameterOf(token).ToLong(&value))
        return 0;
    return static_cast<int>(value);
}

// Reads one colour channel: in "FF8000" position 2 yields "80", that is 128. A string too short or
// not hexadecimal gives 0 for that channel, so a damaged colour tag still produces a colour.
int hexPair(const wxString& text, size_t at)
{
    unsigned long value = 0;
    if (at + 2 > text.length() || !text.Mid(at, 2).ToULong(&value, 16))
        return 0;
    return static_cast<int>(value);
}

// The item's PNG at three quarters of its opacity; invalid when the file is missing.
wxImage loadItemImage(const wxString& path)
{
    wxImage image;
    if (path.empty() || !wxFile::Exists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return wxImage();
    // InitAlpha may be called only on an image that has no alpha yet. Such an image counts as
    // fully opaque, so its pixels leave the loop below at 191 (255 * 0.75, cut to a whole number).
    if (!image.HasAlpha())
    {
        image.InitAlpha();
        unsigned char* alpha = image.GetAlpha();
        std::fill(alpha, alpha + image.GetWidth() * image.GetHeight(), 255);
    }
    unsigned char* alpha = image.GetAlpha();
    const int count = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < count; ++i)
        if (alpha[i] != 0)
            alpha[i] = static_cast<unsigned char>(alpha[i] * 0.75);
    return image;
}

// Reads the same file as loadItemImage but leaves the opacity alone, because measureItem needs
// just the width and height.
wxImage loadImageSize(const wxString& path)
{
    wxImage image;
    if (path.empty() || !wxFile::Exists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return wxImage();
    return image;
}
}

wxBEGIN_EVENT_TABLE(vnReportComboBox, wxOwnerDrawnComboBox)
wxEND_EVENT_TABLE()

vnReportComboBox::vnReportComboBox(wxWindow* parent, int id, int style)
    : wxOwnerDrawnComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, style,
                           wxDefaultValidator, "comboBox")
{
}

// The marker is taken out before the split, so a tag written right behind it still starts its
// token and is recognised by kindOf.
Array<wxString> vnReportComboBox::tokens(const wxString& item)
{
    return wxTokenize(wxReplace(item, "{IGNORE}", wxString()), "\t", false);
}

// An editable control takes any text. A read-only one can show nothing but its items, so the value
// is looked up, and it has to be the complete item string with its tags, since that is what
// GetString returns.
void vnReportComboBox::SetValue(const wxString& value)
{
    if (!HasFlag(wxCB_READONLY))
    {
        wxOwnerDrawnComboBox::SetValue(value);
        return;
    }
    for (unsigned int i = 0; i < GetCount(); ++i)
    {
        if (GetString(i).CmpNoCase(value) == 0)
        {
            SetSelection(static_cast<int>(i));
            return;
        }
    }
}

void vnReportComboBox::OnResize()
{
    // The base call works out the text area anew on each resize, so the extra width has to be
    // added after it and does not pile up.
    wxOwnerDrawnComboBox::OnResize();
    m_tcArea.width += 4;
    m_widthCustomBorder = 0;
}

void vnReportComboBox::paintStraightGradientBox(wxDC& dc, const wxRect& rect, const wxColour& from,
                                                const wxColour& to, bool vertical) const
{
    const int n = vertical ? rect.height : rect.width;
    // The colour step divides by n - 1, so a rectangle one line thick is left unpainted.
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i)
    {
        auto channel = [&](int a, int b) { return static_cast<unsigned char>(a + (i * (b - a)) / (n - 1)); };
        dc.SetPen(wxPen(wxColour(channel(from.Red(), to.Red()), channel(from.Green(), to.Green()),
                                 channel(from.Blue(), to.Blue())),
                        1, wxPENSTYLE_SOLID));
        // DrawLine leaves out its end point, so ending at x + width or y + height fills the
        // rectangle without spilling over.
        if (vertical)
            dc.DrawLine(rect.x, rect.y + i, rect.x + rect.width, rect.y + i);
        else
            dc.DrawLine(rect.x + i, rect.y, rect.x + i, rect.y + rect.height);
        dc.SetPen(*wxTRANSPARENT_PEN);
    }
}

bool vnReportComboBox::setTxtTruncated(wxDC& dc, wxString& text, const wxString& suffix, int width) const
{
    if (dc.GetTextExtent(text).x <= width)
        return false;
    const int length = static_cast<int>(text.length());
    // Tries one length after another downwards and measures each with the suffix attached. For a
    // single character the start value is 0, so the suffix alone is tried.
    for (int k = std::max(length - 2, 0); k >= 0; --k)
    {
        const wxString candidate = text.Left(static_cast<size_t>(k)) + suffix;
        if (dc.GetTextExtent(candidate).x <= width)
        {
            text = candidate;
            return true;
        }
    }
    text = suffix;
    return true;
}

void vnReportComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // wxWidgets passes wxNOT_FOUND here when the closed control is painted with nothing selected.
    if (item < 0 || static_cast<unsigned int>(item) >= GetCount())
        return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    const bool parentEnabled = GetParent() == nullptr || GetParent()->IsEnabled();
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    wxColour text;
    if (selected)
        text = parentEnabled ? wxColour(255, 255, 255) : grey;
    else
        text = parentEnabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT) : grey;
    if (rect.height >= 2)
    {
        wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
        if (selected)
            fill = highlight;
        else if (flags & wxODCB_PAINTING_CONTROL)
            fill = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        // The same colour at both ends makes this a flat fill.
        paintStraightGradientBox(dc, rect, fill, fill, true);
    }
    // measureItem uses the control's own font, so the measured widths hold as long as the parent
    // and the control share one.
    if (GetParent())
        dc.SetFont(GetParent()->GetFont());
    dc.SetTextForeground(text);

    // The 3 pixels on the left are half of the 6 that measureItem adds to a row.
    int x = 3;
    int field = 0;
    bool right = false;
    for (const wxString& token : tokens(GetString(static_cast<unsigned int>(item))))
    {
        switch (kindOf(token))
        {
        case TokenKind::LeftField:
        case TokenKind::RightField:
            // The width stays pending across colour tags; a second field tag before any drawn
            // token replaces it.
            field = fieldWidth(token);
            right = kindOf(token) == TokenKind::RightField;
            break;
        case TokenKind::Colour:
        {
            const wxString digits = parameterOf(token);
            int channel[3] = {hexPair(digits, 0), hexPair(digits, 2), hexPair(digits, 4)};
            // Lightens the colour for the dark highlight behind it: 0 becomes 200, 54 becomes 254,
            // and anything from 55 up becomes 255, so the sum cannot pass 255. Pure red turns into
            // (255, 200, 200).
            if (selected)
                for (int& c : channel)
                    c = c < 55 ? c + 200 : 255;
            dc.SetTextForeground(wxColour(channel[0], channel[1], channel[2]));
            break;
        }
        case TokenKind::Image:
        {
            const wxImage image = loadItemImage(parameterOf(token));
            // A missing image draws nothing and leaves the pending field for the next token.
            // measureItem does the same.
            if (!image.IsOk())
                break;
            const int w = image.GetWidth();
            const int h = image.GetHeight();
            // A 16-pixel image in a right-aligned field of 50 starts at x + 34, and x then moves
            // on by 50. An image wider than its field is not cut; it pushes the following tokens
            // to the right.
            const int at = right && w < field ? x + (field - w) : x;
            dc.DrawBitmap(wxBitmap(image), at, rect.y + (rect.height - h) / 2, true);
            x += w < field ? field : w;
            field = 0;
            right = false;
            break;
        }
        case TokenKind::Text:
        {
            wxString shown = token;
            if (field > 0)
                setTxtTruncated(dc, shown, "...", field);
            const wxSize extent = dc.GetTextExtent(shown);
            const int at = right && extent.x < field ? x + (field - extent.x) : x;
            dc.DrawText(shown, at, rect.y + (rect.height - extent.y) / 2);
            // Even after truncation the text can be wider than a very narrow field, because the
            // suffix is kept whole; x then advances by the real width.
            x += extent.x < field ? field : extent.x;
            field = 0;
            right = false;
            break;
        }
        }
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void vnReportComboBox::measureItem(size_t item, int& height, int& width) const
{
    // The outputs stay as the caller set them, so the two OnMeasure methods return 0 for an index
    // past the end.
    if (item >= GetCount())
        return;
    wxClientDC dc(const_cast<vnReportComboBox*>(this));
    dc.SetFont(GetFont());
    int sum = 0;
    int field = 0;
    for (const wxString& token : tokens(GetString(static_cast<unsigned int>(item))))
    {
        switch (kindOf(token))
        {
        case TokenKind::LeftField:
        case TokenKind::RightField:
            field = fieldWidth(token);
            break;
        case TokenKind::Colour:
            break;
        case TokenKind::Image:
        {
            const wxImage image = loadImageSize(parameterOf(token));
            if (!image.IsOk())
                break;
            height = std::max(height, image.GetHeight());
            sum += std::max(image.GetWidth(), field);
            field = 0;
            break;
        }
        case TokenKind::Text:
        {
            const wxSize extent = dc.GetTextExtent(token);
            // Text in a field counts as exactly the field, since drawing truncates it to fit. An
            // image counts as the larger of the two, since drawing does not shrink it.
            sum += field != 0 ? field : extent.x;
            height = std::max(height, extent.y);
            field = 0;
            break;
        }
        }
    }
    width = std::max(width, sum) + 6;
}

wxCoord vnReportComboBox::OnMeasureItem(size_t item) const
{
    int height = 0;
    int width = 0;
    measureItem(item, height, width);
    return height;
}

wxCoord vnReportComboBox::OnMeasureItemWidth(size_t item) const
{
    int height = 0;
    int width = 0;
    measureItem(item, height, width);
    return width;
}

void vnReportComboBox::adjustWidth(size_t item)
{
    const int width = OnMeasureItemWidth(item) + 24;
    // Raises the minimum size only; the control itself grows when its parent's sizer next lays it
    // out.
    if (GetSize().x < width)
        SetMinSize(wxSize(width, -1));
}

// ---- Hands --------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(vnReportComboBoxHands, vnReportComboBox)
    EVT_KEY_DOWN(vnReportComboBoxHands::onChar)
wxEND_EVENT_TABLE()

vnReportComboBoxHands::vnReportComboBoxHands(wxWindow* parent, int id, int style)
    : vnReportComboBox(parent, id, style)
{
}

void vnReportComboBoxHands::setHideCards(bool hide)
{
    m_hideCards = hide;
}

wxString vnReportComboBoxHands::handItem(const HandHistoryDatabase::hand_info& hand, Array<wxString>* names) const
{
    auto cardToken = [](const wxString& card) {
        return "{IMG:" + wxThemeFile("Deck/mini_" + card + ".png", 1) + "}";
    };
    wxString cards;
    for (const HandHistoryDatabase::player_info& player : hand.players)
    {
        if (!player.is_hero || player.pocket_cards[0].empty())
            continue;
        if (!m_hideCards)
        {
            cards = cardToken(player.pocket_cards[0]) + "\t" + cardToken(player.pocket_cards[1]);
            // A filled third slot marks a four-card hand, so the fourth card is added along with
            // it.
            if (!player.pocket_cards[2].empty())
                cards += "\t" + cardToken(player.pocket_cards[2]) + "\t" + cardToken(player.pocket_cards[3]);
        }
        // This blank token is added for hidden cards too and keeps a gap before the winner's
        // field.
        cards += "\t ";
    }

    wxString winners;
    double amount = 0;
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        const HandHistoryDatabase::player_info& player = hand.players[i];
        if (player.winnings <= 0.001)
            continue;
        // When the winning hand's text is known, a player paid with a different hand, for example
        // from a side pot, is not named as the winner.
        if (!hand.winning_hand_text.empty() && player.final_hand.text != hand.winning_hand_text)
            continue;
        const wxString name = names && i < names->getCount() ? (*names)[i] : player.name;
        // The first winner gives the name; a second one turns it into the split text, and further
        // ones leave it so. The amount is overwritten each time, so a split shows the net of the
        // last winner found: 10 won with 4 put in gives 6.
        winners = winners.empty() ? name : wxString("[Split Pot]");
        amount = player.winnings - player.total_put_in;
    }

    wxString symbol;
    if (hand.tourney_number.empty())
    {
        const wxString& limit = hand.limit;
        size_t digit = 0;
        while (digit < limit.length() && !(limit[digit] >= '0' && limit[digit] <= '9'))
            ++digit;
        // The currency sign is whatever stands before the first digit: "$5/$10" gives "$", and
        // "5/10" gives nothing. A limit without digits gives its first character. Tournament hands
        // keep an empty symbol.
        symbol = digit < limit.length() ? limit.Left(digit) : limit.Left(1);
    }
    const wxString money = wxFormatMoney(amount, 2, true, symbol);
    const wxString site =
        "{IMG:" + Options::getDataDirectory() + wxString::Format("/Images/Icons/site_%d.png", hand.site_id) + "}";
    // The fixed fields of 80 and 50 pixels line up names and amounts from row to row, provided the
    // icon and the cards before them are equally wide.
    return site + "\t" + cards + "\t{LJUST:80}\t" + winners + "\t \t{RJUST:50}\t" + money + "\t ";
}

void vnReportComboBoxHands::setHand(const HandHistoryDatabase::hand_info& hand, Array<wxString>* names)
{
    Append(handItem(hand, names));
}

void vnReportComboBoxHands::resize()
{
    Freeze();
    int widest = 0;
    // Each item is measured in full here, including loading its images, so the cost grows with the
    // list.
    for (unsigned int i = 0; i < GetCount(); ++i)
        widest = std::max(widest, static_cast<int>(OnMeasureItemWidth(i)));
    const wxRect rect = GetRect();
    SetSize(rect.x, rect.y, widest, rect.height);
    Layout();
    Refresh();
    Thaw();
}

void vnReportComboBoxHands::onChar(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_END:
    case WXK_HOME:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_NUMPAD_HOME:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_END:
        // Returning without Skip() swallows the key, so the base control does not act on it.
        return;
    default:
        event.Skip();
    }
}
