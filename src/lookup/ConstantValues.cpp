/*
 * Gives each Const declaration read from the store its values by evaluating VBA constant
 * expressions that may refer to one another. Evaluator::run first maps each name, without regard
 * to case, to one Name shared by every declaration of it. It then lexes each declaration's logical
 * lines and makes a Branch for each Const clause of the declaration's own name, compiling its
 * expression to postfix nodes over a shared literal pool. Names are then settled depth-first, each
 * after the names it refers to, with cycles detected. Finally each declaration's branches are
 * gathered into its Outcome. readDeclarations and load feed this from the database, and readNumber
 * reuses the lexer to read one signed literal.
 */
#include "lookup/ConstantValues.h"

#include "lookup/ConstantArithmetic.h"
#include "lookup/ConstantTokens.h"
#include "store/Database.h"
#include "store/ProgramStore.h"
#include "store/Query.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace {

using namespace ConstantArithmetic;
using namespace ConstantTokens;

// One step of a branch's expression in postfix: a literal from the pool, a reference to a name, or
// an operator applied to the values before it.
struct Node {
    enum Kind : std::uint8_t { Literal, Reference, Unary, Binary };
    Kind kind;
    // Only Unary and Binary nodes read op; literal and reference nodes carry Op::Add, which
    // nothing reads for them.
    Op op;
    std::int32_t index; // Literal: the pool; Reference: the name
    // Reference: the type its suffix names (X& is a Long), which must be
    // the constant's own.
    std::optional<Type> suffix = std::nullopt;
};

// One Const clause that gives a declaration's name a value: one branch of
// an #If group, or the whole declaration.
struct Branch {
    // The declaration the clause was read from; outcomes files the branch's result under it.
    std::int32_t declaration = 0;
    std::int32_t next = -1; // the name's next branch
    // Comes from the name's suffix or its As clause; nullopt, from Variant or from no type, keeps
    // the expression's own type.
    std::optional<Type> declared;
    Problem problem = Problem::None; // found while reading it
    std::int32_t begin = 0, end = 0; // its expression in postfix, in the nodes
    // The expression's value converted to declared, meaningful only when outcome is None.
    ConstantValue value;
    // Set by settle: the reading problem if there is one, or else evaluate's result.
    Problem outcome = Problem::None;
};

struct Name {
    std::int32_t first = -1, last = -1; // its branches, a list through Branch::next
    // True when one of the name's declarations gave no Const clause for it; settle then reports
    // NotDeclared unless the name already has a problem.
    bool declarationWithoutClause = false;
    enum State : std::uint8_t { Unvisited, Active, Done } state = Unvisited;
    Problem problem = Problem::None;
    // Taken from the first branch and meaningful only while problem is None.
    ConstantValue value;
};

// VBA's own constants that declaration files use; the store's own
// declaration of such a name comes first.
std::optional<ConstantValue> vbaConstant(const QString& folded) {
    // Built once, on the first call; the keys are lowercase to match the folded names compile
    // looks them up with.
    static const QHash<QString, ConstantValue> constants = [] {
        QHash<QString, ConstantValue> c;
        c.insert(QStringLiteral("vbobjecterror"), integral(Type::Long, -2147221504));
        c.insert(QStringLiteral("vbcrlf"), string(QStringLiteral("\r\n")));
        c.insert(QStringLiteral("vbnewline"), string(QStringLiteral("\r\n")));
        c.insert(QStringLiteral("vbcr"), string(QStringLiteral("\r")));
        c.insert(QStringLiteral("vblf"), string(QStringLiteral("\n")));
        c.insert(QStringLiteral("vbnullchar"), string(QString(QChar(0))));
        c.insert(QStringLiteral("vbnullstring"), string(QString()));
        c.insert(QStringLiteral("vbtab"), string(QStringLiteral("\t")));
        c.insert(QStringLiteral("vbback"), string(QStringLiteral("\b")));
        c.insert(QStringLiteral("vbformfeed"), string(QStringLiteral("\f")));
        c.insert(QStringLiteral("vbverticaltab"), string(QStringLiteral("\v")));
        return c;
    }();
    const auto it = constants.constFind(folded);
    if (it == constants.constEnd())
        return std::nullopt;
    return *it;
}

