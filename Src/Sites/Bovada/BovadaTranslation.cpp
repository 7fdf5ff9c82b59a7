// The Spanish and Portuguese histories of the Bovada and Ignition clients: language
// detection, the three term tables, and the rules that rebuild each localized line as the
// English line the parser reads.
#include <mutex>
#include <set>
#include <string_view>

#include "Core/StringFunctions.h"
#include "Sites/Bovada/BovadaHandHistory.h"

namespace
{
// Shared cutting helper of the rules below. Those rules pass an empty start to cut from the
// beginning of the text, and treat an empty result as nothing found.
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

// Two literal markers: compared in place rather than converted at each call.
template <size_t N, size_t M>
wxString between(const wxString& text, const char (&start)[N], const char (&end)[M])
{
    // Chosen only when both markers are literals; a call that mixes a literal with a built
    // wxString uses the overload above.
    return wxGetBetween(text, start, end, 0, 0);
}

// The accented letters of the tables, each from its two UTF-8 bytes, so that the source
// stays plain ASCII.
const wxString& nTilde()
{
    // Each accented letter is a literal of its own because a hex escape takes in every hex digit
    // after it: in "distribu\xC3\xADda" the letters d and a would become part of the last escape.
    static const wxString s = wxString::FromUTF8("\xC3\xB1");
    return s;
}
const wxString& oAcute()
{
    static const wxString s = wxString::FromUTF8("\xC3\xB3");
    return s;
}
const wxString& iAcute()
{
    static const wxString s = wxString::FromUTF8("\xC3\xAD");
    return s;
}
const wxString& aTilde()
{
    static const wxString s = wxString::FromUTF8("\xC3\xA3");
    return s;
}
const wxString& aAcute()
{
    static const wxString s = wxString::FromUTF8("\xC3\xA1");
    return s;
}
const wxString& cCedilla()
{
    static const wxString s = wxString::FromUTF8("\xC3\xA7");
    return s;
}
const wxString& eAcute()
{
    static const wxString s = wxString::FromUTF8("\xC3\xA9");
    return s;
}

using Table = BovadaHandHistory::TermTable;
using B = BovadaHandHistory;

// An existing entry is not replaced, so generating a table again does no harm, and references to
// its terms, such as localTermFunc returns, stay valid.
void store(std::unordered_map<int, Table>& translations, int language, const Table& table)
{
    // The first table of a language stays.
    translations.emplace(language, table);
}

// The text that follows the first occurrence of the marker, to the end of the line.
wxString after(const wxString& text, const wxString& marker)
{
    // Gives an empty text when the marker is missing. With the marker "to ", the line "Crupier :
    // Sube 4 to 6" gives "6".
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Mid(at + marker.length());
}
}

// Stands in for a game, limit or hand rank that no table entry matches. It is returned by
// reference, so it has to live as long as the program, and it ends up as plain text in the rebuilt
// line.
const wxString& BovadaHandHistory::noTranslation()
{
    static const wxString s = "No translation";
    return s;
}

// ---- Detection and tables -------------------------------------------------------------------

void BovadaHandHistory::detectLanguage(const wxString& text)
{
    // The markers are the local set-dealer lines of both languages and the Portuguese card-dealt
    // line. The text passed in must contain one of them for a localized history to be recognized:
    // a header line alone leads to English, and translateLine asks again only while the language
    // is undetected.
    if (text.Contains("Establecer crupier"))
        language = LANGUAGE_SPANISH;
    else if (text.Contains("Determinar dealer"))
        language = LANGUAGE_PORTUGUESE;
    else if (text.Contains("Carta distribu" + iAcute() + "da a um lugar"))
        language = LANGUAGE_PORTUGUESE;
    else
    {
        // English needs neither tables nor rules, because translateLine returns such lines before
        // it uses a slot.
        language = LANGUAGE_ENGLISH;
        return;
    }
    // The English table is needed beside the local one, since local terms find the line and
    // English terms rebuild it. The language has to be set before translateInitFuncs, which
    // chooses two of its rules by it.
    generateEnTranslations();
    if (language == LANGUAGE_SPANISH)
        generateEsTranslations();
    else
        generatePtTranslations();
    translateInitFuncs();
}

