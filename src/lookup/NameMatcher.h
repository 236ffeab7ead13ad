#pragma once

#include "lookup/Declaration.h"
#include "store/Category.h"

#include <QByteArray>
#include <QString>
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

    // Entries are shown in the order they are added within their category;
    // the categories come in their own order whatever the order of adding.
    // The entries keep no text: the folded one is all finding needs.
    void add(int category, std::int32_t id, const QString& name, QStringView text);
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

    // The entries whose name contains query, or with inText also whose text
    // does, in the category given (or every category for -1). An empty query
    // finds nothing: a list of every name helps nobody find one.
    std::vector<const Declaration*> find(const QString& query, int category, bool inText) const;

private:
    // Folded names or texts, each ended by a NUL, and where each begins.
    struct Run {
        QByteArray bytes;
        std::vector<qsizetype> starts;
        void append(const QString& folded);
        QString at(std::size_t index) const;
    };

    std::size_t indexOf(const Declaration& entry) const;

    std::array<std::vector<Declaration>, Category::Count> m_categories;
    std::array<Run, Category::Count> m_names;
    std::array<Run, Category::Count> m_texts;
};
