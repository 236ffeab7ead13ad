#pragma once

#include <QStringView>

#include <vector>

// Reading the Basic statements that a store keeps, shared by the conversion
// that writes them and the lookup that reads them back.
namespace StatementText {

// Where the commas of a statement stand that separate its parts: those
// outside string literals and parentheses, from position from on.
std::vector<qsizetype> topLevelCommas(QStringView text, qsizetype from = 0);

} // namespace StatementText