// Supplies the words written into the rebuilt lines. Terms are looked up with at(), which throws
// for a missing key, so a new term belongs in all three tables, with an empty text where a
// language has none.
void BovadaHandHistory::generateEnTranslations()
{
    // Two terms may share a text: a bet made on timeout is written as a plain "Bets". The title
    // terms name a player's position, while "Big blind" and "Small blind" name the posted blind,
    // and the capital letter tells them apart.
    const Table table = {
        {TC_NONE, ""},
        {TC_ALL_IN, "All-in"},
        {TC_ALL_IN_RAISE, "All-in(raise)"},
        {TC_ANTE_CHIP, "Ante chip"},
        {TC_BETS, "Bets"},
        {TC_BETS_TIMEOUT, "Bets"},
        {TC_BIG_BLIND_TITLE, "Big Blind"},
        {TC_CALL, "Call"},
        {TC_CHECKS, "Checks"},
        {TC_CARD_DEALT, "Card dealt to a spot"},
        {TC_FOLDS, "Folds"},
        {TC_FOLD_BLIND_DISCONNECTED, "Fold(Blind Disconnected)"},
        {TC_FOLDS_TIMEOUT, "Folds(timeout)"},
        {TC_BIG_BLIND, "Big blind"},
        {TC_SMALL_BLIND, "Small blind"},
        {TC_POSTS_CHIP, "Posts chip"},
        {TC_RAISES, "Raises"},
        {TC_SMALL_BLIND_TITLE, "Small Blind"},
        {TC_HIGH_CARD, "High Card"},
        {TC_ONE_PAIR, "One pair"},
        {TC_TWO_PAIR, "Two pair"},
        {TC_THREE_OF_A_KIND, "Three of a Kind"},
        {TC_STRAIGHT, "Straight"},
        {TC_FLUSH, "Flush"},
        {TC_FULL_HOUSE, "Full House"},
        {TC_FOUR_OF_A_KIND, "Four of a kind"},
        {TC_STRAIGHT_FLUSH, "Straight flush"},
        {TC_ROYAL_FLUSH, "Royal flush"},
        {TC_BOARD, "Board"},
        {TC_DEALER, "Dealer"},
        {TC_DOES_NOT_SHOW, "Does not show"},
        {TC_DRAW_FOR_DEALER, "Draw for dealer"},
        {TC_ENTER_AUTO, "Enter(Auto)"},
        {TC_FOLDED_ON_THE, "Folded on the"},
        {TC_HAND_RESULT, "Hand Result"},
        {TC_HAND_RESULT_SIDE_POT, "Hand Result-Side Pot"},
        {TC_HOLDEM, "HOLDEM"},
        {TC_LEAVE_AUTO, "Leave(Auto)"},
        {TC_LOSE, "lose"},
        {TC_ME, "ME"},
        {TC_MUCKED, "Mucked"},
        {TC_MUCKS, "Mucks"},
        {TC_NO_LIMIT, "No Limit"},
        {TC_PRIZE_CASH, "Prize Cash"},
        {TC_RANKING, "Ranking"},
        {TC_RE_JOIN, "Re-join"},
        {TC_RETURN_UNCALLED, "Return uncalled portion of bet"},
        {TC_SEAT, "Seat"},
        {TC_SEAT_SIT_DOWN, "Seat sit down"},
        {TC_SEAT_STAND, "Seat stand"},
        {TC_SET_DEALER, "Set dealer"},
        {TC_SHOWDOWN, "Showdown"},
        {TC_SIT_OUT, "Sit out"},
        {TC_STAND, "Stand"},
        {TC_SUMMARY_SEAT, "Seat"},
        {TC_TABLE_DEPOSIT, "Table deposit"},
        {TC_TABLE_ENTER_USER, "Table enter user"},
        {TC_TABLE_LEAVE_USER, "Table leave user"},
        {TC_TOURNAMENT, "Tournament"},
        {TC_TOTAL_POT, "Total Pot"},
        {TC_WITH, "with"},
    };
    store(translations, LANGUAGE_ENGLISH, table);
}

// Supplies the words searched for in Spanish lines. An empty text marks a term that never matches,
// and "A|B" lists alternative spellings, which containsTermFunc tries one by one.
void BovadaHandHistory::generateEsTranslations()
{
    // Case matters in this table: "Ciega Grande" is the position and "Ciega grande" the posted
    // blind. Seat lines are recognized by the English word "Seat", summary lines by "Asiento".
    const Table table = {
        {TC_NONE, ""},
        {TC_ALL_IN, "All-in"},
        {TC_ALL_IN_RAISE, "All-in(subir)"},
        {TC_ANTE_CHIP, "Ficha de ante"},
        {TC_BETS, "Apuesta"},
        {TC_BETS_TIMEOUT, "Info de ficha de apuestas(tiempo de espera)"},
        {TC_BIG_BLIND_TITLE, "Ciega Grande"},
        {TC_CALL, "Igualar"},
        {TC_CHECKS, "Pasa"},
        {TC_CARD_DEALT, "Carta repartida a una posici" + oAcute() + "n"},
        {TC_FOLDS, "No va"},
        {TC_FOLD_BLIND_DISCONNECTED, "No ir(Ciega Desconectado)"},
        {TC_FOLDS_TIMEOUT, "No va(tiempo de espera)"},
        {TC_BIG_BLIND, "Ciega grande"},
        {TC_SMALL_BLIND, "Ciega peque" + nTilde() + "a"},
        {TC_POSTS_CHIP, ""},
        {TC_RAISES, "Sube"},
        {TC_SMALL_BLIND_TITLE, "Ciega Peque" + nTilde() + "a"},
        {TC_HIGH_CARD, "Carta Alta"},
        {TC_ONE_PAIR, "Pareja"},
        {TC_TWO_PAIR, "Dobles parejas"},
        {TC_THREE_OF_A_KIND, "Tr" + iAcute() + "o"},
        {TC_STRAIGHT, "Escalera"},
        {TC_FLUSH, "Color"},
        {TC_FULL_HOUSE, "Full"},
        {TC_FOUR_OF_A_KIND, "P" + iAcute() + "quer"},
        {TC_STRAIGHT_FLUSH, "Escalera de color"},
        {TC_ROYAL_FLUSH, "Escalera real"},
        {TC_BOARD, "Tablero"},
        {TC_DEALER, "Crupier"},
        {TC_DOES_NOT_SHOW, "No muestra|No mustrado"},
        {TC_DRAW_FOR_DEALER, "Empate para el crupier"},
        {TC_ENTER_AUTO, ""},
        {TC_FOLDED_ON_THE, "No ha ido en el"},
        {TC_HAND_RESULT, "Resultado de la Mano"},
        {TC_HAND_RESULT_SIDE_POT, "Resultado de la Mano-Bote Secundario"},
        {TC_HOLDEM, "HOLDEM"},
        {TC_LEAVE_AUTO, ""},
        {TC_LOSE, "lose"},
        {TC_ME, "YO"},
        {TC_MUCKED, "No mostrado"},
        {TC_MUCKS, "No mostrado"},
        {TC_NO_LIMIT, "No limit"},
        {TC_PRIZE_CASH, "Efectivo de Premio"},
        {TC_RANKING, "Puesto"},
        {TC_RE_JOIN, "Unirse de nuevo"},
        {TC_RETURN_UNCALLED, "Devolver la parte de la apuesta no igualada"},
        {TC_SEAT, "Seat"},
        {TC_SEAT_SIT_DOWN, ""},
        {TC_SEAT_STAND, ""},
        {TC_SET_DEALER, "Establecer crupier"},
        {TC_SHOWDOWN, "Enfrentamiento"},
        {TC_SIT_OUT, "Ausentarse"},
        {TC_STAND, "Plantarse"},
        {TC_SUMMARY_SEAT, "Asiento"},
        {TC_TABLE_DEPOSIT, ""},
        {TC_TABLE_ENTER_USER, "Entrada del usuario a la mesa"},
        {TC_TABLE_LEAVE_USER, "Usuario abandona la mesa"},
        {TC_TOURNAMENT, "Torneo"},
        {TC_TOTAL_POT, "Bote total"},
        {TC_WITH, "con"},
    };
    store(translations, LANGUAGE_SPANISH, table);
}

