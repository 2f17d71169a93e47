// The page's server attacked: each row starts the server as a user would
// (a process of its own, on a 127.0.0.1 port), makes its attack on a small
// folder of the test's own, and compares what it saw with what a sound
// server answers:
//   node server_attacks.mjs SERVE_SCRIPT
// Every wait is bounded, so that a server that blocks fails its row.
import { execFileSync, spawn } from "node:child_process";
import {
  mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, truncateSync, utimesSync, writeFileSync,
} from "node:fs";
import { request } from "node:http";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { slowRequest } from "./raw_http.mjs";

const [serveScript] = process.argv.slice(2).map((path) => resolve(path));
if (!serveScript) {
  console.error("usage: node server_attacks.mjs SERVE_SCRIPT");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));

// ---- the served folder -------------------------------------------------------------

const INDEX = "<!DOCTYPE html><title>the folder's page</title>\n";
const X_INDEX = "<!DOCTYPE html><title>the page in x</title>\n";
const SECRET = "a file outside the served folder\n";
// A script large enough for its compressed copies to be much smaller.
const PAGE_JS = Array.from({ length: 400 }, (_, i) => `const line${i} = "line ${i} of the script";\n`).join("");
const BIG = 2e9;
const HUGE = 5 * 1024 ** 3;

const work = mkdtempSync(join(tmpdir(), "vellumark-serve-"));
const site = join(work, "site");
mkdirSync(join(site, "x"), { recursive: true });
mkdirSync(join(work, "outside"));
writeFileSync(join(site, "index.html"), INDEX);
writeFileSync(join(site, "x", "index.html"), X_INDEX);
writeFileSync(join(site, "page.js"), PAGE_JS);
writeFileSync(join(work, "outside", "secret.txt"), SECRET);
for (const name of ["app.webmanifest", "icon.png", "notes.txt", "vellumark.wasm", "sw.js"])
  writeFileSync(join(site, name), name);
symlinkSync("../outside", join(site, "out"));
symlinkSync("../outside/secret.txt", join(site, "secret-link.txt"));
symlinkSync("index.html", join(site, "inner-link.html"));
symlinkSync("/dev/zero", join(site, "zero"));
execFileSync("mkfifo", [join(site, "pipe")]);
// Sparse: the disk holds next to nothing of them.
for (const [name, size] of [["big.bin", BIG], ["huge.bin", HUGE]]) {
  writeFileSync(join(site, name), "");
  truncateSync(join(site, name), size);
}
// The compressed copies, made as the page's build makes them; stale.js
// changes after its copies were made, which are then out of date.
const STALE_JS = "the script as it is now\n";
writeFileSync(join(site, "stale.js"), "the script as it was\n");
execFileSync(process.execPath,
             [join(here, "..", "..", "host", "web", "precompress.mjs"), join(site, "page.js"), join(site, "stale.js")]);
writeFileSync(join(site, "stale.js"), STALE_JS);
utimesSync(join(site, "stale.js"), new Date(), new Date(Date.now() + 60000));

// ---- the server and the requests --------------------------------------------------

const START_MS = 5000;

// Runs the server with `args`: {child, port} once it printed its address,
// or {child, exit, stdout, stderr} when it ended first or printed nothing in
// time (exit is then null).
function startServer(args) {
  const child = spawn(process.execPath, [serveScript, ...args], { stdio: ["ignore", "pipe", "pipe"] });
  let stdout = "", stderr = "";
  child.stdout.on("data", (chunk) => (stdout += chunk));
  child.stderr.on("data", (chunk) => (stderr += chunk));
  return new Promise((done) => {
    const timer = setTimeout(() => done({ child, exit: null, stdout, stderr }), START_MS);
    child.stdout.on("data", () => {
      const found = /at http:\/\/127\.0\.0\.1:(\d+)\//.exec(stdout);
      if (found) {
        clearTimeout(timer);
        done({ child, port: Number(found[1]), stdout });
      }
    });
    child.on("close", (code) => {
      clearTimeout(timer);
      done({ child, exit: code, stdout, stderr });
    });
  });
}

