#pragma once

#include "Sites/Boss/SvenskaRecordReader.h"
#include "Sites/Converted/AdvancedPokerToolsHandHistory.h"

// The parser of the Svenska Spel site: the converter's text for the site (read by the base
// class), and the GTECH G2 client's own hand records, a text holding them
// ("{"history":[{") or the client's SQLite store, read by the record reader shared with
// the Boss Media parser. The client's Canadian-dollar tables belong to Boss Media and are
// refused here.
class SvenskaSpelHandHistory : public AdvancedPokerToolsHandHistory
{
public:
    static constexpr int SITE_ID = 7400;

    SvenskaSpelHandHistory();
    ~SvenskaSpelHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;

    // True when the first hand record of the store names a table currency other than
    // Canadian dollars.
    static bool getSvenskCheckHands(const wxString& file);

    int svenskaMode() const { return m_svenskaMode; }
    const SvenskaRecordReader& svenskaReader() const { return m_svenska; }

private:
    int m_svenskaMode = 0;
    SvenskaRecordReader m_svenska{*this, SvenskaRecordReader::svenskaSpelHost};
};
