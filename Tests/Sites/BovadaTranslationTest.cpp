// The Spanish and Portuguese histories of the Ignition clients: language detection, the
// term tables, the rules, and each line rebuilt as the English line the parser reads.
#include <gtest/gtest.h>

#include "Sites/Bovada/BovadaHandHistory.h"
#include "Support/SiteTestKit.h"

using namespace SiteTestKit;

namespace
{
// The literals hold UTF-8 bytes, which a plain conversion from char would read in the encoding of
// the current locale. Some are cut in two after an escape such as \xAD because a hex escape takes
// in all hex digits that follow, and the "da" of the word would become part of it.
wxString u(const char* text)
{
    return wxString::FromUTF8(text);
}

// A parser whose language the header test settled.
std::unique_ptr<BovadaHandHistory> parserIn(int language)
{
    // The language is not set directly: supportsHistory finds it while it tests the header, as in
    // a real import. The translation methods depend on it, so a parser must have been through that
    // call, or through detectLanguage, before they are used.
    auto parser = std::make_unique<BovadaHandHistory>();
    // The words for setting the dealer differ between the two languages, while the header line put
    // in front of them is the same for both. Any language other than Spanish gets the Portuguese
    // marker.
    const char* marker = language == BovadaHandHistory::LANGUAGE_SPANISH ? "Establecer crupier" : "Determinar dealer";
    EXPECT_TRUE(parser->supportsHistory("x.txt", u("Ignition Hand #1 TBL#2 HOLDEM - 2020-01-01 12:00:00\nDealer : ") +
                                                     marker + " [1]"));
    EXPECT_EQ(parser->getLanguage(), language);
    return parser;
}

// The incoming line and the English line expected from it, both in UTF-8.
struct Line
{
    const char* in;
    const char* out;
};

// Each line through the translator of the section it arrives in.
void expectLines(BovadaHandHistory&, const std::function<wxString(const wxString&)>& translate,
                 const std::vector<Line>& rows)
{
    for (const Line& row : rows)
        EXPECT_EQ(translate(u(row.in)).utf8_string(), row.out) << row.in;
}
}

TEST(BovadaTranslationTest, DetectionAndTables)
{
    struct Row
    {
        const char* text;
        int language;
        size_t tables;
    };
    // The first text holds both markers and must come out Spanish, so Spanish is tested ahead of
    // Portuguese. The third and fourth differ in one accent: without it the words match nothing
    // and the history counts as English. Finding either language loads both tables, while English
    // loads none.
    const Row rows[] = {
        {"Crupier : Establecer crupier [1]\nDealer : Determinar dealer [1]", BovadaHandHistory::LANGUAGE_SPANISH, 2},
        {"Dealer : Determinar dealer [1]", BovadaHandHistory::LANGUAGE_PORTUGUESE, 2},
        {"UTG : Carta distribu\xC3\xAD" "da a um lugar [Ah Kd]", BovadaHandHistory::LANGUAGE_PORTUGUESE, 2},
        {"UTG : Carta distribuida a um lugar [Ah Kd]", BovadaHandHistory::LANGUAGE_ENGLISH, 0},
        {"Dealer : Set dealer [1]", BovadaHandHistory::LANGUAGE_ENGLISH, 0},
    };
    for (const Row& row : rows)
    {
        // A new parser for each row, since a language or tables found earlier would stay with it.
        BovadaHandHistory parser;
        parser.detectLanguage(u(row.text));
        EXPECT_EQ(parser.getLanguage(), row.language) << row.text;
        EXPECT_EQ(parser.getTranslations().size(), row.tables) << row.text;
        // Each table has an entry for every term code, so a lookup by code cannot miss.
        for (const auto& table : parser.getTranslations())
            EXPECT_EQ(table.second.size(), static_cast<size_t>(BovadaHandHistory::TC_COUNT));
    }
    // Empty texts are stored, not left out; a second detection keeps the first tables.
    BovadaHandHistory parser;
    parser.detectLanguage("Establecer crupier");
    parser.detectLanguage("Establecer crupier");
    EXPECT_EQ(parser.getTranslations().size(), 2u);
    // Key 2 is the Spanish table, as the small blind's text below shows. The lookup with at()
    // throws on a missing key, so this line also proves that the empty text is present.
    EXPECT_EQ(parser.getTranslations().at(2).at(BovadaHandHistory::TC_POSTS_CHIP), "");
    EXPECT_EQ(parser.getTranslations().at(2).at(BovadaHandHistory::TC_SMALL_BLIND).utf8_string(),
              "Ciega peque\xC3\xB1" "a");
    // An English history reaches the parser untranslated.
    BovadaHandHistory english;
    // No detection has run on this parser. It starts out as English, and the line comes back
    // unchanged.
    EXPECT_EQ(english.translateLine("Seat 1: Dealer ($1 in chips)"), "Seat 1: Dealer ($1 in chips)");
    EXPECT_EQ(english.getLanguage(), BovadaHandHistory::LANGUAGE_ENGLISH);
    EXPECT_TRUE(english.getTranslations().empty());
}