async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((done) => child.on("exit", done));
  child.kill("SIGKILL");
  await ended;
}

// The most memory the process has had, in MB.
function peakRssMb(pid) {
  const status = readFileSync(`/proc/${pid}/status`, "latin1");
  return Number(/^VmHWM:\s+(\d+) kB/m.exec(status)[1]) / 1024;
}

const KEEP = 1 << 20;

// One GET (or `method`) on its own connection: {status, headers, body, bytes},
// the body decoded from its Content-Encoding and kept up to KEEP bytes;
// {status: null} when no whole answer came in `timeoutMs`.
function ask(port, path, { headers = {}, method = "GET", timeoutMs = 3000 } = {}) {
  return new Promise((done) => {
    const sent = Object.fromEntries(Object.entries(headers).filter(([, value]) => value !== undefined));
    const call = request({ host: "127.0.0.1", port, path, method, headers: sent, agent: false,
                           signal: AbortSignal.timeout(timeoutMs) }, (response) => {
      const chunks = [];
      let bytes = 0;
      response.on("data", (chunk) => {
        bytes += chunk.length;
        if (bytes <= KEEP) chunks.push(chunk);
      });
      response.on("end", () => {
        let body = Buffer.concat(chunks);
        const coding = response.headers["content-encoding"];
        try {
          if (coding === "gzip") body = gunzipSync(body);
          if (coding === "br") body = brotliDecompressSync(body);
        } catch (error) {
          body = Buffer.from(`(a body that does not decode as ${coding}: ${error.message})`);
        }
        done({ status: response.statusCode, headers: response.headers, body: body.toString("latin1"), bytes });
      });
      response.on("error", () => done({ status: null }));
    });
    call.on("error", () => done({ status: null }));
    call.end();
  });
}

// ---- the rows ------------------------------------------------------------------------

// An attack made of requests to a server started with `args`, one after
// the other, each given the answers before it, or all at once; it sees
// their answers and the server's peak memory.
const requests = (list, { args = [site, "0"], atOnce = false } = {}) => async () => {
  const started = await startServer(args);
  if (!started.port) {
    await stop(started.child);
    return { start: `no address printed: exit ${started.exit}, ${JSON.stringify(started.stderr)}` };
  }
  try {
    const answers = atOnce ? await Promise.all(list.map(([path, options]) => ask(started.port, path, options))) : [];
    for (const next of atOnce ? [] : list) {
      const [path, options] = typeof next === "function" ? next(answers) : next;
      answers.push(await ask(started.port, path, options));
    }
    return { answers, peakRssMb: peakRssMb(started.child.pid) };
  } finally {
    await stop(started.child);
  }
};

// An attack on the start itself: its exit status and what it printed.
const start = (args) => async () => {
  const { child, exit, stdout, stderr } = await startServer(args);
  await stop(child);
  return { exit, stdout, stderr: stderr ?? "" };
};

const accepting = (coding) => ["/page.js", { headers: { "Accept-Encoding": coding } }];
const file = (status, body, headers = {}) => ({ status, body, headers });
const refused = (status) => ({ status });
const usage = "usage: node serve.mjs \\[--port PORT\\] \\[--host ADDRESS\\] FOLDER \\[PORT\\]\n";

// A port that something else holds while its row runs.
const taken = createServer();
await new Promise((done) => taken.listen(0, "127.0.0.1", done));
const takenPort = taken.address().port;

