// The compiled program on the machine against a tree-walking evaluator written here, over the
// same syntax tree and the same builtins, for a few thousand seeded random expressions.

#include "builtincatalogue.h"
#include "bytecode.h"
#include "decodedprogram.h"
#include "evalstate.h"
#include "exprcompiler.h"
#include "exprlexer.h"
#include "exprnode.h"
#include "exprparser.h"
#include "purebuiltins.h"
#include "statefulbuiltins.h"
#include "statefulslotcounts.h"
#include "timedbuiltins.h"
#include "virtualmachine.h"

#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

using namespace zk::expr;

namespace {

// These two join the special input values below, so infinities and NaN reach the operators and
// builtins through x0 to x3.
constexpr double qnan = std::numeric_limits<double>::quiet_NaN();
constexpr double pinf = std::numeric_limits<double>::infinity();

// Input names as the evaluator passes them; the second x0 is never read.
const std::vector<std::string> inputNames = { "x0", "x1", "x2", "x0", "x3" };

// Builds random expression text from a seed, so a run can be repeated. The recursion in node
// spends a depth budget, and m_locals mirrors the let scopes open at the point being written, so
// v0 to v2 appear only where they are bound.
class Generator
{
public:
    explicit Generator(std::uint64_t seed)
        : m_rng(seed)
    {
        // Only pointers are kept, so the catalogue entries must outlive the generator.
        for (const BuiltinInfo &info : allBuiltins())
            m_builtins.push_back(&info);
    }

    std::string expression() { return node(5); }

private:
    // Gives 0 to n - 1. n must be above zero, since the modulus divides by it.
    std::uint64_t pick(std::uint64_t n) { return m_rng() % n; }

    std::string leaf()
    {
        static const char *const literals[]
            = { "0",   "1", "2.5",  "0.5",   "3",      "1e3",  "0x1F", "0b101",
                ".25", "7", "1e-3", "1e308", "4e-320", "true", "false" };
        static const char *const named[]
            = { "x0", "x1",      "x2",        "x3",        "PI",
                "E",  "math.PI", "timeDelta", "totalTime", "previousResult" };
        switch (pick(3)) {
        case 0:
            return literals[pick(std::size(literals))];
        case 1:
            // With no let open this case falls through to the fixed names, which then take two
            // draws in three. A name bound twice is listed twice, and either pick means the
            // innermost binding.
            if (!m_locals.empty())
                return m_locals[pick(m_locals.size())];
            [[fallthrough]];
        default:
            return named[pick(std::size(named))];
        }
    }

    std::string node(int depth)
    {
        // A call lowers the depth by two, so one at depth 1 asks for arguments at depth -1;
        // testing for zero alone would miss that and recurse further.
        if (depth <= 0)
            return leaf();
        static const char *const binary[] = { "+", "-",  "*", "/",  "%",   "^",  "**", "==", "!=",
                                              "<", "<=", ">", ">=", "and", "or", "&&", "||" };
        switch (pick(10)) {
        case 0:
        case 1:
            return leaf();
        case 2:
            // Half of these are a minus, a quarter each "not " and "!". The form has no outer
            // parentheses, so as the left side of a power, as in (-(x0) ^ 2), it leaves the
            // precedence of the two to the parser.
            return std::string(pick(2) ? "-" : (pick(2) ? "not " : "!")) + "(" + node(depth - 1)
                + ")";
        case 3:
        case 4:
            return "(" + node(depth - 1) + " " + binary[pick(std::size(binary))] + " "
                + node(depth - 1) + ")";
        case 5:
            return "(" + node(depth - 1) + " ? " + node(depth - 1) + " : " + node(depth - 1) + ")";
        case 6: {
            // Half of these names hide an input, a constant or a time value, so shadowing is
            // covered as well as fresh locals.
            static const char *const names[] = { "v0", "v1", "v2", "x1", "PI", "timeDelta" };
            const std::string name = names[pick(std::size(names))];
            // The value is written before the name is pushed, because a let does not see its own
            // binding: in (let x1 = x1; x1) the x1 after the equals sign is the outer one.
            const std::string value = node(depth - 1);
            m_locals.push_back(name);
            const std::string body = node(depth - 1);
            m_locals.pop_back();
            return "(let " + name + " = " + value + "; " + body + ")";
        }
        default: {
            const BuiltinInfo &info = *m_builtins[pick(m_builtins.size())];
            // The added 1 makes maxArgs reachable: for 1 to 3 arguments, pick(3) gives 0 to 2. A
            // fixed count becomes pick(1), which is 0.
            const std::uint32_t argc
                = info.minArgs + std::uint32_t(pick(info.maxArgs - info.minArgs + 1));
            std::string s = std::string(info.ns) + "." + std::string(info.name) + "(";
            for (std::uint32_t i = 0; i < argc; ++i)
                s += (i ? ", " : "") + node(depth - 2);
            return s + ")";
        }
        }
    }

