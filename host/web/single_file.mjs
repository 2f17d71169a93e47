// The page as one HTML file, for opening from the file system with no
// server: the style sheet, the scripts and the WebAssembly (as base64) put
// in place of the page's references to them.
//   node single_file.mjs PAGE_FOLDER OUT.html
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [folder, output] = process.argv.slice(2);
const read = (name) => readFileSync(join(folder, name), "utf8");

// A script's text may not hold "</script"; "<\/" is the same string in it.
const inlineScript = (code) => `<script>${code.replace(/<\/(script)/gi, "<\\/$1")}</script>`;

const wasm = readFileSync(join(folder, "vellumark.wasm")).toString("base64");
// The recording reader, fetched from a data: address.
const reader = readFileSync(join(folder, "vellumark-reader.wasm")).toString("base64");
function withReader(script) {
  const name = '"vellumark-reader.wasm"';
  if (!script.includes(name)) throw new Error(`vellumark.js lacks ${name}`);
  return script.replace(name, `"data:application/wasm;base64,${reader}"`);
}
// From file:// nothing installs: no manifest, no service worker.
const replacements = [
  ['<link rel="manifest" href="manifest.webmanifest">\n', () => ""],
  ['<link rel="preload" href="vellumark.wasm" as="fetch" type="application/wasm" crossorigin>\n',
   () => ""],
  ['<link rel="stylesheet" href="page.css">', () => `<style>${read("page.css")}</style>`],
  ['WebAssembly.compileStreaming(fetch("vellumark.wasm"))',
   () => `WebAssembly.compile(Uint8Array.from(atob("${wasm}"), (c) => c.charCodeAt(0)))`],
  ['<script src="vellumark.js"></script>', () => inlineScript(withReader(read("vellumark.js")))],
];
let html = read("index.html");
for (const [reference, text] of replacements) {
  const at = html.indexOf(reference);
  if (at < 0) throw new Error(`index.html lacks ${reference}`);
  html = html.slice(0, at) + text() + html.slice(at + reference.length);
}
writeFileSync(output, html);
