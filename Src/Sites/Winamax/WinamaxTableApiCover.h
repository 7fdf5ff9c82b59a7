#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>
#include <wx/string.h>

#include "Core/GuiThreadExecutor.h"

class WinamaxTableApiCover;

// One table that the Winamax client reports through its table API: the table's name,
// number, client window title, bounds and visibility as last reported, and the cover
// window the program keeps over it. The table API's thread applies updates (apiUpdate),
// looks for the client window and makes the cover (guiUpdate) and ends it (destroy); the
// GUI thread creates and destroys the cover's window and reads the state only through
// getCreateInfo / getUpdateInfo / label, each under the lock.
class WinamaxTableApiCoverController
{
public:
    struct CoverCreateInfo
    {
        bool debug = false;
        uint32_t windowId = 0;
        int32_t x = 0, y = 0, width = 0, height = 0;
        wxString label;
        wxString title;
    };
    struct CoverUpdateInfo
    {
        bool visible = false;
        uint32_t updateId = 0;
        int32_t x = 0, y = 0, width = 0, height = 0;
        uint32_t windowId = 0;
        wxString label;
        wxString title;
    };

    WinamaxTableApiCoverController(const wxString& key, bool debug, unsigned int updateId,
                                   const nlohmann::json& table);
    virtual ~WinamaxTableApiCoverController();

    void apiUpdate(unsigned int updateId, const nlohmann::json& table);
    // Finds the client window by its title and makes the cover once it is found.
    void guiUpdate(std::shared_ptr<WinamaxTableApiCoverController> self);
    // Hands the cover to the GUI thread for destruction.
    void destroy();

    CoverCreateInfo getCreateInfo();
    CoverUpdateInfo getUpdateInfo();
    wxString label();
    bool hasCover();
    // The current cover (GUI-thread use: its ticks); null when there is none.
    WinamaxTableApiCover* cover();
    uint32_t windowId();

    // Finds a window by its exact title; 0 when there is none. Tests may put their own
    // search in place (the window list of the display by default).
    using WindowFinder = uint32_t (*)(const wxString& title);
    static WindowFinder setWindowFinder(WindowFinder finder);

private:
    std::recursive_mutex m_lock;
    uint32_t m_updateId = 0;
    wxString m_name;
    wxString m_number;
    wxString m_window;
    int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    bool m_visible = false;
    wxString m_key;
    bool m_debug = false;
    uint32_t m_windowId = 0;
    wxString m_label;
    wxString m_title;
    WinamaxTableApiCover* m_cover = nullptr;
};

// The cover of one table: a click-through window of the program over the client's table.
// The platform's cover (made by the factory the GUI installs at start) does the window
// work on the GUI thread; without an installed factory no cover is made.
class WinamaxTableApiCover
{
public:
    explicit WinamaxTableApiCover(std::shared_ptr<WinamaxTableApiCoverController> controller);
    virtual ~WinamaxTableApiCover();
    virtual void create() = 0;
    virtual void destroy() = 0;

    // Makes the platform's cover and posts its creator; null without a factory.
    static WinamaxTableApiCover* create(std::shared_ptr<WinamaxTableApiCoverController> controller);
    static WinamaxTableApiCover* make_cover(std::shared_ptr<WinamaxTableApiCoverController> controller);

    using Factory = WinamaxTableApiCover* (*)(std::shared_ptr<WinamaxTableApiCoverController> controller);
    // Installs the platform's factory (null removes it) and returns the former one.
    static Factory setFactory(Factory factory);

    // The cover rectangle from the client window's bounds and the table's bounds.
    static void coverRect(int windowLeft, int windowTop, int x, int y, int width, int height, int& left, int& top,
                          int& coverWidth, int& coverHeight);

    const std::shared_ptr<WinamaxTableApiCoverController>& controller() const { return m_controller; }

private:
    std::shared_ptr<WinamaxTableApiCoverController> m_controller;
};

// Runs a cover's create() on the GUI thread.
class WinamaxTableApiCoverCreator : public GuiThreadExecutor
{
public:
    explicit WinamaxTableApiCoverCreator(WinamaxTableApiCover* cover) : m_cover(cover) {}
    void execute() override;

private:
    WinamaxTableApiCover* m_cover;
};

// Runs a cover's destroy() on the GUI thread and deletes the cover.
class WinamaxTableApiCoverDestroyer : public GuiThreadExecutor
{
public:
    explicit WinamaxTableApiCoverDestroyer(WinamaxTableApiCover* cover) : m_cover(cover) {}
    void execute() override;

private:
    WinamaxTableApiCover* m_cover;
};
