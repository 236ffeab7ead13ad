#include "convert/AllFormsReading.h"

#include <algorithm>

using namespace AllFormsRules;

AllFormsReading::AllFormsReading(Store store, Report report)
    : m_store(std::move(store)), m_report(std::move(report)) {}

AllFormsReading::~AllFormsReading() = default;

void AllFormsReading::report(Problem problem, std::int64_t lineNumber) {
    if (m_report && m_store)
        m_report(problem, lineNumber);
}

// Directives stand at the start of the line in the copy, however they were
// indented.
QString AllFormsReading::withoutIndent(const QString& kept) {
    qsizetype at = 0;
    while (at < kept.size() && (kept[at] == QLatin1Char(' ') || kept[at] == QLatin1Char('\t')))
        ++at;
    return kept.mid(at);
}

int AllFormsReading::keyOf(LineClass lineClass, const QString& name) {
    // Basic names do not depend on case: "Foo" in one branch and "FOO" in the
    // other are one name.
    const QString key = QString::number(lineClass) + QLatin1Char(' ') + name.toUpper();
    const auto found = m_keys.constFind(key);
    if (found != m_keys.cend())
        return *found;
    const int index = static_cast<int>(m_names.size());
    m_names.push_back(HeldName{lineClass, name, {}, {}});
    m_keys.insert(key, index);
    return index;
}

AllFormsReading::LineClass AllFormsReading::line(const QString& read, const QString& kept,
                                                 std::int64_t lineNumber) {
    const Directive d = directive(read);
    if (m_tooDeep > 0) {
        if (d == Directive::If)
            ++m_tooDeep;
        else if (d == Directive::EndIf)
            --m_tooDeep;
        report(Problem::TooDeep, lineNumber);
        return LineRules::Other;
    }
    if (m_pastBranches > 0) {
        // Read past up to the "#End If" of the group, which closes it as
        // the file does; groups inside the skipped branches go with them.
        if (d == Directive::If) {
            ++m_pastBranches;
        } else if (d == Directive::EndIf && --m_pastBranches == 0) {
            handleDirective(d, withoutIndent(kept));
            return LineRules::Other;
        }
        report(Problem::TooManyBranches, lineNumber);
        return LineRules::Other;
    }
    if (d != Directive::None) {
        if (d == Directive::If && m_open.size() >= MaxDepth) {
            m_tooDeep = 1;
            report(Problem::TooDeep, lineNumber);
        } else if ((d == Directive::ElseIf || d == Directive::Else) && !m_open.empty() &&
                   m_groups[static_cast<std::size_t>(m_open.back())].branch + 1 >= MaxBranches) {
            m_pastBranches = 1;
            report(Problem::TooManyBranches, lineNumber);
        } else {
            handleDirective(d, withoutIndent(kept));
        }
        return LineRules::Other;
    }
    switch (m_state.mode) {
    case Mode::InBody:
        return body(read, kept, lineNumber);
    case Mode::InType:
        return member(read, kept);
    case Mode::Normal:
        break;
    }
    return declaration(read, kept, lineNumber);
}

AllFormsReading::LineClass AllFormsReading::body(const QString& read, const QString& kept,
                                                 std::int64_t lineNumber) {
    // A procedure's own constants are not declarations of the file.
    if (endsProcedureOnLine(read)) {
        m_state.mode = Mode::Normal;
        return LineRules::Other;
    }
    if (!endsUnendedProcedure(read))
        return LineRules::Other;
    // The body was never ended; what follows it is still the file's.
    report(Problem::UnendedProcedure, m_state.bodyLine);
    m_state.mode = Mode::Normal;
    return declaration(read, kept, lineNumber);
}

AllFormsReading::LineClass AllFormsReading::member(const QString& read, const QString& kept) {
    const int key = m_state.typeKey;
    if (endsType(read)) {
        if (key >= 0) {
            holdLine(key, kept, Kind::TypeEnd, false);
            // The block ends inside a group that began within it: only the
            // group's text as a whole is balanced.
            if (!m_open.empty())
                m_plainType = false;
        }
        m_state = State{};
        if (!holding())
            release();
        return LineRules::Other;
    }
    if (key >= 0)
        holdLine(key, kept, Kind::Member, true);
    else if (!holding() && m_store)
        m_store(LineRules::TypeMember, QString(), kept);
    return LineRules::TypeMember;
}

AllFormsReading::LineClass AllFormsReading::declaration(const QString& read, const QString& kept,
                                                        std::int64_t lineNumber) {
    if (startsProcedure(read)) {
        if (!endsProcedureOnLine(read, true)) {
            m_state.mode = Mode::InBody;
            m_state.bodyLine = lineNumber;
        }
        return LineRules::Other;
    }
    const Recognised r = recognise(read);
    if (r.lineClass == LineRules::Other)
        return LineRules::Other;
    if (r.lineClass == LineRules::TypeHeader) {
        m_state = State{Mode::InType, -1, 0};
        if (!m_store)
            return r.name.isEmpty() ? LineRules::Other : r.lineClass;
        if (r.name.isEmpty()) {
            m_store(r.lineClass, r.name, kept);
            return LineRules::Other;
        }
        if (!holding()) {
            m_heldType = true;
            m_plainType = true;
        }
        m_state.typeKey = keyOf(r.lineClass, r.name);
        holdLine(m_state.typeKey, kept, Kind::Declaration, false);
        return r.lineClass;
    }
    if (m_store) {
        // Each constant of a line is found under its own name and copied as
        // a statement of its own; a line of one constant as it was written.
        if (r.more.isEmpty()) {
            storeOrHold(r.lineClass, r.name, kept);
        } else {
            storeOrHold(r.lineClass, r.name, r.texts.front());
            for (qsizetype i = 0; i < r.more.size(); ++i)
                storeOrHold(r.lineClass, r.more[i], r.texts[i + 1]);
        }
    }
    return r.name.isEmpty() ? LineRules::Other : r.lineClass;
}

