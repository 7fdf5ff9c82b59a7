#pragma once

#include "Sites/Common/WatchedFolderImporter.h"
#include "Sites/EvenBet/EvenBetHandHistory.h"
#include "Sites/EvenBet/EvenBetInterface.h"

// The six skins of the EvenBet network, each a site of its own: a parser that is the
// EvenBet parser with the skin's id, names and header test; an interface on the shared
// EvenBet interface; and an importer that watches the skin's folders (sub-folders too)
// for "*.txt", "*.ots" and "*.ohh", every message naming the skin by its own word.
//
// The importers run on the threads of import control; the directory monitor serialises
// its own state. The LatAm brand list is built once, safely from any thread.

// The importer shared by the skins: the skin's word begins its messages.
class EvenBetSkinAutoImporter : public WatchedFolderImporter
{
public:
    EvenBetSkinAutoImporter(EvenBetInterface* site, const wxString& word, ParserFn parser);
    ~EvenBetSkinAutoImporter() override;

    void stop() override;

    static Texts texts(const wxString& word);

private:
    wxString m_word;
};

class LatAmPokerHandHistory : public EvenBetHandHistory
{
public:
    static constexpr int SITE_ID = 7100;
    LatAmPokerHandHistory();
    ~LatAmPokerHandHistory() override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

class LatAmPokerInterface : public EvenBetInterface
{
public:
    static constexpr int SITE_ID = 7100;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
};

class LatAmPokerAutoImporter : public EvenBetSkinAutoImporter
{
public:
    explicit LatAmPokerAutoImporter(LatAmPokerInterface* site);
};

class NineStacksHandHistory : public EvenBetHandHistory
{
public:
    static constexpr int SITE_ID = 3300;
    NineStacksHandHistory();
    ~NineStacksHandHistory() override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

class NineStacksInterface : public EvenBetInterface
{
public:
    static constexpr int SITE_ID = 3300;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
};

class NineStacksAutoImporter : public EvenBetSkinAutoImporter
{
public:
    explicit NineStacksAutoImporter(NineStacksInterface* site);
};

class PokerHighPokerHandHistory : public EvenBetHandHistory
{
public:
    static constexpr int SITE_ID = 6900;
    PokerHighPokerHandHistory();
    ~PokerHighPokerHandHistory() override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

class PokerHighPokerInterface : public EvenBetInterface
{
public:
    static constexpr int SITE_ID = 6900;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    // Claims the Open Hand History documents that name "PokerHighPoker".
    bool supportsOpenHandHistory(const wxString& networkName, ohh_support kind) override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
};

class PokerHighPokerAutoImporter : public EvenBetSkinAutoImporter
{
public:
    explicit PokerHighPokerAutoImporter(PokerHighPokerInterface* site);
};

class PokerSaintPokerHandHistory : public EvenBetHandHistory
{
public:
    static constexpr int SITE_ID = 6800;
    PokerSaintPokerHandHistory();
    ~PokerSaintPokerHandHistory() override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

class PokerSaintPokerInterface : public EvenBetInterface
{
public:
    static constexpr int SITE_ID = 6800;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
};

class PokerSaintPokerAutoImporter : public EvenBetSkinAutoImporter
{
public:
    explicit PokerSaintPokerAutoImporter(PokerSaintPokerInterface* site);
};

class RAPokerHandHistory : public EvenBetHandHistory
{
public:
    static constexpr int SITE_ID = 7000;
    RAPokerHandHistory();
    ~RAPokerHandHistory() override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

class RAPokerInterface : public EvenBetInterface
{
public:
    static constexpr int SITE_ID = 7000;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
};

class RAPokerAutoImporter : public EvenBetSkinAutoImporter
{
public:
    explicit RAPokerAutoImporter(RAPokerInterface* site);
};

class SwCPokerHandHistory : public EvenBetHandHistory
{
public:
    static constexpr int SITE_ID = 6700;
    SwCPokerHandHistory();
    ~SwCPokerHandHistory() override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

class SwCPokerInterface : public EvenBetInterface
{
public:
    static constexpr int SITE_ID = 6700;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
};

class SwCPokerAutoImporter : public EvenBetSkinAutoImporter
{
public:
    explicit SwCPokerAutoImporter(SwCPokerInterface* site);
};