class Evaluator {
public:
    explicit Evaluator(const std::vector<::Declaration>& declarations) : m_declarations(declarations) {}

    std::vector<ConstantValues::Outcome> run() {
        // Every name first, so that a reference finds a name declared later.
        // Most declarations are one clause of one literal: room for that
        // up front spares growing the tables as they fill.
        const std::size_t n = m_declarations.size();
        m_ofDeclaration.reserve(n);
        m_index.reserve(n);
        m_names.reserve(n);
        m_branches.reserve(n + n / 8);
        m_nodes.reserve(2 * n);
        m_pool.reserve(2 * n);
        // Declarations whose names are equal without regard to case share one Name: the first one
        // adds it, and m_ofDeclaration maps every declaration to its name's index.
        for (const auto& d : m_declarations) {
            const auto [it, added] =
                m_index.try_emplace(QStringView(d.name), static_cast<std::int32_t>(m_names.size()));
            if (added)
                m_names.emplace_back();
            m_ofDeclaration.push_back(it->second);
        }
        // The lexer writes literal values straight into m_pool, so a token's index is also the
        // index its Literal node uses.
        Lexer lexer(m_pool);
        std::vector<Token> tokens;
        for (std::size_t d = 0; d < m_declarations.size(); ++d) {
            const std::size_t before = m_branches.size();
            // Tokens hold views into the line, which may be a joined buffer that is cleared after
            // this call, so they are read here, before the next line is lexed.
            forEachLogicalLine(m_declarations[d].text, [&](QStringView line) {
                lexer.read(line, tokens);
                readStatements(tokens, static_cast<std::int32_t>(d));
            });
            if (m_branches.size() == before)
                m_names[static_cast<std::size_t>(m_ofDeclaration[d])].declarationWithoutClause = true;
        }
        // Each name is settled once; evaluateFrom returns at once for a name an earlier walk
        // already reached.
        for (std::size_t name = 0; name < m_names.size(); ++name)
            evaluateFrom(static_cast<std::int32_t>(name));
        return outcomes();
    }

private:
    // Reads the colon-separated statements of one logical line. Each may be an optional Public,
    // Private or Global, then Const with comma-separated clauses of the form Name [As Type] =
    // expression. Any other statement is skipped up to the next colon.
    void readStatements(const std::vector<Token>& tokens, std::int32_t declaration) {
        std::size_t i = 0;
        // A keyword matches only as a name without a type character, so Const$ is not Const.
        const auto nameIs = [&](std::size_t k, const char* word) {
            return k < tokens.size() && tokens[k].kind == Token::Name && tokens[k].suffix.isNull() &&
                   equalsWord(tokens[k].text, word);
        };
        while (i < tokens.size()) {
            if (nameIs(i, "Public") || nameIs(i, "Private") || nameIs(i, "Global"))
                ++i;
            bool isConst = nameIs(i, "Const");
            if (isConst)
                ++i;
            while (isConst) {
                if (i >= tokens.size() || tokens[i].kind != Token::Name)
                    break;
                const Token& name = tokens[i++];
                Branch branch;
                branch.declaration = declaration;
                branch.declared = typeOfSuffix(name.suffix);
                // As replaces the suffix's type only when the name has none. X& As Long, or an As
                // naming a type that typeOfName refuses, marks the clause Unsupported, and it is
                // still recorded when an = follows.
                if (nameIs(i, "As")) {
                    std::optional<Type> type;
                    if (i + 1 < tokens.size() && tokens[i + 1].kind == Token::Name &&
                        typeOfName(tokens[i + 1].text, type) && name.suffix.isNull())
                        branch.declared = type;
                    else
                        branch.problem = Problem::Unsupported;
                    // Skips As and the token after it, whatever that token is.
                    i += 2;
                }
                // A clause without = ends the clause list, and the rest of the statement is
                // skipped to the next colon.
                if (i >= tokens.size() || tokens[i].kind != Token::Operator || tokens[i].op != Op::Eq)
                    break;
                const std::size_t begin = ++i;
                // depth counts open parentheses, so a comma inside parentheses, as in Const X =
                // F(1, 2), does not end the expression.
                int depth = 0;
                while (i < tokens.size() &&
                       !(depth == 0 && (tokens[i].kind == Token::Comma || tokens[i].kind == Token::Colon))) {
                    depth += tokens[i].kind == Token::Open ? 1 : tokens[i].kind == Token::Close ? -1 : 0;
                    ++i;
                }
                // Only a clause naming the declaration's own name becomes a branch; other clauses
                // on the line are read past without being compiled.
                if (NameEqual()(name.text, m_declarations[static_cast<std::size_t>(declaration)].name)) {
                    // A clause already marked Unsupported is not compiled, so it has no nodes, and
                    // both the walk and settle pass it by.
                    if (branch.problem == Problem::None)
                        branch.problem = compile(tokens, begin, i, branch);
                    Name& owner = m_names[static_cast<std::size_t>(
                        m_ofDeclaration[static_cast<std::size_t>(declaration)])];
                    const auto index = static_cast<std::int32_t>(m_branches.size());
                    // Appending through last keeps branches in reading order, which decides in
                    // settle which branch gives the value and which problem is reported.
                    if (owner.last >= 0)
                        m_branches[static_cast<std::size_t>(owner.last)].next = index;
                    else
                        owner.first = index;
                    owner.last = index;
                    m_branches.push_back(std::move(branch));
                }
                if (i < tokens.size() && tokens[i].kind == Token::Comma)
                    ++i;
                else
                    break;
            }
            // On to the statement after the next colon, if any.
            while (i < tokens.size() && tokens[i].kind != Token::Colon)
                ++i;
            if (i < tokens.size())
                ++i;
        }
    }

