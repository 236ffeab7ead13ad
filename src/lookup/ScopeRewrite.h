#pragma once

#include <QString>

// Paste-ready scope: a class or form module accepts only Private
// declarations, a standard module may want them Public.
enum class Scope { Stored, Public, Private };

namespace ScopeRewrite {

// Rewrites every declaration, constant and type (or enum) header line of a
// copy text to begin with the scope word, replacing a scope word already
// there (Public, Private, Global); "Const X" becomes "Private Const X".
// Works line by line, so every line of a conditional group is rewritten,
// while members, End Type, directives (#If …) and comments stay as they are.
// Scope::Stored returns the text unchanged.
QString apply(const QString& text, Scope scope);

// "stored", "public", "private" (any case) and back; nothing for other words.
bool fromWord(const QString& word, Scope* scope);
QString toWord(Scope scope);

} // namespace ScopeRewrite
