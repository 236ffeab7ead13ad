#include "convert/AllFormsReading.h"

using namespace AllFormsRules;

AllFormsReading::AllFormsReading(Store store) : m_store(std::move(store)) {}

AllFormsReading::~AllFormsReading() = default;

QString AllFormsReading::keyOf(LineClass lineClass, const QString& name) {
    // Basic names do not depend on case: "Foo" in one branch and "FOO" in the
    // other are one name.
    return QString::number(lineClass) + QLatin1Char(' ') + name.toUpper();
}

AllFormsReading::LineClass AllFormsReading::line(const QString& cleaned) {
    if (m_inBody) {
        // A procedure's own constants and directives are not declarations of
        // the file.
        if (endsProcedure(cleaned))
            m_inBody = false;
        return LineRules::Other;
    }
    if (m_inType) {
        // Directive lines inside a type are members, so that a type with
        // conditional members is copied back as it compiles.
        if (endsType(cleaned)) {
            m_inType = false;
            if (m_typeEntry)
                m_typeEntry->lines << cleaned;
            m_typeEntry = nullptr;
            return LineRules::Other;
        }
        if (m_typeEntry)
            m_typeEntry->lines << QLatin1Char('\t') + cleaned;
        else if (!m_dropMembers && m_store)
            m_store(LineRules::TypeMember, QString(), cleaned);
        return LineRules::TypeMember;
    }
    if (const Directive d = directive(cleaned); d != Directive::None) {
        if (m_store)
            handleDirective(d, cleaned);
        return LineRules::Other;
    }
    if (startsProcedure(cleaned)) {
        m_inBody = true;
        return LineRules::Other;
    }
    const Recognised r = recognise(cleaned);
    if (r.lineClass == LineRules::Other)
        return LineRules::Other;
    if (r.lineClass == LineRules::TypeHeader) {
        m_inType = true;
        m_dropMembers = r.name.isEmpty();
    }
    if (!m_store)
        return r.name.isEmpty() ? LineRules::Other : r.lineClass;
    // A line that names nothing is handed on at once, to be reported.
    if (m_open.empty() || r.name.isEmpty())
        m_store(r.lineClass, r.name, cleaned);
    else
        keep(r.lineClass, r.name, cleaned);
    return r.name.isEmpty() ? LineRules::Other : r.lineClass;
}

void AllFormsReading::keep(LineClass lineClass, const QString& name, const QString& line) {
    const QString key = keyOf(lineClass, name);
    Group& inner = *m_open.back();
    Branch& branch = inner.branches.back();
    auto entry = std::make_unique<Entry>(Entry{lineClass, name, {line}});
    if (lineClass == LineRules::TypeHeader)
        m_typeEntry = entry.get();
    const Entry* first = entry.get();
    branch.items.push_back(Item{std::move(entry), nullptr});
    inner.occurrences[key].push_back({inner.branches.size() - 1, branch.items.size() - 1});
    // Each enclosing group holds the name through the group it is in, its
    // own latest item.
    for (std::size_t i = m_open.size() - 1; i-- > 0;) {
        Group& outer = *m_open[i];
        const Occurrence here{outer.branches.size() - 1, outer.branches.back().items.size() - 1};
        std::vector<Occurrence>& list = outer.occurrences[key];
        if (list.empty() || list.back().branch != here.branch || list.back().item != here.item)
            list.push_back(here);
    }
    if (!m_seen.contains(key)) {
        m_seen.insert(key);
        m_order.emplace_back(key, first);
    }
}

void AllFormsReading::handleDirective(Directive d, const QString& line) {
    switch (d) {
    case Directive::If: {
        auto group = std::make_unique<Group>();
        Group* opened = group.get();
        if (m_open.empty())
            m_top = std::move(group);
        else
            m_open.back()->branches.back().items.push_back(Item{nullptr, std::move(group)});
        opened->branches.push_back(Branch{line, {}});
        m_open.push_back(opened);
        break;
    }
    case Directive::ElseIf:
    case Directive::Else:
        // A branch line without its "#If" belongs to no group: ignored.
        if (!m_open.empty())
            m_open.back()->branches.push_back(Branch{line, {}});
        break;
    case Directive::EndIf:
        if (m_open.empty())
            break;
        m_open.back()->end = line;
        m_open.pop_back();
        if (m_open.empty())
            closeTopGroup();
        break;
    case Directive::None:
        break;
    }
}

void AllFormsReading::closeTopGroup() {
    QStringList lines;
    for (const auto& [key, entry] : m_order) {
        lines.clear();
        render(*m_top, key, lines);
        m_store(entry->lineClass, entry->name, lines.join(QLatin1String("\r\n")));
    }
    m_order.clear();
    m_seen.clear();
    m_top.reset();
}

void AllFormsReading::render(const Group& group, const QString& key, QStringList& out) const {
    const std::vector<Occurrence>& held = group.occurrences.value(key);
    if (held.empty())
        return;
    // Branches after the last one that declares the name add nothing that
    // compiles differently, so they are left out.
    const std::size_t last = held.back().branch;
    auto next = held.begin();
    for (std::size_t b = 0; b <= last; ++b) {
        const Branch& branch = group.branches[b];
        out << branch.directive;
        for (; next != held.end() && next->branch == b; ++next) {
            const Item& item = branch.items[next->item];
            if (item.entry)
                out << item.entry->lines;
            else
                render(*item.group, key, out);
        }
    }
    out << (group.end.isEmpty() ? QStringLiteral("#End If") : group.end);
}

void AllFormsReading::finish() {
    m_typeEntry = nullptr;
    m_inType = false;
    if (m_open.empty())
        return;
    m_open.clear();
    closeTopGroup();
}
