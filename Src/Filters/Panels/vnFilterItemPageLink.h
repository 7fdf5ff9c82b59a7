#pragma once

#include <functional>

#include "Filters/Panels/vnFilterItem.h"

class vnFilterPage;

// A line that opens another page of the Add Filter panel: its label, a ">" marker and, in
// blue at the right, what is selected on the linked page (cut with "..." to fit). It is
// never active and adds no entry of its own to its group; once the panel has set its page
// it answers for that page (populateFilter, getSelectedString). GUI thread only.
class vnFilterItemPageLink : public vnFilterItem
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterItemPageLink);

public:
    vnFilterItemPageLink();
    vnFilterItemPageLink(wxWindow* group, const wxString& label, const wxString& pageRef);

    void setPage(vnFilterPage* page) { m_page = page; }
    vnFilterPage* getPage() const { return m_page; }
    wxString getPageRef() const { return m_pageRef; }

    void populateFilter(Filter::group& group) override;
    wxString getSelectedString() override;
    bool isActive() override;
    void doPaint(wxGraphicsContext* ctx) override;
    void doMouseLeft(const wxPoint& at) override;

    // The longest prefix of the summary (with "..." when cut) whose width fits the room;
    // the whole summary when not even one character does.
    static wxString fitSummary(const wxString& summary, double room, const std::function<double(const wxString&)>& width);

    Signal_1<vnFilterItemPageLink*> signal_clicked;

private:
    wxString m_pageRef;
    vnFilterPage* m_page = nullptr;
};
