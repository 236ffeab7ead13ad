"use strict";
// What the web page's tests share: vorquel-cli to build stores and sites
// and to say what the page must show, and a headless Chromium that opens
// the site from disk and records every request and every console error.
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const chromiumPath = process.env.VORQUEL_CHROMIUM || "/usr/bin/chromium";
const fixtures = path.join(__dirname, "data");
const CategoryWords = ["functions", "constants", "types"];

const temporaries = [];
function temporaryFolder() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorquel-web-"));
    temporaries.push(dir);
    return dir;
}
process.on("exit", () => {
    for (const dir of temporaries) fs.rmSync(dir, { recursive: true, force: true });
});

function cli(args) {
    // Room for the copy of a long chain, which runs past the default megabyte.
    const r = spawnSync(process.env.VORQUEL_CLI, args, {
        encoding: "utf8",
        env: { ...process.env, LC_ALL: "C.UTF-8" },
        maxBuffer: 64 * 1024 * 1024,
    });
    return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

// A store converted from source (in every form the reader knows, when
// asked) and the site written from it.
function buildSite(source, allForms) {
    const dir = temporaryFolder();
    const store = path.join(dir, "store.mdb");
    const converted = cli(["convert", source, "--store", store, ...(allForms ? ["--all-forms"] : [])]);
    assert.equal(converted.status, 0, converted.stderr);
    const site = path.join(dir, "site");
    const written = cli(["web", site, "--store", store]);
    assert.equal(written.status, 0, written.stderr);
    return { store, site, index: path.join(site, "index.html"), output: written.stdout };
}

async function launch() {
    return puppeteer.launch({
        executablePath: chromiumPath,
        headless: true,
        args: [
            "--no-sandbox",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--user-data-dir=" + temporaryFolder(),
        ],
    });
}

// Lets the site's pages read and write the clipboard, as a user's click on
// a permission prompt would.
async function grantClipboard(browser) {
    const session = await browser.target().createCDPSession();
    await session.send("Browser.grantPermissions", {
        permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"],
    });
}

// Opens the site's page; the returned page carries what went wrong on it.
async function openSite(browser, site, options = {}) {
    const page = await browser.newPage();
    page.problems = [];
    page.requests = [];
    const folderUrl = "file://" + site + "/";
    page.on("request", (request) => {
        page.requests.push(request.url());
        if (!request.url().startsWith(folderUrl)) page.problems.push("request outside the folder: " + request.url());
    });
    page.on("requestfailed", (request) => page.problems.push("request failed: " + request.url()));
    page.on("console", (message) => {
        if (message.type() === "error" || message.type() === "warn")
            page.problems.push("console " + message.type() + ": " + message.text());
    });
    page.on("pageerror", (error) => page.problems.push("page error: " + error.message));
    if (options.withoutClipboardApi)
        await page.evaluateOnNewDocument(() => {
            delete Navigator.prototype.clipboard;
        });
    await page.goto(folderUrl + "index.html" + (options.hash || ""));
    await page.waitForSelector("body[data-ready=true]");
    return page;
}

// The name list as category word and name, and the alias a find matched
// where it did, from the page's own state: the lines of vorquel-cli search.
async function shownNames(page) {
    return page.evaluate(() => {
        const foundBy = Vorquel.page.foundBy();
        return Vorquel.page.view().map((r, i) => [Vorquel.catalog.categoryOf(r), Vorquel.catalog.name(r), foundBy[i]]);
    }).then((list) => list.map(([c, name, alias]) => CategoryWords[c] + "\t" + name + (alias ? "\t" + alias : "")));
}

async function typeQuery(page, query) {
    await page.click("#find", { clickCount: 3 });
    await page.keyboard.press("Backspace");
    if (query !== "") await page.type("#find", query);
}

async function setHash(page, hash) {
    await page.evaluate(async (h) => {
        location.hash = h;
        await new Promise((resolve) => setTimeout(resolve, 30));
    }, hash);
}

module.exports = {
    CategoryWords, buildSite, cli, fixtures, grantClipboard, launch, openSite, setHash, shownNames,
    temporaryFolder, typeQuery,
};
