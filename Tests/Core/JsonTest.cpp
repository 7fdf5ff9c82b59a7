/*
 * Pins down the JSON value, reader and writer classes together. Reader tests parse text and
 * compare the resulting tree, mostly through its compact written form, so a writer change can make
 * them fail too. Value tests cover typed reads, integer ranges and how subscripts build a tree,
 * and the writer tests check exact layout and then feed the output back to the strict reader. The
 * tests share no state beyond the two helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Core/Exception.h"
#include "Core/Json.h"

namespace
{
// Turns a whole tree into one string without layout, so a single comparison covers every level.
// Object members come out in name order, not insertion order, and expected strings must follow
// that.
wxString compact(const wxJSONValue& value)
{
    wxString out;
    wxJSONWriter(wxJSONWRITER_NONE).Write(value, out);
    return out;
}

// Fails the calling test on a parse error but still returns the value, because EXPECT does not
// stop the test. The error count is checked before the first message is read, so an empty error
// list is not indexed.
wxJSONValue parse(const wxString& text, int flags = wxJSONREADER_TOLERANT | wxJSONREADER_MEMORYBUFF)
{
    wxJSONValue value;
    wxJSONReader reader(flags, 30);
    EXPECT_EQ(reader.Parse(text, &value), 0) << text << "\n"
                                             << (reader.GetErrorCount() ? reader.GetErrors()[0] : wxString());
    return value;
}
}

TEST(JsonReader, ReadsStandardDocumentWithEveryType)
{
    const wxJSONValue doc = parse(
        "{\"s\": \"caf\\u00e9 \\\"q\\\" \\\\ \\/\", \"i\": -42, \"big\": 18446744073709551615, \"d\": 12.5,"
        " \"e\": 1e3, \"t\": true, \"f\": false, \"n\": null, \"a\": [1, [2, {}], []], \"o\": {\"x\": {\"y\": 7}}}");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.Size(), 10);
    EXPECT_EQ(doc["s"].AsString(), wxString::FromUTF8("caf\xC3\xA9 \"q\" \\ /"));
    EXPECT_TRUE(doc["i"].IsInt());
    EXPECT_EQ(doc["i"].AsInt(), -42);
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, so the value has to
    // be kept as unsigned.
    EXPECT_EQ(doc["big"].GetType(), wxJSONTYPE_UINT);
    EXPECT_EQ(doc["big"].AsUInt64(), std::numeric_limits<uint64_t>::max());
    EXPECT_TRUE(doc["d"].IsDouble());
    EXPECT_DOUBLE_EQ(doc["d"].AsDouble(), 12.5);
    EXPECT_TRUE(doc["e"].IsDouble()) << "an exponent makes a double";
    EXPECT_DOUBLE_EQ(doc["e"].AsDouble(), 1000.0);
    EXPECT_TRUE(doc["t"].AsBool());
    EXPECT_FALSE(doc["f"].AsBool());
    EXPECT_TRUE(doc["n"].IsNull());
    EXPECT_EQ(doc["a"].Size(), 3);
    EXPECT_EQ(doc["a"][1][0].AsInt(), 2);
    EXPECT_TRUE(doc["a"][1][1].IsObject());
    EXPECT_EQ(doc["o"]["x"]["y"].AsInt(), 7);
    // doc is const, so these subscripts cannot add anything: a missing name, an index past the end
    // and a name looked up in a string each give an invalid value.
    EXPECT_FALSE(doc["missing"].IsValid());
    EXPECT_FALSE(doc["a"][9].IsValid());
    EXPECT_FALSE(doc["s"]["not an object"].IsValid());
}

TEST(JsonReader, TolerantFormsBecomeStandardValues)
{
    struct Case
    {
        const char* text;
        const char* expected; // compact form of the value read
        int warnings;
    };
    // Each container closed without its own bracket costs one warning. In {"a": [1, 2 } the brace
    // ends both the list and the object, giving 1; in {"a": {"b": [1 } it ends the list and the
    // inner object, and the outer object is still open at the end of the text, giving 2. Text
    // before the first bracket and after the end of the root is skipped without a warning.
    const Case cases[] = {
        {"// the site data\n{\"a\": /* one */ 1} // done", "{\"a\":1}", 0},
        {"{\"a\": TRUE, \"b\": Null, \"c\": False}", "{\"a\":true,\"b\":null,\"c\":false}", 0},
        {"{\"a\": [1, 2", "{\"a\":[1,2]}", 2},
        {"{\"a\": [1, 2 }", "{\"a\":[1,2]}", 1},
        {"{\"a\": {\"b\": [1 }", "{\"a\":{\"b\":[1]}}", 2},
        {"{\"s\": \"abc\"\n    \"def\" /* more */ \"g\"}", "{\"s\":\"abcdefg\"}", 0},
        {"{\"s\": \"line one\nline two\"}", "{\"s\":\"line one\\nline two\"}", 0},
        {"Logged at 10:00 {\"a\": 1} {\"b\": 2}", "{\"a\":1}", 0},
        {"[1, 2] trailing words", "[1,2]", 0},
        {"\xEF\xBB\xBF{\"bom\": 1}", "{\"bom\":1}", 0},
        {"{\"url\": \"http://x/y\"}", "{\"url\":\"http://x/y\"}", 0},
        {"{\"text\": \"a // b /* c */\"}", "{\"text\":\"a // b /* c */\"}", 0},
    };
    for (const Case& c : cases)
    {
        wxJSONValue value;
        wxJSONReader reader(wxJSONREADER_TOLERANT | wxJSONREADER_MEMORYBUFF, 30);
        EXPECT_EQ(reader.Parse(wxString::FromUTF8(c.text), &value), 0) << c.text;
        EXPECT_EQ(compact(value), c.expected) << c.text;
        EXPECT_EQ(reader.GetWarningCount(), c.warnings) << c.text;
    }
}

