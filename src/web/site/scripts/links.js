"use strict";
// Links to declarations: "#CAPTION/GetWindowRect", and "#CAPTION/Name~2" for the
// second declaration of that name in the category.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.links = (function () {
    const catalog = Vorquel.catalog;

    function hashOf(r) {
        const k = catalog.ordinal(r);
        const target = catalog.caption(catalog.categoryOf(r)) + "/" + catalog.name(r) + (k > 1 ? "~" + k : "");
        return "#" + encodeURIComponent(target).replace(/%2F/g, "/");
    }

    // The declaration a hash names, or -1.
    function parse(hash) {
        let target;
        try {
            target = decodeURIComponent(hash.replace(/^#/, ""));
        } catch (e) {
            return -1;
        }
        const slash = target.indexOf("/");
        if (slash < 0) return -1;
        const category = catalog.byCaption(target.slice(0, slash));
        if (category < 0) return -1;
        const rest = target.slice(slash + 1);
        const whole = catalog.find(category, rest, 1);
        if (whole >= 0) return whole;
        const numbered = /^(.*)~([0-9]+)$/.exec(rest);
        return numbered ? catalog.find(category, numbered[1], Number(numbered[2])) : -1;
    }

    return { hashOf, parse };
})();
