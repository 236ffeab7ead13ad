"use strict";
// The web page in a real browser: what it finds and copies must be what
// vorquel-cli finds and shows for the same store, opened from disk, by
// keyboard alone and by assistive technology, and safe with a hostile store.
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, afterEach, describe, it } = require("node:test");
const t = require("./support");

const fixture = path.join(t.fixtures, "fixture.txt");

let browser;
before(async () => {
    browser = await t.launch();
    await t.grantClipboard(browser);
});
after(async () => {
    if (browser) await browser.close();
});

const pages = [];
async function open(site, options) {
    const page = await t.openSite(browser, site, options);
    pages.push(page);
    return page;
}
// Every page, whatever its test did: nothing fetched from outside the
// folder, no console error, no script error.
afterEach(async () => {
    while (pages.length > 0) {
        const page = pages.pop();
        const problems = page.problems.slice();
        await page.close();
        assert.deepEqual(problems, []);
    }
});

function searchLines(store, query, extra) {
    const r = t.cli(["search", query, "--store", store, ...extra]);
    assert.ok(r.status === 0 || r.status === 1, r.stderr);
    return r.stdout.split("\n").filter((line) => line !== "");
}

async function findOnPage(page, query, category, inText) {
    await page.select("#find-category", String(category));
    const box = await page.$("#in-text");
    if ((await box.evaluate((b) => b.checked)) !== inText) await box.click();
    await t.typeQuery(page, query);
    return t.shownNames(page);
}

// The queries that tell folding apart: widths, case, the letters whose
// full and simple case folding differ, text search.
const Queries = [
    { query: "ｸﾘｯﾌﾟ", category: -1, inText: false },
    { query: "ＷＭ＿", category: -1, inText: false },
    { query: "getwindow", category: -1, inText: false },
    { query: "POINTAPI", category: -1, inText: false },
    { query: "ß", category: -1, inText: false },
    { query: "STRASSE", category: -1, inText: false },
    { query: "İ", category: -1, inText: false },
    { query: "ı", category: -1, inText: false },
    { query: "i", category: 0, inText: false },
    { query: "full", category: -1, inText: false },
    { query: "user32", category: -1, inText: true },
    { query: "as pointapi", category: 2, inText: true },
    { query: "end type", category: -1, inText: true },
    { query: "\t", category: -1, inText: true },
    { query: "&H10", category: 1, inText: true },
];

async function addPicks(page, picks) {
    await page.click("#clear");
    for (const hash of picks) {
        await t.setHash(page, hash);
        await page.click("#add");
    }
}

async function chooseOptions(page, scope, withTypes) {
    await page.click(`input[name=scope][value=${scope}]`);
    const box = await page.$("#with-types");
    if ((await box.evaluate((b) => b.checked)) !== withTypes) await box.click();
}

async function clipboardText(page) {
    return page.evaluate(() => navigator.clipboard.readText());
}

// Each case: the names as vorquel-cli show takes them, and the same
// declarations picked on the page in show's order.
const Copies = [
    { names: ["GetWindowRect"], picks: ["#関数/GetWindowRect"], scope: "stored", withTypes: false },
    { names: ["GetWindowPlacement"], picks: ["#関数/GetWindowPlacement"], scope: "public", withTypes: true },
    {
        names: ["WM_CLOSE", "POINTAPI"],
        picks: ["#定数/WM_CLOSE", "#定数/WM_CLOSE~2", "#定数/POINTAPI", "#型/POINTAPI"],
        scope: "private",
        withTypes: false,
    },
    { names: ["WalkNodes", "NODE_LINK"], picks: ["#関数/WalkNodes", "#型/NODE_LINK"], scope: "stored", withTypes: true },
    {
        names: ["NODE", "MsgBeep", "GLOBAL_ONE", "EMPTYTYPE"],
        picks: ["#型/NODE", "#関数/MsgBeep", "#定数/GLOBAL_ONE", "#型/EMPTYTYPE"],
        scope: "private",
        withTypes: true,
    },
    {
        names: ["GetTickCount", "INDENTED_ONE"],
        picks: ["#関数/GetTickCount", "#定数/INDENTED_ONE"],
        scope: "private",
        withTypes: false,
    },
    {
        names: ["DERIVED_ONE", "NAME_BUFFER", "CLOSE_PLUS", "BASE_OFFSET"],
        picks: ["#定数/DERIVED_ONE", "#型/NAME_BUFFER", "#定数/CLOSE_PLUS", "#定数/BASE_OFFSET"],
        scope: "public",
        withTypes: true,
    },
    {
        names: ["WINDOWPLACEMENT", "RECT"],
        picks: ["#型/WINDOWPLACEMENT", "#型/RECT"],
        scope: "public",
        withTypes: true,
    },
];

