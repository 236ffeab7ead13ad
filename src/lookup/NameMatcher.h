#pragma once

#include "lookup/Declaration.h"
#include "store/Category.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

// Finding declarations by part of a name or of their text. Names and texts
// are folded once, when they are added, and each category's folded names
// and texts are laid end to end in UTF-8, so that a search is one scan
// through a few megabytes, not one per entry: typing must stay quick on a
// store of tens of thousands of names.
class NameMatcher {
public:
    // What finding ignores: letter case and the width of kana and Latin
    // letters, so "ｸﾘｯﾌﾟ" finds "クリップ" and "ＭＡＸ" finds "MAX".
    static QString fold(QStringView text);

    // A query as finding reads it: blanks before and after (ASCII and
    // full-width spaces) are what a paste brings along, never part of a name.
    static QStringView trimmed(QStringView query);

    // Entries are shown in the order they are added within their category;
    // the categories come in their own order whatever the order of adding.
    // The entries keep no text: the folded one is all finding needs.
    // aliases are the other names the entry is found by (a function's
    // exported names); one that folds to the name or to an earlier alias is
    // left out.
    void add(int category, std::int32_t id, const QString& name, QStringView text,
             const QStringList& aliases = {});
    void clear();
    int size() const;
    // Every entry of the category, in the order shown; empty for a category
    // that does not exist.
    const std::vector<Declaration>& entries(int category) const;

    // An entry's name and text as finding compares them. The text is the
    // declaration's pieces joined, then each member (for a type), one a
    // line: a search never matches across two members.
    QString foldedName(const Declaration& entry) const;
    QString foldedText(const Declaration& entry) const;

    // The other names an entry is found by, as written and folded, in the
    // order given.
    struct Alias {
        QString name;
        QString folded;
    };
    std::vector<Alias> aliases(const Declaration& entry) const;

    // The entries whose name or alias contains query, or with inText also
    // whose text does, in the category given (or every category for -1),
    // the best guess first: names equal to the query, then names that begin
    // with it, then names that contain it, each group in category order and
    // then in the order shown, an entry's own name before a match by alias;
    // matches in the text after every match by name. An entry found by an
    // alias comes with foundBy set. An empty query finds nothing: a list of
    // every name helps nobody find one.
    std::vector<const Declaration*> find(const QString& query, int category, bool inText) const;

private:
    // Folded names or texts, each ended by a NUL, and where each begins.
    struct Run {
        QByteArray bytes;
        std::vector<qsizetype> starts;
        void append(const QString& folded);
        QString at(std::size_t index) const;
    };

    // A category's aliases: folded, laid end to end like the names, each
    // with the entry it names, in the entries' order, and the entry as
    // finding hands it out when the alias matched (foundBy set).
    struct Aliases {
        Run run;
        std::vector<std::size_t> owners;
        std::vector<Declaration> found;
    };

    // The place in its category of an entry, or of the entry an alias's
    // record stands for.
    std::size_t indexOf(const Declaration& entry) const;

    std::array<std::vector<Declaration>, Category::Count> m_categories;
    std::array<Run, Category::Count> m_names;
    std::array<Run, Category::Count> m_texts;
    std::array<Aliases, Category::Count> m_aliases;
};
