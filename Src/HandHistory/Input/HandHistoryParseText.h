#pragma once

#include <wx/string.h>

#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

// Turning the text of one hand (a stored hand history, an exported hand, a hand sent by
// an add-on) into a hand record without knowing its site: the text goes to the parser of
// the first registered site that recognises it, with a builder listening, and only the
// first complete hand is built. Any thread may call these; each call has its own parser,
// builder and feeder.
//
// keepSourceText: the normalised hand text the builder writes also carries the source
// text.

// The builder that read the text (also when it recorded an error, which is logged), or an
// empty pointer when no site recognises the text.
SmartPointer<HandHistoryDatabase> vnHandHistoryParseReturnHHDB(const wxString& text, bool keepSourceText);

// The first hand of the text into hand and the builder's summary record into summary;
// false, with both untouched, when no site recognises the text.
bool vnHandHistoryParse(const wxString& text, HandHistoryDatabase::hand_info& hand,
                        HandHistoryDatabase::tourney_summary_info& summary, bool keepSourceText);
// The same without the summary record.
bool vnHandHistoryParse(const wxString& text, HandHistoryDatabase::hand_info& hand, bool keepSourceText);
