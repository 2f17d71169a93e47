// The page's server's answers: regular files inside one folder, streamed,
// in the smallest coding the client takes, with validators and ranges.
import { STATUS_CODES } from "node:http";
import { constants } from "node:fs";
import { open, realpath, stat } from "node:fs/promises";
import { extname, join, sep } from "node:path";
import { pipeline } from "node:stream/promises";

import { byteRange, codingWeight, matchesEtag, notModifiedSince, rangeStillValid } from "./http_fields.mjs";

export const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/vnd.microsoft.icon",
  ".gz": "application/gzip",
};

// The codings sent where the build left a compressed copy beside the file
// (FILE.br, FILE.gz), best first.
const CODINGS = [
  { coding: "br", suffix: ".br" },
  { coding: "gzip", suffix: ".gz" },
];

// The longest path served: the page's own are a few bytes.
const MAX_PATH = 1024;
// The largest file served: far above any page's, and a bound on how long
// one request can keep a connection busy.
export const MAX_FILE = 4 * 1024 ** 3;

export function fail(response, status, headers = {}) {
  if (response.headersSent || response.destroyed) return;
  const all = { "Content-Type": "text/plain; charset=utf-8", Connection: "close", ...headers };
  if (status === 405) all.Allow = "GET, HEAD";
  response.writeHead(status, all).end(`${status} ${STATUS_CODES[status]}\n`);
}

// The path a request names, decoded, or the error status to answer with.
// The target is a path (origin form), or a whole URL as sent to a proxy; it
// is never taken apart as a URL relative to a host, which would read
// `//x/index.html` as the host x.
function requestPath(request) {
  if (request.method !== "GET" && request.method !== "HEAD") return { status: 405 };
  if (request.url.length > MAX_PATH) return { status: 414 };
  let target = request.url;
  if (!target.startsWith("/")) {
    const absolute = /^https?:\/\/[^/?#]*(.*)$/is.exec(target);
    if (!absolute) return { status: 400 };
    target = absolute[1].startsWith("/") ? absolute[1] : "/" + absolute[1];
  }
  let path;
  try {
    path = decodeURIComponent(target.replace(/[?#].*$/s, ""));
  } catch {
    return { status: 400 };
  }
  if (path.includes("\0")) return { status: 400 };
  return { path: path.endsWith("/") ? path + "index.html" : path };
}

const inside = (root, path) => path === root || path.startsWith(root + sep);

// The regular file a path names inside the (resolved) root, its links
// followed, or the status to answer with. Nothing is opened here: a named
// pipe or a device is refused from its status alone.
async function regularFile(root, path) {
  const file = join(root, path);
  if (!inside(root, file)) return { status: 403 };
  let real, stats;
  try {
    real = await realpath(file);
    stats = await stat(real);
  } catch (error) {
    return { status: error.code === "EACCES" ? 403 : 404 };
  }
  if (!inside(root, real)) return { status: 403 };
  if (!stats.isFile()) return { status: 404 };
  if (stats.size > MAX_FILE) return { status: 403 };
  return { real, stats };
}

// The copy to send: the best compressed one the client takes, where it is
// no older than the file itself, else the file.
async function chosenCopy(root, path, file, acceptEncoding) {
  const taken = CODINGS.filter(({ coding }) => codingWeight(acceptEncoding, coding) > 0).sort(
    (a, b) => codingWeight(acceptEncoding, b.coding) - codingWeight(acceptEncoding, a.coding));
  for (const { coding, suffix } of taken) {
    const copy = await regularFile(root, path + suffix);
    if (copy.real && copy.stats.mtimeMs >= file.stats.mtimeMs) return { ...copy, coding };
  }
  return { ...file, coding: null };
}

// Opens the file found without blocking (a file swapped for a pipe since
// its status was read opens at once) and keeps it only where it is still
// that file: nothing put in its place or in the path meanwhile is served.
async function openRegular({ real, stats: found }) {
  const handle = await open(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
  const stats = await handle.stat();
  if (stats.isFile() && stats.size <= MAX_FILE && stats.ino === found.ino && stats.dev === found.dev)
    return { handle, stats };
  await handle.close();
  return {};
}

// The entity tag: the copy's size and time, with its coding, so that each
// copy of a file has its own.
const etagOf = (stats, coding) =>
  `"${stats.size.toString(36)}-${Math.floor(stats.mtimeMs).toString(36)}${coding ? "-" + coding : ""}"`;

// Whether the client's copy is current (If-None-Match first, as it outranks
// the date).
function notModified(headers, etag, mtime) {
  if (headers["if-none-match"] !== undefined) return matchesEtag(headers["if-none-match"], etag);
  return headers["if-modified-since"] !== undefined && notModifiedSince(headers["if-modified-since"], mtime);
}

async function answer(root, request, response) {
  const { path, status } = requestPath(request);
  if (status) return fail(response, status);
  const file = await regularFile(root, path);
  if (file.status) return fail(response, file.status);
  const copy = await chosenCopy(root, path, file, request.headers["accept-encoding"]);
  let opened;
  try {
    opened = await openRegular(copy);
  } catch (error) {
    return fail(response, error.code === "EACCES" ? 403 : 404);
  }
  const { handle, stats } = opened;
  if (!handle) return fail(response, 404);
  try {
    const etag = etagOf(stats, copy.coding);
    const lastModified = stats.mtime.toUTCString();
    // The files keep their names from one build to the next: a browser
    // keeps them, but asks each time whether they changed.
    const headers = {
      "Cache-Control": "no-cache",
      ETag: etag,
      "Last-Modified": lastModified,
      Vary: "Accept-Encoding",
    };
    if (notModified(request.headers, etag, stats.mtime)) {
      response.writeHead(304, headers).end();
      return;
    }
    Object.assign(headers, {
      "Content-Type": TYPES[extname(path)] || "application/octet-stream",
      "X-Content-Type-Options": "nosniff",
      "Accept-Ranges": "bytes",
    });
    if (copy.coding) headers["Content-Encoding"] = copy.coding;
    let range = rangeStillValid(request.headers["if-range"], etag, lastModified)
      ? byteRange(request.headers.range, stats.size)
      : null;
    if (range === "unsatisfiable")
      return fail(response, 416, { "Content-Range": `bytes */${stats.size}` });
    if (range) headers["Content-Range"] = `bytes ${range.start}-${range.end}/${stats.size}`;
    else range = { start: 0, end: stats.size - 1 };
    headers["Content-Length"] = range.end - range.start + 1;
    response.writeHead(headers["Content-Range"] ? 206 : 200, headers);
    if (request.method === "HEAD" || stats.size === 0) {
      response.end();
      return;
    }
    const stream = handle.createReadStream({ start: range.start, end: range.end, autoClose: false });
    // A client that hangs up ends the stream; the answer was its to drop.
    await pipeline(stream, response).catch(() => {});
  } finally {
    await handle.close();
  }
}

// Whatever a request holds, it gets an answer and the server goes on.
export function handler(root) {
  return async (request, response) => {
    try {
      await answer(root, request, response);
    } catch {
      fail(response, 500);
    }
  };
}
