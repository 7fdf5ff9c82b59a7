#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Json.h"

// Building and reading the JSON texts of the app API. Every text built here ends with one
// line feed.
class ApiUtil
{
public:
    ApiUtil() = delete;

    // The text with every carriage return written as "\r" and every line feed as "\n", so
    // that a message fits on one log line.
    static wxString pretty(const wxString& text);
    // A request object {"id", "method", "params"} with the next id of the process-wide
    // counter (stored in *id when given); a null params value is left out.
    static wxString jsonRequest(const wxString& method, const wxJSONValue& params, int* id = nullptr);
    // The texts of a JSON array (strings as they are, other elements as JSON text), or the
    // one text of a JSON string; anything else is logged and gives an empty array.
    static Array<wxString> asArray(const wxJSONValue& value);
    // A JSON array of the texts.
    static wxJSONValue asJSONValue(const Array<wxString>& texts);
    // The value as compact JSON text with one line feed.
    static wxString jsonValueToString(const wxJSONValue& value);
    // The value of a JSON text; on errors they are logged and the invalid value returned.
    static wxJSONValue stringToJsonValue(const wxString& text);

    // The reader flags of every API text: the tolerant set with memory buffers.
    static constexpr int ReaderFlags = 157;
};
