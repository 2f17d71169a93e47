// Writes the service worker into the page's folder with its cache named for
// the build: the program's version and a hash of the page's files.
//   node stamp_worker.mjs SW.js PAGE_FOLDER VERSION FILE...
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [source, folder, version, ...files] = process.argv.slice(2);
const hash = createHash("sha256");
for (const file of files) hash.update(file).update("\0").update(readFileSync(join(folder, file)));
const build = `${version}-${hash.digest("hex").slice(0, 12)}`;
const text = readFileSync(source, "utf8");
if (!text.includes("@BUILD@")) throw new Error(`${source} lacks @BUILD@`);
writeFileSync(join(folder, "sw.js"), text.replace("@BUILD@", build));