// Checks the small rules that the line translators are built from, one by one. They treat unknown
// input differently: player names pass through, hand ranks and header words become "No
// translation", and the last-word rule gives an empty text.
TEST(BovadaTranslationTest, Rules)
{
    auto es = parserIn(BovadaHandHistory::LANGUAGE_SPANISH);
    auto pt = parserIn(BovadaHandHistory::LANGUAGE_PORTUGUESE);
    using B = BovadaHandHistory;
    // Two wordings stand for the same term and both must match. "No va" also begins with "No" but
    // means a fold, so the whole phrase has to be compared.
    EXPECT_TRUE(es->containsTermFunc("Crupier : No muestra [Ah]", B::TC_DOES_NOT_SHOW));
    EXPECT_TRUE(es->containsTermFunc("Crupier : No mustrado [Ah]", B::TC_DOES_NOT_SHOW));
    EXPECT_FALSE(es->containsTermFunc("Crupier : No va", B::TC_DOES_NOT_SHOW));
    // A term with an empty text matches nothing. A plain search would find an empty text in any
    // line, and each line would then be taken for a posted chip.
    EXPECT_FALSE(es->containsTermFunc("anything at all", B::TC_POSTS_CHIP));
    EXPECT_FALSE(es->startsWithTermFunc("", B::TC_POSTS_CHIP));
    // Portuguese histories may use the English "All-in" as well as "Apostar tudo", which the
    // action lines below cover.
    EXPECT_TRUE(pt->containsTermFunc("UTG : All-in 5", B::TC_ALL_IN));
    // The mark of the user's own seat is translated together with the position: [YO] becomes [ME].
    EXPECT_EQ(es->playerNameFunc("Ciega Grande [YO]"), "Big Blind [ME]");
    EXPECT_EQ(es->playerNameFunc("Crupier"), "Dealer");
    // Positions without an entry, such as UTG+2, are the same in each language and pass through.
    EXPECT_EQ(es->playerNameFunc("UTG+2"), "UTG+2");
    EXPECT_EQ(pt->playerNameFunc("Small Blind"), "Small Blind");
    EXPECT_EQ(es->handRankFunc(u("Tr\xC3\xADo")), "Three of a Kind");
    // Ranks are compared exactly, so a missing accent or a small first letter already counts as
    // unknown.
    EXPECT_EQ(es->handRankFunc("Trio"), "No translation");
    EXPECT_EQ(es->handRankFunc(u("tr\xC3\xADo")), "No translation");
    // Takes what follows the last space. With no space, or with nothing behind it, the result is
    // empty: "word" and "ends " both give "".
    EXPECT_EQ(es->lastWordFunc("Ficha de ante 10"), "10");
    EXPECT_EQ(es->lastWordFunc("word"), "");
    EXPECT_EQ(es->lastWordFunc("ends "), "");
    // The seat number may follow either a plus sign or a space.
    EXPECT_EQ(pt->summarySeatNumberFunc("Assento+3: x"), "3");
    EXPECT_EQ(pt->summarySeatNumberFunc("Assento 3: x"), "3");
    EXPECT_EQ(es->summarySeatNumberFunc("Asiento 3: x"), "3");
    EXPECT_EQ(es->totalPotFunc("Bote total 12.50"), "12.50");
    // The Portuguese total stands in brackets and the Spanish one does not; the amount comes back
    // bare in both cases.
    EXPECT_EQ(pt->totalPotFunc("Pote total (12.50)"), "12.50");

    wxString site, number, gameWord, table, limitWord, rest;
    pt->cashHeaderFunc("Ignition Hand #123 TBL#456 HOLDEM Sem limite - 2020-01-01 12:00:00", site, number, gameWord,
                       table, limitWord, rest);
    EXPECT_EQ(site, "Ignition");
    EXPECT_EQ(number, "123");
    // The table part keeps its trailing space, so the header can be put together again without
    // adding one. It is empty when no table was recognised.
    EXPECT_EQ(table, "TBL#456 ");
    EXPECT_EQ(gameWord, "HOLDEM");
    EXPECT_EQ(limitWord, "No Limit");
    EXPECT_EQ(rest, "2020-01-01 12:00:00");
    // The same variables are used again on purpose: the calls must overwrite earlier results. "Com
    // limite" is not a known limit word, so "No Limit" must not survive from the call before.
    pt->cashHeaderFunc("Ignition Hand #123 TBL#456 HOLDEM Com limite - x", site, number, gameWord, table, limitWord,
                       rest);
    EXPECT_EQ(limitWord, "No translation");
    pt->cashHeaderFunc("Ignition Hand #123 TBL#456 OMAHA Sem limite - x", site, number, gameWord, table, limitWord,
                       rest);
    // An unknown game word also leaves the table empty, although the line does contain TBL#456.
    EXPECT_EQ(table, "");
    EXPECT_EQ(gameWord, "No translation");
    wxString name;
    es->tournamentHeaderFunc("Ignition Hand #123: Torneo HOLDEM #456 rest", site, number, name, rest);
    EXPECT_EQ(site, "Ignition");
    EXPECT_EQ(number, "123");
    EXPECT_EQ(name, "HOLDEM");
    // The rest starts behind the number sign, so whoever rebuilds the line has to put the sign
    // back.
    EXPECT_EQ(rest, "456 rest");
}

