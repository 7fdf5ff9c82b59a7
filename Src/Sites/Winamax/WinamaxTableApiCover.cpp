/*
 * Keeps what the Winamax client last reported about a table and runs the life of the cover over it
 * across two threads. JSON updates change the controller under its lock; guiUpdate then looks for
 * the client window and, once it is found, has the installed factory make a cover. The cover's
 * window is opened and closed by executors queued with ready(), and the destroying one also
 * deletes the cover object. An update that names a window drops the present cover, so the next
 * guiUpdate starts the search afresh.
 */
#include "Sites/Winamax/WinamaxTableApiCover.h"

#include <atomic>

#include "Core/Log.h"
#include "HandHistory/Input/Grabber.h"
#include "Sites/Winamax/WinamaxText.h"

namespace
{
const char* const kComponent = "WinamaxTableApiCover";

uint32_t findByTitle(const wxString& title)
{
    // 257: the title must match exactly; desktop elements are left out.
    return Grabber::findWindow(wxString(), title, 257);
}

// Both hooks are atomic because one thread may swap them while another loads them.
std::atomic<WinamaxTableApiCoverController::WindowFinder> s_finder{&findByTitle};
std::atomic<WinamaxTableApiCover::Factory> s_factory{nullptr};

// Gives a JSON value as text, so a table number sent as 12 or as "12" reads the same. Booleans,
// nulls, arrays and objects give an empty string.
wxString textOf(const nlohmann::json& value)
{
    if (value.is_string())
        return wxString::FromUTF8(value.get<std::string>());
    if (value.is_number_integer())
        return wxString::Format("%lld", value.get<long long>());
    if (value.is_number())
        return wxString::FromUTF8(value.dump());
    return wxString();
}
}

// ---- Controller ---------------------------------------------------------------------------------

WinamaxTableApiCoverController::WinamaxTableApiCoverController(const wxString& key, bool debug,
                                                               unsigned int updateId, const nlohmann::json& table)
    : m_updateId(updateId)
    , m_key(key)
    , m_debug(debug)
{
    apiUpdate(updateId, table);
}

WinamaxTableApiCoverController::~WinamaxTableApiCoverController() = default;

WinamaxTableApiCoverController::WindowFinder WinamaxTableApiCoverController::setWindowFinder(WindowFinder finder)
{
    // A null finder puts the default title search back, so s_finder never holds null and guiUpdate
    // can call it unchecked.
    return s_finder.exchange(finder ? finder : &findByTitle);
}

void WinamaxTableApiCoverController::apiUpdate(unsigned int updateId, const nlohmann::json& table)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The id is taken even when the table is no object and nothing else changes.
    m_updateId = updateId;
    if (!table.is_object())
        return;
    if (table.contains("name") || table.contains("number"))
    {
        if (table.contains("name"))
            m_name = textOf(table["name"]);
        if (table.contains("number"))
            m_number = textOf(table["number"]);
        // An update may carry only one of the two parts, so both texts are rebuilt from the stored
        // pair: name "Nice" and number "3" give the label "Nice3".
        m_label = m_name + m_number;
        m_title = wxString(WinamaxText::kCoverTitlePrefix) + m_name + m_number;
    }
    if (table.contains("bounds") && table["bounds"].is_object())
    {
        const nlohmann::json& bounds = table["bounds"];
        // A missing or non-integer bound keeps its former value.
        auto take = [&bounds](const char* key, int32_t& into) {
            if (bounds.contains(key) && bounds[key].is_number_integer())
                into = bounds[key].get<int32_t>();
        };
        take("x", m_x);
        take("y", m_y);
        take("width", m_width);
        take("height", m_height);
    }
    if (table.contains("isVisible") && table["isVisible"].is_boolean())
        m_visible = table["isVisible"].get<bool>();
    // The mere presence of "window" resets the search, even if the title is the same as before.
    if (table.contains("window"))
    {
        if (m_cover)
        {
            (new WinamaxTableApiCoverDestroyer(m_cover))->ready();
            // The destroyer now owns the cover and will delete it, so the controller must forget
            // the pointer at once.
            m_cover = nullptr;
        }
        m_window = textOf(table["window"]);
        m_windowId = 0;
    }
}

