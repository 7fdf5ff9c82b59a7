/*
 * Gives the rest of the program the id, names, parser and file feeder of each closed site. The
 * common base declines whatever concerns live play, and the site classes add their identity and
 * two factories; Everleaf also overrides the treat-as answers. Parser and feeder of a site form a
 * pair, as the feeder is set up for the encoding of the files the parser is to read.
 */
#include "Sites/Closed/ClosedInterfaces.h"

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Closed/CryptologicHandHistory.h"
#include "Sites/Closed/EverleafHandHistory.h"
#include "Sites/Closed/EverleafHandHistoryFeeder.h"
#include "Sites/Closed/OldAPHandHistory.h"
#include "Sites/Closed/OldUBHandHistory.h"
#include "Sites/Closed/TribecaHandHistory.h"

// The empty pointer goes with the false of supportsAutoImport; a site that offered automatic
// import would have to override both.
SmartPointer<AutoImporter> ClosedSiteInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>();
}

// The default for the site classes, for cash games and tournaments alike; Everleaf replaces it.
bool ClosedSiteInterface::allowAutoTreatAs(bool)
{
    return false;
}

bool ClosedSiteInterface::autoStartSuggestion()
{
    return false;
}

// Null stands for having no page, so the parent window is not used.
wxWindow* ClosedSiteInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

bool ClosedSiteInterface::canOpenTable(int)
{
    return false;
}

bool ClosedSiteInterface::supportsAutoImport()
{
    return false;
}

// ---- Everleaf ------------------------------------------------------------------------------

int EverleafInterface::getSiteID()
{
    return SITE_ID;
}

wxString EverleafInterface::getSiteAbbr()
{
    return "EL";
}

wxString EverleafInterface::getSiteName()
{
    return "Everleaf";
}

SmartPointer<HandHistory> EverleafInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new EverleafHandHistory());
}

// Everleaf has a feeder class of its own, where the other four sites share HandHistoryFeederText
// and differ only in its flag.
SmartPointer<HandHistoryFeeder> EverleafInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new EverleafHandHistoryFeeder());
}

// Lifts the base's refusal for cash games and tournaments alike, and belongs together with
// ignoreSeatNumberTreatAs below.
bool EverleafInterface::allowAutoTreatAs(bool)
{
    return true;
}

bool EverleafInterface::ignoreSeatNumberTreatAs(bool)
{
    return true;
}

wxString EverleafInterface::getActiveHero()
{
    return wxString();
}

// ---- Cryptologic ---------------------------------------------------------------------------

int CryptologicInterface::getSiteID()
{
    return SITE_ID;
}

wxString CryptologicInterface::getSiteAbbr()
{
    return "CRL";
}

// The parser hands its base the shorter name "Cryptologic", so the two texts do not compare equal.
wxString CryptologicInterface::getSiteName()
{
    return "Cryptologic Network";
}

SmartPointer<HandHistory> CryptologicInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new CryptologicHandHistory());
}

SmartPointer<HandHistoryFeeder> CryptologicInterface::getHandHistoryFeeder()
{
    // This is the one text feeder here that is told to detect UTF-8; the other three are told to
    // detect UTF-16.
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

// ---- Tribeca -------------------------------------------------------------------------------

int TribecaInterface::getSiteID()
{
    return SITE_ID;
}

wxString TribecaInterface::getSiteAbbr()
{
    return "TT";
}

wxString TribecaInterface::getSiteName()
{
    return "Tribeca Tables Network";
}

SmartPointer<HandHistory> TribecaInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new TribecaHandHistory());
}

SmartPointer<HandHistoryFeeder> TribecaInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF16));
}

// ---- Absolute Poker before the Cereus network ----------------------------------------------

int OldAPInterface::getSiteID()
{
    return SITE_ID;
}

wxString OldAPInterface::getSiteAbbr()
{
    return "AP";
}

// The addition in parentheses sets this site apart from the Absolute Poker skin of the Cereus
// network, which the bare abbreviation does not.
wxString OldAPInterface::getSiteName()
{
    return "Absolute Poker (pre-Cereus)";
}

SmartPointer<HandHistory> OldAPInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new OldAPHandHistory());
}

SmartPointer<HandHistoryFeeder> OldAPInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF16));
}

// ---- UltimateBet before the Cereus network -------------------------------------------------

int OldUBInterface::getSiteID()
{
    return SITE_ID;
}

wxString OldUBInterface::getSiteAbbr()
{
    return "UB";
}

// Written with a blank, unlike the "UltimateBet" that CereusOptions::skinName returns, so the two
// names cannot be matched as text.
wxString OldUBInterface::getSiteName()
{
    return "Ultimate Bet (pre-Cereus)";
}

SmartPointer<HandHistory> OldUBInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new OldUBHandHistory());
}

SmartPointer<HandHistoryFeeder> OldUBInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF16));
}
