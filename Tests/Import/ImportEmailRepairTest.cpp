// Messages whose hand histories a mail program wrapped, put back together before import.

#include <gtest/gtest.h>

#include "Import/ImportManual.h"

namespace
{
const wxString kHead = "Return-Path: <tables@example.com>\r\nSubject: Hands from today\r\n";
const wxString kSubject = "Subject: Hands from today\r\n";

// A hand's header line broken right after its date: 50 characters with its "\r".
const wxString kDateLine = "PokerStars Hand #3141: Hold'em  ($1/$2) 2009/03/14\r";
const wxString kDateTail = "12:00:01 ET\r";

// A line of `length` characters, "\r" included, made of words or of one word.
wxString line(size_t length, bool spaces, char fill = 'a')
{
    wxString text;
    while (text.length() + 1 < length)
        text += (spaces && text.length() % 6 == 5) ? ' ' : fill;
    return text + "\r";
}
} // namespace

TEST(ImportEmailRepair, MessagesThatAreLeftAlone)
{
    struct Case
    {
        const char* name;
        wxString text;
    };
    const Case cases[] = {
        {"quoted-printable, flowed as well",
         "Subject: x\r\nContent-Type: text/plain; format=flowed\r\nContent-Transfer-Encoding: Quoted-Printable\r\n\r\n" +
             kDateLine + "\n" + kDateTail + "\n"},
        {"no subject line", "From: a@example.com\r\n\r\n" + kDateLine + "\n" + kDateTail + "\n"},
        {"a body line of 78 characters", kHead + "\r\n" + kDateLine + "\n" + line(78, true) + "\n"},
        {"no wrapped date line", kHead + "\r\n" + line(70, true) + "\n" + line(30, false) + "\n"},
        {"empty", wxString()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString text = c.text;
        EXPECT_FALSE(ImportManual::repairSplitEmail(text));
        EXPECT_EQ(c.text, text);
    }
}

TEST(ImportEmailRepair, FlowedMessagesLoseTheirSoftBreaksEvenWhenNothingIsJoined)
{
    wxString text = "Subject: x\r\nContent-Type: text/plain; charset=utf-8; format=flowed\r\n\r\n"
                    "Seat 1: alice ($200 in \r\nchips)\r\n";
    EXPECT_FALSE(ImportManual::repairSplitEmail(text));
    EXPECT_EQ("Subject: x\r\nContent-Type: text/plain; charset=utf-8; format=flowed\r\n\r\n"
              "Seat 1: alice ($200 in chips)\r\n",
              text);
}

TEST(ImportEmailRepair, WrappedLinesAreJoinedAndTheHeadersBeforeTheSubjectDropped)
{
    const wxString words70 = line(70, true);
    const wxString after70 = "Seat 2: bob ($200 in chips)\r";
    const wxString numbered = "#" + line(69, true).Mid(1);
    const wxString afterNumbered = "continued\r";
    const wxString words60 = line(60, true, 'b');
    const wxString glued = line(30, false, 'c');
    const wxString shortLine = "Dealt to alice\r";

    wxString text = kHead + "\r\n" + kDateLine + "\n" + kDateTail + "\n" + words70 + "\n" + after70 + "\n" + numbered +
                    "\n" + afterNumbered + "\n" + words60 + "\n" + glued + "\n" + shortLine;

    EXPECT_TRUE(ImportManual::repairSplitEmail(text));

    wxString dateJoined = kDateLine + kDateTail;
    dateJoined.Replace("\r", " ");
    wxString wordsJoined = words70 + after70;
    wordsJoined.Replace("\r", " ");
    wxString numberedJoined = numbered + afterNumbered;
    numberedJoined.Replace("\r", "");
    const wxString expected = kSubject + "\r\n" + dateJoined + "\n" + wordsJoined + "\n" + numberedJoined + "\n" +
                              words60.Left(59) + " " + glued + "\n" +
                              // The last line gets its line end.
                              shortLine + "\n";
    EXPECT_EQ(expected, text);
}

// Gluing a tail to a line that was itself joined must not reach back past it: the joined
// line has no "\r" of its own any more.
TEST(ImportEmailRepair, ATailGluedAfterAJoinedLineKeepsThatLine)
{
    const wxString joinedFirst = line(70, true);
    const wxString second = line(50, true, 'b');
    const wxString tail = line(40, false, 'c');
    wxString text = kHead + "\r\n" + kDateLine + "\n" + kDateTail + "\n" + joinedFirst + "\n" + second + "\n" + tail + "\n";

    EXPECT_TRUE(ImportManual::repairSplitEmail(text));
    EXPECT_TRUE(text.Contains(joinedFirst.Left(69) + " " + second.Left(49))) << text;
    EXPECT_TRUE(text.Contains(tail)) << text;
    EXPECT_TRUE(text.Contains("12:00:01 ET")) << text;
}
