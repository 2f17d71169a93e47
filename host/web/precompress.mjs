// Writes FILE.br and FILE.gz beside each file named, the copies the page's
// server sends to browsers that take those codings:
//   node precompress.mjs FILE...
// Each copy is written under a temporary name and renamed, so that a server
// running meanwhile never sends half of one.
import { execFileSync } from "node:child_process";
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { brotliCompressSync, constants } from "node:zlib";

const CODINGS = [
  [".br", (data) => brotliCompressSync(data, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  })],
  // gzip's own deflate makes the page's WebAssembly 1% smaller than zlib's.
  [".gz", (data) => execFileSync("gzip", ["-9", "-n", "-c"], { input: data, maxBuffer: 1 << 30 })],
];

const files = process.argv.slice(2);
if (!files.length) {
  console.error("usage: node precompress.mjs FILE...");
  process.exit(2);
}
for (const file of files) {
  const data = readFileSync(file);
  for (const [suffix, compress] of CODINGS) {
    writeFileSync(`${file}${suffix}.part`, compress(data));
    renameSync(`${file}${suffix}.part`, `${file}${suffix}`);
  }
}