    std::mt19937_64 m_rng;
    std::vector<const BuiltinInfo *> m_builtins;
    std::vector<std::string> m_locals;
};

// Walks the tree directly. Slots are numbered the way the compiler hands them out: arguments
// before their call, every call site its own slot, both branches included.
class Reference
{
public:
    explicit Reference(const ExprNode &root)
        : m_root(root)
    {
        // Numbering comes first, because the state on the next line is built from the counts it
        // fills.
        number(root);
        m_state = EvalState(m_counts);
        // emplace leaves an existing key alone, so x0 keeps index 0, the repeated x0 at index 3 is
        // dropped, and x3 gets index 4.
        for (std::size_t i = 0; i < inputNames.size(); ++i)
            m_inputs.emplace(inputNames[i], i);
    }

    const StatefulSlotCounts &counts() const { return m_counts; }

    // Clears the scopes but not m_state, so stateful builtins remember earlier runs. The runs must
    // therefore follow the same order as on the machine. The inputs are held by pointer and need
    // to live until this returns.
    double run(const EvalInputs &inputs)
    {
        m_run = &inputs;
        m_scopes.clear();
        return eval(m_root);
    }

private:
    // Numbers children before their parent: in f(g(x)), with both calls stateful and of one slot
    // kind, g takes slot 0 and f slot 1. Each kind has its own counter.
    void number(const ExprNode &n)
    {
        for (const ExprNodePtr &a : n.args)
            number(*a);
        // The order of this list is the order in which slots are given out. Children that a node
        // does not have are null and skipped.
        for (const ExprNode *c :
             { n.operand.get(), n.left.get(), n.right.get(), n.condition.get(), n.thenBranch.get(),
               n.elseBranch.get(), n.letValue.get(), n.letBody.get() }) {
            if (c)
                number(*c);
        }
        if (n.kind == NodeKind::Call && builtinInfo(n.builtinId).kind == BuiltinKind::Stateful)
            m_slots[&n] = m_counts[std::size_t(statefulSlotKind(n.builtinId))]++;
    }

    // Searches the scopes from the innermost outwards, then the fixed names, then the inputs. A
    // let can thus hide PI or timeDelta, while an input of such a name would not be reached.
    double lookup(const std::string &name)
    {
        for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it) {
            if (it->first == name)
                return it->second;
        }
        if (name == "timeDelta")
            return m_run->timeDelta;
        if (name == "previousResult")
            return m_run->previousResult;
        if (name == "totalTime")
            return m_run->totalTime;
        if (name == "PI")
            return 3.141592653589793;
        if (name == "E")
            return 2.718281828459045;
        // An unknown name makes at throw std::out_of_range instead of reading some other value.
        return m_run->values[m_inputs.at(name)];
    }