// Supplies the Portuguese search words, with the same conventions for empty texts and "|". Some
// terms contain others, such as "Aposta" inside "Apostar tudo", so the translators must test the
// longer one first.
void BovadaHandHistory::generatePtTranslations()
{
    const Table table = {
        {TC_NONE, ""},
        {TC_ALL_IN, "Apostar tudo|All-in"},
        {TC_ALL_IN_RAISE, "Apostar tudo(aumentar)|All-in(aumentar)"},
        {TC_ANTE_CHIP, ""},
        {TC_BETS, "Aposta"},
        {TC_BETS_TIMEOUT, ""},
        {TC_BIG_BLIND_TITLE, "Big Blind"},
        {TC_CALL, "Paga"},
        {TC_CHECKS, "Passa"},
        {TC_CARD_DEALT, "Carta distribu" + iAcute() + "da a um lugar"},
        {TC_FOLDS, "Desiste"},
        {TC_FOLD_BLIND_DISCONNECTED, "Desiste (autentica" + cCedilla() + aTilde() + "o)"},
        {TC_FOLDS_TIMEOUT, ""},
        {TC_BIG_BLIND, "Big blind"},
        {TC_SMALL_BLIND, "Small blind"},
        {TC_POSTS_CHIP, "Joga ficha"},
        {TC_RAISES, "Aumenta"},
        {TC_SMALL_BLIND_TITLE, "Small blind"},
        {TC_HIGH_CARD, "Carta alta"},
        {TC_ONE_PAIR, "Um par"},
        {TC_TWO_PAIR, "Dois pares"},
        {TC_THREE_OF_A_KIND, "Trinca"},
        {TC_STRAIGHT, "Seq" + eAcute() + "ncia"},
        {TC_FLUSH, "Flush"},
        {TC_FULL_HOUSE, "Full House"},
        {TC_FOUR_OF_A_KIND, "Quadra"},
        {TC_STRAIGHT_FLUSH, "Seq" + eAcute() + "ncia Flush"},
        {TC_ROYAL_FLUSH, "Royal Flush"},
        {TC_BOARD, "Board"},
        {TC_DEALER, "Dealer"},
        {TC_DOES_NOT_SHOW, "N" + aTilde() + "o mostra"},
        {TC_DRAW_FOR_DEALER, "Empate para o dealer"},
        {TC_ENTER_AUTO, "Entrar(Autom" + aAcute() + "tico)"},
        {TC_FOLDED_ON_THE, "Desistiu na"},
        {TC_HAND_RESULT, "Resultado da m" + aTilde() + "o"},
        {TC_HAND_RESULT_SIDE_POT, ""},
        {TC_HOLDEM, "HOLDEM"},
        {TC_LEAVE_AUTO, "Sair(Autom" + aAcute() + "tico)"},
        {TC_LOSE, "lost"},
        {TC_ME, "EU"},
        {TC_MUCKED, "Eliminada"},
        {TC_MUCKS, "Elimina cartas"},
        {TC_NO_LIMIT, "Sem limite"},
        {TC_PRIZE_CASH, ""},
        {TC_RANKING, ""},
        {TC_RE_JOIN, "Voltar a jogar no assento"},
        {TC_RETURN_UNCALLED, "Devolver parte n" + aTilde() + "o paga da aposta"},
        {TC_SEAT, "Seat"},
        {TC_SEAT_SIT_DOWN, "Sentar no assento"},
        {TC_SEAT_STAND, "Levantar do assento"},
        {TC_SET_DEALER, "Determinar dealer"},
        {TC_SHOWDOWN, "Showdown"},
        {TC_SIT_OUT, "N" + aTilde() + "o jogar"},
        {TC_STAND, ""},
        {TC_SUMMARY_SEAT, "Assento"},
        {TC_TABLE_DEPOSIT, "Dep" + oAcute() + "sito da mesa"},
        {TC_TABLE_ENTER_USER, "Entrar na mesa como usu" + aAcute() + "rio"},
        {TC_TABLE_LEAVE_USER, "Sair da mesa como usu" + aAcute() + "rio"},
        {TC_TOURNAMENT, "Torneio"},
        {TC_TOTAL_POT, "Pote total"},
        {TC_WITH, "com"},
    };
    store(translations, LANGUAGE_PORTUGUESE, table);
}

