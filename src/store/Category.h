#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// What the store holds, by category: the one table that says what each
// category is called wherever it shows. A category's number is the digit of
// a clip key, the line class the conversion stores it under and its place in
// every per-category array, so a new category is a new row here and the
// places that show it, nothing more. A type's members are not a category:
// they have a table of their own (Schema::MembersTable) and no list.
namespace Category {

constexpr int Functions = 0;
constexpr int Constants = 1;
constexpr int Types = 2;
constexpr int Count = 3;

struct Info {
    int number;
    // The store's table, as every statement of the program names it.
    QString table;
    // The word the window, the find window and the web page show; the clip
    // list writes it after a name that two categories share.
    QString caption;
    // The word the command line reads and writes.
    QString word;
    // The web page's data script, relative to the site folder.
    QString dataFile;
};

const std::array<Info, Count>& all();

// AppError 9 (subscript out of range) for a number that is no category.
const Info& of(int number);

bool exists(int number);

// The category that the command line names, by word (any case) or number.
std::optional<int> fromWord(QStringView word);

} // namespace Category
