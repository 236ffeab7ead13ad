"use strict";
// Find as you type, by the find window's rule: the folded query as a
// substring of the folded name (or, asked to, of the folded text); every
// category in its order, each as its name list orders it. An empty query
// finds nothing.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.finder = (function () {
    const catalog = Vorquel.catalog;

    // Scratch lists of entry numbers, kept from one search to the next: a
    // search that finds tens of thousands then leaves no garbage behind for
    // the collector to stop a later keystroke with.
    let nameHits = new Int32Array(0);
    let textHits = new Int32Array(0);
    function scratch(list, count) {
        return list.length >= count ? list : new Int32Array(count);
    }

    // Writes the entries of a run that hold the needle into hits, in order,
    // each once; returns how many.
    function entriesHolding(run, needle, hits) {
        const text = run.text;
        const starts = run.starts;
        let n = 0;
        let entry = 0;
        let from = 0;
        for (;;) {
            const at = text.indexOf(needle, from);
            if (at < 0) break;
            // Hits come in order: walking on finds the entry.
            while (entry + 1 < starts.length && starts[entry + 1] <= at) entry++;
            hits[n++] = entry;
            // The rest of this entry can add nothing.
            if (entry + 1 >= starts.length) break;
            from = starts[entry + 1];
        }
        return n;
    }

    // A NUL in the query would match across the end of an entry in a run:
    // such a query is matched entry by entry.
    function entriesHoldingOneByOne(run, needle, hits) {
        const starts = run.starts;
        let n = 0;
        for (let i = 0; i < starts.length; i++) {
            const end = i + 1 < starts.length ? starts[i + 1] - 1 : run.text.length - 1;
            if (run.text.slice(starts[i], end).indexOf(needle) >= 0) hits[n++] = i;
        }
        return n;
    }

    function find(query, category, inText) {
        const found = [];
        const folded = Vorquel.folding.fold(query);
        if (folded === "") return found;
        const holding = folded.indexOf("\u0000") >= 0 ? entriesHoldingOneByOne : entriesHolding;
        for (let c = 0; c < catalog.size(); c++) {
            if (category >= 0 && category !== c) continue;
            const names = catalog.keys(c);
            nameHits = scratch(nameHits, names.starts.length);
            const a = holding(names, folded, nameHits);
            let b = 0;
            if (inText) {
                const texts = catalog.textKeys(c);
                textHits = scratch(textHits, texts.starts.length);
                b = holding(texts, folded, textHits);
            }
            // Both lists in entry order, merged.
            let i = 0;
            let j = 0;
            while (i < a || j < b) {
                let entry;
                if (j >= b || (i < a && nameHits[i] < textHits[j])) entry = nameHits[i++];
                else if (i >= a || textHits[j] < nameHits[i]) entry = textHits[j++];
                else {
                    entry = nameHits[i++];
                    j++;
                }
                found.push(catalog.ref(c, entry));
            }
        }
        return found;
    }

    return { find };
})();