TEST(BovadaTranslationTest, SpanishLines)
{
    auto es = parserIn(BovadaHandHistory::LANGUAGE_SPANISH);
    BovadaHandHistory& p = *es;
    // The tournament word changes places: "Torneo HOLDEM" becomes "HOLDEM Tournament". "No limit"
    // only gains its capital, and a line without known words is returned as it came.
    expectLines(p, [&](const wxString& l) { return p.translateGameInfo(l); },
                {{"Ignition Hand #123: Torneo HOLDEM #456 rest", "Ignition Hand #123: HOLDEM Tournament #456 rest"},
                 {"Ignition Hand #5 TBL#7 HOLDEM No limit - 2020-01-01 12:00:00",
                  "Ignition Hand #5 TBL#7 HOLDEM No Limit - 2020-01-01 12:00:00"},
                 {"Seat 4: Ciega Grande [YO] ($25 in chips)", "Seat 4: Big Blind [ME] ($25 in chips)"},
                 {"Nothing here", "Nothing here"}});
    // The same words give different capitals by position in the line: before the colon "Ciega
    // Grande" becomes the player "Big Blind", after it "Ciega grande" becomes the action "Big
    // blind".
    expectLines(
        p, [&](const wxString& l) { return p.translatePreflop(l); },
        {{"Crupier : Ficha de ante 10", "Dealer : Ante chip 10"},
         {"Ciega Grande [YO] : Carta repartida a una posici\xC3\xB3" "n [Ah Kd]", "Big Blind [ME] : Card dealt to a spot [Ah Kd]"},
         {"Crupier : Empate para el crupier [7d]", "Dealer : Draw for dealer [7d]"},
         {"Ciega Grande : Ciega grande $0.10", "Big Blind : Big blind $0.10"},
         {"Ciega Peque\xC3\xB1" "a : Ciega peque\xC3\xB1" "a $0.05", "Small Blind : Small blind $0.05"},
         {"Crupier : Establecer crupier [3]", "Dealer : Set dealer [3]"},
         {"Tablero [Ah Kd 2c]", "Board [Ah Kd 2c]"}});
    // "All-in(subir)" and plain "All-in" share their beginning, so the longer form has to be told
    // apart for the raise to be kept. Table events are read with or without a player in front, and
    // an unknown action stays untouched.
    expectLines(p, [&](const wxString& l) { return p.translateAction(l); },
                {{"Ciega Grande : No va(tiempo de espera)", "Big Blind : Folds(timeout)"},
                 {"UTG : No va", "UTG : Folds"},
                 {"Ciega Grande : All-in(subir) $2 to $6", "Big Blind : All-in(raise) $2 to $6"},
                 {"Ciega Grande : All-in $6", "Big Blind : All-in $6"},
                 {"UTG : Sube $1 to $2", "UTG : Raises $1 to $2"},
                 {"UTG : Igualar $1", "UTG : Call $1"},
                 {"UTG : Pasa", "UTG : Checks"},
                 {"UTG : Apuesta $3", "UTG : Bets $3"},
                 {"UTG : Devolver la parte de la apuesta no igualada $3", "UTG : Return uncalled portion of bet $3"},
                 {"Entrada del usuario a la mesa", "Table enter user"},
                 {"UTG : Entrada del usuario a la mesa", "UTG : Table enter user"},
                 {"UTG : Usuario abandona la mesa", "UTG : Table leave user"},
                 {"UTG : Enfrentamiento [Ah Kd] (Pareja)", "UTG : Showdown [Ah Kd] (One pair)"},
                 {"UTG : Waves", "UTG : Waves"}});
    // Seat lines come out as "Seat+3" with a plus sign. A seat line with nothing behind the
    // position gives an empty line. "Resultado de la Mano" is also the start of the side-pot text,
    // so the longer term must win where both fit. An unknown rank changes only the text in its
    // brackets to "No translation".
    expectLines(p, [&](const wxString& l) { return p.translateSummary(l); },
                {{"Asiento 3: Crupier No ha ido en el FLOP", "Seat+3: Dealer Folded on the FLOP"},
                 {"Asiento 2: Ciega Grande lose con Pareja [Ah Ad]", "Seat+2: Big Blind lose with One pair [Ah Ad]"},
                 {"Asiento 5: UTG $3.00  con Pareja [Kh Kd]", "Seat+5: UTG $3.00  with One pair [Kh Kd]"},
                 {"Asiento 6: UTG+1", ""},
                 {"Crupier : No muestra [Ah Kd] (Pareja)", "Dealer : Does not show [Ah Kd] (One pair)"},
                 {"Crupier : No mustrado [Ah Kd] (Pareja)", "Dealer : Does not show [Ah Kd] (One pair)"},
                 {"UTG : Resultado de la Mano-Bote Secundario $4", "UTG : Hand Result-Side Pot $4"},
                 {"UTG : Resultado de la Mano $4", "UTG : Hand Result $4"},
                 {"UTG : Enfrentamiento [Ah Kd] (Nada)", "UTG : Showdown [Ah Kd] (No translation)"},
                 {"UTG : Puesto 4", "UTG : Ranking 4"},
                 {"UTG : Efectivo de Premio [$5]", "UTG : Prize Cash [$5]"},
                 {"UTG : Igualar $1", "UTG : Call $1"},
                 {"Bote total $12.50", "Total Pot($12.50)"},
                 {"Tablero [Ah Kd 2c]", "Board [Ah Kd 2c]"},
                 {"Entrar(Automatico)", "Entrar(Automatico)"}});
}

