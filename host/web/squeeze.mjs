// The page's style sheet and HTML without their comments and indentation,
// for a smaller download: the same rules and the same elements.
//   node squeeze.mjs IN OUT
import { readFileSync, writeFileSync } from "node:fs";

const [input, output] = process.argv.slice(2);
let text = readFileSync(input, "utf8");
if (input.endsWith(".css")) {
  text = text
    .replace(/\/\*[\s\S]*?\*\//g, "")
    .replace(/\s+/g, " ")
    .replace(/ ?([{};,>]) ?/g, "$1")
    .replace(/: /g, ":")
    .replace(/;}/g, "}")
    .trim();
} else {
  // Line by line, so that a script's line comments end where they did.
  text = text
    .replace(/<!--[\s\S]*?-->\n?/g, "")
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line && !line.startsWith("//"))
    .join("\n") + "\n";
}
writeFileSync(output, text);
