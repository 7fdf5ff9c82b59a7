// The variables table, the rule language of the profiles and the test of every profile
// of a site.
#include "Database/Lookups/TourneyDetect.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "Core/Log.h"
#include "Core/Locale.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
// Scores the profiles of a site against the facts of one tournament. initTest registers the
// variables, whose values are read through pointers at test time; xmlTest then settles the seat
// count, applies the corrections, filters the profiles and passes each rule term to testRule. The
// share of terms that hold becomes the candidate's score, left in candidates for findBestResult to
// rank. Profile data is copied out of the shared cache under its lock, so the tests themselves run
// without holding it.
const char* const kComponent = "TourneyDetect";

} // namespace

// Only a prefix test, so a variable whose name begins another variable's name is accepted for the
// longer one's terms as well. testRule sorts that out: it looks for the name followed by =' and
// adds no result when that is absent.
bool TourneyDetect::termNames(const wxString& term, const wxString& name)
{
    // The term with white space stripped begins with the name (names hold no blanks, so
    // the trailing strip never matters).
    size_t b = 0;
    while (b < term.length() && std::iswspace(static_cast<wint_t>(term[b].GetValue())))
        ++b;
    return term.length() - b >= name.length() && term.compare(b, name.length(), name) == 0;
}

namespace
{
bool isNameCharacter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The first occurrence of the key's start text that is not the tail of a longer name.
int findWholeKey(const wxString& line, const wxString& start)
{
    int at = wxFind(line, start, 0);
    // A hit inside a longer name is passed over: FEE=" found in BOUNTY_FEE=" has "_" before it, so
    // the search goes on one character further.
    while (at > 0 && isNameCharacter(line[static_cast<size_t>(at - 1)]))
        at = wxFind(line, start, at + 1);
    return at;
}

// A string pattern matches when it occurs in the text, else when the whole text matches
// it as a wildcard pattern.
bool patternMatches(const wxString& text, const wxString& pattern)
{
    return text.Contains(pattern) || TourneyDetect::wildcardMatches(text, pattern);
}

// The date word's day, local midnight; false when a field is not a number.
bool dateOfWord(const wxString& word, wxDateTime& out)
{
    // The word is one operator character followed by YYYY-MM-DD, eleven characters in all. The
    // fields are taken by position, which is why a two-character operator shifts them and the year
    // no longer reads as a number.
    if (word.length() < 11)
        return false;
    const wxString year = word.Mid(1, 4);
    const wxString month = word.Mid(6, 2);
    const wxString day = word.Mid(9, 2);
    long y = 0;
    long m = 0;
    long d = 0;
    // The order matters: the month must be known to lie in 1 to 12 before it is cast to the
    // enumeration that GetNumberOfDays takes.
    if (!year.ToLong(&y) || !month.ToLong(&m) || !day.ToLong(&d) || m < 1 || m > 12 || d < 1 ||
        d > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(m - 1), static_cast<int>(y)))
        return false;
    out = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), static_cast<wxDateTime::Month>(m - 1),
                     static_cast<int>(y));
    return out.IsValid();
}
} // namespace

bool TourneyDetect::wildcardMatches(const wxString& text, const wxString& pattern)
{
    // "*" any run, "?" any one character. A "*" that was followed by a piece that failed
    // further on takes one more character and tries again, so "* 1? 9-max" finds the
    // table number after an earlier " 1" of the date.
    const wchar_t* t = text.wc_str();
    const wchar_t* p = pattern.wc_str();
    const size_t tn = text.length();
    const size_t pn = pattern.length();
    size_t ti = 0;
    size_t pi = 0;
    // The largest size_t stands for "no star met yet"; until one is met, a mismatch ends the match
    // at once.
    size_t star = static_cast<size_t>(-1);
    size_t resume = 0;
    while (ti < tn)
    {
        if (pi < pn && (p[pi] == L'?' || p[pi] == t[ti]))
        {
            ++ti;
            ++pi;
        }
        else if (pi < pn && p[pi] == L'*')
        {
            star = pi++;
            resume = ti;
        }
        else if (star != static_cast<size_t>(-1))
        {
            // Only the latest star is retried, since giving an earlier one more text cannot help
            // once the pieces between them have matched. For "a1b12" and "*12", the "1" at index 1
            // is followed by "b", so the star grows and the match succeeds from index 3.
            pi = star + 1;
            ti = ++resume;
        }
        else
            return false;
    }
    // The text is used up; stars left over match the empty rest, while another pattern character
    // left over makes the match fail.
    while (pi < pn && p[pi] == L'*')
        ++pi;
    return pi == pn;
}