// Meant to be called repeatedly: each call goes as far as it can and a later one resumes. self
// must own this controller, since it is handed on for the cover to keep.
void WinamaxTableApiCoverController::guiUpdate(std::shared_ptr<WinamaxTableApiCoverController> self)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_cover)
        return;
    if (m_windowId == 0)
    {
        if (m_window.empty())
            return;
        m_windowId = s_finder.load()(m_window);
        if (m_windowId == 0)
            return;
    }
    // Without a factory this stays null, and the next call tries again with the window id already
    // found.
    m_cover = WinamaxTableApiCover::create(std::move(self));
}

void WinamaxTableApiCoverController::destroy()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_cover)
        return;
    (new WinamaxTableApiCoverDestroyer(m_cover))->ready();
    m_cover = nullptr;
}

WinamaxTableApiCoverController::CoverCreateInfo WinamaxTableApiCoverController::getCreateInfo()
{
    // One lock over the whole copy keeps the fields of a single update together.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CoverCreateInfo info;
    info.debug = m_debug;
    info.windowId = m_windowId;
    info.x = m_x;
    info.y = m_y;
    info.width = m_width;
    info.height = m_height;
    info.label = m_label;
    info.title = m_title;
    return info;
}

WinamaxTableApiCoverController::CoverUpdateInfo WinamaxTableApiCoverController::getUpdateInfo()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CoverUpdateInfo info;
    info.visible = m_visible;
    info.updateId = m_updateId;
    info.x = m_x;
    info.y = m_y;
    info.width = m_width;
    info.height = m_height;
    info.windowId = m_windowId;
    info.label = m_label;
    info.title = m_title;
    return info;
}

wxString WinamaxTableApiCoverController::label()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_label;
}

bool WinamaxTableApiCoverController::hasCover()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_cover != nullptr;
}

WinamaxTableApiCover* WinamaxTableApiCoverController::cover()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_cover;
}

uint32_t WinamaxTableApiCoverController::windowId()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_windowId;
}

// ---- Cover --------------------------------------------------------------------------------------

WinamaxTableApiCover::WinamaxTableApiCover(std::shared_ptr<WinamaxTableApiCoverController> controller)
    : m_controller(std::move(controller))
{
}

WinamaxTableApiCover::~WinamaxTableApiCover() = default;

WinamaxTableApiCover::Factory WinamaxTableApiCover::setFactory(Factory factory)
{
    return s_factory.exchange(factory);
}

WinamaxTableApiCover* WinamaxTableApiCover::make_cover(std::shared_ptr<WinamaxTableApiCoverController> controller)
{
    // Loaded once, so the pointer tested is the pointer called even if setFactory runs in between.
    const Factory factory = s_factory.load();
    return factory ? factory(std::move(controller)) : nullptr;
}

WinamaxTableApiCover* WinamaxTableApiCover::create(std::shared_ptr<WinamaxTableApiCoverController> controller)
{
    WinamaxTableApiCover* cover = make_cover(std::move(controller));
    if (cover)
        (new WinamaxTableApiCoverCreator(cover))->ready();
    return cover;
}

void WinamaxTableApiCover::coverRect(int windowLeft, int windowTop, int x, int y, int width, int height, int& left,
                                     int& top, int& coverWidth, int& coverHeight)
{
    // Shifts and enlarges the table's bounds by fixed pixels. A window at 100,200 with a table at
    // 10,60 of 800x600 gives left 112, top 214, width 802 and height 623.
    left = windowLeft + x + 2;
    top = windowTop + y - 46;
    coverWidth = width + 2;
    coverHeight = height + 23;
}

void WinamaxTableApiCoverCreator::execute()
{
    if (!m_cover)
        return;
    m_cover->create();
    logMessage(kComponent, "Window Created: " + m_cover->controller()->label());
}

void WinamaxTableApiCoverDestroyer::execute()
{
    if (!m_cover)
        return;
    // Copied first because deleting the cover releases its hold on the controller, which may be
    // the last one.
    const wxString label = m_cover->controller()->label();
    m_cover->destroy();
    logMessage(kComponent, "Window Destroyed: " + label);
    delete m_cover;
    m_cover = nullptr;
}