const ROWS = [
  ["four GETs of a named pipe and one of a folder, then the page",
   requests([["/pipe"], ["/pipe"], ["/pipe"], ["/pipe"], ["/x"], ["/"]]),
   { answers: [refused(404), refused(404), refused(404), refused(404), refused(404), file(200, INDEX)] }],
  ["a link to /dev/zero, then the page",
   requests([["/zero"], ["/"]]),
   { answers: [refused(403), file(200, INDEX)], peakRssMb: 200 }],
  ["links out of the folder (to a folder and to a file) and a link inside it",
   requests([["/out/secret.txt"], ["/secret-link.txt"], ["/inner-link.html"]]),
   { answers: [refused(403), refused(403), file(200, INDEX)] }],
  ["//x/index.html and //x/, paths in the folder x and not a host x",
   requests([["//x/index.html"], ["//x/"]]),
   { answers: [file(200, X_INDEX), file(200, X_INDEX)] }],
  ["three GETs at once of a sparse 2 GB file, streamed in bounded memory",
   requests(Array(3).fill(["/big.bin", { timeoutMs: 60000 }]), { atOnce: true }),
   { answers: Array(3).fill({ status: 200, bytes: BIG, headers: { "content-length": String(BIG) } }),
     peakRssMb: 200 }],
  ["a sparse 5 GB file, over the server's limit",
   requests([["/huge.bin"]]),
   { answers: [refused(403)] }],
  ["gzip negotiation: the coding only where accepted, the body decoding to the file",
   requests([accepting("gzip, deflate"), accepting("gzip, deflate, br, zstd"), ["/page.js"],
             accepting("gzip;q=0, br;q=0"), accepting("identity"), accepting("br;q=0.5, gzip"),
             ["/stale.js", { headers: { "Accept-Encoding": "gzip, br" } }]]),
   { answers: [...["gzip", "br", null, null, null, "gzip"].map((coding) =>
       file(200, PAGE_JS, { "content-encoding": coding, vary: /accept-encoding/i })),
               file(200, STALE_JS, { "content-encoding": null })] }],
  ["ranges: a slice, the last bytes, one past the end, one of a copy that changed",
   requests([["/page.js", { headers: { Range: "bytes=100-199" } }],
             ["/page.js", { headers: { Range: "bytes=-10" } }],
             ["/page.js", { headers: { Range: `bytes=${PAGE_JS.length}-` } }],
             ["/page.js", { headers: { Range: "bytes=0-9", "If-Range": '"an older tag"' } }]]),
   { answers: [file(206, PAGE_JS.slice(100, 200), { "content-range": `bytes 100-199/${PAGE_JS.length}` }),
               file(206, PAGE_JS.slice(-10), { "accept-ranges": "bytes" }),
               { status: 416, headers: { "content-range": `bytes */${PAGE_JS.length}` } },
               file(200, PAGE_JS, { "content-range": null })] }],
  ["a browser's revalidation, by entity tag and by date",
   requests([["/page.js"],
             (before) => ["/page.js", { headers: { "If-None-Match": before[0].headers?.etag } }],
             (before) => ["/page.js", { headers: { "If-Modified-Since": before[0].headers?.["last-modified"] } }]]),
   { answers: [file(200, PAGE_JS, { "cache-control": "no-cache", etag: /^"/ }),
               { status: 304, body: "" }, { status: 304, body: "" }] }],
  ["the content types of the page, its manifest and its service worker",
   requests([["/app.webmanifest"], ["/icon.png"], ["/notes.txt"], ["/vellumark.wasm"], ["/sw.js"]]),
   { answers: [
     file(200, "app.webmanifest", { "content-type": "application/manifest+json" }),
     file(200, "icon.png", { "content-type": "image/png" }),
     file(200, "notes.txt", { "content-type": "text/plain; charset=utf-8" }),
     file(200, "vellumark.wasm", { "content-type": "application/wasm" }),
     file(200, "sw.js", { "content-type": "text/javascript; charset=utf-8" })] }],
  ["a client that sends its request a byte at a time, and one that sends nothing",
   async () => {
     const started = await startServer([site, "0"]);
     if (!started.port) return { start: `no address printed: exit ${started.exit}` };
     try {
       const slow = Buffer.from("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + "a".repeat(200));
       const answers = await Promise.all([slowRequest(started.port, slow), slowRequest(started.port, Buffer.alloc(0))]);
       return { answers: answers.map(({ status, ms }) => ({ status, withinMs: ms })) };
     } finally {
       await stop(started.child);
     }
   },
   { answers: [{ status: 408, withinMs: 15000 }, { status: 408, withinMs: 15000 }] }],
  ["--host 127.0.0.1 --port 0: the address printed, and the page there",
   requests([["/"]], { args: ["--host", "127.0.0.1", "--port", "0", site] }),
   { answers: [file(200, INDEX)] }],
  ...["abc", "99999", "-5"].map((port) => [
    `the port ${port}`, start([site, port]),
    { exit: 2, stdout: "", stderr: new RegExp(`^serve: bad port ${port}: [^\n]*\n${usage}$`) }]),
  ["--port -5", start(["--port", "-5", site]),
   { exit: 2, stdout: "", stderr: new RegExp(`^serve: bad port -5: [^\n]*\n${usage}$`) }],
  ["a port another program holds", start([site, String(takenPort)]),
   { exit: 2, stdout: "", stderr: new RegExp(`^serve: cannot listen on 127.0.0.1 port ${takenPort}: [^\n]*\n$`) }],
  ["a folder that does not exist", start([join(work, "none"), "0"]),
   { exit: 2, stdout: "", stderr: new RegExp(`^serve: no folder [^\n]*none\n${usage}$`) }],
  ["a file in place of the folder", start([join(site, "index.html"), "0"]),
   { exit: 2, stdout: "", stderr: new RegExp(`^serve: [^\n]*index.html is not a folder\n${usage}$`) }],
];

// ---- comparing -----------------------------------------------------------------------

const shown = (value) =>
  typeof value === "string" && value.length > 60 ? JSON.stringify(value.slice(0, 60)) + "..." : JSON.stringify(value);
const shownWant = (want) => (want instanceof RegExp ? String(want) : shown(want));
const matches = (got, want) =>
  want === null ? got === undefined : want instanceof RegExp ? want.test(got ?? "") : got === want;

// Where a body differs from the expected one: the first differing byte.
function bodyDifference(actual, expected) {
  if (actual === expected) return null;
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at]) ++at;
  return `body differs at byte ${at} of ${actual.length} (expected ${expected.length}): ` +
         `${shown(actual.slice(at, at + 30))}, expected ${shown(expected.slice(at, at + 30))}`;
}

// The differences between what a row saw and what it expects.
function differences(seen, expected, where = "") {
  if (seen.start) return [seen.start];
  const found = [];
  for (const [key, want] of Object.entries(expected)) {
    const got = seen?.[key];
    const name = `${where}${key}`;
    if (key === "answers") {
      want.forEach((answer, i) => found.push(...differences(got?.[i] ?? {}, answer, `answer ${i + 1}: `)));
    } else if (key === "headers") {
      for (const [header, value] of Object.entries(want)) {
        const actual = seen.headers?.[header];
        if (!matches(actual, value)) found.push(`${where}${header}: ${shown(actual ?? null)}, expected ${shownWant(value)}`);
      }
    } else if (key === "body") {
      const difference = got === undefined ? "no body" : bodyDifference(got, want);
      if (difference) found.push(`${where}${difference}`);
    } else if (key === "peakRssMb" || key === "withinMs") {
      if (!(got <= want)) found.push(`${name}: ${got === undefined ? "none" : got.toFixed(0)}, expected at most ${want}`);
    } else if (!matches(got, want)) {
      found.push(`${name}: ${shown(got ?? null)}, expected ${shownWant(want)}`);
    }
  }
  return found;
}

let failed = 0;
try {
  for (const [name, attack, expected] of ROWS) {
    const seen = await attack();
    const wrong = differences(seen, expected);
    const memory = seen.peakRssMb === undefined ? "" : ` (the server's peak RSS ${seen.peakRssMb.toFixed(0)} MB)`;
    console.log(`${wrong.length ? "FAIL" : "ok  "} ${name}${memory}`);
    for (const line of wrong) console.log(`       ${line}`);
    if (wrong.length) ++failed;
  }
} finally {
  taken.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(`${ROWS.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
