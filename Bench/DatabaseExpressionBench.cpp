// The expression evaluator over report rows: three expressions of the kind statistics
// carry (a percentage under if with format_number, a colour rule with rgb, a comparison
// chain), parsed once and evaluated for 100,000 rows whose variables are rebound per row,
// as a query does. Figures: rows per second and operator and function calls per second.
// The label is a digest of every result text, so that a change to the evaluator that
// alters a single byte of a result shows.
//
// Also the number-to-text round trip that every real result makes: printing a double
// token and reading it back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "Database/Expressions/QueryExpression.h"

namespace
{
constexpr int kRows = 100000;

const char* const kExpressions[] = {
    "if(cnt_vpip_opp > 0, format_number((cnt_vpip * 100) / cnt_vpip_opp, 1, false, false), '-')",
    "if(amt_won > 0, rgb(0, 153, 0), rgb(170, 0, 0))",
    "cnt_hands >= 100 and amt_won > -50.5 or cnt_vpip != 0",
};
// Operator and function calls per row: > * / format_number if, > rgb rgb if, >= > != or and.
constexpr int kCallsPerRow = 14;

struct Row
{
    QE_Token hands, vpip, vpipOpp, won;
};

// The rows as a query hands them over: integer columns as "%d" texts, real ones through
// the double constructor.
std::vector<Row> makeRows()
{
    std::vector<Row> rows;
    rows.reserve(kRows);
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (int i = 0; i < kRows; ++i)
    {
        const int hands = static_cast<int>(next(2000));
        const int opp = hands == 0 ? 0 : static_cast<int>(next(static_cast<uint32_t>(hands) + 1));
        const int vpip = opp == 0 ? 0 : static_cast<int>(next(static_cast<uint32_t>(opp) + 1));
        const double won = (static_cast<int>(next(100000)) - 50000) / 100.0;
        rows.push_back({QE_Token::fromInt(hands), QE_Token::fromInt(vpip), QE_Token::fromInt(opp), QE_Token(won)});
    }
    return rows;
}

uint64_t digest(uint64_t hash, const wxString& text)
{
    for (wxUniChar c : text)
    {
        hash ^= static_cast<uint32_t>(c.GetValue());
        hash *= 1099511628211ull;
    }
    return hash;
}

void BM_ExpressionRows(benchmark::State& state)
{
    QE_Predicate predicate(nullptr);
    QE_FunctionVariable* hands = new QE_FunctionVariable("cnt_hands");
    QE_FunctionVariable* vpip = new QE_FunctionVariable("cnt_vpip");
    QE_FunctionVariable* vpipOpp = new QE_FunctionVariable("cnt_vpip_opp");
    QE_FunctionVariable* won = new QE_FunctionVariable("amt_won");
    for (QE_Function* f : {static_cast<QE_Function*>(hands), static_cast<QE_Function*>(vpip),
                           static_cast<QE_Function*>(vpipOpp), static_cast<QE_Function*>(won)})
        predicate.addFunction(f);
    std::vector<Array<QE_Token>> parsed;
    for (const char* e : kExpressions)
        parsed.push_back(predicate.parsePredicate(e, true));
    const std::vector<Row> rows = makeRows();

    uint64_t hash = 14695981039346656037ull;
    bool first = true;
    for (auto _ : state)
    {
        uint64_t pass = 14695981039346656037ull;
        for (const Row& row : rows)
        {
            hands->setValue(row.hands);
            vpip->setValue(row.vpip);
            vpipOpp->setValue(row.vpipOpp);
            won->setValue(row.won);
            for (const Array<QE_Token>& tokens : parsed)
            {
                const QE_Token result = predicate.evaluate(tokens, -1);
                if (result.type == QE_Token::TYPE_ERROR)
                {
                    state.SkipWithError("an expression failed");
                    return;
                }
                pass = digest(pass, result.text);
            }
        }
        if (first)
            hash = pass;
        else if (pass != hash)
        {
            state.SkipWithError("results differ between passes");
            return;
        }
        first = false;
    }
    state.SetLabel(wxString::Format("digest %016llx", static_cast<unsigned long long>(hash)).ToStdString());
    state.counters["rows"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["calls"] =
        benchmark::Counter(double(kRows) * kCallsPerRow * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExpressionRows)->Unit(benchmark::kMillisecond);

// One real result: printed with twelve decimals by the double constructor.
void BM_ExpressionDoublePrint(benchmark::State& state)
{
    double value = 1234.5678;
    for (auto _ : state)
    {
        QE_Token t(value);
        benchmark::DoNotOptimize(t.text);
        value += 0.25;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionDoublePrint);

// The same text read back, as the next operator reads its operand.
void BM_ExpressionDoubleRead(benchmark::State& state)
{
    const QE_Token t(1234.5678);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.getValueNumberDouble(QE_Token::PRECISION_FULL));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionDoubleRead);

// Read cut to six decimals, as comparisons and formatters read it.
void BM_ExpressionDoubleReadTruncated(benchmark::State& state)
{
    const QE_Token t(1234.5678);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionDoubleReadTruncated);

// One operator from parsed tokens to the result token: 7 / 2 prints a real.
void BM_ExpressionSingleOperator(benchmark::State& state)
{
    QE_Predicate predicate(nullptr);
    const Array<QE_Token> tokens = predicate.parsePredicate("7 / 2", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(predicate.evaluate(tokens, -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionSingleOperator);
}