TEST(JsonReader, ErrorsNameTheLineAndColumnOfTheTextGiven)
{
    struct Case
    {
        const char* text;
        const char* start; // start of the single error message
    };
    const Case cases[] = {
        {"", "Error: line 1, col 1 - Cannot find a start object/array character"},
        {"no document here", "Error: line 1, col 1 - Cannot find a start object/array character"},
        {"{\n  // a note\n  \"a\": x\n}", "Error: line 3, col 8 - "},
        {"{\"a\": 1,\n \"b\": }", "Error: line 2, col 7 - "},
        {"{\"a\" 1}", "Error: line 1, col "},
        {"{\"a\": tru}", "Error: line 1, col "},
        {"{\"a\": 1]", "Error: line 1, col 8 - "},
        {"{\"a\": \"open string", "Error: line 1, col "},
    };
    for (const Case& c : cases)
    {
        // Starts as a valid object, so the last check shows that the failed parse really overwrote
        // it.
        wxJSONValue value(wxJSONTYPE_OBJECT);
        wxJSONReader reader(wxJSONREADER_TOLERANT | wxJSONREADER_MEMORYBUFF, 30);
        EXPECT_EQ(reader.Parse(wxString::FromUTF8(c.text), &value), 1) << c.text;
        ASSERT_EQ(reader.GetErrorCount(), 1) << c.text;
        EXPECT_TRUE(reader.GetErrors()[0].StartsWith(c.start)) << c.text << " -> " << reader.GetErrors()[0];
        EXPECT_FALSE(value.IsValid()) << "a failed parse leaves the invalid value: " << c.text;
    }
}

TEST(JsonReader, StrictModeRefusesTheTolerantForms)
{
    const char* const texts[] = {
        "{\"a\": 1 // note\n}",
        "{\"a\": TRUE}",
        "{\"a\": [1, 2",
        "{\"s\": \"a\" \"b\"}",
        "{\"s\": \"a\nb\"}",
    };
    for (const char* text : texts)
    {
        wxJSONReader reader(wxJSONREADER_STRICT, 30);
        // A null target is accepted when only the error count matters.
        EXPECT_EQ(reader.Parse(text, nullptr), 1) << text;
    }
    wxJSONReader reader(wxJSONREADER_STRICT, 30);
    wxJSONValue value;
    // Text around the root is skipped even in strict mode.
    EXPECT_EQ(reader.Parse("junk before [1, true, null] junk after", &value), 0);
    EXPECT_EQ(compact(value), "[1,true,null]");
}

