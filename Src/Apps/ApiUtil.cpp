#include "Apps/ApiUtil.h"

#include <atomic>

#include "Core/Log.h"

namespace
{
std::atomic<int32_t> s_requestCounter{0};

wxString compact(const wxJSONValue& value)
{
    wxString out;
    wxJSONWriter(wxJSONWRITER_NONE, 0, 3).Write(value, out);
    return out;
}
}

wxString ApiUtil::pretty(const wxString& text)
{
    wxString out = text;
    out.Replace("\r", "\\r");
    out.Replace("\n", "\\n");
    return out;
}

wxString ApiUtil::jsonRequest(const wxString& method, const wxJSONValue& params, int* id)
{
    const int next = s_requestCounter.fetch_add(1) + 1;
    if (id)
        *id = next;
    wxJSONValue request(wxJSONTYPE_OBJECT);
    request["id"] = next;
    request["method"] = method;
    if (!params.IsNull())
        request["params"] = params;
    return compact(request) + "\n";
}

Array<wxString> ApiUtil::asArray(const wxJSONValue& value)
{
    Array<wxString> texts;
    if (value.IsArray())
    {
        for (int i = 0; i < value.Size(); ++i)
        {
            const wxJSONValue& item = value.ItemAt(static_cast<unsigned>(i));
            texts.add(item.IsString() ? item.AsString() : compact(item));
        }
        return texts;
    }
    if (value.IsString())
    {
        texts.add(value.AsString());
        return texts;
    }
    logMessage("ApiUtil (ERROR)", "json value is not an array");
    return texts;
}

wxJSONValue ApiUtil::asJSONValue(const Array<wxString>& texts)
{
    wxJSONValue out(wxJSONTYPE_ARRAY);
    for (int i = 0; i < texts.getCount(); ++i)
        out.Append(wxJSONValue(texts[i]));
    return out;
}

wxString ApiUtil::jsonValueToString(const wxJSONValue& value)
{
    return compact(value) + "\n";
}

wxJSONValue ApiUtil::stringToJsonValue(const wxString& text)
{
    wxJSONReader reader(ReaderFlags, 30);
    wxJSONValue value = wxJSONValue::invalid();
    if (reader.Parse(text, &value) > 0)
    {
        logMessage("ApiUtil::stringToJsonValue", "Bad JSON: " + text);
        const Array<wxString>& errors = reader.GetErrors();
        for (int i = 0; i < errors.getCount(); ++i)
            logMessage("ApiUtil::stringToJsonValue", wxString::Format("parse error [%d]: %s", i, errors[i]));
        return wxJSONValue::invalid();
    }
    return value;
}
