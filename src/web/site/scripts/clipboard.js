"use strict";
// Putting a copy text on the clipboard exactly as given, CR LF included.
// The Clipboard API where the page has it; elsewhere (plain http, older
// browsers) the copy command on a selected text area, whose copy event
// hands over the text itself, since a text area's value turns CR LF into LF.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.clipboard = (function () {
    function throughTextArea(text, area) {
        const keep = document.activeElement;
        const onCopy = (event) => {
            event.clipboardData.setData("text/plain", text);
            event.preventDefault();
        };
        area.value = text;
        area.select();
        document.addEventListener("copy", onCopy);
        let done = false;
        try {
            done = document.execCommand("copy");
        } finally {
            document.removeEventListener("copy", onCopy);
            area.value = "";
            if (keep && keep.focus) keep.focus();
        }
        return done;
    }

    // Resolves to true when the text is on the clipboard.
    function write(text, area) {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            return navigator.clipboard.writeText(text).then(
                () => true,
                () => throughTextArea(text, area)
            );
        }
        return Promise.resolve(throughTextArea(text, area));
    }

    return { write };
})();