// The pointers are kept, not the values, so the variables must outlive tests. The type word
// decides how value is cast later: int32_t for int, wxString for string, wxDateTime for date and
// double for anything else. The order of the calls matters too, because a variable's position in
// tests is its bit in the mask of xmlTest.
bool TourneyDetect::initTest(const wxString& name, const wxString& type, void* value, void* companion)
{
    TestStruct record;
    record.name = name;
    record.type = type;
    record.value = value;
    record.companion = companion;
    record.marker = name + "='";
    record.kind = type == "int" ? TYPE_INT : type == "string" ? TYPE_STRING : type == "date" ? TYPE_DATE : TYPE_DOUBLE;
    tests.add(record);
    return true;
}

namespace
{
// The right-hand value of a comparison word before it is formatted: false when the word
// holds no digit and no ".".
bool rightNumber(const wxString& word, const TourneyDetect::TestStruct& variable, double& value)
{
    // Whatever stands before the first digit or point, such as the operator, is skipped: in ">=10"
    // reading starts at index 2.
    size_t first = wxString::npos;
    for (size_t i = 0; i < word.length(); ++i)
    {
        const wxUniChar c = word[i];
        if ((c >= '0' && c <= '9') || c == '.')
        {
            first = i;
            break;
        }
    }
    if (first == wxString::npos)
        return false;
    if (word.Last() == L'%')
    {
        double base = 0;
        if (variable.companion)
            base = variable.kind == TourneyDetect::TYPE_DOUBLE ? *static_cast<double*>(variable.companion)
                                                               : *static_cast<int32_t*>(variable.companion);
        // A percentage is taken of the companion: "<=9%" with a companion of 50 gives 50 * 0.01 *
        // 9 = 4.5. Without a companion the base is 0.
        value = base * 0.01 * wxGetAsDouble(word.Mid(first, word.length() - 1 - first), 0);
    }
    else
        value = wxGetAsDouble(word.Mid(first), 0);
    return true;
}

// The same value as the "%.3f" text of getVarFromRightExpr reads back, without the text.
double rightValue(const wxString& word, const TourneyDetect::TestStruct& variable)
{
    double value = 0;
    if (!rightNumber(word, variable, value))
        return 0;
    // Rounding to three decimals makes a computed share comparable with a typed amount: 9% of
    // 11.11 is 0.9999 and becomes 1.
    return std::round(value * 1000.0) / 1000.0;
}
} // namespace

wxString TourneyDetect::getVarFromRightExpr(const wxString& word, TestStruct variable)
{
    double value = 0;
    if (!rightNumber(word, variable, value))
        return wxString();
    return wxString::FromCDouble(value, 3);
}

