// Our engine against muparser on the part of the language both share: arithmetic, comparisons,
// the conditional and the common functions. Left out where the languages differ: unary minus
// before a power, what `and`/`or` return, NaN conditions, rounding of powers.

#include "compiledmathexpr.h"

#include <QTest>
#include <cmath>
#include <cstdint>
#include <muParser.h>
#include <random>
#include <string>
#include <vector>

using zk::expr::CompiledMathExpr;

namespace {

// The same function in both spellings. node() writes exactly one argument for whichever entry it
// draws, so every entry has to be callable with one.
struct Function
{
    const char *ours;
    const char *theirs;
    int argc;
};

const Function functions[] = {
    { "math.Sin", "sin", 1 },   { "math.Cos", "cos", 1 },     { "math.Tan", "tan", 1 },
    { "math.Atan", "atan", 1 }, { "math.Exp", "exp", 1 },     { "math.Abs", "abs", 1 },
    { "math.Log", "ln", 1 },    { "math.Log10", "log10", 1 }, { "math.Sqrt", "sqrt", 1 },
};

// One expression written twice, once in each language.
struct Pair
{
    std::string ours;
    std::string theirs;
};

// Builds a random expression as two texts in lockstep: each draw decides the shape of both, so
// they differ only in function names. The seed fixes the whole sequence, so a failing expression
// comes back on the next run.
class Generator
{
public:
    explicit Generator(std::uint64_t seed)
        : m_rng(seed)
    {
    }

    Pair expression() { return node(5); }

private:
    // The output of std::mt19937_64 is fixed by the standard and that of the std distributions is
    // not, so a plain remainder gives the same expressions with every library. n must not be 0.
    std::uint64_t pick(std::uint64_t n) { return m_rng() % n; }

    Pair leaf()
    {
        static const char *const literals[] = { "0", "1", "2.5", "0.5", "3", "1e3", "7", "0.001" };
        static const char *const names[] = { "a", "b", "c" };
        const char *s
            = pick(2) ? literals[pick(std::size(literals))] : names[pick(std::size(names))];
        return { s, s };
    }

    // Every operator comes out inside its own parentheses, so the precedence rules of the two
    // languages never decide how a text is read.
    Pair comparison(int depth)
    {
        static const char *const ops[] = { "<", "<=", ">", ">=", "==", "!=" };
        const char *op = ops[pick(std::size(ops))];
        // Each operand is generated once, in its own statement, and used in both texts. Calling
        // node() inside the string sums would give the two languages different operands and leave
        // the order of the draws to the compiler.
        const Pair l = node(depth - 1);
        const Pair r = node(depth - 1);
        return { "(" + l.ours + " " + op + " " + r.ours + ")",
                 "(" + l.theirs + " " + op + " " + r.theirs + ")" };
    }

    Pair node(int depth)
    {
        if (depth <= 0)
            return leaf();
        switch (pick(8)) {
        case 0:
            return leaf();
        case 1: {
            const Pair o = node(depth - 1);
            return { "(-" + o.ours + ")", "(-" + o.theirs + ")" };
        }
        case 2:
        case 3: {
            static const char *const ops[] = { "+", "-", "*", "/" };
            const char *op = ops[pick(std::size(ops))];
            const Pair l = node(depth - 1);
            const Pair r = node(depth - 1);
            return { "(" + l.ours + " " + op + " " + r.ours + ")",
                     "(" + l.theirs + " " + op + " " + r.theirs + ")" };
        }
        case 4:
            return comparison(depth);
        case 5: {
            // The condition is a comparison and not just any node: it yields 0 or 1 even for NaN
            // operands, so neither engine has to judge a NaN as true or false.
            const Pair c = comparison(depth);
            const Pair t = node(depth - 1);
            const Pair e = node(depth - 1);
            return { "(" + c.ours + " ? " + t.ours + " : " + e.ours + ")",
                     "(" + c.theirs + " ? " + t.theirs + " : " + e.theirs + ")" };
        }
        default: {
            const Function &f = functions[pick(std::size(functions))];
            const Pair a = node(depth - 1);
            return { std::string(f.ours) + "(" + a.ours + ")",
                     std::string(f.theirs) + "(" + a.theirs + ")" };
        }
        }
    }

