#pragma once

#include "Sites/OnGame/OnGameHandHistoryP5.h"
#include "Sites/OnGame/OnGameHandHistorySqlite.h"

// The OnGame site's parser: one store-derived parser and one P5 parser on one shared
// HandHistory base. The first line of every hand decides which of the two reads it; lines
// between hands that neither format accepts are dropped without any event.
class OnGameHandHistory : public OnGameHandHistorySqlite, public OnGameHandHistoryP5
{
public:
    static constexpr int SITE_ID = 600;

    enum format
    {
        format_undetermined = 0,
        format_store = 1,
        format_p5 = 2
    };

    OnGameHandHistory();
    ~OnGameHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    format currentFormat() const { return m_format; }

private:
    format m_format = format_undetermined;
};