TEST(JsonValue, TextFormOfEveryType)
{
    wxJSONValue array(wxJSONTYPE_ARRAY);
    array.Append(1);
    array.Append("x");
    wxJSONValue object;
    object["k"] = 1;
    // Containers give only their size in brackets, so two items read as [2] and one member as {1}.
    // Null and invalid differ here: null reads as "null", invalid as an empty string.
    const struct
    {
        wxJSONValue value;
        const char* text;
    } cases[] = {
        {wxJSONValue("plain"), "plain"},
        {wxJSONValue(-17), "-17"},
        {wxJSONValue(static_cast<unsigned long long>(std::numeric_limits<uint64_t>::max())), "18446744073709551615"},
        {wxJSONValue(12.5), "12.5"},
        {wxJSONValue(50000.0), "50000"},
        {wxJSONValue(0.1), "0.1"},
        {wxJSONValue(true), "true"},
        {wxJSONValue(false), "false"},
        {wxJSONValue(), "null"},
        {wxJSONValue(wxJSONTYPE_INVALID), ""},
        {array, "[2]"},
        {object, "{1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.AsString(), c.text);
}

TEST(JsonValue, StrictReadsOfAnotherTypeThrow)
{
    const wxJSONValue doc = parse("{\"s\": \"3\", \"d\": 2.5, \"b\": true, \"i\": 4}");
    // No conversion is attempted: the string "3" is not parsed, 2.5 is not truncated, and true is
    // not taken as 1. Integer to double is the one widening accepted below.
    EXPECT_THROW(doc["s"].AsInt(), Exception);
    EXPECT_THROW(doc["d"].AsInt(), Exception);
    EXPECT_THROW(doc["missing"].AsInt(), Exception);
    EXPECT_THROW(doc["i"].AsBool(), Exception);
    EXPECT_THROW(doc["s"].AsDouble(), Exception);
    EXPECT_THROW(doc["b"].AsInt64(), Exception);
    EXPECT_DOUBLE_EQ(doc["i"].AsDouble(), 4.0) << "an integer reads as a double";
    // EXPECT_THROW does not hand over the exception, so the call is repeated to read its message,
    // which names the method and the actual type.
    try
    {
        doc["s"].AsInt();
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.getMessage(), "wxJSONValue::AsInt: the value is a string");
    }
}

TEST(JsonValue, IntegerRanges)
{
    // The values sit on the edges of the 32-bit types: 2147483647 is the largest int, the next
    // number fits only unsigned or 64 bits, and -2147483649 is one below the smallest int.
    // 4294967301 is 2^32 + 5, so its low 32 bits are 5.
    const wxJSONValue doc = parse("[2147483647, 2147483648, -2147483649, 4294967301, -1]");
    EXPECT_TRUE(doc[0].IsInt());
    EXPECT_FALSE(doc[1].IsInt());
    EXPECT_TRUE(doc[1].IsUInt());
    EXPECT_TRUE(doc[1].IsInt64());
    EXPECT_FALSE(doc[2].IsInt());
    EXPECT_FALSE(doc[2].IsUInt64());
    EXPECT_EQ(doc[3].AsInt(), 5) << "beyond 32 bits the low bits are kept";
    EXPECT_FALSE(doc[4].IsUInt());
    EXPECT_EQ(doc[4].AsInt64(), -1);
}

TEST(JsonValue, BuildingCreatesAndReplacesButReadingNeverChanges)
{
    wxJSONValue doc;
    doc["a"]["b"] = 5;
    doc["list"].Append(1);
    // Writing index 3 of a one-item list fills indexes 1 and 2 with null.
    doc["list"][3] = "x";
    doc["scalar"] = 1;
    // The subscript by name turns the number 1 into an object, and the old value is lost.
    doc["scalar"]["now"] = true;
    EXPECT_EQ(compact(doc), "{\"a\":{\"b\":5},\"list\":[1,null,null,\"x\"],\"scalar\":{\"now\":true}}");

    // The const reference selects the reading subscript; on doc itself the same expression would
    // create "nothing" and "deeper".
    const wxJSONValue& reader = doc;
    EXPECT_FALSE(reader["nothing"]["deeper"].IsValid());
    EXPECT_FALSE(doc.HasMember("nothing"));
    EXPECT_EQ(doc.Get("nothing", wxJSONValue("Node not found")).AsString(), "Node not found");
    EXPECT_EQ(doc.Get("a", wxJSONValue()).Size(), 1);
    EXPECT_TRUE(doc.Remove("scalar"));
    EXPECT_FALSE(doc.Remove("scalar"));

    Array<wxString> names = doc.GetMemberNames();
    ASSERT_EQ(names.getCount(), 2);
    EXPECT_EQ(names[0], "a");
    EXPECT_EQ(names[1], "list");

    // A copy shares nothing with its source.
    wxJSONValue copy = doc;
    copy["a"]["b"] = 6;
    EXPECT_EQ(doc["a"]["b"].AsInt(), 5);
    EXPECT_FALSE(copy.IsSameAs(doc));
    // Putting the old number back makes the two equal again, so the comparison goes by content.
    copy["a"]["b"] = 5;
    EXPECT_TRUE(copy.IsSameAs(doc));

    // A value may take the place of its own child, and an array may grow by its own item.
    doc = doc["a"];
    EXPECT_EQ(compact(doc), "{\"b\":5}");
    wxJSONValue list(wxJSONTYPE_ARRAY);
    list.Append("first");
    // Repeated so that the list grows many times while the appended value comes from the list
    // itself; 1 + 20 items make 21.
    for (int i = 0; i < 20; ++i)
        list.Append(list[0u]);
    EXPECT_EQ(list.Size(), 21);
    EXPECT_EQ(list[20].AsString(), "first");
}

TEST(JsonWriter, StyledAndCompactForms)
{
    wxJSONValue doc;
    doc["amount"] = 10.0;
    doc["list"].Append(1);
    doc["list"].Append("x");
    doc["empty"] = wxJSONValue(wxJSONTYPE_OBJECT);
    doc["none"] = wxJSONValue(wxJSONTYPE_ARRAY);
    doc["inner"]["flag"] = true;

    // The third argument is the number of spaces per level, as the run with 3 shows. Empty
    // containers stay on one line, and the styled text ends with a line break, which the compact
    // form lacks.
    wxJSONWriter styled(wxJSONWRITER_STYLED, 0, 4);
    styled.SetDoubleFmtString("%.2f");
    wxString out = "old text is replaced";
    styled.Write(doc, out);
    EXPECT_EQ(out, "{\n"
                   "    \"amount\": 10.00,\n"
                   "    \"empty\": {},\n"
                   "    \"inner\": {\n"
                   "        \"flag\": true\n"
                   "    },\n"
                   "    \"list\": [\n"
                   "        1,\n"
                   "        \"x\"\n"
                   "    ],\n"
                   "    \"none\": []\n"
                   "}\n");

    // The style given as the plain number 7 must lay out this object just as the styled form does.
    wxJSONWriter step3(7, 0, 3);
    step3.SetDoubleFmtString("%.2f");
    step3.Write(doc["inner"], out);
    EXPECT_EQ(out, "{\n   \"flag\": true\n}\n");

    wxJSONWriter plain(wxJSONWRITER_NONE, 0, 3);
    // Without a format string 10.0 keeps its ".0", and the indent of 3 has no effect in the
    // compact form.
    plain.Write(doc, out);
    EXPECT_EQ(out, "{\"amount\":10.0,\"empty\":{},\"inner\":{\"flag\":true},\"list\":[1,\"x\"],\"none\":[]}");
}

TEST(JsonWriter, StringsAndNumbersReadBackAsWritten)
{
    wxJSONValue doc;
    doc["text"] = wxString::FromUTF8("quote \" back \\ tab \t nl \n ctl \x01 caf\xC3\xA9 \xE2\x82\xAC");
    doc["tenth"] = 0.1;
    doc["huge"] = 1e21;
    doc["whole"] = 50000.0;
    doc["neg"] = -3;
    doc["max"] = static_cast<unsigned long long>(std::numeric_limits<uint64_t>::max());
    doc["nan"] = std::numeric_limits<double>::quiet_NaN();

    wxString out;
    wxJSONWriter(wxJSONWRITER_NONE).Write(doc["text"], out);
    EXPECT_EQ(out, wxString::FromUTF8("\"quote \\\" back \\\\ tab \\t nl \\n ctl \\u0001 caf\xC3\xA9 \xE2\x82\xAC\""));

    for (int style : {wxJSONWRITER_NONE, wxJSONWRITER_STYLED})
    {
        wxJSONWriter(style, 2, 4).Write(doc, out);
        // Read back strictly, so output that only the tolerant reader would accept fails here.
        const wxJSONValue back = parse(out, wxJSONREADER_STRICT);
        EXPECT_EQ(back["text"].AsString(), doc["text"].AsString());
        // Without a decimal point or exponent, 50000 would read back as an integer and lose its
        // type.
        EXPECT_TRUE(back["whole"].IsDouble()) << "a whole double stays a double: " << out;
        // Compared exactly, so the writer has to give enough digits to restore the same double.
        EXPECT_EQ(back["tenth"].AsDouble(), 0.1);
        EXPECT_EQ(back["huge"].AsDouble(), 1e21);
        EXPECT_EQ(back["neg"].AsInt(), -3);
        EXPECT_EQ(back["max"].AsUInt64(), std::numeric_limits<uint64_t>::max());
        EXPECT_TRUE(back["nan"].IsNull()) << "JSON has no NaN";
    }
}