function shown(store, c) {
    const args = ["show", ...c.names, "--store", store, "--crlf", "--scope", c.scope];
    if (c.withTypes) args.push("--with-types");
    const r = t.cli(args);
    assert.equal(r.status, 0, r.stderr);
    return r.stdout;
}

describe("vorquel-cli web", () => {
    it("writes into a new, an empty or its own folder and refuses any other", () => {
        const built = t.buildSite(fixture, true);
        assert.match(built.output, /index\.html\n14 functions, 9 constants, 7 types\n$/);
        assert.ok(built.output.startsWith(built.index));
        // Its own folder again.
        assert.equal(t.cli(["web", built.site, "--store", built.store]).status, 0);
        const empty = t.temporaryFolder();
        assert.equal(t.cli(["web", empty, "--store", built.store]).status, 0);
        assert.ok(fs.existsSync(path.join(empty, "index.html")));

        const users = t.temporaryFolder();
        fs.writeFileSync(path.join(users, "notes.txt"), "mine");
        const refused = t.cli(["web", users, "--store", built.store]);
        assert.equal(refused.status, 1);
        assert.match(refused.stderr, /holds other files/);
        assert.deepEqual(fs.readdirSync(users), ["notes.txt"]);

        const missing = t.cli(["web", t.temporaryFolder(), "--store", path.join(users, "none.mdb")]);
        const listed = t.cli(["list", "0", "A", "--store", path.join(users, "none.mdb")]);
        assert.equal(missing.status, 1);
        assert.equal(missing.stderr, listed.stderr);
        assert.equal(t.cli(["web"]).status, 2);
    });
});

