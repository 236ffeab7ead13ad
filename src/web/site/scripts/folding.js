"use strict";
// Folding a query as the program folded the names and texts it wrote into
// the data: compatibility normalisation (half-width kana, full-width Latin)
// for anything beyond ASCII, then case folding code point by code point
// from the table the program wrote. The keys themselves are never folded
// here, so a query and a key always meet on the program's terms.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.folding = (function () {
    const table = new Map();
    const ascii = /^[\x00-\x7f]*$/;

    function load(pairs) {
        for (let i = 0; i + 1 < pairs.length; i += 2) table.set(pairs[i], pairs[i + 1]);
    }

    // Case folding alone: what the clip list compares names by.
    function caseFold(text) {
        if (ascii.test(text)) return text.toLowerCase();
        let out = "";
        for (const ch of text) {
            const folded = table.get(ch.codePointAt(0));
            out += folded === undefined ? ch : folded;
        }
        return out;
    }

    function fold(text) {
        // Plain ASCII normalises to itself; lower-casing it is its folding.
        if (ascii.test(text)) return text.toLowerCase();
        return caseFold(text.normalize("NFKC"));
    }

    return { load, caseFold, fold, isAscii: (text) => ascii.test(text) };
})();
