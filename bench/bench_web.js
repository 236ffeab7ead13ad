"use strict";
// The web page on a large store, in headless Chromium: how soon it answers
// after opening, how long each keystroke of a search takes, and how large
// the site is. Prints figures; sets no limits.
//   node bench/bench_web.js VORQUEL_CLI DECLARATION_FILE
// (the build's share/vorquel/declarations.txt is the file the page ships for).
const fs = require("node:fs");
const path = require("node:path");
const t = require("../tests/web/support");

async function main() {
    const [cliPath, source] = process.argv.slice(2);
    if (!cliPath || !source) {
        console.error("usage: node bench/bench_web.js VORQUEL_CLI DECLARATION_FILE");
        process.exit(2);
    }
    process.env.VORQUEL_CLI = path.resolve(cliPath);
    const started = Date.now();
    const built = t.buildSite(path.resolve(source), false);
    console.log(`store and site written in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    console.log(built.output.trim().split("\n")[1]);

    let bytes = 0;
    const walk = (dir) => {
        for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
            const p = path.join(dir, entry.name);
            if (entry.isDirectory()) walk(p);
            else bytes += fs.statSync(p).size;
        }
    };
    walk(built.site);
    console.log(`site size: ${(bytes / 1e6).toFixed(2)} MB`);

    const browser = await t.launch();
    try {
        const ready = [];
        for (let run = 0; run < 5; run++) {
            const page = await t.openSite(browser, built.site);
            ready.push(await page.evaluate(() => performance.getEntriesByName("vorquel-ready")[0].startTime));
            await page.close();
        }
        ready.sort((a, b) => a - b);
        console.log(`interactive after opening: median ${ready[2].toFixed(0)} ms, worst ${ready[4].toFixed(0)} ms (5 runs)`);

        const page = await t.openSite(browser, built.site);
        for (const inText of [false, true]) {
            const times = await page.evaluate(async (inText) => {
                const box = document.getElementById("find");
                const text = document.getElementById("in-text");
                if (text.checked !== inText) text.click();
                const measured = [];
                for (const query of ["getwindowrect", "wm_", "ｸﾘｯﾌﾟ", "s", "handle", "rect"]) {
                    box.value = "";
                    box.dispatchEvent(new Event("input"));
                    for (const ch of query) {
                        const t0 = performance.now();
                        box.value += ch;
                        box.dispatchEvent(new Event("input"));
                        // Style and layout of the new list belong to the keystroke.
                        void document.body.offsetHeight;
                        measured.push(performance.now() - t0);
                        await new Promise((resolve) => setTimeout(resolve, 0));
                    }
                }
                return measured;
            }, inText);
            times.sort((a, b) => a - b);
            const median = times[Math.floor(times.length / 2)];
            console.log(
                `per keystroke${inText ? " (宣言の中も探す)" : ""}: median ${median.toFixed(1)} ms, ` +
                    `worst ${times[times.length - 1].toFixed(1)} ms over ${times.length} keys`
            );
        }
        await page.close();
    } finally {
        await browser.close();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