describe("the page built from a fixture store", () => {
    let built;
    before(() => {
        built = t.buildSite(fixture, true);
    });

    it("finds what vorquel-cli search finds, in its order", async () => {
        const page = await open(built.site);
        for (const q of Queries) {
            const extra = [];
            if (q.category >= 0) extra.push("--category", String(q.category));
            if (q.inText) extra.push("--text");
            const expected = searchLines(built.store, q.query, extra);
            assert.deepEqual(await findOnPage(page, q.query, q.category, q.inText), expected, JSON.stringify(q));
            const count = await page.$eval("#match-count", (e) => e.textContent);
            assert.equal(count, expected.length + " 件");
        }
        // No one types a NUL, but a query holding one must not match across
        // the end of a name into the next.
        const across = await page.evaluate(() => {
            const [a, b] = [0, 1].map((i) => Vorquel.catalog.name(Vorquel.catalog.ref(0, i)).toLowerCase());
            return Vorquel.finder.find(a + "\u0000" + b, 0, true).refs.length;
        });
        assert.equal(across, 0);
    });

    it("copies what vorquel-cli show prints, CR LF and all", async () => {
        const page = await open(built.site);
        for (const c of Copies) {
            await addPicks(page, c.picks);
            await chooseOptions(page, c.scope, c.withTypes);
            await page.evaluate(() => navigator.clipboard.writeText("before"));
            await page.click("#copy");
            await page.waitForFunction(() => document.getElementById("note").textContent.includes("ｺﾋﾟｰしました"));
            assert.equal(await clipboardText(page), shown(built.store, c), JSON.stringify(c));
            // The preview of a single pick is its copy.
            const single = { ...c, names: [c.names[0]] };
            await addPicks(page, c.picks.slice(0, 1));
            if (c.names[0] !== "WM_CLOSE")
                assert.equal(await page.$eval("#preview", (e) => e.textContent), shown(built.store, single));
        }
    });

    it("copies through a text area where the Clipboard API is missing", async () => {
        const page = await open(built.site, { withoutClipboardApi: true });
        assert.equal(await page.evaluate(() => "clipboard" in navigator), false);
        const c = Copies[4];
        await addPicks(page, c.picks);
        await chooseOptions(page, c.scope, c.withTypes);
        await page.click("#copy");
        await page.waitForFunction(() => document.getElementById("note").textContent.includes("ｺﾋﾟｰしました"));
        const reader = await open(built.site);
        assert.equal(await clipboardText(reader), shown(built.store, c));
    });

    it("works by keyboard alone: find, add, Delete, Copy", async () => {
        const page = await open(built.site);
        await page.click("#clear");
        await page.evaluate(() => document.activeElement.blur());
        await page.keyboard.press("/");
        assert.equal(await page.evaluate(() => document.activeElement.id), "find");
        await page.keyboard.type("getw");
        await page.keyboard.press("ArrowDown"); // the second match
        await page.keyboard.press("Enter");
        await page.keyboard.down("Control");
        await page.keyboard.press("f");
        await page.keyboard.up("Control");
        await page.keyboard.type("WM_");
        await page.keyboard.press("Enter");
        await page.keyboard.type("x"); // WM_x: nothing; Enter adds nothing
        await page.keyboard.press("Enter");
        assert.deepEqual(await page.evaluate(() => Vorquel.page.clips().map((r) => Vorquel.catalog.name(r))), [
            "GetWindowRect",
            "WM_CLOSE",
        ]);
        const tabTo = async (id) => {
            for (let i = 0; i < 80; i++) {
                if ((await page.evaluate(() => document.activeElement.id)) === id) return;
                await page.keyboard.press("Tab");
            }
            assert.fail("Tab never reaches #" + id);
        };
        await tabTo("clips");
        await page.keyboard.press("Home");
        await page.keyboard.press("Delete");
        assert.deepEqual(await page.evaluate(() => Vorquel.page.clips().map((r) => Vorquel.catalog.name(r))), [
            "WM_CLOSE",
        ]);
        // The focus shows.
        const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
        assert.notEqual(outline, "none");
        await chooseOptions(page, "stored", false);
        await tabTo("copy");
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => document.getElementById("note").textContent.includes("ｺﾋﾟｰしました"));
        assert.equal(await clipboardText(page), "Public Const WM_CLOSE = &H10\r\n");

        // Browsing: the letters are one Tab stop, a typed letter picks its
        // button, the name list takes the arrows.
        for (let i = 0; i < 80 && !(await page.evaluate(() => Boolean(document.activeElement.closest("#letters")))); i++)
            await page.keyboard.press("Tab");
        await page.keyboard.press("w");
        await page.keyboard.press("Enter");
        await page.keyboard.press("Tab");
        assert.equal(await page.evaluate(() => document.activeElement.id), "names");
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("Enter");
        assert.deepEqual(await page.evaluate(() => Vorquel.page.clips().map((r) => Vorquel.catalog.name(r))), [
            "WM_CLOSE",
            "WalkNodes",
        ]);
    });

    it("gives its controls roles and names", async () => {
        const page = await open(built.site, { hash: "#型/POINTAPI" });
        // Whole tree: the options of a list box count as its inside, which
        // the shortened tree leaves out.
        const tree = await page.accessibility.snapshot({ interestingOnly: false });
        const nodes = [];
        const walk = (n) => {
            nodes.push(n);
            (n.children || []).forEach(walk);
        };
        walk(tree);
        const has = (role, name) => nodes.some((n) => n.role === role && n.name === name);
        for (const [role, name] of [
            ["searchbox", "探す"],
            ["combobox", "探す分類"],
            ["checkbox", "宣言の中も探す"],
            ["radio", "関数"],
            ["radio", "型"],
            ["listbox", "名前一覧"],
            ["listbox", "クリップ一覧"],
            ["option", "POINTAPI"],
            ["button", "A"],
            ["button", "英字以外で始まる名前"],
            ["button", "クリップに追加"],
            ["button", "ｺﾋﾟｰ"],
            ["button", "削除"],
            ["button", "すべて削除"],
            ["radio", "宣言のままｺﾋﾟｰ"],
            ["radio", "Public にしてｺﾋﾟｰ"],
            ["radio", "Private にしてｺﾋﾟｰ"],
            ["checkbox", "使う型・定数も一緒に"],
        ])
            assert.ok(has(role, name), `no ${role} named ${name}`);
        assert.equal(await page.evaluate(() => document.documentElement.lang), "ja");
    });

    it("opens a declaration from its link, back and forward included", async () => {
        const page = await open(built.site, { hash: "#定数/WM_CLOSE~2" });
        const previewed = () => page.$eval("#preview", (e) => e.textContent);
        assert.equal(await previewed(), "Public Const WM_CLOSE = 16\r\n");
        const link = await page.$eval("#link", (e) => e.getAttribute("href"));
        assert.equal(decodeURIComponent(link), "#定数/WM_CLOSE~2");
        await t.setHash(page, "#関数/" + encodeURIComponent("クリップ表示"));
        assert.match(await previewed(), /^Declare Function クリップ表示 /);
        await page.goBack();
        await page.waitForFunction(() => document.getElementById("preview").textContent.includes("16"));
        await page.goForward();
        await page.waitForFunction(() => document.getElementById("preview").textContent.includes("クリップ表示"));
        // A link the data does not hold says so and selects nothing.
        await t.setHash(page, "#型/NOSUCH");
        assert.match(await page.$eval("#note", (e) => e.textContent), /ありません/);
    });

    it("keeps the clip list over a reload, each pick once, dropping what the data lost", async () => {
        const page = await open(built.site);
        await addPicks(page, ["#型/RECT", "#関数/abort", "#型/RECT"]);
        assert.equal(await page.evaluate(() => Vorquel.page.clips().length), 2);
        // The duplicate selected the pick already there.
        assert.equal(
            await page.$eval("#clips", (e) => e.getAttribute("aria-activedescendant")),
            "clips-option-0"
        );
        await page.evaluate(() => {
            const kept = JSON.parse(localStorage.getItem("vorquel.clips"));
            kept.push({ c: 0, id: 999999, name: "Gone" });
            localStorage.setItem("vorquel.clips", JSON.stringify(kept));
        });
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        assert.deepEqual(await page.evaluate(() => Vorquel.page.clips().map((r) => Vorquel.catalog.name(r))), [
            "RECT",
            "abort",
        ]);
        assert.match(await page.$eval("#note", (e) => e.textContent), /1 件のクリップ/);
    });
});

