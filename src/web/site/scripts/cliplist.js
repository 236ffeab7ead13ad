"use strict";
// The clip list: the picked declarations in the order of picking, each at
// most once (picking one again selects it), kept in the browser's local
// storage so that a reload finds them again.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.ClipList = (function () {
    const catalog = Vorquel.catalog;
    const StorageKey = "vorquel.clips";

    function ClipList() {
        this.refs = [];
    }

    // The place of the pick in the list, old or new.
    ClipList.prototype.add = function (r) {
        const at = this.refs.indexOf(r);
        if (at >= 0) return at;
        this.refs.push(r);
        this.save();
        return this.refs.length - 1;
    };

    ClipList.prototype.remove = function (index) {
        if (index < 0 || index >= this.refs.length) return false;
        this.refs.splice(index, 1);
        this.save();
        return true;
    };

    ClipList.prototype.clear = function () {
        this.refs = [];
        this.save();
    };

    // What the list shows: the name, and where the same name (without
    // regard to case) stands in the list from another category, the
    // category after it.
    ClipList.prototype.labels = function () {
        const masks = new Map();
        const keys = this.refs.map((r) => Vorquel.folding.caseFold(catalog.name(r)));
        this.refs.forEach((r, i) => masks.set(keys[i], (masks.get(keys[i]) || 0) | (1 << catalog.categoryOf(r))));
        return this.refs.map((r, i) => {
            const mask = masks.get(keys[i]);
            const shared = (mask & (mask - 1)) !== 0;
            return shared ? catalog.name(r) + " (" + catalog.caption(catalog.categoryOf(r)) + ")" : catalog.name(r);
        });
    };

    // Each pick is kept by its category, ID and name: a store written anew
    // may list a name elsewhere, but the same declaration keeps both.
    ClipList.prototype.save = function () {
        const kept = this.refs.map((r) => ({ c: catalog.categoryOf(r), id: catalog.id(r), name: catalog.name(r) }));
        try {
            window.localStorage.setItem(StorageKey, JSON.stringify(kept));
        } catch (e) {
            // Storage turned off or full: the list works, it is only not kept.
        }
    };

    // How many kept picks were dropped because the data no longer has them.
    ClipList.prototype.restore = function () {
        let kept = [];
        try {
            kept = JSON.parse(window.localStorage.getItem(StorageKey) || "[]");
        } catch (e) {
            kept = [];
        }
        if (!Array.isArray(kept)) kept = [];
        let dropped = 0;
        this.refs = [];
        for (const k of kept) {
            const r = k && typeof k.name === "string" ? catalog.findById(k.c, k.id, k.name) : -1;
            if (r < 0) dropped++;
            else if (this.refs.indexOf(r) < 0) this.refs.push(r);
        }
        if (dropped > 0) this.save();
        return dropped;
    };

    return ClipList;
})();
