#pragma once

#include "web/SiteData.h"

#include <QByteArray>

// The page's data as classic scripts: a page opened from disk may load
// scripts but not fetch files, so each data file is JSON inside one call.
// Keys that the page can rebuild exactly (plain ASCII, lower-cased) are
// left out; every other key is written as the core folded it.
namespace DataScript {

// vorquelData.categories([...]); what the page's categories are called and
// where their data is, in their order: the page holds no list of its own.
QByteArray categories();

// vorquelData.category(N, {...}); for one category.
QByteArray category(int category, const std::vector<SiteData::Entry>& declarations);

// vorquelData.caseFolding([...]); the code points whose case folding is not
// themselves, with what they fold to, so the page folds a query exactly as
// the core folds names.
QByteArray caseFolding();

// What the page rebuilds for a key it was not given: the text lower-cased,
// or nothing when that would not be exact.
bool pageRebuildsKey(const QString& plain, const QString& folded);

// The text a search of declarations looks in, as the page rebuilds it from
// the copy text before lower-casing (catalog.js searchText, its twin): line ends and member tabs become LF,
// "End Type" and the last line end go.
QString searchTextOf(const QString& copyText, bool isType);

} // namespace DataScript
