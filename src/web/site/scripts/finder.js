"use strict";
// Find as you type, by the find window's rule: the folded query as a
// substring of the folded name (or, asked to, of the folded text); every
// category in its order, each as its name list orders it. An empty query
// finds nothing.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.finder = (function () {
    const catalog = Vorquel.catalog;

    function find(query, category, inText) {
        const found = [];
        const folded = Vorquel.folding.fold(query);
        if (folded === "") return found;
        for (let c = 0; c < 3; c++) {
            if (category >= 0 && category !== c) continue;
            const keys = catalog.keys(c);
            const texts = inText ? catalog.textKeys(c) : null;
            for (let i = 0; i < keys.length; i++) {
                if (keys[i].indexOf(folded) >= 0 || (texts && texts[i].indexOf(folded) >= 0))
                    found.push(catalog.ref(c, i));
            }
        }
        return found;
    }

    return { find };
})();
