#include "Gui/Controls/vnVideoPanel.h"

#include <wx/menu.h>
#include <wx/sizer.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnImageButton.h"

wxIMPLEMENT_CLASS(vnVideoPanel, wxPanel);

wxBEGIN_EVENT_TABLE(vnVideoPanel, wxPanel)
    EVT_SIZE(vnVideoPanel::winSize)
    EVT_MENU_RANGE(vnVideoPanel::MENU_FIRST, vnVideoPanel::MENU_LAST, vnVideoPanel::menuItem)
wxEND_EVENT_TABLE()

namespace
{
vnVideoPanel::VideoPlayer& videoPlayer()
{
    static vnVideoPanel::VideoPlayer player;
    return player;
}
}

vnVideoPanel::vnVideoPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    m_icon = new vnImageButton(this, wxID_ANY, wxNullBitmap, false);
    m_icon->setImage(BitmapManager::inst().getBitmap("Icons/video.png"), true);
    m_icon->drawFocusBox(false);
    m_icon->SetToolTip("Click for a Help Video");
    m_icon->Hide();
    m_clicked = m_icon->signalClicked.connect(
        new Slot_1_MemFunc<vnVideoPanel, int>(&m_icon->signalClicked, this, &vnVideoPanel::btnVideo));
}

vnVideoPanel::~vnVideoPanel() = default;

vnVideoPanel::VideoPlayer vnVideoPanel::setVideoPlayer(VideoPlayer player)
{
    std::swap(player, videoPlayer());
    return player;
}

void vnVideoPanel::setVideoID(const wxString& id)
{
    m_videoId = id;
    m_icon->Show(!id.empty());
}

void vnVideoPanel::setVideoIDs(const Array<wxString>& ids, const Array<wxString>& captions)
{
    m_ids = ids;
    m_captions = captions;
    m_icon->Show(m_ids.getCount() > 0);
}

void vnVideoPanel::makePrimaryPanelOf(wxWindow* window, bool fit)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(this, 1, wxEXPAND, 0);
    if (fit)
        window->SetSizerAndFit(sizer);
    else
        window->SetSizer(sizer);
}

void vnVideoPanel::winSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    const wxSize icon = m_icon->GetSize();
    int x = 0;
    if (m_flags & PLACE_RIGHT)
        x = size.GetWidth() - icon.GetWidth() - 5;
    else if (m_flags & PLACE_LEFT)
        x = 5;
    int y = 0;
    if (m_flags & PLACE_BOTTOM)
        y = size.GetHeight() - icon.GetHeight() - 5;
    else if (m_flags & PLACE_TOP)
        y = 5;
    m_icon->Move(x, y);
    m_icon->Raise();
    event.Skip();
}

void vnVideoPanel::openVideo(const wxString& id)
{
    const VideoPlayer& player = videoPlayer();
    if (!player)
    {
        logMessage("vnVideoPanel", "Tutorial video player not available: " + id);
        return;
    }
    player(this, id);
}

wxMenu* vnVideoPanel::createTopicMenu() const
{
    auto* menu = new wxMenu("Choose a Video Topic:");
    const int count = std::min(m_captions.getCount(), MENU_LAST - MENU_FIRST + 1);
    for (int i = 0; i < count; ++i)
        menu->Append(MENU_FIRST + i, m_captions[i], wxEmptyString, wxITEM_NORMAL);
    return menu;
}

void vnVideoPanel::btnVideo(int)
{
    if (!m_videoId.empty())
    {
        openVideo(m_videoId);
        return;
    }
    if (m_ids.getCount() > 0)
    {
        wxMenu* menu = createTopicMenu();
        const wxRect icon = m_icon->GetRect();
        PopupMenu(menu, icon.GetX(), icon.GetY() + icon.GetHeight());
        delete menu;
        return;
    }
    wxMessageBoxVN3("There is no video assigned to this window.", "No Video Assigned", wxOK | wxICON_ERROR, this,
                    false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

void vnVideoPanel::menuItem(wxCommandEvent& event)
{
    const int position = event.GetId() - MENU_FIRST;
    if (position >= 0 && position < m_ids.getCount())
        openVideo(m_ids[position]);
}
