#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// "With the types it uses": a copy that compiles on its own needs the types
// its declarations name, and the types those name, each before its users.
namespace TypeDependencies {

// The type names written after As in a copy text (parameters, return type,
// members), in order of appearance, each once (compared without regard to
// case). Words inside string literals and comments do not count.
QStringList namedTypes(const QString& text);

// One entry of the clip list with its copy text.
struct Pick {
    bool isType = false;
    bool isFunction = false;
    QString name;
    QString text;
};

// The copy text of a type by its name (without regard to case), or nothing
// for a name that is not a type of the store.
using TypeText = std::function<std::optional<QString>(const QString& name)>;

// The copy text of the picks with their types: first every type that the
// picked functions and types name, recursively, each once and each before
// the types that use it (as far as a cycle allows); then the picks in their
// order, a picked type that is already written left out. Types that
// typeText does not know are left out silently.
QString compose(const std::vector<Pick>& picks, const TypeText& typeText);

} // namespace TypeDependencies
