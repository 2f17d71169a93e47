// The functions that can be on the stack when the program waits in the
// page, for Asyncify to instrument and no others:
//   node asyncify_list.mjs MODULE.wat LIST.txt
// MODULE.wat is wasm-dis's text of the module linked without Asyncify, with
// its function names.
// A function can wait when it calls a waiting import (an EM_ASYNC_JS one),
// calls a function that can wait, or makes an indirect call of a type that
// some function in the table that can wait has. One name a line, as
// Emscripten's ASYNCIFY_ONLY takes them.
import { readFileSync, writeFileSync } from "node:fs";

const [input, output] = process.argv.slice(2);
const text = readFileSync(input, "latin1");

// Names in the text format escape bytes as \XX; the list wants them plain.
const plain = (name) =>
  Buffer.from(name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))),
              "latin1").toString("utf8");

function signature(header) {
  const params = [...header.matchAll(/\(param (?:\$\S+ )?([^)]+)\)/g)].map((m) => m[1]).join(" ");
  const results = [...header.matchAll(/\(result ([^)]+)\)/g)].map((m) => m[1]).join(" ");
  return `${params.trim().replace(/\s+/g, " ")} -> ${results.trim()}`;
}

const types = new Map();
for (const m of text.matchAll(/^ \(type (\$[^\s()]+) \(func(.*)\)\)$/gm)) types.set(m[1], signature(m[2]));

const waiting = new Set();
for (const m of text.matchAll(/^ \(import "[^"]*" "([^"]*)" \(func (\$[^\s()]+)/gm))
  if (m[1].startsWith("__asyncjs__")) waiting.add(m[2]);
if (waiting.size === 0) throw new Error("no waiting imports in the module");

// Each function's signature, direct callees and indirect call types.
const functions = new Map();
const starts = [...text.matchAll(/^ \(func (\$[^\s()]+)(.*)$/gm)];
for (const [i, m] of starts.entries()) {
  const body = text.slice(m.index, i + 1 < starts.length ? starts[i + 1].index : undefined);
  functions.set(m[1], {
    signature: signature(m[2]),
    calls: new Set([...body.matchAll(/\(call (\$[^\s()]+)/g)].map((c) => c[1])),
    indirect: new Set([...body.matchAll(/\(call_indirect (?:\$\S+ )?\(type (\$[^\s()]+)\)/g)].map((c) => types.get(c[1]))),
  });
}
const table = new Set();
for (const m of text.matchAll(/^ \(elem [^$]*(.*)\)$/gm))
  for (const name of m[1].split(" ")) if (name.startsWith("$")) table.add(name);

// Grows the set until nothing more can wait.
const waitingTypes = new Set();
for (let grew = true; grew; ) {
  grew = false;
  for (const name of table) if (waiting.has(name)) waitingTypes.add(functions.get(name).signature);
  for (const [name, f] of functions) {
    if (waiting.has(name)) continue;
    if ([...f.calls].some((c) => waiting.has(c)) || [...f.indirect].some((t) => waitingTypes.has(t))) {
      waiting.add(name);
      grew = true;
    }
  }
}
// Emscripten reads a '.' in a name as a blank; '*' matches anything.
const names = [...waiting]
  .filter((name) => functions.has(name))
  .map((name) => plain(name.slice(1)).replaceAll(".", "*"));
if (!names.includes("main")) throw new Error("main cannot wait: the module is not the program's");
writeFileSync(output, names.sort().join("\n") + "\n");