// ---- The rule slots -------------------------------------------------------------------------

void BovadaHandHistory::translateInitFuncs()
{
    // The slots capture this and read the language at each call, so they serve the object that
    // filled them. Both lookups return references into the tables instead of copies, and throw
    // when a table or term is missing.
    localTermFunc = [this](int term) -> const wxString& { return translations.at(language).at(term); };
    englishTermFunc = [this](int term) -> const wxString& { return translations.at(LANGUAGE_ENGLISH).at(term); };

    // Tells whether the line contains any alternative of the local term, with case respected. The
    // early return for an empty term keeps terms unknown to a language from matching.
    containsTermFunc = [this](const wxString& line, int term) {
        const wxString& text = localTermFunc(term);
        if (text.empty())
            return false;
        // The views only borrow the characters of the two strings and must not outlive this call.
        const std::wstring_view haystack(line.wc_str(), line.length());
        const std::wstring_view alternatives(text.wc_str(), text.length());
        // "A|B": either alternative; an empty one never matches.
        for (size_t start = 0; start <= alternatives.size();)
        {
            // For "Apostar tudo|All-in" the first bar is at 12, so the first piece is "Apostar
            // tudo" and the next search starts at 13. No further bar is found, the piece "All-in"
            // ends at 19, and start becomes 20, which ends the loop.
            size_t bar = alternatives.find(L'|', start);
            if (bar == std::wstring_view::npos)
                bar = alternatives.size();
            const std::wstring_view piece = alternatives.substr(start, bar - start);
            if (!piece.empty() && haystack.find(piece) != std::wstring_view::npos)
                return true;
            start = bar + 1;
        }
        return false;
    };
    // Compares the whole term without splitting it at "|", so it suits only terms with a single
    // spelling. The seat, summary-seat and automatic enter and leave terms it is used for have one
    // in both languages.
    startsWithTermFunc = [this](const wxString& line, int term) {
        const wxString& text = localTermFunc(term);
        return !text.empty() && line.StartsWith(text);
    };
    seatLineTestFunc = [this](const wxString& line) { return startsWithTermFunc(line, TC_SEAT); };
    // Recognizes antes, blinds, dealt cards and dealer lines. translatePlayers uses it to pass
    // such a line on to translatePreflop.
    blindLineTestFunc = [this](const wxString& line) {
        for (int term : {TC_ANTE_CHIP, TC_CARD_DEALT, TC_DRAW_FOR_DEALER, TC_BIG_BLIND, TC_SMALL_BLIND, TC_POSTS_CHIP,
                         TC_SET_DEALER})
            if (containsTermFunc(line, term))
                return true;
        return false;
    };
    // Every term listed here has a branch of its own in translateAction. Keep it so when adding
    // one, because translateSummary relies on it to end the calls between the two.
    actionLineTestFunc = [this](const wxString& line) {
        for (int term : {TC_BETS, TC_BETS_TIMEOUT, TC_ALL_IN, TC_ALL_IN_RAISE, TC_CALL, TC_CHECKS, TC_TABLE_DEPOSIT,
                         TC_FOLDS, TC_FOLD_BLIND_DISCONNECTED, TC_FOLDS_TIMEOUT, TC_ENTER_AUTO, TC_LEAVE_AUTO,
                         TC_RAISES, TC_RE_JOIN, TC_RETURN_UNCALLED, TC_SEAT_SIT_DOWN, TC_SEAT_STAND, TC_SIT_OUT,
                         TC_TABLE_ENTER_USER, TC_TABLE_LEAVE_USER})
            if (containsTermFunc(line, term))
                return true;
        return false;
    };
    // Recognizes result lines that turn up outside the summary section; translatePreflop and
    // translateAction then hand them to translateSummary.
    resultLineTestFunc = [this](const wxString& line) {
        for (int term : {TC_BOARD, TC_DOES_NOT_SHOW, TC_HAND_RESULT, TC_HAND_RESULT_SIDE_POT, TC_PRIZE_CASH,
                         TC_RANKING, TC_SHOWDOWN})
            if (containsTermFunc(line, term))
                return true;
        return false;
    };

    // Returns the local word itself, not the English one, because cashHeaderFunc needs the local
    // game word as a marker for cutting the line.
    findLimitFunc = [this](const wxString& line) -> const wxString& {
        return containsTermFunc(line, TC_NO_LIMIT) ? localTermFunc(TC_NO_LIMIT) : noTranslation();
    };
    findGameFunc = [this](const wxString& line) -> const wxString& {
        return containsTermFunc(line, TC_HOLDEM) ? localTermFunc(TC_HOLDEM) : noTranslation();
    };
    // Unknown text comes back unchanged, and as a reference to the argument, so the argument must
    // outlive the result. The game rule below returns the placeholder instead.
    limitToEnglishFunc = [this](const wxString& text) -> const wxString& {
        return text == localTermFunc(TC_NO_LIMIT) ? englishTermFunc(TC_NO_LIMIT) : text;
    };
    gameToEnglishFunc = [this](const wxString& text) -> const wxString& {
        return text == localTermFunc(TC_HOLDEM) ? englishTermFunc(TC_HOLDEM) : noTranslation();
    };
    // Needs an exact match, not a contained one: "Escalera" is also the start of "Escalera de
    // color" and "Escalera real", so a search would confuse a straight with a straight flush.
    handRankFunc = [this](const wxString& text) -> const wxString& {
        // The set is shared by all instances. call_once fills it a single time, even with several
        // threads, and afterwards it is only read.
        static std::once_flag once;
        static std::set<int> ranks;
        std::call_once(once, [] {
            ranks = {TC_HIGH_CARD, TC_ONE_PAIR,   TC_TWO_PAIR,       TC_THREE_OF_A_KIND, TC_STRAIGHT,
                     TC_FLUSH,     TC_FULL_HOUSE, TC_FOUR_OF_A_KIND, TC_STRAIGHT_FLUSH,  TC_ROYAL_FLUSH};
        });
        for (int term : ranks)
            if (text == localTermFunc(term))
                return englishTermFunc(term);
        return noTranslation();
    };
    // Turns a local position label into the English one and keeps the mark of the user's own seat.
    // "Ciega Grande [YO]" is cut to "Ciega Grande", becomes "Big Blind" and is returned as "Big
    // Blind [ME]". A label that names neither a blind nor the dealer keeps its text.
    playerNameFunc = [this](const wxString& label) {
        const bool hero = containsTermFunc(label, TC_ME);
        wxString name = label;
        if (hero)
        {
            // The local mark is cut off here and the English one added at the end, so it does not
            // appear twice.
            const size_t at = label.find(" [");
            name = at == wxString::npos ? wxString() : label.Mid(0, at);
        }
        // Tests the full label, not the shortened name, so a position is recognized even if the
        // cut left the name empty.
        if (containsTermFunc(label, TC_BIG_BLIND_TITLE))
            name = englishTermFunc(TC_BIG_BLIND_TITLE);
        else if (containsTermFunc(label, TC_SMALL_BLIND_TITLE))
            name = englishTermFunc(TC_SMALL_BLIND_TITLE);
        else if (containsTermFunc(label, TC_DEALER))
            name = englishTermFunc(TC_DEALER);
        return hero ? wxString::Format("%s [%s]", name, englishTermFunc(TC_ME)) : name;
    };

    // The four format rules take the raw local label and translate it themselves, so callers must
    // not pass a name that went through playerNameFunc. "Crupier" with TC_FOLDS gives "Dealer :
    // Folds".
    formatActionFunc = [this](const wxString& name, int term) {
        return wxString::Format("%s : %s", playerNameFunc(name), englishTermFunc(term));
    };
    formatActionCardsFunc = [this](const wxString& name, int term, const wxString& x) {
        return wxString::Format("%s : %s [%s]", playerNameFunc(name), englishTermFunc(term), x);
    };
    formatActionAmountFunc = [this](const wxString& name, int term, const wxString& x) {
        return wxString::Format("%s : %s %s", playerNameFunc(name), englishTermFunc(term), x);
    };
    // "Ciega Grande" with TC_RAISES, 4 and 6 gives "Big Blind : Raises 4 to 6".
    formatActionToFunc = [this](const wxString& name, int term, const wxString& a, const wxString& b) {
        return wxString::Format("%s : %s %s to %s", playerNameFunc(name), englishTermFunc(term), a, b);
    };

    // The three seat rules cut "Seat 3: Crupier (100 in chips)" into "3", "Crupier" and "100".
    // They expect the English " in chips" in both languages.
    seatNumberFunc = [](const wxString& line) { return between(line, " ", ":"); };
    seatNameFunc = [](const wxString& line) { return between(line, ": ", " ("); };
    seatChipsFunc = [](const wxString& line) { return between(line, "(", " in chips"); };
    // The actor is whatever stands before " :", so "Crupier : Pasa" gives "Crupier", still in the
    // local language.
    actorNameFunc = [](const wxString& line) { return between(line, "", " :"); };
    // Amounts stand at the end of their lines: "Crupier : Igualar 5" gives "5". A line without a
    // space gives an empty text.
    lastWordFunc = [](const wxString& line) {
        const size_t at = line.rfind(' ');
        return at == wxString::npos ? wxString() : line.Mid(at + 1);
    };

    // Cuts "Ignition Hand #12: Torneo Foo #34 x" into the site "Ignition", the number "12", the
    // name "Foo" and the rest "34 x". The name must be found before the rest, because it is part
    // of the marker that locates it.
    tournamentHeaderFunc = [this](const wxString& line, wxString& site, wxString& handNumber,
                                  wxString& tournamentName, wxString& rest) {
        site = between(line, "", " ");
        handNumber = between(line, "Hand #", ":");
        tournamentName = between(line, wxString::Format(": %s ", localTermFunc(TC_TOURNAMENT)), " #");
        rest = after(line, wxString::Format("%s #", tournamentName));
    };
    // Both clients cut the cash header alike: the site, the hand number, the table text up
    // to the game word, the limit word, and what follows " - ".
    cashHeaderFunc = [this](const wxString& line, wxString& site, wxString& handNumber, wxString& gameOut,
                            wxString& tableText, wxString& limitOut, wxString& rest) {
        site = between(line, "", " ");
        handNumber = between(line, "Hand #", " ");
        const wxString& localLimit = findLimitFunc(line);
        const wxString& localGame = findGameFunc(line);
        // Needs the hand number and the local game word found above as its markers. The text keeps
        // its trailing space: "Hand #12 TBL HOLDEM" gives "TBL ".
        tableText = between(line, handNumber + " ", localGame);
        rest = after(line, " - ");
        // Translated last, since the local words were needed for cutting.
        limitOut = limitToEnglishFunc(localLimit);
        gameOut = gameToEnglishFunc(localGame);
    };
    if (language == LANGUAGE_PORTUGUESE)
    {
        // Takes the number between "+" and ":", as in "Assento+3:", and falls back to the form
        // with a space, "Assento 3:".
        summarySeatNumberFunc = [](const wxString& line) {
            const wxString number = between(line, "+", ":");
            return number.empty() ? between(line, " ", ":") : number;
        };
        // The Portuguese pot is read from parentheses, so "Pote total(12)" gives "12"; the other
        // branch takes the last word of the line.
        totalPotFunc = [](const wxString& line) { return between(line, "(", ")"); };
    }
    else
    {
        summarySeatNumberFunc = [](const wxString& line) { return between(line, " ", ":"); };
        totalPotFunc = [this](const wxString& line) { return lastWordFunc(line); };
    }
}

