#pragma once

#include "convert/AllFormsRules.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The all-forms reading of a declaration file, one logical line at a time
// after cleaning. Declarations outside conditional groups are handed on as
// they come, like the default reading does. Inside a group at the top level
// of the file they are held until its "#End If": then each name is handed
// on once, as the group's text as it applies to that name (the group's
// directive lines around that name's lines in each branch, up to the last
// branch that declares it), so that what is pasted compiles on 32-bit and
// 64-bit hosts. Groups inside groups are followed the same way.
//
// Directives are followed wherever they stand, inside types and procedure
// bodies too, and each branch starts from the state the "#If" found (in a
// type, in a body or neither): a type or a procedure whose header is written
// once per branch and whose end is written once after the group reads as
// the file compiles. A type whose block and a group cross each other is
// held with the group and kept as one text, so that every copy is balanced.
class AllFormsReading {
public:
    using LineClass = LineRules::LineClass;
    // Receives what is to be stored: a declaration, constant or type header
    // with its name (empty when the line names nothing), or a member of the
    // type header handed on last. Grouped texts hold CR LF between lines;
    // a grouped type's members are in its text, after a tab each.
    using Store = std::function<void(LineClass lineClass, const QString& name, const QString& text)>;

    // Lines that are read past, with the number of the line that counts.
    enum class Problem {
        UnendedProcedure, // a body still open where no body can go on: its header
        TooDeep,          // a line inside more than MaxDepth groups
        TooManyBranches,  // a line of a group's branches past MaxBranches
    };
    using Report = std::function<void(Problem problem, std::int64_t lineNumber)>;

    // Deeper groups are not read: their copies would carry ever longer
    // chains of conditions.
    static constexpr std::size_t MaxDepth = 64;
    // The same holds for long "#ElseIf" ladders: a name in a late branch is
    // copied with every branch before it, so that the copy compiles as the
    // file does, and a ladder of n branches would store n * n / 2 directive
    // lines. The branches past this many are read past, and reported.
    static constexpr int MaxBranches = 64;

    // Without a store the reading only says what it would keep: nothing is
    // held, groups included.
    explicit AllFormsReading(Store store, Report report = nullptr);
    ~AllFormsReading();

    // One cleaned line. Gives the class under which it is kept (a grouped
    // line too), TypeMember for a member, or Other for a line that is
    // ignored or that names nothing.
    LineClass line(const QString& cleaned, std::int64_t lineNumber = 0) {
        return line(cleaned, cleaned, lineNumber);
    }
    // One logical line: as it is read, and as it is kept (the original
    // lines of a continued line).
    LineClass line(const QString& read, const QString& kept, std::int64_t lineNumber);

    // The end of the file: a group left open is handed on as if it had been
    // closed there, so that no declaration is lost.
    void finish();

    bool inType() const { return m_state.mode == Mode::InType; }

private:
    enum class Mode { Normal, InType, InBody };
    struct State {
        Mode mode = Mode::Normal;
        int typeKey = -1; // the held type whose block is open; -1 for one without a name
        std::int64_t bodyLine = 0;
    };
    enum class Kind { Declaration, Member, TypeEnd, Directive };
    struct HeldLine {
        QString text;
        Kind kind;
        bool tab;
        int key;    // the name it belongs to; -1 for a directive
        int group;  // a directive's group
        int branch; // a directive's branch; -1 for "#End If"
    };
    struct HeldGroup {
        State atIf;
        bool inType; // opened inside a type: its directives are members
        int branch = 0;
        std::vector<int> directives;
        QHash<int, int> lastBranch; // per name, the last branch that holds it
    };
    struct HeldName {
        LineClass lineClass;
        QString name;
        std::vector<int> lines;
        std::vector<int> groups;
    };

    LineClass body(const QString& read, const QString& kept, std::int64_t lineNumber);
    LineClass member(const QString& read, const QString& kept);
    LineClass declaration(const QString& read, const QString& kept, std::int64_t lineNumber);
    static QString withoutIndent(const QString& kept);
    void handleDirective(AllFormsRules::Directive d, const QString& line);
    void storeOrHold(LineClass lineClass, const QString& name, const QString& text);
    void holdLine(int key, const QString& text, Kind kind, bool tab);
    void holdDirective(int group, int branch, const QString& text);
    int keyOf(LineClass lineClass, const QString& name);
    bool holding() const { return !m_open.empty() || (m_state.mode == Mode::InType && m_state.typeKey >= 0); }
    void release();
    QString render(int key) const;
    void report(Problem problem, std::int64_t lineNumber);

    Store m_store;
    Report m_report;
    State m_state;
    std::size_t m_tooDeep = 0; // groups open beyond MaxDepth
    // In the branches past MaxBranches of the innermost group: 1, and one
    // more for each group opened inside them.
    std::size_t m_pastBranches = 0;

    // What is held until the next point where no group and no held type is
    // open: the lines in file order, the groups and the names.
    std::vector<HeldLine> m_lines;
    std::vector<HeldGroup> m_groups;
    std::vector<HeldName> m_names;
    QHash<QString, int> m_keys;
    std::vector<int> m_open; // the groups open now, outermost first
    // Held because a type began at the top level; kept as its header and
    // members as long as no group crosses its block.
    bool m_heldType = false;
    bool m_plainType = false;
};