    double eval(const ExprNode &n)
    {
        switch (n.kind) {
        case NodeKind::Number:
            return n.value;
        case NodeKind::Bool:
            return n.boolValue ? 1.0 : 0.0;
        case NodeKind::Identifier:
            return lookup(n.name);
        case NodeKind::Unary: {
            const double v = eval(*n.operand);
            // Negation flips the sign bit, so 0.0 becomes -0.0, a difference the bitwise
            // comparison sees.
            return n.unaryOp == UnaryOp::Negate ? -v : (isTruthy(v) ? 0.0 : 1.0);
        }
        case NodeKind::Ternary:
            // Only the chosen branch is evaluated, so stateful calls in the other one keep their
            // state for this run, although they own slots.
            return isTruthy(eval(*n.condition)) ? eval(*n.thenBranch) : eval(*n.elseBranch);
        case NodeKind::Let: {
            const double v = eval(*n.letValue);
            // The binding is added after its value is known and removed after the body, so
            // siblings of the let do not see it.
            m_scopes.emplace_back(n.letName, v);
            const double r = eval(*n.letBody);
            m_scopes.pop_back();
            return r;
        }
        case NodeKind::Call: {
            std::vector<double> args;
            for (const ExprNodePtr &a : n.args)
                args.push_back(eval(*a));
            switch (builtinInfo(n.builtinId).kind) {
            case BuiltinKind::Stateful:
                // The slot is found by node address, so the tree that was numbered must be the
                // very one walked here.
                return callStatefulBuiltin(n.builtinId, m_slots.at(&n), m_state, *m_run,
                                           args.data(), args.size());
            case BuiltinKind::Timed:
                return callTimedBuiltin(n.builtinId, *m_run, args.data(), args.size());
            default:
                return callPureBuiltin(n.builtinId, args.data(), args.size());
            }
        }
        case NodeKind::Binary:
            break;
        }
        const double a = eval(*n.left);
        // The logical operators give back an operand, not 1 or 0, and must decide before the right
        // side is evaluated: a skipped right side must not advance its stateful calls.
        if (n.binaryOp == BinaryOp::And)
            return isTruthy(a) ? eval(*n.right) : a;
        if (n.binaryOp == BinaryOp::Or)
            return isTruthy(a) ? a : eval(*n.right);
        const double b = eval(*n.right);
        switch (n.binaryOp) {
        case BinaryOp::Add:
            return a + b;
        case BinaryOp::Sub:
            return a - b;
        case BinaryOp::Mul:
            return a * b;
        case BinaryOp::Div:
            return a / b;
        case BinaryOp::Mod:
            // The result takes the sign of the left operand: -7.25 and 3 give -1.25. A zero
            // divisor gives NaN.
            return std::fmod(a, b);
        case BinaryOp::Pow:
            return std::pow(a, b);
        case BinaryOp::Eq:
            // A NaN on either side makes every comparison here 0 except the inequality, which is
            // 1.
            return a == b ? 1.0 : 0.0;
        case BinaryOp::Ne:
            return a != b ? 1.0 : 0.0;
        case BinaryOp::Lt:
            return a < b ? 1.0 : 0.0;
        case BinaryOp::Le:
            return a <= b ? 1.0 : 0.0;
        case BinaryOp::Gt:
            return a > b ? 1.0 : 0.0;
        case BinaryOp::Ge:
            return a >= b ? 1.0 : 0.0;
        default:
            break;
        }
        // And and Or have returned above, so this is reached only by an operator without a case in
        // the switch.
        throw std::logic_error("unhandled operator");
    }

    // Held by reference, so the tree must outlive this object.
    const ExprNode &m_root;
    StatefulSlotCounts m_counts;
    std::unordered_map<const ExprNode *, std::uint16_t> m_slots;
    std::unordered_map<std::string, std::size_t> m_inputs;
    std::vector<std::pair<std::string, double>> m_scopes;
    EvalState m_state;
    const EvalInputs *m_run = nullptr;
};

// Seventeen significant digits tell finite doubles apart, and the hex form adds what decimal text
// hides, such as the payload of a NaN. For example, -0.0 shows as 0x8000000000000000.
std::string bits(double v)
{
    return QStringLiteral("%1 (0x%2)")
        .arg(QString::number(v, 'g', 17))
        .arg(std::bit_cast<std::uint64_t>(v), 16, 16, QLatin1Char('0'))
        .toStdString();
}

} // namespace

class TestExprDifferential : public QObject
{
    Q_OBJECT

private slots:
    void machineMatchesTreeWalk();
    void decodedMatchesCheckingMachine();
};