    // Operators to postfix, without recursion: a deeply nested expression
    // costs no stack.
    Problem compile(const std::vector<Token>& tokens, std::size_t begin, std::size_t end, Branch& branch) {
        // Works as a shunting-yard over tokens[begin, end). Operands go straight to m_nodes, while
        // operators wait on a stack until an operator of no tighter precedence arrives.
        // branch.begin and branch.end then bound the output.
        branch.begin = static_cast<std::int32_t>(m_nodes.size());
        // m_operators is reused by every compile so its storage is kept between branches, which is
        // why it is cleared first.
        std::vector<Token>& stack = m_operators; // operators and opening parentheses
        stack.clear();
        // When true, a literal, name, prefix operator or opening parenthesis may come; when false,
        // a binary operator or closing parenthesis.
        bool operand = true;
        const auto emit = [&](const Token& t) {
            m_nodes.push_back(Node{isPrefix(t.op) ? Node::Unary : Node::Binary, t.op, 0});
        };
        for (std::size_t i = begin; i < end; ++i) {
            const Token& t = tokens[i];
            // A Bad token, such as an overflowing literal, fails the branch with the problem the
            // lexer found.
            if (t.kind == Token::Bad)
                return t.problem;
            if (operand) {
                if (t.kind == Token::Literal) {
                    m_nodes.push_back(Node{Node::Literal, Op::Add, t.index});
                    operand = false;
                } else if (t.kind == Token::Name) {
                    if (i + 1 < end && tokens[i + 1].kind == Token::Open)
                        return Problem::Unsupported; // a function call
                    // A name from the store wins over VBA's constant of the same name. The node
                    // keeps the name's index, plus the type its suffix names so evaluate can check
                    // it.
                    if (const auto it = m_index.find(t.text); it != m_index.end()) {
                        m_nodes.push_back(Node{Node::Reference, Op::Add, it->second, typeOfSuffix(t.suffix)});
                    } else if (const std::optional<ConstantValue> v = vbaConstant(foldName(t.text))) {
                        m_nodes.push_back(
                            Node{Node::Literal, Op::Add, static_cast<std::int32_t>(m_pool.size())});
                        m_pool.push_back(*v);
                    } else {
                        return Problem::UnknownName;
                    }
                    operand = false;
                } else if (t.kind == Token::Operator &&
                           (t.op == Op::Sub || t.op == Op::Add || t.op == Op::Not)) {
                    // Where an operand is expected, - and + are signs and Not is a prefix
                    // operator; they wait on the stack like binary ones and are emitted as Unary
                    // nodes.
                    Token prefix = t;
                    prefix.op = t.op == Op::Sub ? Op::Neg : t.op == Op::Add ? Op::Plus : Op::Not;
                    stack.push_back(prefix);
                } else if (t.kind == Token::Open) {
                    stack.push_back(t);
                } else {
                    // Anything else where an operand is expected, such as a binary operator or ),
                    // is Unsupported.
                    return Problem::Unsupported;
                }
                continue;
            }
            // Not is only a prefix, so after an operand it falls through to the refusal below.
            if (t.kind == Token::Operator && t.op != Op::Not) {
                // Operators of precedence at least p are emitted first, which groups equal
                // operators from the left: in a - b - c the second - emits the first, giving a b -
                // c -. The loop stops at an opening parenthesis.
                const int p = precedence(t.op);
                while (!stack.empty() && stack.back().kind == Token::Operator &&
                       precedence(stack.back().op) >= p) {
                    emit(stack.back());
                    stack.pop_back();
                }
                stack.push_back(t);
                operand = true;
            } else if (t.kind == Token::Close) {
                // A closing parenthesis emits the operators back to its opening one and discards
                // it; if there is none, the parentheses do not balance.
                while (!stack.empty() && stack.back().kind == Token::Operator) {
                    emit(stack.back());
                    stack.pop_back();
                }
                if (stack.empty())
                    return Problem::Unsupported;
                stack.pop_back();
            } else {
                return Problem::Unsupported;
            }
        }
        // An expression that is empty or ends in an operator is still waiting for an operand.
        if (operand)
            return Problem::Unsupported;
        while (!stack.empty()) {
            // An opening parenthesis left on the stack was never closed.
            if (stack.back().kind != Token::Operator)
                return Problem::Unsupported;
            emit(stack.back());
            stack.pop_back();
        }
        branch.end = static_cast<std::int32_t>(m_nodes.size());
        return Problem::None;
    }