// Adds one truth value to results when the term holds this variable's marker, and none when it
// does not. The return value is an error text, empty on success, so a caller learns whether a test
// took place from the number of results. A missing closing quote lets the value run to the end of
// the term.
wxString TourneyDetect::testRule(const wxString& term, Array<bool_ref>& results, const TestStruct& variable,
                                 int /*mask*/)
{
    wxString made;
    if (variable.marker.empty())
        made = variable.name + L"='";
    const wxString& start = variable.marker.empty() ? made : variable.marker;
    const size_t found = term.find(start);
    const int at = found == wxString::npos ? -1 : static_cast<int>(found);
    if (at < 0)
        return wxString();
    const int valueStart = at + static_cast<int>(start.length());
    const int valueEnd = term.find(L'\'', static_cast<size_t>(valueStart)) == wxString::npos
                             ? -1
                             : static_cast<int>(term.find(L'\'', static_cast<size_t>(valueStart)));
    const wxString value =
        valueEnd < 0 ? term.Mid(static_cast<size_t>(valueStart)) : term.Mid(static_cast<size_t>(valueStart), static_cast<size_t>(valueEnd - valueStart));

    bool current = false;
    wxString lastOperator;
    std::vector<std::pair<bool, wxString>> pairs;

    if (variable.kind == TYPE_STRING)
    {
        wxString pattern = value;
        if (variable.name == L"locale")
            pattern.Replace("_", "-");
        current = patternMatches(*static_cast<const wxString*>(variable.value), pattern);
    }
    else
    {
        size_t at = 0;
        const size_t length = value.length();
        while (at < length)
        {
            // The next blank-separated word; runs of blanks count as one.
            while (at < length && value[at] == L' ')
                ++at;
            if (at >= length)
                break;
            size_t end = at;
            while (end < length && value[end] != L' ')
                ++end;
            const wxString word = value.Mid(at, end - at);
            at = end;
            if (word == L"AND" || word == L"OR")
            {
                // The outcome so far is stored with the operator that follows it. Two comparisons
                // with no AND or OR between them do not combine; the later one replaces the
                // earlier.
                pairs.emplace_back(current, word);
                lastOperator = word;
                continue;
            }
            if (variable.kind == TYPE_DATE)
            {
                const wxDateTime& held = *static_cast<const wxDateTime*>(variable.value);
                const wxUniChar op = word[0];
                if (op != '<' && op != '>' && op != '=')
                    continue;
                // An unset date or a malformed date word compares false.
                auto known = dateWords.find(word);
                if (known == dateWords.end())
                {
                    wxDateTime parsed;
                    if (!dateOfWord(word, parsed))
                        parsed = wxDateTime();
                    // The cache key includes the operator, and a malformed word is stored as an
                    // invalid date, so it is parsed only once as well.
                    known = dateWords.emplace(word, parsed).first;
                }
                const wxDateTime& day = known->second;
                if (!held.IsValid() || !day.IsValid())
                {
                    current = false;
                    continue;
                }
                // The day stands for its midnight. "=" therefore compares instants and holds only
                // if the held date has no time of day, and ">" already holds later on the same
                // day.
                if (op == '<')
                    current = held.IsEarlierThan(day);
                else if (op == '>')
                    current = held.IsLaterThan(day);
                else
                    current = held.GetValue() == day.GetValue();
                continue;
            }
            const bool isInt = variable.kind == TYPE_INT;
            const double held =
                isInt ? *static_cast<const int32_t*>(variable.value) : *static_cast<const double*>(variable.value);
            // The right-hand text is read back exactly: the lenient reader's nudge away
            // from zero would make ">=10" false for 10.
            const double exact = rightValue(word, variable);
            // For whole-number variables the right side loses its fraction: "<2.7" is tested as
            // "<2", so a held 2 fails.
            const double v = isInt ? std::trunc(exact) : exact;
            // A percent of nothing: only the fee has the buy-in to take a share of.
            const bool noCompanion = word.Last() == L'%' && !variable.companion;
            const wxUniChar c = word[0];
            const wxUniChar next = word.length() > 1 ? word[1] : wxUniChar(L' ');
            // A number without an operator means equality, with a tolerance of 0.001 for doubles
            // only. The other comparisons have no tolerance.
            if ((c >= '0' && c <= '9') || c == '.')
                current = isInt ? held == v : std::abs(held - v) < 0.001;
            else if (c == '<' && next == '=')
                current = held <= v;
            else if (c == '<')
                current = held < v;
            else if (c == '>' && next == '=')
                current = held >= v;
            else if (c == '>')
                current = held > v;
            else
            {
                // Numbers have no "=" operator, unlike dates, so "=5" ends here. The error stops
                // the whole xmlTest run, not just this term.
                const wxString error = "Unknown Right Expression:" + word + " in " + value;
                logMessage(kComponent, error);
                return error;
            }
            // The right side was computed as 0, so without this step ">5%" would hold for any
            // positive value.
            if (noCompanion)
                current = false;
        }
    }
    pairs.emplace_back(current, lastOperator);

    // Evaluation is strictly left to right, with AND not binding tighter. "1 OR 2 AND >5" for a
    // held 1 is (true OR false) AND false, hence false. The operator stored with the last pair is
    // not read.
    bool truth = pairs[0].first;
    for (size_t i = 1; i < pairs.size(); ++i)
    {
        const wxString& op = pairs[i - 1].second;
        if (op == L"AND")
            truth = truth && pairs[i].first;
        else if (op == L"OR")
            truth = truth || pairs[i].first;
    }
    results.add(truth);
    return wxString();
}

