#pragma once

// A frame on the test display for the filter controls, in the test program's application
// object: the pictures come from the source tree, the user folder and a data folder with
// the shipped filter files are the test's own, and the program's sites are registered as
// it registers them at start.

#include <optional>
#include <string>

#include <wx/filefn.h>
#include <wx/frame.h>

#include "Core/Settings/Options.h"
#include "Filters/Filter.h"
#include "Filters/FilterManager.h"
#include "Sites/ProgramSites.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

class FilterPanelsFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        ProgramSites::registerAll();
        m_app.emplace();
        m_user.emplace();
        // Pictures from the source tree, filter files copied into the test's own data folder.
        wxMkdir(m_app->file("Data"));
        wxMkdir(m_app->file("Data/Filters"));
        wxMkdir(m_app->file("Data/Images"));
        symlinkImages();
        // The shipped range models, for the hold'em hands item's range grid.
        ASSERT_EQ(0, symlink(VN_SOURCE_DIR "/Data/HandRange", std::string(m_app->file("Data/HandRange").utf8_str()).c_str()));
        wxCopyFile(VN_SOURCE_DIR "/Data/Filters/FilterDefinitions.xml", m_app->file("Data/Filters/FilterDefinitions.xml"));
        Options::setAppDirectory(m_app->path());
        Options::setUserDirectory(m_user->path());
        FilterManager::inst()->loadFilters(false);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Filters", wxPoint(0, 0), wxSize(700, 600));
        m_frame->Show();
        pumpEvents(30);
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_frame->Destroy();
        pumpEvents(20);
        Options::setUserDirectory(wxString());
        Options::setAppDirectory(VN_SOURCE_DIR);
    }

    void symlinkImages()
    {
        const std::string from = VN_SOURCE_DIR "/Data/Images/Icons";
        const std::string to = std::string(m_app->file("Data/Images/Icons").utf8_str());
        ASSERT_EQ(0, symlink(from.c_str(), to.c_str()));
    }

    // The catalogue the panel reads, as written (ASCII).
    void writeCatalogue(const std::string& xml)
    {
        TestSupport::writeFile(m_app->file("Data/Filters/Filters.xml"), xml);
    }

    std::optional<TestSupport::TempDir> m_app;
    std::optional<TestSupport::TempDir> m_user;
    wxFrame* m_frame = nullptr;
};

namespace FilterPanelsTest
{
inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

inline Array<wxString> texts(std::initializer_list<const char*> values)
{
    Array<wxString> out;
    for (const char* value : values)
        out.add(wxString::FromUTF8(value));
    return out;
}

// Mouse events straight to the window's handlers: a press, a release at a point (inside
// or not), and a click in the middle of the window.
inline void mouse(wxWindow* window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    event.m_rightDown = type == wxEVT_RIGHT_DOWN;
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}

inline void click(wxWindow* window)
{
    const wxPoint middle(window->GetSize().x / 2, window->GetSize().y / 2);
    mouse(window, wxEVT_LEFT_DOWN, middle);
    mouse(window, wxEVT_LEFT_UP, middle);
}

// The tree as one line: "AND[name(desc)...; sub...]" with OR / NOT for the other types.
inline std::string tree(const Filter::group& group)
{
    std::string text = group.type == Filter::GROUP_OR ? "OR[" : group.type == Filter::GROUP_NOT ? "NOT[" : "AND[";
    bool first = true;
    for (const Filter::info& entry : group.filters)
    {
        text += (first ? "" : " ") + utf8(entry.name);
        for (const wxString& param : entry.params)
            text += "<" + utf8(param) + ">";
        first = false;
    }
    for (const Filter::group& sub : group.groups)
    {
        text += (first ? "" : " ") + tree(sub);
        first = false;
    }
    return text + "]";
}
} // namespace FilterPanelsTest
