// The request header fields the page's server reads: the content codings a
// client takes, a byte range, and the validators of a conditional request.

// The weight a client's Accept-Encoding gives a coding: its own entry's q,
// else the one of "*", else 0 ("gzip;q=0.5, br" gives br 1, gzip 0.5).
export function codingWeight(header, coding) {
  if (!header) return 0;
  let star = 0;
  for (const item of header.split(",")) {
    const [name, ...params] = item.split(";").map((part) => part.trim().toLowerCase());
    const q = params.find((param) => /^q\s*=/.test(param));
    const weight = q ? Number(q.slice(q.indexOf("=") + 1)) : 1;
    const valid = Number.isFinite(weight) && weight >= 0 && weight <= 1 ? weight : 0;
    if (name === coding || (coding === "gzip" && name === "x-gzip")) return valid;
    if (name === "*") star = valid;
  }
  return star;
}

// The bytes a Range header asks for out of `size`: {start, end} (end
// included), "unsatisfiable", or null to send the whole file (no range, a
// unit other than bytes, a malformed one, or several ranges, which a server
// may answer whole).
export function byteRange(header, size) {
  if (!header) return null;
  const found = /^\s*bytes\s*=\s*(\d*)\s*-\s*(\d*)\s*$/i.exec(header);
  if (!found || (found[1] === "" && found[2] === "")) return null;
  const [first, last] = [found[1], found[2]].map((digits) => (digits === "" ? null : Number(digits)));
  if (first === null) {
    // The last `last` bytes.
    if (last === 0 || size === 0) return "unsatisfiable";
    return { start: Math.max(0, size - last), end: size - 1 };
  }
  if (last !== null && last < first) return null;
  if (first >= size) return "unsatisfiable";
  return { start: first, end: last === null ? size - 1 : Math.min(last, size - 1) };
}

// Whether If-None-Match names the entity tag (weak comparison, as for GET).
export function matchesEtag(header, etag) {
  if (header.trim() === "*") return true;
  const plain = (tag) => tag.trim().replace(/^W\//, "");
  return header.split(",").some((tag) => plain(tag) === plain(etag));
}

// Whether a client's copy with this If-Modified-Since date is still current
// for a file last modified at `mtime` (HTTP dates have whole seconds).
export function notModifiedSince(header, mtime) {
  const since = Date.parse(header);
  return Number.isFinite(since) && Math.floor(mtime.getTime() / 1000) * 1000 <= since;
}

// Whether If-Range lets a range be sent: it must name this very
// representation, by its strong tag or its exact date.
export function rangeStillValid(header, etag, lastModified) {
  if (!header) return true;
  const value = header.trim();
  return value.startsWith('"') ? value === etag : value === lastModified;
}