    std::mt19937_64 m_rng;
};

bool agree(double ours, double theirs)
{
    if (std::isnan(ours) || std::isnan(theirs))
        return std::isnan(ours) && std::isnan(theirs);
    // Infinities need an exact match. With an infinite scale the test below would accept infinity
    // against 1, as infinity <= infinity holds, and reject infinity against itself, as the
    // difference is NaN.
    if (std::isinf(ours) || std::isinf(theirs))
        return ours == theirs;
    // The other library may regroup operations; allow a few units of rounding.
    const double scale = std::max({ 1.0, std::fabs(ours), std::fabs(theirs) });
    // The floor of 1 in scale makes the tolerance absolute for small results: 1e-12 for values up
    // to 1, but 1e-9 at 1000.
    return std::fabs(ours - theirs) <= 1e-12 * scale;
}

} // namespace

class TestExprMuparser : public QObject
{
    Q_OBJECT

private slots:
    void sharedSubsetAgrees();
};

void TestExprMuparser::sharedSubsetAgrees()
{
    static const double inputs[] = { 0.0, 1.0, -1.0, 2.5, -7.25, 3.0, 0.1, 100.0, 1e-3 };
    // Expressions and inputs draw from separate generators, so changing the number of runs per
    // expression leaves the expressions as they are.
    Generator generator(7);
    std::mt19937_64 valuesRng(11);
    // Each parser in the loop is given the addresses of these variables and reads them during
    // Eval(), so they have to outlive it.
    double a = 0, b = 0, c = 0;
    int compared = 0;
    for (int e = 0; e < 2000; ++e) {
        const Pair pair = generator.expression();

        CompiledMathExpr ours;
        std::string error;
        if (!ours.compile(pair.ours, { "a", "b", "c" }, error))
            QFAIL(("does not compile: " + pair.ours + "\n  " + error).c_str());
        // A raw pointer: QFAIL returns from the function, so each failure path below has to free
        // the state first.
        mathexpr_state *state = ours.createState();

        mu::Parser theirs;
        theirs.DefineVar("a", &a);
        theirs.DefineVar("b", &b);
        theirs.DefineVar("c", &c);
        // Its optimiser folds and regroups, which loses the sign of zero.
        theirs.EnableOptimizer(false);
        theirs.SetExpr(pair.theirs);

        for (int r = 0; r < 3; ++r) {
            a = inputs[valuesRng() % std::size(inputs)];
            b = inputs[valuesRng() % std::size(inputs)];
            c = inputs[valuesRng() % std::size(inputs)];
            const double mine = ours.evaluate(state, { a, b, c }, 0.01, 0, 0);
            double other = 0;
            // muparser parses at the first Eval(), not in SetExpr(), so syntax it does not accept
            // surfaces here as an exception.
            try {
                other = theirs.Eval();
            } catch (const mu::Parser::exception_type &ex) {
                CompiledMathExpr::freeState(state);
                QFAIL(("muparser refused: " + pair.theirs + "\n  " + ex.GetMsg()).c_str());
            }
            if (!agree(mine, other)) {
                CompiledMathExpr::freeState(state);
                QFAIL(("disagree on: " + pair.ours + "\n  with a=" + std::to_string(a)
                       + " b=" + std::to_string(b) + " c=" + std::to_string(c) + "\n  ours "
                       + QByteArray::number(mine, 'g', 17).toStdString() + ", muparser "
                       + QByteArray::number(other, 'g', 17).toStdString())
                          .c_str());
            }
            ++compared;
        }
        CompiledMathExpr::freeState(state);
    }
    QCOMPARE(compared, 6000);
}

QTEST_APPLESS_MAIN(TestExprMuparser)
#include "tst_exprmuparser.moc"
