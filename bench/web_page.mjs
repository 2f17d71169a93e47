// The page's figures: Chromium's CPU while the page rests in the menu and
// in the editor, against an empty page; the bytes a first load of the page
// takes over the wire from the page's server; and the time from navigation
// to the program's first input wait,
// as it is and with Chromium's CPU throttled 4x (a mid-range phone).
//   node bench/web_page.mjs [PAGE_FOLDER] [SECONDS] [RUNS]
// Needs the page built (scripts/setup web-build) and tests/web's packages.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

import { missing, openPage, startBrowser, startPersistentContext, startServer } from "../tests/web/browser.mjs";

// The CPU the figures were taken on, as /proc/cpuinfo names it.
function cpuName() {
  let info = "";
  try {
    info = readFileSync("/proc/cpuinfo", "utf8");
  } catch {
    return "an unknown CPU";
  }
  const field = (key) => (info.match(new RegExp(`^${key}\\s*: (.*)$`, "m")) || [])[1] || "?";
  return `${field("model name")} (family ${field("cpu family")}, model ${field("model")})`;
}

const pageFolder = resolve(process.argv[2] || "build/web");
const seconds = Number(process.argv[3] || 10);
const runs = Number(process.argv[4] || 3);
const settleMs = 3000;
const lacking = missing(pageFolder);
if (lacking) {
  console.error(`cannot measure: ${lacking}`);
  process.exit(1);
}
const TICKS = Number(execFileSync("getconf", ["CLK_TCK"]).toString());

// The CPU ticks (user and system) of all the descendants of a process:
// Chromium's processes are this script's.
function treeTicks(root) {
  const parent = new Map(), ticks = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === root) {
        sum += t;
        break;
      }
    }
  }
  return sum;
}

const { server, url } = await startServer(pageFolder);

// One browser for each figure, so that no other page's work counts.
async function restingCpu(prepare) {
  const browser = await startBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await prepare(page);
    await page.waitForTimeout(settleMs);
    const pid = process.pid;
    const before = treeTicks(pid), start = process.hrtime.bigint();
    await new Promise((done) => setTimeout(done, seconds * 1000));
    const after = treeTicks(pid), elapsed = Number(process.hrtime.bigint() - start) / 1e9;
    return (100 * (after - before)) / TICKS / elapsed;
  } finally {
    await browser.close();
  }
}

// Each figure a few times, interleaved, so that a change in the machine's
// load touches all three alike.
const figures = { empty: [], menu: [], editor: [] };
for (let i = 0; i < runs; ++i) {
  figures.empty.push(await restingCpu((page) => page.setContent("<!DOCTYPE html><title>empty</title>")));
  figures.menu.push(await restingCpu((page) => openPage(page, url)));
  figures.editor.push(await restingCpu(async (page) => {
    await openPage(page, url);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.vellumark.passes > 2);
  }));
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// What the browser downloads on a first visit, counted at the server as
// it goes over the wire (each answer's headers and body, in the coding the
// server chose): the page's files, the service worker and its own fetches,
// and the manifest and icon the browser fetches to check whether the page
// can be installed, each as often as it was sent. A profile of its own, as
// a user's is, where that check is made.
const sizes = new Map();
const countSent = (request, response) => {
  const socket = request.socket;
  const before = socket.bytesWritten;
  response.on("finish", () => {
    const path = new URL(request.url, url).pathname;
    const sent = sizes.get(path) || { count: 0, bytes: 0, coding: "", gzipped: 0 };
    sent.count += 1;
    if (response.statusCode === 200 && request.method === "GET") {
      const file = join(pageFolder, path.endsWith("/") ? path + "index.html" : path);
      sent.gzipped += gzipSync(readFileSync(file), { level: 9 }).length;
    }
    sent.bytes += socket.bytesWritten + socket.writableLength - before;
    // The server writes its headers whole (writeHead), so they are read back
    // from the head it sent.
    const coding = /\r\ncontent-encoding: *([^\r]*)/i.exec(response._header || "");
    sent.coding = `${response.statusCode} ${coding ? coding[1] : "identity"}`;
    sizes.set(path, sent);
  });
};
server.on("request", countSent);
const profile = mkdtempSync(join(tmpdir(), "vellumark-profile-"));
const firstVisit = await startPersistentContext(profile);
const visitor = await firstVisit.newPage();
await openPage(visitor, url);
await visitor.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 })
  .catch(() => console.log("no service worker took charge of the page"));
