#pragma once

#include "convert/AllFormsRules.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The all-forms reading of a declaration file, line by line after cleaning.
// Declarations outside conditional groups are handed on as they come, like
// the default reading does. Inside a group at the top level of the file
// they are held until its "#End If": then each name is handed on once, as
// the group's text as it applies to that name (the group's directive lines
// around that name's declarations in each branch, up to the last branch that
// declares it), so that what is pasted compiles on 32-bit and 64-bit hosts.
// Groups inside groups are followed the same way.
class AllFormsReading {
public:
    using LineClass = LineRules::LineClass;
    // Receives what is to be stored: a declaration, constant or type header
    // with its name (empty when the line names nothing), or a member of the
    // type header handed on last. Grouped texts hold CR LF between lines;
    // a grouped type's members are in its text, after a tab each.
    using Store = std::function<void(LineClass lineClass, const QString& name, const QString& text)>;

    // Without a store the reading only says what it would keep: nothing is
    // held, groups included.
    explicit AllFormsReading(Store store);
    ~AllFormsReading();

    // One cleaned line. Gives the class under which it is kept (a grouped
    // line too), TypeMember for a member, or Other for a line that is
    // ignored or that names nothing.
    LineClass line(const QString& cleaned);

    // The end of the file: a group left open is handed on as if it had been
    // closed there, so that no declaration is lost.
    void finish();

    bool inType() const { return m_inType; }

private:
    struct Group;
    struct Entry {
        LineClass lineClass;
        QString name;
        QStringList lines;
    };
    // One thing in a branch: a declaration or a group inside the group.
    struct Item {
        std::unique_ptr<Entry> entry;
        std::unique_ptr<Group> group;
    };
    struct Branch {
        QString directive; // the first branch's is the "#If" line
        std::vector<Item> items;
    };
    struct Occurrence {
        std::size_t branch, item;
    };
    struct Group {
        std::vector<Branch> branches;
        QString end;
        // Per name (class and upper-cased name), the items that hold it, in order.
        QHash<QString, std::vector<Occurrence>> occurrences;
    };

    void handleDirective(AllFormsRules::Directive d, const QString& line);
    void keep(LineClass lineClass, const QString& name, const QString& line);
    void closeTopGroup();
    void render(const Group& group, const QString& key, QStringList& out) const;
    static QString keyOf(LineClass lineClass, const QString& name);

    Store m_store;
    bool m_inType = false;
    bool m_inBody = false;
    bool m_dropMembers = false;
    Entry* m_typeEntry = nullptr; // the grouped type whose block is open
    std::unique_ptr<Group> m_top;
    std::vector<Group*> m_open; // the groups open now, outermost first
    // The names of the open top-level group in the order they first appear.
    std::vector<std::pair<QString, const Entry*>> m_order;
    QSet<QString> m_seen;
};
