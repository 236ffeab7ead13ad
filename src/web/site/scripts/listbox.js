"use strict";
// A list box for lists of any length: only the rows in view exist as
// elements (a letter or a short query can list tens of thousands of names),
// each an option with its place in the whole list, the selected one always
// among them so that assistive technology can follow it.
var Vorquel = window.Vorquel || (window.Vorquel = {});

Vorquel.Listbox = (function () {
    // options: label(i) → text; onSelect(i); onActivate(i) (Enter,
    // double-click); onDelete(i) (Delete).
    function Listbox(element, options) {
        this.element = element;
        this.options = options;
        this.count = 0;
        this.selected = -1;
        this.rowHeight = 0;
        // The scroll position and the height in view, kept as they change:
        // reading them from the element after a change to the list would
        // make the browser lay the page out there and then, at every key.
        this.scrollTop = 0;
        this.viewHeight = -1;
        this.spacer = document.createElement("div");
        this.spacer.className = "listbox-spacer";
        this.spacer.setAttribute("role", "presentation");
        element.appendChild(this.spacer);
        element.addEventListener("scroll", () => {
            this.scrollTop = element.scrollTop;
            this.render();
        });
        element.addEventListener("keydown", (e) => this.onKey(e));
        element.addEventListener("click", (e) => {
            const i = this.rowAt(e.target);
            if (i >= 0) this.select(i);
        });
        element.addEventListener("dblclick", (e) => {
            const i = this.rowAt(e.target);
            if (i >= 0 && this.options.onActivate) this.options.onActivate(i);
        });
        if (window.ResizeObserver)
            new ResizeObserver(() => {
                this.viewHeight = element.clientHeight;
                this.render();
            }).observe(element);
    }

    Listbox.prototype.rowAt = function (target) {
        const row = target.closest ? target.closest("[role=option]") : null;
        return row && this.element.contains(row) ? Number(row.dataset.index) : -1;
    };

    Listbox.prototype.measure = function () {
        if (this.rowHeight > 0) return this.rowHeight;
        const probe = document.createElement("div");
        probe.className = "listbox-row";
        // Japanese too: the font that shows the category words is then in
        // place before the first search lists them.
        probe.textContent = "M (名前)";
        this.spacer.appendChild(probe);
        this.rowHeight = probe.offsetHeight || 20;
        probe.remove();
        return this.rowHeight;
    };

    Listbox.prototype.height = function () {
        if (this.viewHeight < 0) this.viewHeight = this.element.clientHeight;
        return this.viewHeight;
    };

    Listbox.prototype.scrollTo = function (top) {
        // Setting it lays the page out, even to the place it has.
        if (top === this.scrollTop && top === 0) return;
        this.scrollTop = top;
        this.element.scrollTop = top;
    };

    // A new list of count rows; the selection goes unless keep is given.
    // With first, a new list shows with its first row selected, drawn once.
    Listbox.prototype.setCount = function (count, keep, first) {
        this.count = count;
        if (!keep || this.selected >= count) this.selected = -1;
        if (!keep) this.scrollTo(0);
        if (first && count > 0) this.select(0);
        else this.render();
    };

    Listbox.prototype.render = function () {
        const h = this.measure();
        this.spacer.style.height = this.count * h + "px";
        // A list made shorter than where it stood scrolls up with it.
        this.scrollTop = Math.max(0, Math.min(this.scrollTop, this.count * h - this.height()));
        const first = Math.max(0, Math.floor(this.scrollTop / h) - 2);
        const last = Math.min(this.count - 1, Math.ceil((this.scrollTop + this.height()) / h) + 2);
        const rows = [];
        for (let i = first; i <= last; i++) rows.push(i);
        if (this.selected >= 0 && (this.selected < first || this.selected > last)) rows.push(this.selected);
        const fragment = document.createDocumentFragment();
        for (const i of rows) {
            const row = document.createElement("div");
            row.className = "listbox-row";
            row.id = this.element.id + "-option-" + i;
            row.setAttribute("role", "option");
            row.setAttribute("aria-setsize", String(this.count));
            row.setAttribute("aria-posinset", String(i + 1));
            row.setAttribute("aria-selected", i === this.selected ? "true" : "false");
            row.dataset.index = String(i);
            row.style.top = i * h + "px";
            row.textContent = this.options.label(i);
            fragment.appendChild(row);
        }
        this.spacer.replaceChildren(fragment);
        if (this.selected >= 0) this.element.setAttribute("aria-activedescendant", this.element.id + "-option-" + this.selected);
        else this.element.removeAttribute("aria-activedescendant");
    };

    Listbox.prototype.scrollToSelected = function () {
        if (this.selected < 0) return;
        const h = this.measure();
        const top = this.selected * h;
        if (top < this.scrollTop) this.scrollTo(top);
        else if (top + h > this.scrollTop + this.height()) this.scrollTo(top + h - this.height());
    };

    Listbox.prototype.select = function (i) {
        if (this.count === 0) return;
        this.selected = Math.max(0, Math.min(this.count - 1, i));
        this.scrollToSelected();
        this.render();
        if (this.options.onSelect) this.options.onSelect(this.selected);
    };

    Listbox.prototype.move = function (step) {
        this.select(this.selected < 0 ? (step > 0 ? 0 : this.count - 1) : this.selected + step);
    };

    Listbox.prototype.page = function () {
        return Math.max(1, Math.floor(this.height() / this.measure()) - 1);
    };

    // The keys a list box answers; true when the key was its own.
    Listbox.prototype.handleKey = function (e) {
        switch (e.key) {
            case "ArrowDown": this.move(1); return true;
            case "ArrowUp": this.move(-1); return true;
            case "PageDown": this.move(this.page()); return true;
            case "PageUp": this.move(-this.page()); return true;
            case "Enter":
                if (this.selected >= 0 && this.options.onActivate) this.options.onActivate(this.selected);
                return true;
            case "Delete":
                if (this.selected >= 0 && this.options.onDelete) this.options.onDelete(this.selected);
                return Boolean(this.options.onDelete);
        }
        return false;
    };

    Listbox.prototype.onKey = function (e) {
        if (e.altKey || e.ctrlKey || e.metaKey) return;
        let handled = this.handleKey(e);
        if (!handled && (e.key === "Home" || e.key === "End")) {
            this.select(e.key === "Home" ? 0 : this.count - 1);
            handled = true;
        }
        if (handled) e.preventDefault();
    };

    return Listbox;
})();
