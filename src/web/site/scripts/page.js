"use strict";
// The page's wiring: the controls call the catalog, finder, composer and
// clip list and show what they answer. Every name and text goes in as text.
(function () {
    const V = window.Vorquel;
    const catalog = V.catalog;
    const $ = (id) => document.getElementById(id);
    const OptionsKey = "vorquel.copyOptions";

    const state = {
        category: 0,
        letter: "A",
        view: [], // references shown in the name list
        foundBy: new Map(), // the alias each found by one was, by place in view
        finding: false,
        clips: new V.ClipList(),
        previewed: -1,
    };

    function note(text) {
        $("note").textContent = text;
    }

    function options() {
        const scope = document.querySelector("input[name=scope]:checked");
        return { scope: scope ? scope.value : "stored", withTypes: $("with-types").checked };
    }

    function saveOptions() {
        try {
            window.localStorage.setItem(OptionsKey, JSON.stringify(options()));
        } catch (e) {
            // Not kept; the choice still applies to this visit.
        }
    }

    function restoreOptions() {
        let kept = null;
        try {
            kept = JSON.parse(window.localStorage.getItem(OptionsKey) || "null");
        } catch (e) {
            kept = null;
        }
        if (!kept || typeof kept !== "object") return;
        const radio = document.querySelector('input[name=scope][value="' + (["stored", "public", "private"].indexOf(kept.scope) >= 0 ? kept.scope : "stored") + '"]');
        if (radio) radio.checked = true;
        $("with-types").checked = kept.withTypes === true;
    }

    function composed(refs) {
        const o = options();
        return V.composer.compose(refs, o.scope, o.withTypes);
    }

    function preview(r) {
        state.previewed = r;
        const link = $("link");
        if (r < 0) {
            $("preview").textContent = "";
            link.hidden = true;
            return;
        }
        $("preview").textContent = composed([r]);
        link.href = V.links.hashOf(r);
        link.textContent = catalog.caption(catalog.categoryOf(r)) + " " + catalog.name(r) + " へのリンク";
        link.hidden = false;
    }

    // The name list: the find results while the box holds a query, else the
    // chosen category's names under the chosen letter.
    const names = new V.Listbox($("names"), {
        label: (i) => {
            const r = state.view[i];
            let label = catalog.name(r);
            if (state.finding && state.foundBy.has(i)) label += " (" + state.foundBy.get(i) + ")";
            if (state.finding && Number($("find-category").value) < 0)
                label += " (" + catalog.caption(catalog.categoryOf(r)) + ")";
            return label;
        },
        onSelect: (i) => preview(state.view[i]),
        onActivate: (i) => addPick(state.view[i]),
    });

    const clips = new V.Listbox($("clips"), {
        label: (i) => state.clipLabels[i],
        onSelect: (i) => preview(state.clips.refs[i]),
        onActivate: () => {},
        onDelete: (i) => removeClip(i),
    });

    function showClips(select) {
        state.clipLabels = state.clips.labels();
        clips.setCount(state.clips.refs.length, true);
        if (select >= 0) clips.select(select);
    }

    function addPick(r) {
        if (r === undefined || r < 0) return;
        const before = state.clips.refs.length;
        const at = state.clips.add(r);
        showClips(at);
        note(state.clips.refs.length > before ? "" : catalog.name(r) + " はもうクリップにあります");
    }

    function removeClip(i) {
        if (!state.clips.remove(i)) return;
        showClips(-1);
        if (state.clips.refs.length > 0) clips.select(Math.min(i, state.clips.refs.length - 1));
        else preview(-1);
    }

    function showListing() {
        state.finding = false;
        state.view = catalog.byLetter(state.category, state.letter);
        state.foundBy = new Map();
        for (const b of $("letters").children) {
            const pressed = b.dataset.letter === state.letter;
            b.setAttribute("aria-pressed", pressed ? "true" : "false");
            // One stop for the whole row on Tab; arrows move along it.
            b.tabIndex = pressed ? 0 : -1;
        }
        names.setCount(state.view.length, false);
        $("match-count").textContent = "";
    }

    function runFind() {
        const query = $("find").value;
        if (query === "") {
            showListing();
            return;
        }
        state.finding = true;
        for (const b of $("letters").children) b.setAttribute("aria-pressed", "false");
        const found = V.finder.find(query, Number($("find-category").value), $("in-text").checked);
        state.view = found.refs;
        state.foundBy = found.foundBy;
        $("match-count").textContent = state.view.length + " 件";
        names.setCount(state.view.length, false, true);
    }

    function open(r) {
        $("find").value = "";
        state.category = catalog.categoryOf(r);
        state.letter = catalog.letterOf(catalog.name(r));
        document.querySelector('input[name=category][value="' + state.category + '"]').checked = true;
        showListing();
        names.select(state.view.indexOf(r));
    }

    function openHash() {
        if (location.hash.length <= 1) return false;
        const r = V.links.parse(location.hash);
        if (r < 0) {
            note("リンクの宣言はこのデータにありません");
            return false;
        }
        open(r);
        return true;
    }

    function copy() {
        if (state.clips.refs.length === 0) {
            note("クリップ一覧が空です");
            return;
        }
        V.clipboard.write(composed(state.clips.refs), $("copy-area")).then((done) => {
            note(done ? state.clips.refs.length + " 件の宣言をｺﾋﾟｰしました" : "ｺﾋﾟｰできませんでした");
        });
    }

    function buildLetters() {
        const letters = [];
        for (let c = 65; c <= 90; c++) letters.push(String.fromCharCode(c));
        letters.push(catalog.others);
        for (const l of letters) {
            const b = document.createElement("button");
            b.type = "button";
            b.textContent = l;
            b.dataset.letter = l;
            if (l === catalog.others) b.setAttribute("aria-label", "英字以外で始まる名前");
            b.addEventListener("click", () => {
                state.letter = l;
                $("find").value = "";
                showListing();
            });
            $("letters").appendChild(b);
        }
        $("letters").addEventListener("keydown", (e) => {
            const buttons = Array.from($("letters").children);
            const at = buttons.indexOf(document.activeElement);
            const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[e.key];
            let next = -1;
            if (step) next = (at + step + buttons.length) % buttons.length;
            else if (e.key === "Home") next = 0;
            else if (e.key === "End") next = buttons.length - 1;
            else if (e.key.length === 1 && /[a-z]/i.test(e.key) && !e.ctrlKey && !e.altKey && !e.metaKey)
                next = e.key.toUpperCase().charCodeAt(0) - 65;
            if (next < 0 || at < 0) return;
            buttons.forEach((b, i) => (b.tabIndex = i === next ? 0 : -1));
            buttons[next].focus();
            e.preventDefault();
        });
    }

    function wire() {
        $("find").addEventListener("input", runFind);
        $("find-category").addEventListener("change", runFind);
        $("in-text").addEventListener("change", runFind);
        $("find").addEventListener("keydown", (e) => {
            if (e.key === "ArrowDown" || e.key === "ArrowUp") {
                names.move(e.key === "ArrowDown" ? 1 : -1);
                e.preventDefault();
            } else if (e.key === "Enter") {
                if (names.selected < 0 && state.view.length > 0) names.select(0);
                if (names.selected >= 0) addPick(state.view[names.selected]);
                e.preventDefault();
            }
        });
        for (const radio of document.querySelectorAll("input[name=category]")) {
            radio.addEventListener("change", () => {
                state.category = Number(radio.value);
                $("find").value = "";
                showListing();
            });
        }
        $("add").addEventListener("click", () => {
            if (names.selected >= 0) addPick(state.view[names.selected]);
            else note("名前一覧で宣言を選んでください");
        });
        $("copy").addEventListener("click", copy);
        $("remove").addEventListener("click", () => removeClip(clips.selected));
        $("clear").addEventListener("click", () => {
            state.clips.clear();
            showClips(-1);
            preview(-1);
        });
        for (const input of document.querySelectorAll("input[name=scope], #with-types")) {
            input.addEventListener("change", () => {
                saveOptions();
                preview(state.previewed);
            });
        }
        document.addEventListener("keydown", (e) => {
            const typing = e.target.closest && e.target.closest("input, textarea, select");
            if ((e.key === "/" && !typing && !e.ctrlKey && !e.altKey && !e.metaKey) ||
                (e.key.toLowerCase() === "f" && e.ctrlKey && !e.altKey && !e.shiftKey)) {
                $("find").focus();
                $("find").select();
                e.preventDefault();
            }
        });
        window.addEventListener("hashchange", openHash);
    }

    // The category choices, as the data names them.
    function buildCategories() {
        const group = document.querySelector(".categories");
        const select = $("find-category");
        for (let c = 0; c < catalog.size(); c++) {
            const label = document.createElement("label");
            const radio = document.createElement("input");
            radio.type = "radio";
            radio.name = "category";
            radio.value = String(c);
            radio.checked = c === state.category;
            label.append(radio, " " + catalog.caption(c));
            group.appendChild(label);
            const option = document.createElement("option");
            option.value = String(c);
            option.textContent = catalog.caption(c);
            select.appendChild(option);
        }
    }

    function start() {
        if (!catalog.loaded()) {
            note("データのファイルが読めません。フォルダーごと置いてください。");
            return;
        }
        buildCategories();
        buildLetters();
        restoreOptions();
        wire();
        const dropped = state.clips.restore();
        showClips(-1);
        if (dropped > 0) note(dropped + " 件のクリップは、宣言がデータにないため外しました");
        if (!openHash()) showListing();
        // The name keys before the page answers: the first keystroke needs
        // them, and building them takes a few milliseconds.
        for (let c = 0; c < catalog.size(); c++) {
            catalog.keys(c);
            catalog.aliases(c);
        }
        document.body.dataset.ready = "true";
        // What the benchmark reads as the moment the page answers.
        performance.mark("vorquel-ready");
        // A search that finds many, so that the first real one runs compiled;
        // then the text keys, ready before a search of the texts needs them,
        // built in slices short enough that a key pressed meanwhile is not
        // kept waiting; then a search of them too.
        const prepare = () => {
            if (!catalog.prepare(performance.now() + 6)) setTimeout(prepare, 0);
            else V.finder.find("e", -1, true);
        };
        setTimeout(() => {
            V.finder.find("e", -1, false);
            setTimeout(prepare, 0);
        }, 0);
    }

    V.page = {
        // For the tests: what the name list and the clip list hold.
        view: () => state.view.slice(),
        // The alias each entry of the name list was found by, or "".
        foundBy: () => state.view.map((r, i) => state.foundBy.get(i) || ""),
        clips: () => state.clips.refs.slice(),
    };
    catalog.whenLoaded(start);
})();
