"use strict";
// The copy text of clip entries, as the window's Copy writes it: each
// declaration's text in the order of the clip list, a line that declares
// several picked constants once; with the types and constants it uses,
// first every type and constant the picks use, recursively, each once and
// before its users, then the picks, one already written left out; then the
// scope word on every header line. Which declarations a
// text uses and where the scope word goes came with the data. The order is
// the twin of TypeDependencies::compose in the program; the page test holds
// the two to the same copies (vorquel-cli show).
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.composer = (function () {
    const catalog = Vorquel.catalog;
    const FunctionCategory = 0;
    const ConstantCategory = 1;

    function lines(text) {
        const out = [];
        let start = 0;
        while (start < text.length) {
            const stop = text.indexOf("\n", start);
            const end = stop < 0 ? text.length : stop + 1;
            out.push(text.slice(start, end));
            start = end;
        }
        return out;
    }

    function withScope(r, scope) {
        const text = catalog.text(r);
        const edits = catalog.scopeEdits(r);
        if (scope === "stored" || !edits) return text;
        const word = scope === "public" ? "Public" : "Private";
        const parts = lines(text);
        for (let k = 0; k < edits.length; ) {
            const i = edits[k];
            const line = parts[i];
            const ending = line.endsWith("\n") ? "\n" : "";
            const body = line.slice(0, line.length - ending.length);
            if (edits[k + 1] < 0) {
                parts[i] = (word === "Public" ? edits[k + 2] : edits[k + 3]) + ending;
                k += 4;
            } else {
                const begin = edits[k + 1];
                const end = edits[k + 2];
                parts[i] = body.slice(0, begin) + word + (begin === end ? " " : "") + body.slice(end) + ending;
                k += 3;
            }
        }
        return parts.join("");
    }

    // refs: the clip entries; scope: "stored", "public" or "private".
    function compose(refs, scope, withTypes) {
        const pieces = [];
        // A line that declares several constants is the text of each of
        // them: it is written once.
        const constantTexts = new Set();
        const appendConstant = (members) => {
            const text = members.map((m) => catalog.text(m)).join("");
            if (constantTexts.has(text)) return;
            constantTexts.add(text);
            for (const m of members) pieces.push(m);
        };
        if (!withTypes) {
            for (const r of refs) {
                if (catalog.categoryOf(r) === ConstantCategory) appendConstant([r]);
                else pieces.push(r);
            }
        } else {
            // A type stands for its first declaration, a constant for all of
            // its name's; both are written once, after what they use.
            const written = new Set();
            const visiting = new Set();
            // Writes what a text uses, each after what it uses in turn, as a
            // depth-first walk would; the walk keeps its own stack, so that
            // a chain as long as the data can hold needs no deeper script
            // stack than a short one.
            const writeUses = (uses) => {
                const stack = [{ key: -1, constant: false, uses, next: 0 }];
                while (stack.length > 0) {
                    const top = stack[stack.length - 1];
                    if (top.next < top.uses.length) {
                        const key = catalog.sameAs(top.uses[top.next++]);
                        if (written.has(key) || visiting.has(key)) continue;
                        const constant = catalog.categoryOf(key) === ConstantCategory;
                        visiting.add(key);
                        stack.push({ key, constant, uses: constant ? catalog.groupUses(key) : catalog.uses(key), next: 0 });
                        continue;
                    }
                    stack.pop();
                    if (top.key < 0) continue;
                    visiting.delete(top.key);
                    written.add(top.key);
                    if (top.constant) appendConstant(catalog.group(top.key));
                    else pieces.push(top.key);
                }
            };
            for (const r of refs) {
                if (catalog.categoryOf(r) === FunctionCategory) {
                    writeUses(catalog.uses(r));
                } else {
                    // A dependency that leads back to a pick must not write
                    // it ahead of its place in the clip list.
                    const key = catalog.sameAs(r);
                    visiting.add(key);
                    writeUses(catalog.uses(r));
                    visiting.delete(key);
                }
            }
            for (const r of refs) {
                const category = catalog.categoryOf(r);
                if (category === FunctionCategory) {
                    pieces.push(r);
                    continue;
                }
                const key = catalog.sameAs(r);
                if (written.has(key)) continue;
                written.add(key);
                if (category === ConstantCategory) appendConstant([r]);
                else pieces.push(r);
            }
        }
        // The scope works line by line and every text ends its last line,
        // so each piece can take it on its own.
        return pieces.map((r) => withScope(r, scope)).join("");
    }

    return { compose };
})();