    // Each name once, after the names it refers to; a name met again before
    // it is done is part of a cycle.
    void evaluateFrom(std::int32_t first) {
        // Each walk runs until its stack is empty, so any name it reached is Done afterwards.
        if (m_names[static_cast<std::size_t>(first)].state != Name::Unvisited)
            return;
        // pending serves as the depth-first stack. A name met first is marked Active and its
        // unvisited references are pushed above it. Once it is back on top while still Active,
        // everything it refers to has been settled, so it is settled too.
        std::vector<std::int32_t> pending{first};
        while (!pending.empty()) {
            Name& name = m_names[static_cast<std::size_t>(pending.back())];
            // A name pushed twice, for instance one referred to from two places, is simply popped
            // once it is Done.
            if (name.state == Name::Done) {
                pending.pop_back();
            } else if (name.state == Name::Unvisited) {
                name.state = Name::Active;
                for (std::int32_t b = name.first; b >= 0; b = m_branches[static_cast<std::size_t>(b)].next) {
                    const Branch& branch = m_branches[static_cast<std::size_t>(b)];
                    if (branch.problem != Problem::None)
                        continue;
                    for (std::int32_t k = branch.begin; k < branch.end; ++k) {
                        const Node& node = m_nodes[static_cast<std::size_t>(k)];
                        // A reference to an Active name is a cycle and is not pushed; evaluate
                        // reports Cycle when it meets it. With A = B + 1 and B = A, B settles
                        // first with Cycle, and A then takes on B's problem.
                        if (node.kind == Node::Reference &&
                            m_names[static_cast<std::size_t>(node.index)].state == Name::Unvisited)
                            pending.push_back(node.index);
                    }
                }
            } else {
                settle(pending.back());
                pending.pop_back();
            }
        }
    }