// ---- The section translators ------------------------------------------------------------------

wxString BovadaHandHistory::translateLine(const wxString& line)
{
    // Detection runs on the line at hand if nobody has called it before, and it also fills the
    // slots that the translators below depend on.
    if (language == LANGUAGE_UNDETECTED)
        detectLanguage(line);
    if (language == LANGUAGE_ENGLISH)
        return line;
    // The section chooses the first translator only. The translators pass lines on to each other,
    // so a line that belongs to another section can still be translated.
    switch (section)
    {
    case SECTION_GAME_INFO:
        return translateGameInfo(line);
    case SECTION_TABLE_INFO:
        return translateTableInfo(line);
    case SECTION_PLAYERS:
        return translatePlayers(line);
    case SECTION_BLINDS:
    case SECTION_PREFLOP:
        return translatePreflop(line);
    case SECTION_FLOP:
    case SECTION_TURN:
    case SECTION_RIVER:
        return translateAction(line);
    case SECTION_SUMMARY:
        return translateSummary(line);
    default:
        return line;
    }
}

wxString BovadaHandHistory::translateGameInfo(const wxString& line)
{
    // Tournaments are tested first because their headers contain "Hand #" as well and would
    // otherwise be cut as cash headers.
    if (containsTermFunc(line, TC_TOURNAMENT))
    {
        wxString site, number, name, rest;
        tournamentHeaderFunc(line, site, number, name, rest);
        // The order changes here: the local word stands before the name, the English one after it,
        // so "Torneo Foo #34" becomes "Foo Tournament #34".
        return wxString::Format("%s Hand #%s: %s Tournament #%s", site, number, name, rest);
    }
    if (line.Contains("Hand #"))
    {
        wxString site, number, gameWord, tableText, limitWord, rest;
        cashHeaderFunc(line, site, number, gameWord, tableText, limitWord, rest);
        // No space between the table text and the game word in the format, because the table text
        // brings its own.
        return wxString::Format("%s Hand #%s %s%s %s - %s", site, number, tableText, gameWord, limitWord, rest);
    }
    // A seat line may arrive while the section is still the header.
    if (seatLineTestFunc(line))
        return translatePlayers(line);
    return line;
}