// The queries of vorquel-cli's test of the order (tests/cli), on the same
// file: the best guess first, exported names, blanks around a query.
const Ordered = [
    { query: "sendmessage", category: -1, inText: false },
    { query: "sendmessage", category: -1, inText: true },
    { query: "SendMessageA", category: -1, inText: false },
    { query: " \u3000SendMessageA\u3000 ", category: -1, inText: false },
    { query: "rtlmovememory", category: -1, inText: false },
    { query: "rect", category: -1, inText: false },
    { query: "\u3000ＲＥＣＴ", category: -1, inText: false },
    { query: "rect", category: 2, inText: false },
    { query: "getwindowlonga", category: -1, inText: false },
    { query: "GetWindowLongPtrA", category: -1, inText: false },
    { query: "_lopen", category: -1, inText: false },
    { query: "wideexport", category: -1, inText: false },
    { query: "inacomment", category: -1, inText: true },
];

describe("the page built from the file of the find order", () => {
    let built;
    before(() => {
        built = t.buildSite(path.join(t.fixtures, "finding.txt"), true);
    });

    it("lists what vorquel-cli search lists, in its order, with the matched alias", async () => {
        const page = await open(built.site);
        for (const q of Ordered) {
            const extra = [];
            if (q.category >= 0) extra.push("--category", String(q.category));
            if (q.inText) extra.push("--text");
            const expected = searchLines(built.store, q.query, extra);
            assert.deepEqual(await findOnPage(page, q.query, q.category, q.inText), expected, JSON.stringify(q));
        }
        // The first lines of two of them, as vorquel-cli's test has them.
        assert.deepEqual((await findOnPage(page, "SendMessageA", -1, false)).slice(0, 1), ["functions\tSendMessage\tSendMessageA"]);
        assert.deepEqual((await findOnPage(page, "rect", -1, false)).slice(0, 1), ["types\tRECT"]);
        // The list says which name matched.
        await findOnPage(page, "sendmessagea", 0, false);
        const labels = await page.$$eval("#names [role=option]", (rows) => rows.map((r) => r.textContent));
        assert.deepEqual(labels.slice(0, 2), ["SendMessage (SendMessageA)", "SendMsg (SendMessageA)"]);
        await findOnPage(page, "sendmessagea", -1, false);
        const all = await page.$eval("#names [role=option]", (r) => r.textContent);
        assert.equal(all, "SendMessage (SendMessageA) (関数)");
    });

    it("adds a typed exact name with Enter, blanks around it or not", async () => {
        const page = await open(built.site);
        await page.click("#clear");
        await findOnPage(page, "", -1, false);
        for (const typed of ["sendmessage", " rtlmovememory\u3000", "RECT"]) {
            await t.typeQuery(page, typed);
            await page.keyboard.press("Enter");
        }
        assert.deepEqual(await page.evaluate(() => Vorquel.page.clips().map((r) => Vorquel.catalog.name(r))), [
            "SendMessage",
            "RtlMoveMemory",
            "RECT",
        ]);
    });
});

