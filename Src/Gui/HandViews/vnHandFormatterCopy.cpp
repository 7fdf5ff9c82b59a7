// The clipboard copies of a hand and their hand-off from other threads.

#include <wx/clipbrd.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "Core/GuiThreadExecutor.h"
#include "Gui/HandViews/HandFormatters.h"
#include "Gui/HandViews/vnHandFormatter.h"

namespace
{
// A copy asked for on another thread, run on the GUI thread.
class vnHandFormatterExecutor : public GuiThreadExecutor
{
public:
    // Clone gives strings that share no data with the caller's, so the calling thread can go on
    // using or free its own while this object waits.
    vnHandFormatterExecutor(int k, const wxString& h, const wxString& d) : kind(k), hand(h.Clone()), database(d.Clone())
    {
    }
    // Calls copy a second time, now on the GUI thread, where it passes the thread test and does
    // the work.
    void execute() override { vnHandFormatter::copy(static_cast<vnHandFormatter::copy_type_e>(kind), hand, database); }

private:
    int kind;
    wxString hand;
    wxString database;
};

// Open and Close must stay paired; the early return is taken only when Open failed.
void toClipboard(const wxString& text)
{
    if (!wxTheClipboard->Open())
    {
        wxBell();
        return;
    }
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}
} // namespace

void vnHandFormatter::copyForum() const
{
    SmartPointer<HandFormatter> formatter(new ForumHandFormatter(database, 0));
    parseUsing(hand, formatter);
    toClipboard(formatter->getResult());
}

void vnHandFormatter::copyClipboard() const
{
    toClipboard(getText());
}

void vnHandFormatter::copyRaw() const
{
    toClipboard(getRaw());
}

void vnHandFormatter::copy(copy_type_e kind, const wxString& hand, const wxString& database)
{
    // The clipboard belongs to the GUI thread. The executor is created on the heap because it has
    // to outlive this call.
    if (!wxThread::IsMain())
    {
        (new vnHandFormatterExecutor(kind, hand, database))->ready();
        return;
    }
    const vnHandFormatter formatter(hand, database);
    switch (kind)
    {
    case COPY_FORUM:
        formatter.copyForum();
        break;
    case COPY_CLIPBOARD:
        formatter.copyClipboard();
        break;
    case COPY_RAW:
        formatter.copyRaw();
        break;
    default:
        break;
    }
}