wxString BovadaHandHistory::translateTableInfo(const wxString& line)
{
    return seatLineTestFunc(line) ? translatePlayers(line) : line;
}

// Seat lines are rebuilt from their three parts. Blind and action lines that arrive before the
// section has changed are passed on, and anything else is returned as it came.
wxString BovadaHandHistory::translatePlayers(const wxString& line)
{
    if (startsWithTermFunc(line, TC_SEAT))
        return wxString::Format("Seat %s: %s (%s in chips)", seatNumberFunc(line), playerNameFunc(seatNameFunc(line)),
                                seatChipsFunc(line));
    if (blindLineTestFunc(line))
        return translatePreflop(line);
    if (actionLineTestFunc(line))
        return translateAction(line);
    return line;
}

// Actions are tested first and results second, and only what is left is taken for an ante, a blind
// or a dealing line. The blinds and preflop sections share this method.
wxString BovadaHandHistory::translatePreflop(const wxString& line)
{
    const wxString name = actorNameFunc(line);
    if (actionLineTestFunc(line))
        return translateAction(line);
    if (resultLineTestFunc(line))
        return translateSummary(line);
    // Cut from the end of the line, because a label such as "Crupier [YO]" has brackets of its own
    // before the cards.
    const wxString cards = wxGetBetweenReverse(line, "[", "]", 0, 0);
    if (containsTermFunc(line, TC_ANTE_CHIP))
        return formatActionAmountFunc(name, TC_ANTE_CHIP, lastWordFunc(line));
    if (containsTermFunc(line, TC_CARD_DEALT))
        return formatActionCardsFunc(name, TC_CARD_DEALT, cards);
    if (containsTermFunc(line, TC_DRAW_FOR_DEALER))
        return formatActionCardsFunc(name, TC_DRAW_FOR_DEALER, cards);
    // "Ciega Grande : Ciega grande 2" becomes "Big Blind : Big blind 2": the label and the posted
    // blind are translated by different terms.
    if (containsTermFunc(line, TC_BIG_BLIND))
        return formatActionAmountFunc(name, TC_BIG_BLIND, lastWordFunc(line));
    if (containsTermFunc(line, TC_SMALL_BLIND))
        return formatActionAmountFunc(name, TC_SMALL_BLIND, lastWordFunc(line));
    if (containsTermFunc(line, TC_POSTS_CHIP))
        return formatActionAmountFunc(name, TC_POSTS_CHIP, lastWordFunc(line));
    if (containsTermFunc(line, TC_SET_DEALER))
        return formatActionCardsFunc(name, TC_SET_DEALER, cards);
    return line;
}

