"use strict";
// The web page's copy with the types and constants it uses, on a chain of
// constants and one of types where each link uses the one before it: how
// long the page takes to compose the last link's copy. Prints figures;
// sets no limits (the goal: 100,000 links within a second).
//   node bench/bench_web_chain.js VORQUEL_CLI [LINKS]
const fs = require("node:fs");
const path = require("node:path");
const t = require("../tests/web/support");

async function main() {
    const [cliPath, linksArg] = process.argv.slice(2);
    if (!cliPath) {
        console.error("usage: node bench/bench_web_chain.js VORQUEL_CLI [LINKS]");
        process.exit(2);
    }
    process.env.VORQUEL_CLI = path.resolve(cliPath);
    const links = Number(linksArg || 100000);
    const parts = ["Public Const C0 = 1\r\nType T0\r\n\tx As Long\r\nEnd Type\r\n"];
    for (let i = 1; i < links; i++)
        parts.push(`Public Const C${i} = C${i - 1} + 1\r\nType T${i}\r\n\tx As T${i - 1}\r\nEnd Type\r\n`);
    const source = path.join(t.temporaryFolder(), "chains.txt");
    fs.writeFileSync(source, parts.join(""));
    const started = Date.now();
    const built = t.buildSite(source, false);
    console.log(`store and site of two chains of ${links} links written in ${((Date.now() - started) / 1000).toFixed(1)} s`);

    const browser = await t.launch();
    try {
        const page = await t.openSite(browser, built.site);
        for (const [category, name] of [
            [1, "C" + (links - 1)],
            [2, "T" + (links - 1)],
        ]) {
            const result = await page.evaluate(
                (category, name) => {
                    const r = Vorquel.catalog.find(category, name, 1);
                    const times = [];
                    let length = 0;
                    for (let run = 0; run < 5; run++) {
                        const t0 = performance.now();
                        length = Vorquel.composer.compose([r], "stored", true).length;
                        times.push(performance.now() - t0);
                    }
                    times.sort((a, b) => a - b);
                    return { median: times[2], worst: times[4], length };
                },
                category,
                name
            );
            console.log(
                `copy of ${name} with what it uses: median ${result.median.toFixed(0)} ms, worst ` +
                    `${result.worst.toFixed(0)} ms (5 runs), ${result.length} characters`
            );
        }
        if (page.problems.length > 0) console.log("problems on the page: " + page.problems.join("; "));
    } finally {
        await browser.close();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
