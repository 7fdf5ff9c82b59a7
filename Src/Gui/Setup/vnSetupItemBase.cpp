/*
 * Routes a setup item's progress, errors and warnings to its signals on the GUI thread. A report
 * made there is emitted directly; one from another thread is wrapped in an executor, recorded in
 * the pending list and queued by post. When the executor runs, it leaves the list through forget
 * and then emits. The item's lock guards that list, which the destructor uses to withdraw whatever
 * has not run.
 */
#include "Gui/Setup/vnSetupItemBase.h"

#include <algorithm>

#include <wx/thread.h>

#include "Core/Log.h"

namespace
{
const char* const kComponent = "vnSetupItemBase";
}

vnSetupItemBase::GuiUpdateProgress::GuiUpdateProgress(vnSetupItemBase* item, const wxString& message, int percent)
    : m_item(item)
    , m_message(message)
    , m_percent(percent)
{
}

void vnSetupItemBase::GuiUpdateProgress::execute()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Leaves the pending list before any slot runs, so the report no longer counts as pending and
    // the item's destructor will not delete an executor that is already executing.
    m_item->forget(this);
    m_item->deliverProgress(m_message, m_percent, true);
}

vnSetupItemBase::GuiError::GuiError(vnSetupItemBase* item, const wxString& message, bool warning)
    : m_item(item)
    , m_message(message)
    , m_warning(warning)
{
}

void vnSetupItemBase::GuiError::execute()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_item->forget(this);
    if (m_warning)
        m_item->sigWarning.emit(m_item, m_message);
    else
        m_item->sigError.emit(m_item, m_message);
}

vnSetupItemBase::vnSetupItemBase(const wxString& title, const wxString& description)
    : m_title(title)
    , m_description(description)
{
}

vnSetupItemBase::~vnSetupItemBase()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Withdrawn executors stay with us: they never ran, so nothing else deletes them.
    for (GuiThreadExecutor* executor : m_pending)
    {
        // Must come before the delete, or the queue would keep a pointer to a freed executor.
        GuiThreadExecutor::remove(executor);
        delete executor;
    }
    m_pending.clear();
}

wxString vnSetupItemBase::getTitleOneLine() const
{
    wxString title = m_title;
    title.Replace("\n", " ");
    return title;
}

void vnSetupItemBase::updateProgress(int percent, const wxString& message, bool log)
{
    // On the GUI thread the slots have run by the time this returns; on a worker the report is
    // only queued.
    if (wxThread::IsMain())
    {
        deliverProgress(message, percent, log);
        return;
    }
    post(new GuiUpdateProgress(this, message, percent));
}

void vnSetupItemBase::errorMessage(const wxString& message)
{
    reportError(message, false);
}

void vnSetupItemBase::warningMessage(const wxString& message)
{
    reportError(message, true);
}

int vnSetupItemBase::getPendingCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<int>(m_pending.size());
}

void vnSetupItemBase::deliverProgress(const wxString& message, int percent, bool log)
{
    sigProgressMessage.emit(this, message, log);
    sigProgressPercent.emit(this, percent);
}

void vnSetupItemBase::reportError(const wxString& message, bool warning)
{
    // Logged on the calling thread before delivery, so the text is kept even if the item is
    // destroyed and the queued report withdrawn.
    logMessage(kComponent, (warning ? "Warning: " : "Error: ") + message);
    if (wxThread::IsMain())
    {
        if (warning)
            sigWarning.emit(this, message);
        else
            sigError.emit(this, message);
        return;
    }
    post(new GuiError(this, message, warning));
}

void vnSetupItemBase::post(GuiThreadExecutor* executor)
{
    // Recorded and handed over under the lock, so that the destructor either finds the
    // executor queued (and withdraws it) or runs before it was recorded.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_pending.push_back(executor);
    executor->ready();
}

void vnSetupItemBase::forget(GuiThreadExecutor* executor)
{
    // An executor may start while post still holds this lock; it then waits here until its entry
    // has been recorded.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), executor), m_pending.end());
}