TEST(BovadaTranslationTest, PortugueseLines)
{
    auto pt = parserIn(BovadaHandHistory::LANGUAGE_PORTUGUESE);
    BovadaHandHistory& p = *pt;
    expectLines(p, [&](const wxString& l) { return p.translateGameInfo(l); },
                {{"Ignition Hand #123 TBL#456 HOLDEM Sem limite - 2020-01-01 12:00:00",
                  "Ignition Hand #123 TBL#456 HOLDEM No Limit - 2020-01-01 12:00:00"}});
    // "Aposta" is the beginning of "Apostar tudo", so an all-in must not be taken for a bet. The
    // table deposit loses its player: the English line starts with the words themselves.
    expectLines(p, [&](const wxString& l) { return p.translateAction(l); },
                {{"UTG : Apostar tudo 5", "UTG : All-in 5"},
                 {"UTG : Aposta 5", "UTG : Bets 5"},
                 {"UTG : Apostar tudo(aumentar) 5 to 10", "UTG : All-in(raise)  to 10"},
                 {"Sentar no assento", "Seat sit down"},
                 {"UTG : Dep\xC3\xB3" "sito da mesa 100", "Table deposit 100"},
                 {"UTG : Desiste", "UTG : Folds"}});
    // Brackets may hold a status or cards. "[Eliminada]" is translated, while "[Ah Kd]" beside it
    // is left alone. The seat line writes "Small blind", which comes out as "Small Blind", the
    // form used for players.
    expectLines(p, [&](const wxString& l) { return p.translateSummary(l); },
                {{"Assento+2: Small blind 1.50 [N\xC3\xA3" "o mostra]", "Seat+2: Small Blind 1.50 [Does not show]"},
                 {"Assento+4: Big Blind [Eliminada] [Ah Kd]", "Seat+4: Big Blind [Mucked] [Ah Kd]"},
                 {"Pote total (12.50)", "Total Pot(12.50)"},
                 {"Entrar(Autom\xC3\xA1" "tico)", "Enter(Auto)"},
                 {"UTG : Elimina cartas [Ah Kd] (Um par)", "UTG : Mucks [Ah Kd] (One pair)"}});
}