await (await firstVisit.newCDPSession(visitor)).send("Page.getInstallabilityErrors");
await visitor.waitForTimeout(1000);
await firstVisit.close();
rmSync(profile, { recursive: true, force: true });
server.off("request", countSent);

// The first input wait, over a few loads.
const browser = await startBrowser();
const page = await browser.newPage();
// What any page costs before its first script runs, from a page that has
// nothing but that script.
const blank = mkdtempSync(join(tmpdir(), "vellumark-blank-"));
writeFileSync(join(blank, "index.html"),
              "<!DOCTYPE html><title>blank</title><script>window.t = performance.now()</script>");
const blankServer = await startServer(blank);
const cdp = await page.context().newCDPSession(page);
const starts = {};
for (const rate of [1, 4]) {
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  const waits = [], blanks = [];
  for (let i = 0; i < 10; ++i) {
    await openPage(page, url);
    waits.push(await page.evaluate(() => window.vellumark.readyAt));
  }
  for (let i = 0; i < 10; ++i) {
    await page.goto(blankServer.url);
    blanks.push(await page.evaluate(() => window.t));
  }
  starts[rate] = { waits, blanks };
}
await browser.close();
server.close();
blankServer.server.close();
rmSync(blank, { recursive: true, force: true });

const fmt = (v) => v.toFixed(2);
const signed = (v) => (v <= -0.005 ? "" : "+") + fmt(Math.abs(v) < 0.005 ? 0 : v);
console.log(`load average at the end: ${loadavg().map((v) => v.toFixed(1)).join(" ")}`);
console.log(`on ${cpuName()}`);
console.log(`idle CPU, ${runs} runs of ${seconds} s, % of one core summed over Chromium's processes:`);
for (const [name, list] of Object.entries(figures))
  console.log(`  ${name.padEnd(6)} median ${fmt(median(list))}` +
              (name === "empty" ? "" : ` (${signed(median(list) - median(figures.empty))} above empty)`) +
              `; runs ${list.map(fmt).join(", ")}`);
console.log("  target: at most +0.50 above the empty page");
console.log("transfer of a first visit, over the wire (and each file gzipped at level 9, as often as sent):");
let total = 0, gzipped = 0;
for (const [path, sent] of [...sizes].sort()) {
  console.log(`  ${path.padEnd(22)} ${String(sent.bytes).padStart(7)} bytes, ${sent.coding}; gzipped ${sent.gzipped}` +
              (sent.count > 1 ? `, sent ${sent.count} times` : ""));
  total += sent.bytes;
  gzipped += sent.gzipped;
}
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
console.log(`  total ${total} bytes (${kb(total)}); gzipped ${gzipped} bytes (${kb(gzipped)}); target at most 64 KB`);
const spread = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  return `first ${fmt(list[0])} ms, median ${fmt(sorted[5])} ms, min ${fmt(sorted[0])}, max ${fmt(sorted[9])}`;
};
for (const [rate, { waits, blanks }] of Object.entries(starts)) {
  const cpu = rate === "1" ? "CPU as it is" : `CPU throttled ${rate}x`;
  const target = rate === "1" ? "under 150 ms" : "at most 100 ms";
  console.log(`${cpu}: navigation to the first input wait, 10 loads: ${spread(waits)}; target ${target}`);
  console.log(`  for comparison, navigation to the only script of a blank page: ${spread(blanks)}`);
}