// Tries the terms one after another and rebuilds the line for the first match. The order is part
// of the rule, because some local terms contain others.
wxString BovadaHandHistory::translateAction(const wxString& line)
{
    const wxString name = actorNameFunc(line);
    // Cuts the two amounts of a raise: "Crupier : Sube 4 to 6" gives a as "4" and b as "6". The
    // word "to" is expected in English.
    const auto raiseParts = [&](int term, wxString& a, wxString& b) {
        a = between(line, wxString::Format("%s ", localTermFunc(term)), " to");
        b = after(line, "to ");
    };
    wxString a, b;
    // Must come before the plain all-in: "All-in(subir)" contains "All-in", and the raise would
    // lose its second amount.
    if (containsTermFunc(line, TC_ALL_IN_RAISE))
    {
        raiseParts(TC_ALL_IN_RAISE, a, b);
        return formatActionToFunc(name, TC_ALL_IN_RAISE, a, b);
    }
    // Must come before the bets: the Portuguese "Apostar tudo" contains "Aposta" and would be
    // written as a bet.
    if (containsTermFunc(line, TC_ALL_IN))
        return formatActionAmountFunc(name, TC_ALL_IN, lastWordFunc(line));
    if (containsTermFunc(line, TC_BETS))
        return formatActionAmountFunc(name, TC_BETS, lastWordFunc(line));
    if (containsTermFunc(line, TC_BETS_TIMEOUT))
        return formatActionAmountFunc(name, TC_BETS_TIMEOUT, lastWordFunc(line));
    if (containsTermFunc(line, TC_CALL))
        return formatActionAmountFunc(name, TC_CALL, lastWordFunc(line));
    if (containsTermFunc(line, TC_CHECKS))
        return formatActionFunc(name, TC_CHECKS);
    // The two special folds come before the plain one, whose text they contain: "No va(tiempo de
    // espera)" starts with "No va", and the Portuguese disconnected fold starts with "Desiste".
    if (containsTermFunc(line, TC_FOLD_BLIND_DISCONNECTED))
        return formatActionFunc(name, TC_FOLD_BLIND_DISCONNECTED);
    if (containsTermFunc(line, TC_FOLDS_TIMEOUT))
        return formatActionFunc(name, TC_FOLDS_TIMEOUT);
    if (containsTermFunc(line, TC_FOLDS))
        return formatActionFunc(name, TC_FOLDS);
    if (containsTermFunc(line, TC_RE_JOIN))
        return formatActionFunc(name, TC_RE_JOIN);
    if (containsTermFunc(line, TC_RAISES))
    {
        raiseParts(TC_RAISES, a, b);
        return formatActionToFunc(name, TC_RAISES, a, b);
    }
    if (containsTermFunc(line, TC_RETURN_UNCALLED))
        return formatActionAmountFunc(name, TC_RETURN_UNCALLED, lastWordFunc(line));
    if (containsTermFunc(line, TC_SIT_OUT))
        return formatActionFunc(name, TC_SIT_OUT);
    // Without a colon the line names no player, so the English term alone is returned instead of
    // an action with an empty name.
    if (containsTermFunc(line, TC_TABLE_ENTER_USER))
        return line.Contains(":") ? formatActionFunc(name, TC_TABLE_ENTER_USER) : englishTermFunc(TC_TABLE_ENTER_USER);
    if (containsTermFunc(line, TC_TABLE_LEAVE_USER))
        return formatActionFunc(name, TC_TABLE_LEAVE_USER);
    if (containsTermFunc(line, TC_SEAT_STAND))
        return formatActionFunc(name, TC_SEAT_STAND);
    // Gives the term alone, without a player name.
    if (containsTermFunc(line, TC_SEAT_SIT_DOWN))
        return englishTermFunc(TC_SEAT_SIT_DOWN);
    if (containsTermFunc(line, TC_TABLE_DEPOSIT))
        return wxString::Format("Table deposit %s", lastWordFunc(line));
    if (containsTermFunc(line, TC_ENTER_AUTO))
        return formatActionFunc(name, TC_ENTER_AUTO);
    if (containsTermFunc(line, TC_LEAVE_AUTO))
        return formatActionFunc(name, TC_LEAVE_AUTO);
    // Reached only when no action term matched. translateSummary sends a line back here only if
    // actionLineTestFunc accepts it, and such a line returns from a branch above, so the two
    // methods cannot call each other without end.
    if (resultLineTestFunc(line))
        return translateSummary(line);
    return line;
}

