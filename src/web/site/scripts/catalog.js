"use strict";
// The declarations of every category as the data files deliver them, in the
// order of the name list. Which categories there are, what they are called
// and where their data is, the data itself says (data/categories.js), and
// their files are read from there. A declaration is named by a reference,
// one number holding its category and its place: index * n + category for
// n categories.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.catalog = (function () {
    // What data/categories.js says of each category: caption, file and
    // whether its declarations end with members.
    let described = [];
    let categories = [];
    const others = "他";
    // Data files still on their way, and who waits for them.
    let pending = 0;
    let waiting = null;

    function size() {
        return described.length;
    }
    function ref(category, index) {
        return index * size() + category;
    }
    function categoryOf(r) {
        return r % size();
    }
    function indexOf(r) {
        return (r - (r % size())) / size();
    }
    function caption(category) {
        return described[category].caption;
    }
    // The category a caption names, or -1.
    function byCaption(text) {
        return described.findIndex((d) => d.caption === text);
    }

    function settled() {
        if (--pending === 0 && waiting) {
            const done = waiting;
            waiting = null;
            done();
        }
    }

    // The categories and their data files: each file is asked for at once,
    // side by side, and calls receive when it has been read.
    function describe(list) {
        if (!Array.isArray(list) || described.length > 0) return;
        described = list;
        categories = list.map(() => null);
        pending = list.length;
        for (const d of list) {
            const script = document.createElement("script");
            script.src = d.file;
            script.addEventListener("load", settled);
            script.addEventListener("error", settled);
            document.body.appendChild(script);
        }
    }

    // Runs done once every data file has been read or has failed to be.
    function whenLoaded(done) {
        if (pending === 0) done();
        else waiting = done;
    }

    function receive(number, data) {
        if (!(number >= 0 && number < size())) return;
        categories[number] = {
            data,
            runs: { names: null, texts: null, aliases: null },
            parts: { names: null, texts: null },
            next: { names: 0, texts: 0 },
            letters: null,
        };
    }

    function loaded() {
        return size() > 0 && categories.every((c) => c !== null);
    }
    function count(category) {
        return categories[category] ? categories[category].data.names.length : 0;
    }
    // What the data gives of a declaration under key (one array per key,
    // a value per declaration), as the writer wrote it.
    function field(key, r) {
        const values = categories[categoryOf(r)].data[key];
        return values ? values[indexOf(r)] : undefined;
    }
    function name(r) {
        return field("names", r);
    }
    function text(r) {
        return field("texts", r);
    }
    function id(r) {
        return field("ids", r);
    }
    function scopeEdits(r) {
        const edits = categories[categoryOf(r)].data.scopes[indexOf(r)];
        return edits && edits.length > 0 ? edits : null;
    }
    // References as the data writes them: category and place, pair by pair.
    function references(pairs) {
        const refs = [];
        if (pairs) for (let i = 0; i + 1 < pairs.length; i += 2) refs.push(ref(pairs[i], pairs[i + 1]));
        return refs;
    }
    function uses(r) {
        return references(categories[categoryOf(r)].data.uses[indexOf(r)]);
    }
    // Every declaration of a constant's name in store order, which a copy
    // that uses the name brings, and what they use together; a name
    // declared once is its own group.
    function group(r) {
        const c = categoryOf(r);
        const members = categories[c].data.groups[indexOf(r)];
        return members ? members.map((m) => ref(c, m)) : [r];
    }
    function groupUses(r) {
        const list = categories[categoryOf(r)].data.groupUses[indexOf(r)];
        return list ? references(list) : uses(r);
    }
    // The declaration whose name stands for this one when a copy keeps
    // track of what it has written already.
    function sameAs(r) {
        const c = categoryOf(r);
        const other = categories[c].data.sameAs[indexOf(r)];
        return other === undefined ? r : ref(c, other);
    }

    // Each category's keys laid end to end, each ended by a NUL, with where
    // each begins: a search is a few scans of one long string instead of one
    // per name, and the heap holds one string instead of tens of thousands.
    // A run is built a slice at a time while the page stands idle, or at
    // once when a search needs it first.
    const kinds = {
        // The name keys: those the data left out are the plain ASCII names,
        // lower-cased, which the program checked to be their folding.
        names: (c, i) => {
            const k = c.data.keys[i];
            return k === undefined ? c.data.names[i].toLowerCase() : k;
        },
        // The text keys: the left-out ones are the copy text with its line
        // ends, member tabs and closing line taken away, as the program checked.
        texts: (c, i, category) => {
            const k = c.data.textKeys[i];
            return k === undefined ? searchText(c.data.texts[i], described[category].members).toLowerCase() : k;
        },
    };

    function isEmpty(object) {
        for (const key in object) if (Object.prototype.hasOwnProperty.call(object, key)) return false;
        return true;
    }

    // Where each of the keys begins once they are joined, each ended by a NUL.
    function startsOf(keys) {
        const starts = new Int32Array(keys.length);
        let at = 0;
        for (let j = 0; j < keys.length; j++) {
            starts[j] = at;
            at += keys[j].length + 1;
        }
        return starts;
    }

    // Keys the next entries until done (true) or past the deadline.
    function build(category, kind, deadline) {
        const c = categories[category];
        if (c.runs[kind]) return true;
        const count = c.data.names.length;
        // Names that are all plain ASCII (the data gives no key) are keyed in
        // one go: lower-casing the joined names is lower-casing each.
        if (kind === "names" && count > 0 && isEmpty(c.data.keys)) {
            c.runs.names = { text: c.data.names.join("\u0000").toLowerCase() + "\u0000", starts: startsOf(c.data.names) };
            return true;
        }
        const parts = c.parts[kind] || (c.parts[kind] = new Array(count));
        let i = c.next[kind] || 0;
        while (i < count) {
            parts[i] = kinds[kind](c, i, category);
            i++;
            if ((i & 255) === 0 && performance.now() > deadline) break;
        }
        c.next[kind] = i;
        if (i < count) return false;
        c.runs[kind] = { text: count > 0 ? parts.join("\u0000") + "\u0000" : "", starts: startsOf(parts) };
        c.parts[kind] = null;
        return true;
    }

    function run(category, kind) {
        build(category, kind, Infinity);
        return categories[category].runs[kind];
    }
    function keys(category) {
        return run(category, "names");
    }
    // A category's aliases (the names its functions are exported under) as
    // one run like the names', with the place of the declaration each
    // belongs to and the alias as written. The data gives them in the
    // declarations' order, as pairs of place and alias, with the keys it
    // could not leave to lower-casing; few enough to key at once.
    function aliases(category) {
        const c = categories[category];
        if (c.runs.aliases) return c.runs.aliases;
        const pairs = c.data.aliases || [];
        const given = c.data.aliasKeys || {};
        const n = pairs.length >> 1;
        const owners = new Int32Array(n);
        const names = new Array(n);
        const parts = new Array(n);
        for (let k = 0; k < n; k++) {
            owners[k] = pairs[2 * k];
            names[k] = pairs[2 * k + 1];
            const key = given[k];
            parts[k] = key === undefined ? names[k].toLowerCase() : key;
        }
        c.runs.aliases = { text: n > 0 ? parts.join("\u0000") + "\u0000" : "", starts: startsOf(parts), owners, names };
        return c.runs.aliases;
    }
    function textKeys(category) {
        return run(category, "texts");
    }

    // Builds runs until the deadline (a performance.now() time); true once
    // every run is there. The names first: every search needs them.
    function prepare(deadline) {
        for (const kind of ["names", "texts"])
            for (let c = 0; c < size(); c++) {
                if (!categories[c]) continue;
                if (!build(c, kind, deadline) || performance.now() > deadline) return runsReady();
            }
        return runsReady();
    }
    function runsReady() {
        return categories.every((c) => !c || (c.runs.names && c.runs.texts));
    }

    // The twin of DataScript::searchTextOf, which decides that the key it
    // gives is the one this rebuilds.
    function searchText(copy, hasMembers) {
        let s = copy;
        if (hasMembers && s.endsWith("\r\nEnd Type\r\n")) s = s.slice(0, -10);
        if (s.endsWith("\r\n")) s = s.slice(0, -2);
        return s.split("\r\n\t").join("\n");
    }

    // The letter a name is listed under: A to Z by its first character,
    // upper-cased, everything else under one more button.
    function letterOf(text) {
        const first = text.charAt(0).toUpperCase();
        return first >= "A" && first <= "Z" ? first : others;
    }

    function byLetter(category, letter) {
        const c = categories[category];
        if (!c.letters) {
            c.letters = new Map();
            const names = c.data.names;
            for (let i = 0; i < names.length; i++) {
                const l = letterOf(names[i]);
                let list = c.letters.get(l);
                if (!list) c.letters.set(l, (list = []));
                list.push(ref(category, i));
            }
        }
        return c.letters.get(letter) || [];
    }

    // Which declaration of its name this is in its category: 1 for the
    // first, 2 for the second... A collation may put names that differ only
    // in case between them, so the whole category is counted.
    function ordinal(r) {
        const names = categories[categoryOf(r)].data.names;
        const n = names[indexOf(r)];
        let k = 1;
        for (let i = 0; i < indexOf(r); i++) if (names[i] === n) k++;
        return k;
    }

    // The k-th declaration named exactly so; -1 when there is none.
    function find(category, text, k) {
        const names = categories[category].data.names;
        let left = k || 1;
        for (let i = 0; i < names.length; i++) if (names[i] === text && --left === 0) return ref(category, i);
        return -1;
    }

    function findById(category, wanted, text) {
        const data = categories[category] && categories[category].data;
        if (!data) return -1;
        for (let i = 0; i < data.ids.length; i++)
            if (data.ids[i] === wanted && data.names[i] === text) return ref(category, i);
        return -1;
    }

    window.vorquelData = {
        categories: describe,
        category: receive,
        caseFolding: (pairs) => Vorquel.folding.load(pairs),
    };

    return {
        size, caption, byCaption, whenLoaded, others, ref, categoryOf, indexOf, loaded, count, field, name, text, id, scopeEdits, uses, sameAs, group, groupUses,
        keys, textKeys, aliases, prepare, letterOf, byLetter, ordinal, find, findById,
    };
})();