// Does the parsing of a profile line ahead of time, so that xmlTest need not repeat it. The
// variable lists hold positions in tests and fit only as long as tests keeps the same variables in
// the same order. Upper-case SEATS is the profile's own table size, lower-case seats the filter.
TourneyDetect::ProfileFacts TourneyDetect::profileFacts(const wxString& line, const wxStringArray& terms) const
{
    ProfileFacts facts;
    for (int t = 0; t < terms.getCount(); ++t)
    {
        std::vector<int> variables;
        for (int v = 0; v < tests.getCount(); ++v)
        {
            if (termNames(terms[t], tests[v].name))
                variables.push_back(v);
        }
        facts.termVariables.push_back(variables);
    }
    facts.seats = wxGetAsInt(getToken(line, "SEATS", wxString()), 10, 0);
    facts.tables = wxGetAsInt(getToken(line, "TABLES", wxString()), 10, 0);
    facts.filterSeatsGiven = line.Contains("seats=");
    facts.filterSeats = wxGetAsInt(wxGetBetween(line, "seats='", "'", 0, 0), 10, 0);
    facts.filterTextGiven = line.Contains("hh_text=");
    facts.filterText = wxGetBetween(line, "hh_text='", "'", 0, 0);
    return facts;
}

bool TourneyDetect::includeForTesting(const ProfileFacts& facts) const
{
    // A filter value of 0 admits any table size. This overload and the one taking the line must
    // reach the same verdict, as xmlTest uses either.
    if (facts.filterSeatsGiven && facts.filterSeats != 0 && facts.filterSeats != seats)
        return false;
    if (facts.filterTextGiven && !facts.filterText.empty() && !patternMatches(hh_text, facts.filterText))
        return false;
    return true;
}

bool TourneyDetect::includeForTesting(const wxString& line)
{
    if (line.Contains("seats="))
    {
        const int wanted = wxGetAsInt(wxGetBetween(line, "seats='", "'", 0, 0), 10, 0);
        if (wanted != 0 && wanted != seats)
            return false;
    }
    if (line.Contains("hh_text="))
    {
        const wxString wanted = wxGetBetween(line, "hh_text='", "'", 0, 0);
        if (!wanted.empty() && !patternMatches(hh_text, wanted))
            return false;
    }
    return true;
}