void AllFormsReading::storeOrHold(LineClass lineClass, const QString& name, const QString& text) {
    // A line that names nothing is handed on at once, to be reported.
    if (!holding() || name.isEmpty())
        m_store(lineClass, name, text);
    else
        holdLine(keyOf(lineClass, name), text, Kind::Declaration, false);
}

void AllFormsReading::holdLine(int key, const QString& text, Kind kind, bool tab) {
    const int index = static_cast<int>(m_lines.size());
    m_lines.push_back(HeldLine{text, kind, tab, key, -1, 0});
    HeldName& held = m_names[static_cast<std::size_t>(key)];
    held.lines.push_back(index);
    // Every open group holds the name, up to the branch it is in now.
    for (const int g : m_open) {
        HeldGroup& group = m_groups[static_cast<std::size_t>(g)];
        const auto found = group.lastBranch.find(key);
        if (found == group.lastBranch.end()) {
            group.lastBranch.insert(key, group.branch);
            held.groups.push_back(g);
        } else {
            *found = group.branch;
        }
    }
}

void AllFormsReading::holdDirective(int group, int branch, const QString& text) {
    if (!m_store)
        return;
    HeldGroup& held = m_groups[static_cast<std::size_t>(group)];
    held.directives.push_back(static_cast<int>(m_lines.size()));
    m_lines.push_back(HeldLine{text, Kind::Directive, held.inType, -1, group, branch});
}

void AllFormsReading::handleDirective(Directive d, const QString& line) {
    switch (d) {
    case Directive::If: {
        const int g = static_cast<int>(m_groups.size());
        m_groups.push_back(
            HeldGroup{m_state, m_state.mode == Mode::InType && m_state.typeKey >= 0, 0, {}, {}});
        holdDirective(g, 0, line);
        m_open.push_back(g);
        break;
    }
    case Directive::ElseIf:
    case Directive::Else: {
        // A branch line without its "#If" belongs to no group: ignored.
        if (m_open.empty())
            break;
        HeldGroup& group = m_groups[static_cast<std::size_t>(m_open.back())];
        ++group.branch;
        // Each branch is an alternative to the ones before it: it starts
        // where the "#If" stood, whatever they opened or closed.
        m_state = group.atIf;
        holdDirective(m_open.back(), group.branch, line);
        break;
    }
    case Directive::EndIf:
        if (m_open.empty())
            break;
        holdDirective(m_open.back(), -1, line);
        m_open.pop_back();
        if (!holding())
            release();
        break;
    case Directive::None:
        break;
    }
}

void AllFormsReading::release() {
    if (m_store && !m_names.empty()) {
        if (m_heldType && m_plainType && m_names.size() == 1) {
            // A type of its own at the top level: its header and its members,
            // directive lines among them, as the default reading keeps them.
            const HeldName& type = m_names.front();
            for (const HeldLine& l : m_lines) {
                if (l.kind == Kind::Declaration)
                    m_store(type.lineClass, type.name, l.text);
                else if (l.kind != Kind::TypeEnd)
                    m_store(LineRules::TypeMember, QString(), l.text);
            }
        } else {
            for (std::size_t k = 0; k < m_names.size(); ++k)
                m_store(m_names[k].lineClass, m_names[k].name, render(static_cast<int>(k)));
        }
    }
    m_lines.clear();
    m_groups.clear();
    m_names.clear();
    m_keys.clear();
    m_heldType = false;
    m_plainType = false;
}

QString AllFormsReading::render(int key) const {
    const HeldName& held = m_names[static_cast<std::size_t>(key)];
    std::vector<int> at = held.lines;
    // Branches after the last one that holds the name add nothing that
    // compiles differently, so they are left out.
    for (const int g : held.groups) {
        const HeldGroup& group = m_groups[static_cast<std::size_t>(g)];
        const int last = group.lastBranch.value(key);
        for (const int d : group.directives)
            if (m_lines[static_cast<std::size_t>(d)].branch <= last)
                at.push_back(d);
    }
    std::sort(at.begin(), at.end());
    QString text;
    for (const int i : at) {
        const HeldLine& l = m_lines[static_cast<std::size_t>(i)];
        if (!text.isEmpty())
            text += QLatin1String("\r\n");
        if (l.tab)
            text += QLatin1Char('\t');
        text += l.text;
    }
    return text;
}

void AllFormsReading::finish() {
    m_tooDeep = 0;
    m_pastBranches = 0;
    if (m_state.mode == Mode::InBody)
        report(Problem::UnendedProcedure, m_state.bodyLine);
    if (!m_open.empty())
        m_plainType = false;
    // Groups left open are closed here, innermost first, so that no
    // declaration is lost and every copy is balanced.
    while (!m_open.empty()) {
        holdDirective(m_open.back(), -1, QStringLiteral("#End If"));
        m_open.pop_back();
    }
    m_state = State{};
    release();
}
