"use strict";
// Find as you type, by the find window's rule: the folded query, without
// the blanks around it, in the folded name or alias (or, asked to, in the
// folded text); the best guess first: names equal to the query, then names
// that begin with it, then names that contain it, each group in category
// order and then in name-list order, a declaration's own name before a
// match by alias; matches in the text last. An empty query finds nothing.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.finder = (function () {
    const catalog = Vorquel.catalog;
    // Where a match puts a declaration, best first: how the name holds the
    // query (whole, at its start, further in) times two, plus one for an
    // alias; then the text.
    const InText = 6;
    const Ranks = 7;

    // Scratch lists of hits, kept from one search to the next: a search that
    // finds tens of thousands then leaves no garbage behind for the
    // collector to stop a later keystroke with. A hit is the entry's number
    // times four plus how it holds the query (0 whole, 1 at the start, 2
    // further in).
    let nameHits = new Int32Array(0);
    let aliasHits = new Int32Array(0);
    let textHits = new Int32Array(0);
    function scratch(list, count) {
        return list.length >= count ? list : new Int32Array(count);
    }

    // Writes the entries of a run that hold the needle into hits, in order,
    // each once; returns how many. The first place found in an entry is its
    // start when any is.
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
            const begin = starts[entry];
            const end = entry + 1 < starts.length ? starts[entry + 1] - 1 : text.length - 1;
            hits[n++] = entry * 4 + (at !== begin ? 2 : end - begin === needle.length ? 0 : 1);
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
            const key = run.text.slice(starts[i], end);
            if (key === needle) hits[n++] = i * 4;
            else if (key.startsWith(needle)) hits[n++] = i * 4 + 1;
            else if (key.indexOf(needle) >= 0) hits[n++] = i * 4 + 2;
        }
        return n;
    }

    // Blanks around a query (ASCII and full-width spaces) come with a paste;
    // no name has them.
    function trimmed(query) {
        return query.replace(/^[ \u3000]+|[ \u3000]+$/g, "");
    }

    // What the merge found, in category and entry order, before the groups
    // are laid out: reference, rank and, for a match by alias, the alias as
    // written. Kept from one search to the next like the hits.
    let foundRefs = new Int32Array(0);
    let foundRanks = new Uint8Array(0);
    let foundAliases = [];

    // The references found, best first, and by which alias those found by
    // one were (by place in refs).
    function find(query, category, inText) {
        const foundBy = new Map();
        const folded = Vorquel.folding.fold(trimmed(query));
        if (folded === "") return { refs: [], foundBy };
        const holding = folded.indexOf("\u0000") >= 0 ? entriesHoldingOneByOne : entriesHolding;
        const perRank = new Int32Array(Ranks);
        let n = 0;
        for (let c = 0; c < catalog.size(); c++) {
            if (category >= 0 && category !== c) continue;
            const names = catalog.keys(c);
            nameHits = scratch(nameHits, names.starts.length);
            const a = holding(names, folded, nameHits);
            const aliases = catalog.aliases(c);
            aliasHits = scratch(aliasHits, aliases.starts.length);
            const b = holding(aliases, folded, aliasHits);
            const owners = aliases.owners;
            let t = 0;
            if (inText) {
                const texts = catalog.textKeys(c);
                textHits = scratch(textHits, texts.starts.length);
                t = holding(texts, folded, textHits);
            }
            if (foundRefs.length < n + names.starts.length) {
                const refs = new Int32Array(n + names.starts.length);
                refs.set(foundRefs.subarray(0, n));
                foundRefs = refs;
                const ranks = new Uint8Array(refs.length);
                ranks.set(foundRanks.subarray(0, n));
                foundRanks = ranks;
            }
            // The three lists in entry order, merged: each entry once, where
            // its best match puts it.
            let i = 0;
            let j = 0;
            let k = 0;
            while (i < a || j < b || k < t) {
                let entry = names.starts.length;
                if (i < a) entry = Math.min(entry, nameHits[i] >> 2);
                if (j < b) entry = Math.min(entry, owners[aliasHits[j] >> 2]);
                if (k < t) entry = Math.min(entry, textHits[k] >> 2);
                let best = Ranks;
                let alias = -1;
                if (i < a && nameHits[i] >> 2 === entry) best = 2 * (nameHits[i++] & 3);
                for (; j < b && owners[aliasHits[j] >> 2] === entry; j++) {
                    const rank = 2 * (aliasHits[j] & 3) + 1;
                    if (rank < best) {
                        best = rank;
                        alias = aliasHits[j] >> 2;
                    }
                }
                if (k < t && textHits[k] >> 2 === entry) {
                    if (best > InText) best = InText;
                    k++;
                }
                foundRefs[n] = catalog.ref(c, entry);
                foundRanks[n] = best;
                if (alias >= 0) foundAliases[n] = aliases.names[alias];
                perRank[best]++;
                n++;
            }
        }
        // Each group after the ones before it, each in the merge's order.
        const next = new Int32Array(Ranks);
        for (let g = 1; g < Ranks; g++) next[g] = next[g - 1] + perRank[g - 1];
        const refs = new Array(n);
        for (let m = 0; m < n; m++) {
            const at = next[foundRanks[m]]++;
            refs[at] = foundRefs[m];
            if (foundRanks[m] & 1) {
                foundBy.set(at, foundAliases[m]);
                foundAliases[m] = undefined;
            }
        }
        return { refs, foundBy };
    }

    return { find };
})();