describe("the page built from a hostile store", () => {
    it("shows every name and text as text and runs none of it", async () => {
        // Each name begins with a letter, as the conversion takes only names
        // that begin as a Basic identifier can; a store made by hand may hold
        // anything, and what follows the letter is what the page must not run.
        const built = t.buildSite(path.join(t.fixtures, "hostile.txt"));
        const page = await open(built.site);
        const hostile = [
            ["#関数/", "x<script>window.hacked=1</script>"],
            ["#関数/", 'x"><img/src=x/onerror=window.hacked=1>'],
            ["#関数/", "x${window.hacked=1}"],
            ["#定数/", "x</script>"],
            ["#型/", "x<svg/onload=window.hacked=1>"],
        ].map(([category, name]) => [category + encodeURIComponent(name), name]);
        for (const [hash, name] of hostile) {
            await t.setHash(page, hash);
            const selected = await page.$eval("#names", (e) =>
                document.getElementById(e.getAttribute("aria-activedescendant")).textContent
            );
            assert.equal(selected, name);
            const previewed = await page.$eval("#preview", (e) => e.textContent);
            assert.ok(previewed.includes(name), previewed);
            await page.click("#add");
        }
        await t.typeQuery(page, "<");
        assert.ok((await t.shownNames(page)).length >= 4);
        assert.equal(await page.evaluate(() => window.hacked), undefined);
        assert.equal(await page.$$eval("img, svg, iframe, b", (e) => e.length), 0);
        assert.equal(await page.$$eval("script", (s) => s.filter((e) => !e.src).length), 0);
    });
});

describe("the page built from a store of long chains", () => {
    it("previews a chain far deeper than the script stack as vorquel-cli shows it", async () => {
        // Each constant uses the one before it, each type the one before
        // it: the copy of the last brings the whole chain, first link first.
        const links = 30000;
        const parts = ["Public Const C0 = 1\r\nType T0\r\n\tx As Long\r\nEnd Type\r\n"];
        for (let i = 1; i < links; i++)
            parts.push(`Public Const C${i} = C${i - 1} + 1\r\nType T${i}\r\n\tx As T${i - 1}\r\nEnd Type\r\n`);
        const source = path.join(t.temporaryFolder(), "chains.txt");
        fs.writeFileSync(source, parts.join(""));
        const built = t.buildSite(source);
        const page = await open(built.site);
        await chooseOptions(page, "stored", true);
        for (const [hash, name] of [
            ["#定数/C" + (links - 1), "C" + (links - 1)],
            ["#型/T" + (links - 1), "T" + (links - 1)],
        ]) {
            await t.setHash(page, hash);
            const previewed = await page.$eval("#preview", (e) => e.textContent);
            const expected = shown(built.store, { names: [name], scope: "stored", withTypes: true });
            assert.ok(expected.startsWith(name.startsWith("C") ? "Public Const C0 = 1\r\n" : "Type T0\r\n"));
            assert.ok(previewed === expected, previewed.slice(0, 200));
        }
    });
});

describe("the page built from the shipped declaration file", { skip: !process.env.VORQUEL_SHIPPED_FILE }, () => {
    it("finds and copies as vorquel-cli does", async () => {
        const built = t.buildSite(process.env.VORQUEL_SHIPPED_FILE);
        const page = await open(built.site);
        for (const q of [
            { query: "getwindowrect", category: -1, inText: false },
            { query: "ＣＬＩＰＢＯＡＲＤ", category: 1, inText: false },
            { query: "As RECT", category: -1, inText: true },
            { query: "sendmessage", category: -1, inText: false },
            { query: "SendMessageA", category: -1, inText: false },
            { query: " rtlmovememory ", category: -1, inText: false },
        ])
            assert.deepEqual(
                await findOnPage(page, q.query, q.category, q.inText),
                searchLines(built.store, q.query, [
                    ...(q.category >= 0 ? ["--category", String(q.category)] : []),
                    ...(q.inText ? ["--text"] : []),
                ]),
                JSON.stringify(q)
            );
        const c = { names: ["GetWindowPlacement"], picks: ["#関数/GetWindowPlacement"], scope: "private", withTypes: true };
        await addPicks(page, c.picks);
        await chooseOptions(page, c.scope, c.withTypes);
        await page.click("#copy");
        await page.waitForFunction(() => document.getElementById("note").textContent.includes("ｺﾋﾟｰしました"));
        assert.equal(await clipboardText(page), shown(built.store, { ...c, names: c.names }));
    });
});