    // Every branch is evaluated, even after the name has a problem, because outcomes reports each
    // declaration on its own. The name takes the first failing outcome in list order or the first
    // value. A later value unequal to it by ConstantValue's == gives SeveralValues, as with Const
    // X = 1 under #If and Const X = 2 under #Else.
    void settle(std::int32_t index) {
        Name& name = m_names[static_cast<std::size_t>(index)];
        bool first = true;
        for (std::int32_t b = name.first; b >= 0; b = m_branches[static_cast<std::size_t>(b)].next) {
            Branch& branch = m_branches[static_cast<std::size_t>(b)];
            branch.outcome = branch.problem != Problem::None ? branch.problem : evaluate(branch);
            if (name.problem != Problem::None)
                continue;
            if (branch.outcome != Problem::None)
                name.problem = branch.outcome;
            else if (first)
                name.value = branch.value;
            else if (!(branch.value == name.value))
                name.problem = Problem::SeveralValues;
            first = false;
        }
        // NotDeclared replaces only a clean result; a name whose branches fail keeps their
        // problem.
        if (name.declarationWithoutClause && name.problem == Problem::None)
            name.problem = Problem::NotDeclared;
        name.state = Name::Done;
    }

    // Runs the postfix nodes on m_stack, which is reused across branches. compile's alternation of
    // operands and operators leaves exactly one value at the end, and that value is converted to
    // the declared type.
    Problem evaluate(Branch& branch) {
        m_stack.clear();
        for (std::int32_t k = branch.begin; k < branch.end; ++k) {
            const Node& node = m_nodes[static_cast<std::size_t>(k)];
            switch (node.kind) {
            case Node::Literal:
                m_stack.push_back(m_pool[static_cast<std::size_t>(node.index)]);
                break;
            case Node::Reference: {
                const Name& other = m_names[static_cast<std::size_t>(node.index)];
                // The walk settles references first, so only a name still Active gets here, which
                // puts the branch in a cycle.
                if (other.state != Name::Done)
                    return Problem::Cycle;
                if (other.problem != Problem::None)
                    return other.problem;
                // The suffix is checked against the type of the referred name's value after its
                // own conversion.
                if (node.suffix && *node.suffix != other.value.type)
                    return Problem::Unsupported; // VBA: the type character does not match
                m_stack.push_back(other.value);
                break;
            }
            case Node::Unary: {
                ConstantValue r;
                if (const Problem p = unary(node.op, m_stack.back(), r); p != Problem::None)
                    return p;
                m_stack.back() = std::move(r);
                break;
            }
            case Node::Binary: {
                ConstantValue r;
                // The right operand is on top, so it is popped and the left one, now on top, is
                // replaced by the result: a b - computes a - b.
                const ConstantValue right = std::move(m_stack.back());
                m_stack.pop_back();
                if (const Problem p = binary(node.op, m_stack.back(), right, r); p != Problem::None)
                    return p;
                m_stack.back() = std::move(r);
                break;
            }
            }
        }
        return convert(m_stack.back(), branch.declared, branch.value);
    }

    // Each declaration gets the first failing outcome among its branches in reading order, plus
    // its distinct successful values, so one declaration may have both. A declaration with neither
    // had no branch and is NotDeclared.
    std::vector<ConstantValues::Outcome> outcomes() const {
        std::vector<ConstantValues::Outcome> all(m_declarations.size());
        for (const Branch& branch : m_branches) {
            ConstantValues::Outcome& o = all[static_cast<std::size_t>(branch.declaration)];
            if (branch.outcome != Problem::None) {
                if (o.problem == Problem::None)
                    o.problem = branch.outcome;
            } else if (std::find(o.values.begin(), o.values.end(), branch.value) == o.values.end()) {
                o.values.push_back(branch.value);
            }
        }
        for (std::size_t d = 0; d < all.size(); ++d)
            if (all[d].values.empty() && all[d].problem == Problem::None)
                all[d].problem = Problem::NotDeclared;
        return all;
    }

    const std::vector<::Declaration>& m_declarations;
    // Views of the declarations' names, which outlive the evaluator.
    std::unordered_map<QStringView, std::int32_t, NameHash, NameEqual> m_index;
    // For each declaration, the index of its Name.
    std::vector<std::int32_t> m_ofDeclaration;
    std::vector<Name> m_names;
    std::vector<Branch> m_branches;
    std::vector<Node> m_nodes;
    // The lexer's literal values and copies of VBA's constants, which Literal nodes refer to by
    // index.
    std::vector<ConstantValue> m_pool;
    std::vector<ConstantValue> m_stack;
    std::vector<Token> m_operators;
};

} // namespace