wxString TourneyDetect::xmlTest(uint32_t mask, const wxString& /*siteNameIgnored*/)
{
    if (hh_text.empty())
    {
        logMessage(kComponent, "Hand data is required for detection.");
        return "Hand data is required for detection.";
    }
    if (sm_tdXML.empty())
    {
        const wxString error = "Missing or invalid: " + Options::getConfigDirectory() + vnxPathSeparator +
                               "TournamentDetect.cfg";
        logMessage(kComponent, error);
        return error;
    }
    calcMinsPerRound();

    if (seats <= 10)
    {
        // Raises the seat count to the next valid size: 7 becomes 9 if neither 7 nor 8 is valid.
        // It must precede the filter, which compares seats exactly. The break bounds the search
        // once 10 has been tried.
        while (!validSeats.Contains(wxString::Format("%d", seats)))
        {
            const int before = seats;
            ++seats;
            if (before >= 10)
                break;
        }
    }

    wxStringArray corrections;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_siteDataCache_cs);
        corrections = sm_siteDataCache[siteName].corrections;
    }
    const wxString correctionError = handleCorrections(corrections, mask);
    if (!correctionError.empty())
        return correctionError;

    wxStringArray profiles;
    Array<wxStringArray> rules;
    // Shared ownership keeps the facts alive for this call even if the cache drops them. They are
    // taken under the same lock as profiles and rules because all three are matched by index.
    std::shared_ptr<const std::vector<ProfileFacts>> facts;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_siteDataCache_cs);
        const SiteData& data = sm_siteDataCache[siteName];
        profiles = data.profiles;
        rules = data.profileRules;
        facts = data.facts;
    }

    candidates = Array<ProfileCandidate>();
    // Holds pointers into facts, one per candidate in the same order; null means the line itself
    // has to be parsed.
    std::vector<const ProfileFacts*> candidateFacts;
    for (int p = 0; p < profiles.getCount(); ++p)
    {
        const ProfileFacts* known = facts && p < static_cast<int>(facts->size()) ? &(*facts)[p] : nullptr;
        if (known ? !includeForTesting(*known) : !includeForTesting(profiles[p]))
            continue;
        ProfileCandidate candidate;
        candidate.line = profiles[p];
        candidate.terms = rules[p];
        candidates.add(candidate);
        candidateFacts.push_back(known);
    }

    for (int c = 0; c < candidates.getCount(); ++c)
    {
        ProfileCandidate& candidate = candidates[c];
        const ProfileFacts* known = candidateFacts[static_cast<size_t>(c)];
        Array<bool_ref> results;
        for (int t = 0; t < candidate.terms.getCount(); ++t)
        {
            const wxString& term = candidate.terms[t];
            auto tryVariable = [&](int v) -> wxString {
                // The bound is checked first because shifting a 32-bit value by 32 or more is
                // undefined. A variable switched off in the mask adds no result, so its term
                // counts neither for nor against the profile.
                if (v >= 32 || !(mask & (1u << v)))
                    return wxString();
                return testRule(term, results, tests[v], static_cast<int>(mask));
            };
            if (known)
            {
                for (int v : known->termVariables[static_cast<size_t>(t)])
                {
                    const wxString error = tryVariable(v);
                    if (!error.empty())
                        return error;
                }
                continue;
            }
            for (int v = 0; v < tests.getCount(); ++v)
            {
                if (!termNames(term, tests[v].name))
                    continue;
                const wxString error = tryVariable(v);
                if (!error.empty())
                    return error;
            }
        }
        candidate.testCount = results.getCount();
        candidate.score = 0;
        for (int r = 0; r < results.getCount(); ++r)
        {
            // Three terms out of four give 75. A candidate with no results does not enter this
            // loop and stays at 0, so nothing is divided by zero.
            if (results[r])
                candidate.score += 100.0 / candidate.testCount;
        }
        candidate.profileSeats = known ? known->seats : wxGetAsInt(getToken(candidate.line, "SEATS", wxString()), 10, 0);
        candidate.profileTables = known ? known->tables : wxGetAsInt(getToken(candidate.line, "TABLES", wxString()), 10, 0);
        // Widened to 64 bits before multiplying, as the product may not fit in 32. The chips
        // expected are the larger of a full structure and the entrants seen: 2 tables of 9 with
        // 1500 chips give 27000, but 20 entrants give 30000.
        const int64_t structure = static_cast<int64_t>(candidate.profileTables) * candidate.profileSeats * starting_chips;
        const int64_t field = static_cast<int64_t>(entrantsSeen) * starting_chips;
        candidate.chipsMatch = std::max(structure, field) == static_cast<int64_t>(static_cast<int32_t>(final_table_chips));
    }
    return wxString();
}

wxString TourneyDetect::getToken(const wxString& line, const wxString& key, const wxString& defaultValue)
{
    // The spelling of the key selects the quotes: lower-case keys are rule words in single quotes,
    // other keys are attributes in double quotes.
    const bool lower = key == key.Lower();
    const wxString start = key + (lower ? "='" : "=\"");
    const int at = findWholeKey(line, start);
    if (at < 0)
        return defaultValue;
    const int valueStart = at + static_cast<int>(start.length());
    const int end = wxFind(line, lower ? "'" : "\"", valueStart);
    if (end < 0)
        return defaultValue;
    const wxString value = line.Mid(static_cast<size_t>(valueStart), static_cast<size_t>(end - valueStart));
    // An empty value counts as not given, just like a missing key or a missing closing quote.
    return value.empty() ? defaultValue : value;
}

wxString TourneyDetect::speedLongToShort(const wxString& speed)
{
    if (speed == "Semi-Turbo")
        return TVAL_SPEED_SEMI_TURBO;
    if (speed == "Turbo")
        return TVAL_SPEED_TURBO;
    if (speed == "Super-Turbo")
        return TVAL_SPEED_SUPER_TURBO;
    if (speed == "Hyper-Turbo")
        return TVAL_SPEED_HYPER_TURBO;
    if (speed == "Ultra-Turbo")
        return TVAL_SPEED_ULTRA_TURBO;
    return TVAL_SPEED_NORMAL;
}