void TestExprDifferential::machineMatchesTreeWalk()
{
    static const double specials[]
        = { 0.0, -0.0, qnan, pinf, -pinf, 1.0, -1.0, 2.5, -7.25, 3.0, 1e308, 4e-320, 0.1, 100.0 };
    constexpr int expressions = 3000;
    constexpr int runsPerExpression = 5;
    // Fixed seeds, separate for texts and values, so changing how values are drawn leaves the
    // expressions as they are.
    Generator generator(20261221);
    std::mt19937_64 valuesRng(42);
    int compiled = 0;
    for (int e = 0; e < expressions; ++e) {
        const std::string text = generator.expression();
        std::string error;
        const auto program = compileExpression(text, inputNames, &error);
        if (!program) {
            // The generator stays inside the nesting limits: every text must compile.
            QFAIL(("does not compile: " + text + "\n  " + error).c_str());
        }
        ++compiled;
        // The text is parsed here to get a tree for the reference, which evaluates it without
        // using the compiled code.
        ExprLexer lexer(text);
        ExprParser parser(lexer);
        const ExprNodePtr tree = parser.parseExpression();
        Reference reference(*tree);
        const CompiledProgram &code = *program->program();
        // Compares the totals per slot kind before any run, so a disagreement about slots is
        // reported as such and not as a wrong number later.
        QVERIFY2(reference.counts() == code.slotCounts, text.c_str());
        // Created once per expression and kept across its runs, to match the state inside the
        // reference.
        EvalState state(code.slotCounts);

        double previous = 0.0;
        for (int r = 0; r < runsPerExpression; ++r) {
            double values[5];
            for (double &v : values)
                v = specials[valuesRng() % std::size(specials)];
            EvalInputs inputs;
            inputs.values = values;
            inputs.count = std::size(values);
            // The steps are 0, 0.02, 0.04, -0.02 and 0.08, so builtins also meet a first frame
            // without elapsed time and a clock that goes backwards.
            inputs.timeDelta = r == 0 ? 0.0 : (r == 3 ? -0.02 : 0.02 * r);
            inputs.totalTime = 0.37 * r;
            inputs.previousResult = previous;
            const double expected = reference.run(inputs);
            const double actual = runProgram(code, state, inputs);
            // Compares bits because == would reject two equal NaNs and accept 0.0 for -0.0.
            if (std::bit_cast<std::uint64_t>(expected) != std::bit_cast<std::uint64_t>(actual)) {
                QFAIL(("run " + std::to_string(r) + " of: " + text + "\n  machine " + bits(actual)
                       + "\n  reference " + bits(expected))
                          .c_str());
            }
            // Both sides agreed bit for bit, so either result could feed previousResult in the
            // next run.
            previous = actual;
        }
    }
    QCOMPARE(compiled, expressions);
}

// The same expressions once more, run in their decoded form and on the checking machine (the
// program without its decoded form), bit for bit, state carried across runs.
void TestExprDifferential::decodedMatchesCheckingMachine()
{
    static const double specials[]
        = { 0.0, -0.0, qnan, pinf, -pinf, 1.0, -1.0, 2.5, -7.25, 3.0, 1e308, 4e-320, 0.1, 100.0 };
    constexpr int expressions = 3000;
    constexpr int runsPerExpression = 8;
    // The same seed as in the tree-walk test, which gives the same texts; the values come from
    // another seed.
    Generator generator(20261221);
    std::mt19937_64 valuesRng(7);
    for (int e = 0; e < expressions; ++e) {
        const std::string text = generator.expression();
        const auto program = compileExpression(text, inputNames, nullptr);
        QVERIFY2(program, text.c_str());
        const CompiledProgram &decoded = *program->program();
        // Without a decoded form that belongs to this program, the comparison below would not
        // exercise what it is meant to.
        QVERIFY2(decoded.decoded && decoded.decoded->belongsTo(decoded), text.c_str());
        // The reset acts on a copy, so the original keeps its decoded form.
        CompiledProgram checked = decoded;
        checked.decoded.reset();
        // Each run changes the state, so a shared one would be advanced twice per step.
        EvalState decodedState(decoded.slotCounts);
        EvalState checkedState(checked.slotCounts);

        double previous = 0.0;
        for (int r = 0; r < runsPerExpression; ++r) {
            double values[5];
            // About a third of the values are multiples of 0.125 from -12.5 to 12.375, exact in
            // binary. The cast to a signed type precedes the subtraction, since unsigned 20 - 100
            // would wrap to a huge number.
            for (double &v : values)
                v = valuesRng() % 3 == 0 ? double(std::int64_t(valuesRng() % 200) - 100) * 0.125
                                         : specials[valuesRng() % std::size(specials)];
            EvalInputs inputs;
            inputs.values = values;
            inputs.count = std::size(values);
            inputs.timeDelta = r == 0 ? 0.0 : (r == 3 ? -0.02 : 0.02 * r);
            inputs.totalTime = 0.37 * r;
            inputs.previousResult = previous;
            const double expected = runProgram(checked, checkedState, inputs);
            const double actual = runProgram(decoded, decodedState, inputs);
            if (std::bit_cast<std::uint64_t>(expected) != std::bit_cast<std::uint64_t>(actual)) {
                QFAIL(("run " + std::to_string(r) + " of: " + text + "\n  decoded " + bits(actual)
                       + "\n  checking " + bits(expected))
                          .c_str());
            }
            previous = actual;
        }
    }
}

QTEST_APPLESS_MAIN(TestExprDifferential)
#include "tst_exprdifferential.moc"