namespace ConstantValues {

const char* problemText(Problem problem) {
    switch (problem) {
    case Problem::None:
        return "valued";
    case Problem::NotDeclared:
        return "no Const clause of the name";
    case Problem::Unsupported:
        return "a form not evaluated (function call, date, string arithmetic)";
    case Problem::UnknownName:
        return "refers to a name not in the store";
    case Problem::SeveralValues:
        return "refers to a name with several values";
    case Problem::Cycle:
        return "a cycle of references";
    case Problem::Overflow:
        return "overflow";
    case Problem::DivisionByZero:
        return "division by zero";
    }
    // Reached only for a value that no case names.
    return "";
}

std::vector<Outcome> evaluate(const std::vector<::Declaration>& declarations) {
    return Evaluator(declarations).run();
}

// Accepts only an optional + or - followed by one numeric literal, so --5, 5 6, (5) and True give
// no value.
std::optional<ConstantValue> readNumber(QStringView text) {
    std::vector<ConstantValue> pool;
    std::vector<Token> tokens;
    Lexer(pool).read(text, tokens);
    // The lexer silently stops at an apostrophe, so text containing one is refused outright
    // instead of being read up to it.
    if (text.contains(u'\''))
        return std::nullopt; // a comment is not part of a number
    std::size_t i = 0;
    // A leading minus comes where an operand may, so it is lexed as Sub and applied here as Neg.
    const bool negative = !tokens.empty() && tokens[0].kind == Token::Operator && tokens[0].op == Op::Sub;
    if (!tokens.empty() && tokens[0].kind == Token::Operator && (negative || tokens[0].op == Op::Add))
        ++i;
    if (tokens.size() != i + 1 || tokens[i].kind != Token::Literal)
        return std::nullopt;
    const ConstantValue& v = pool[static_cast<std::size_t>(tokens[i].index)];
    // Booleans and other non-numbers are refused, so True and "5" give no value.
    if (!v.isNumber() || v.type == Type::Boolean)
        return std::nullopt;
    ConstantValue out;
    // Plus is applied to an unsigned literal too; any problem unary reports leaves no value.
    if (unary(negative ? Op::Neg : Op::Plus, v, out) != Problem::None)
        return std::nullopt;
    return out;
}

// Consecutive rows with one ID make one declaration, its Define texts joined in IDKid order; ids
// gets each declaration's ID at the same index.
std::vector<::Declaration> readDeclarations(Database& db, const Lookup::TableNameList& tables,
                                            std::vector<std::int32_t>& ids) {
    std::vector<::Declaration> declarations;
    ids.clear();
    // Sorted as the name list sorts: by Name in the store's collation; the
    // ID keeps a name declared twice in a fixed order and the pieces of one
    // declaration together.
    Query query(db, QStringLiteral("SELECT ID, Name, Define FROM %1 ORDER BY Name, ID, IDKid")
                        .arg(Lookup::tableName(tables, Category::Constants)));
    while (query.next()) {
        const auto id = static_cast<std::int32_t>(query.integer(0));
        if (ids.empty() || ids.back() != id) {
            ids.push_back(id);
            ::Declaration d;
            d.category = Category::Constants;
            d.name = query.text(1);
            declarations.push_back(std::move(d));
        }
        // The pieces of a long line join with nothing between them, as in the copy.
        declarations.back().text += query.text(2);
    }
    return declarations;
}

// The declarations, ids and outcomes run parallel by index; each outcome is moved into its Valued.
std::vector<Valued> load(Database& db, const Lookup::TableNameList& tables) {
    std::vector<std::int32_t> ids;
    const std::vector<::Declaration> declarations = readDeclarations(db, tables, ids);
    std::vector<Outcome> outcomes = evaluate(declarations);
    std::vector<Valued> constants;
    constants.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        constants.push_back(Valued{ids[i], declarations[i].name, std::move(outcomes[i])});
    return constants;
}

// Reads through gJet's connection and disconnects once the constants are loaded.
std::vector<Valued> load(const Lookup::TableNameList& tables) {
    std::vector<Valued> constants = load(gJet.Connect(), tables);
    gJet.Disconnect();
    return constants;
}

} // namespace ConstantValues
