#pragma once

#include "lookup/ClipKey.h"
#include "store/Category.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// One declaration as lookup hands it out and every front end passes on: the
// name list's rows, the clip list's entries, the find window's results, the
// previews and the web page's data are all these. What a reader did not ask
// for stays empty: a name list reads no texts.
struct Declaration {
    int category = Category::Functions;
    std::int32_t id = 0;
    QString name;
    // As Copy writes it: CR LF line ends, a type with its members and its
    // "End Type".
    QString text;
    // Which declaration of its name (exactly as written) this is within its
    // category, counted from 1 in the order of the name list; a link or a
    // kept pick names the second one "Name~2".
    int occurrence = 1;
    // The declaration's own comments from its file, one a line.
    QStringList notes;
    // What is known of it besides its text, by key (header, dll, ...), in
    // the order they are shown.
    std::vector<std::pair<QString, QString>> facts;
    // A constant's value as worked out from its declaration; empty when it
    // has none.
    QString value;
    // The name a finding matched when it was not the declaration's own (the
    // exported name of an Alias).
    QString foundBy;

    // Throws AppError 6 when the ID is too wide for a key.
    ClipKey clipKey() const { return ClipKey::make(id, category); }

    bool operator==(const Declaration&) const = default;

    // A declaration that names the same row of the store.
    bool sameAs(const Declaration& other) const { return category == other.category && id == other.id; }
};