// Handles three shapes in turn: seat lines of the summary, lines with a colon that name a player,
// and lines without either, such as the pot and the board.
wxString BovadaHandHistory::translateSummary(const wxString& line)
{
    const wxString cards = wxGetBetweenReverse(line, "[", "]", 0, 0);
    // The first bracket pair, while cards above is searched from the end. The lose and win
    // branches use this one, the others the last.
    const wxString firstCards = between(line, "[", "]");
    // The hand rank in parentheses, still in the local language: "(Pareja)" becomes "One pair"
    // through handRankFunc.
    const wxString hand = between(line, "(", ")");
    const auto local = [this](int term) -> const wxString& { return localTermFunc(term); };

    // Whatever the local form of the number, the rebuilt line starts with "Seat+" and the number,
    // followed by a colon.
    if (startsWithTermFunc(line, TC_SUMMARY_SEAT))
    {
        const wxString seat = summarySeatNumberFunc(line);
        if (containsTermFunc(line, TC_FOLDED_ON_THE))
        {
            // "Asiento 3: Crupier No ha ido en el FLOP" becomes "Seat+3: Dealer Folded on the
            // FLOP"; the last word is the street and is not translated.
            const wxString name = between(line, ": ", " " + local(TC_FOLDED_ON_THE));
            return wxString::Format("Seat+%s: %s Folded on the %s", seat, playerNameFunc(name), lastWordFunc(line));
        }
        if (line.Contains("[" + local(TC_DOES_NOT_SHOW) + "]"))
        {
            // The amount stands between the name and the bracket: from "Dealer 12" the last word
            // gives "12", and the name is then what precedes " 12".
            const wxString head = wxGetBetweenReverse(line, ": ", " [", 0, 0);
            const size_t space = head.rfind(' ');
            const wxString amount = space == wxString::npos ? wxString() : head.Mid(space + 1);
            const wxString name = between(line, ": ", " " + amount);
            return wxString::Format("Seat+%s: %s %s [Does not show]", seat, playerNameFunc(name), amount);
        }
        // Two bracket pairs follow the name here: the first holds the local mucked word, the last
        // the cards.
        if (line.Contains("[" + local(TC_MUCKED) + "]"))
        {
            const wxString name = between(line, ": ", " [");
            return wxString::Format("Seat+%s: %s [Mucked] [%s]", seat, playerNameFunc(name), cards);
        }
        // Must come before the test for "with", because a losing line contains that word too but
        // has no amount to cut out.
        if (containsTermFunc(line, TC_LOSE))
        {
            const wxString name = between(line, ": ", " " + local(TC_LOSE));
            const wxString& rank = handRankFunc(between(line, local(TC_WITH) + " ", " ["));
            return wxString::Format("Seat+%s: %s lose with %s [%s]", seat, playerNameFunc(name), rank, firstCards);
        }
        if (containsTermFunc(line, TC_WITH))
        {
            // The marker has two spaces before the local "with". From "Asiento 3: Crupier 12  con
            // Pareja [Ah Kd]" mid is "Crupier 12", which splits into the name "Crupier" and the
            // amount "12".
            const wxString mid = between(line, ": ", "  " + local(TC_WITH));
            const size_t space = mid.rfind(' ');
            const wxString amount = space == wxString::npos ? wxString() : mid.Mid(space + 1);
            const wxString name = between(mid, wxString(), " " + amount);
            const wxString& rank = handRankFunc(between(line, local(TC_WITH) + " ", " ["));
            // Keeps the two spaces: the example becomes "Seat+3: Dealer 12  with One pair [Ah
            // Kd]".
            return wxString::Format("Seat+%s: %s %s  with %s [%s]", seat, playerNameFunc(name), amount, rank,
                                    firstCards);
        }
        // A summary seat line of no known form gives an empty text, unlike other unknown lines,
        // which come back unchanged.
        return wxString();
    }
    if (line.Contains(":"))
    {
        const wxString name = actorNameFunc(line);
        // "Crupier : No muestra [Ah Kd] (Pareja)" becomes "Dealer : Does not show [Ah Kd] (One
        // pair)". A rank that is not in the table is written as "No translation".
        if (containsTermFunc(line, TC_DOES_NOT_SHOW))
            return wxString::Format("%s : Does not show [%s] (%s)", playerNameFunc(between(line, "", " :")),
                                    cards, handRankFunc(hand));
        // Must come before the plain result, because the Spanish side-pot text begins with
        // "Resultado de la Mano" and would match that term first.
        if (containsTermFunc(line, TC_HAND_RESULT_SIDE_POT))
            return formatActionAmountFunc(name, TC_HAND_RESULT_SIDE_POT, lastWordFunc(line));
        if (containsTermFunc(line, TC_HAND_RESULT))
            return formatActionAmountFunc(name, TC_HAND_RESULT, lastWordFunc(line));
        if (containsTermFunc(line, TC_SHOWDOWN))
            return wxString::Format("%s : Showdown [%s] (%s)", playerNameFunc(name), cards, handRankFunc(hand));
        if (containsTermFunc(line, TC_RANKING))
            return formatActionAmountFunc(name, TC_RANKING, lastWordFunc(line));
        if (containsTermFunc(line, TC_STAND))
            return formatActionFunc(name, TC_STAND);
        if (containsTermFunc(line, TC_PRIZE_CASH))
            return formatActionCardsFunc(name, TC_PRIZE_CASH, cards);
        // The check for an empty term is needed because this test bypasses containsTermFunc, and
        // an empty text would be found in every line.
        if (!local(TC_MUCKS).empty() && line.Contains(local(TC_MUCKS)))
            return wxString::Format("%s : Mucks [%s] (%s)", playerNameFunc(between(line, "", " :")), cards,
                                    handRankFunc(hand));
        // Actions can also appear among the summary lines; this comes last so that the result
        // terms take precedence.
        if (actionLineTestFunc(line))
            return translateAction(line);
        return line;
    }
    // The amount goes into parentheses in both languages: "Bote total 12" becomes "Total Pot(12)".
    if (containsTermFunc(line, TC_TOTAL_POT))
        return wxString::Format("Total Pot(%s)", totalPotFunc(line));
    if (containsTermFunc(line, TC_BOARD))
        return wxString::Format("Board [%s]", cards);
    // Automatic enter and leave lines without a colon name no player, so the term stands alone.
    // Those with a colon were handled above as actions.
    if (startsWithTermFunc(line, TC_ENTER_AUTO))
        return englishTermFunc(TC_ENTER_AUTO);
    if (startsWithTermFunc(line, TC_LEAVE_AUTO))
        return englishTermFunc(TC_LEAVE_AUTO);
    return line;
}