// Whole hands in each language through the builder, with their money balanced.
TEST(BovadaTranslationTest, TranslatedHandsAreBuiltWithTheirMoneyBalanced)
{
    // The pot is $0.05 + $0.10 from the blinds, $0.30 from the dealer and $0.20 from the call,
    // which makes $0.65. The flop bet of $0.50 goes back uncalled and does not count. The winner
    // gets $0.62, leaving $0.03 that the money check has to account for.
    const std::string spanish =
        "Ignition Hand #900001 TBL#77 HOLDEM No limit - 2020-01-01 12:00:00\n"
        "Seat 1: Ciega Peque\xC3\xB1" "a ($10 in chips)\n"
        "Seat 2: Ciega Grande [YO] ($10 in chips)\n"
        "Seat 3: Crupier ($10 in chips)\n"
        "Crupier : Establecer crupier [3]\n"
        "Ciega Peque\xC3\xB1" "a : Ciega peque\xC3\xB1" "a $0.05\n"
        "Ciega Grande [YO] : Ciega grande $0.10\n"
        "*** HOLE CARDS ***\n"
        "Ciega Grande [YO] : Carta repartida a una posici\xC3\xB3" "n [Ah Kd]\n"
        "Crupier : Sube $0.30 to $0.30\n"
        "Ciega Peque\xC3\xB1" "a : No va\n"
        "Ciega Grande [YO] : Igualar $0.20\n"
        "*** FLOP *** [2c 7d 9h]\n"
        "Ciega Grande [YO] : Pasa\n"
        "Crupier : Apuesta $0.50\n"
        "Ciega Grande [YO] : No va\n"
        "Crupier : Devolver la parte de la apuesta no igualada $0.50\n"
        "Crupier : Resultado de la Mano $0.62\n"
        "*** SUMMARY ***\n"
        "Bote total $0.65\n"
        "Tablero [2c 7d 9h]\n"
        "Asiento 3: Crupier No ha ido en el FLOP\n"
        "\n";
    // Reaches the same $0.65 and $0.62 by another path: the flop is checked through, and the
    // uncalled $0.50 is bet on the turn by the big blind, who wins. Seat lines are English in both
    // languages, but the user's mark is [EU] here and [YO] above.
    const std::string portuguese =
        "Ignition Hand #900002 TBL#78 HOLDEM Sem limite - 2020-01-01 12:00:00\n"
        "Seat 1: Small blind ($10 in chips)\n"
        "Seat 2: Big Blind [EU] ($10 in chips)\n"
        "Seat 3: Dealer ($10 in chips)\n"
        "Dealer : Determinar dealer [3]\n"
        "Small blind : Small blind $0.05\n"
        "Big Blind [EU] : Big blind $0.10\n"
        "*** HOLE CARDS ***\n"
        "Big Blind [EU] : Carta distribu\xC3\xAD" "da a um lugar [Ah Kd]\n"
        "Dealer : Aumenta $0.30 to $0.30\n"
        "Small blind : Desiste\n"
        "Big Blind [EU] : Paga $0.20\n"
        "*** FLOP *** [2c 7d 9h]\n"
        "Big Blind [EU] : Passa\n"
        "Dealer : Passa\n"
        "*** TURN *** [2c 7d 9h] [Td]\n"
        "Big Blind [EU] : Aposta $0.50\n"
        "Dealer : Desiste\n"
        "Big Blind [EU] : Devolver parte n\xC3\xA3" "o paga da aposta $0.50\n"
        "Big Blind [EU] : Resultado da m\xC3\xA3" "o $0.62\n"
        "*** SUMMARY ***\n"
        "Pote total ($0.65)\n"
        "\n";
    for (const std::string& text : {spanish, portuguese})
    {
        // As the import does, the site's parser is first asked whether it reads the text.
        Source source = Source::site(BovadaHandHistory::SITE_ID);
        // The factory is called later, inside build, so it holds its own copy of the text. The
        // supportsHistory call is needed for more than its answer: it settles the language, and
        // without it the parser would pass the lines on untranslated.
        source.makeParser = [text] {
            SmartPointer<HandHistory> parser = registeredSite(BovadaHandHistory::SITE_ID)->getHandHistory();
            EXPECT_TRUE(parser->supportsHistory("hands.txt", wxString::FromUTF8(text)));
            return parser;
        };
        // The hands' header lines name no stakes; the file name does.
        const Build built = build(source, text, "HH20200101 - RING - $0.05-$0.10 - HOLDEM - NL - TBL No.77.txt");
        // Each message becomes a failure of its own that does not end the test, so all of them are
        // seen in one run. Warnings count as failures too.
        for (const Message& m : built.errors)
            ADD_FAILURE() << m.hand << ": " << m.text << " " << m.where;
        for (const Message& m : built.warnings)
            ADD_FAILURE() << m.hand << ": " << m.text << " " << m.where;
        // Must stop the test on failure, because the first hand is read below.
        ASSERT_EQ(built.hands.size(), 1u) << text << built.feedError;
        // The text behind the check is evaluated only when the check fails, so the first fault is
        // not read from an empty list.
        EXPECT_TRUE(built.moneyFaults().empty()) << built.moneyFaults()[0];
        EXPECT_TRUE(built.errors.empty()) << (built.errors.empty() ? "" : built.errors[0].text);
        const HandRecord& hand = built.hands[0];
        // Both languages must end in the same English values.
        EXPECT_EQ(hand.limit_raw, "$0.10 NL");
        EXPECT_EQ(hand.game, "Holdem");
    }
}
