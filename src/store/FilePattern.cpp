#include "store/FilePattern.h"

#include <QDir>
#include <QFileInfo>

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity NameCase = Qt::CaseInsensitive;
bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}
#else
constexpr Qt::CaseSensitivity NameCase = Qt::CaseSensitive;
bool isSeparator(QChar c) {
    return c == QLatin1Char('/');
}
#endif

bool sameChar(QChar a, QChar b) {
    return NameCase == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded();
}

} // namespace

namespace FilePattern {

bool wildcardMatch(QStringView pattern, QStringView name) {
    // Iterative matching with one backtrack point: linear in practice, and no
    // recursion for a pattern full of stars.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || sameChar(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool isPlainFile(const QString& path) {
    // Qt tells regular files from the rest: isFile() is false for devices,
    // pipes and sockets, and the wildcard listing below leaves them out too.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool matchesAnyFile(const QString& pathPattern) {
    if (pathPattern.isEmpty() || pathPattern.contains(QChar(0)))
        return false;
    qsizetype cut = pathPattern.size();
    while (cut > 0 && !isSeparator(pathPattern[cut - 1]))
        --cut;
    const QString folder = cut > 0 ? pathPattern.left(cut) : QStringLiteral(".");
    const QString pattern = pathPattern.mid(cut);
    if (pattern.isEmpty())
        return false;

    const bool wild = pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
    if (!wild)
        return isPlainFile(pathPattern);

    // "*.*" means every file on Windows, with or without a dot in its name.
    const bool everything = pattern == QLatin1String("*.*");
    QDir dir(folder);
    if (!dir.exists())
        return false;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& name : names)
        if (everything || wildcardMatch(pattern, name))
            return true;
    return false;
}

} // namespace FilePattern
