// The program's page end to end in headless Chromium, each case checked
// against the headless harness given the same keys and mouse:
//   node web_e2e.mjs PAGE_FOLDER VELLUMARK DATA_FOLDER OUT_FOLDER
// On a picture mismatch the canvas and the harness's capture are saved as
// PNGs in OUT_FOLDER and the first differing pixel is printed.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { SKIP, missing, openPage, startBrowser, startServer, watchForErrors } from "./browser.mjs";
import { decodePng, encodePng } from "./png.mjs";

const [pageFolder, vellumark, dataFolder, outFolder] = process.argv.slice(2).map((p) => resolve(p));
if (!outFolder) {
  console.error("usage: node web_e2e.mjs PAGE_FOLDER VELLUMARK DATA_FOLDER OUT_FOLDER");
  process.exit(2);
}
const lacking = missing(pageFolder);
if (lacking) {
  console.log(`skipped: ${lacking}`);
  process.exit(SKIP);
}
mkdirSync(outFolder, { recursive: true });

// Code page 437 as Unicode, code 0 as a blank.
const CP437 =
  " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼" +
  " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂" +
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" +
  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
if ([...CP437].length !== 256) throw new Error("the code page table needs 256 characters");

// The harness's script names and the page's keys.
const KEYS = {
  enter: "Enter", esc: "Escape", up: "ArrowUp", down: "ArrowDown", home: "Home", end: "End",
  pgup: "PageUp", pgdn: "PageDown",
};

// ---- the harness ---------------------------------------------------------------

const work = mkdtempSync(join(tmpdir(), "vellumark-web-"));
symlinkSync(dataFolder, join(work, "DATA"));
let runs = 0;

// Runs a script with a terminal as standard output, as the page's program
// has its console (with a file there, DOS writes the menu's rule and the
// farewell notice into the file); gives the files its captures and exit
// dump wrote.
function harness(lines) {
  const name = `run${++runs}`;
  const base = join(work, name);
  writeFileSync(`${base}.script`, lines.map((l) => l.replaceAll("@", base)).join("\n") + "\n");
  const command = [vellumark, "--headless", "--script", `${base}.script`, "--exit-dump", `${base}-exit`]
    .map((word) => `'${word.replaceAll("'", "'\\''")}'`)
    .join(" ");
  execFileSync("script", ["-qec", command, "/dev/null"], { cwd: work, stdio: ["ignore", "ignore", "inherit"] });
  const file = (suffix) => readFileSync(join(work, name + suffix));
  return { capture: (i) => decodePng(file(`-${i}.png`)), exit: () => decodePng(file("-exit.png")), text: () => file("-exit.text") };
}

// The 25 rows of a text dump (character, attribute pairs) as the page's text
// screen gives them: Unicode, without trailing blanks.
function dumpLines(dump) {
  const chars = [...CP437];
  const lines = [];
  for (let row = 0; row < 25; ++row) {
    let line = "";
    for (let col = 0; col < 80; ++col) line += chars[dump[(row * 80 + col) * 2]];
    lines.push(line.replace(/ +$/, ""));
  }
  return lines;
}

// ---- the page ----------------------------------------------------------------------

async function canvasPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const bytes = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, base64: btoa(text) };
  });
  return { width, height, data: Buffer.from(base64, "base64") };
}

const vm = (page) => page.evaluate(() => ({ ...window.vellumark }));

// How long a wait may last: long enough for a machine with every core busy.
const WAIT_MS = 30000;

// Waits until `condition` (run in the page, given `arg`) holds; on a timeout
// says what it waited for and the page's state as it last was.
async function waitFor(page, what, condition, arg) {
  try {
    await page.waitForFunction(condition, arg, { timeout: WAIT_MS });
  } catch (error) {
    const last = await vm(page).catch(() => "unreadable");
    throw new Error(`timed out after ${WAIT_MS} ms waiting for ${what}; the page's state: ${JSON.stringify(last)}`);
  }
}

async function waitForPasses(page, more) {
  const start = (await vm(page)).passes;
  await waitFor(page, `${more} more passes than ${start}`, (n) => window.vellumark.passes >= n, start + more);
}

// A text screen of 9-dot cells against the harness's 8-dot capture: the
// first eight columns of every cell.
function textColumnsOf(canvas) {
  if (canvas.width !== 720) return canvas;
  const data = Buffer.alloc(640 * canvas.height * 4);
  for (let y = 0; y < canvas.height; ++y)
    for (let x = 0; x < 640; ++x) {
      const from = (y * 720 + Math.floor(x / 8) * 9 + (x % 8)) * 4;
      canvas.data.copy(data, (y * 640 + x) * 4, from, from + 4);
    }
  return { width: 640, height: canvas.height, data };
}

// null when equal, otherwise what differs.
function difference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `the canvas is ${actual.width}x${actual.height}, the harness's ${expected.width}x${expected.height}`;
  for (let i = 0; i < expected.data.length; i += 4)
    for (let c = 0; c < 3; ++c)
      if (actual.data[i + c] !== expected.data[i + c]) {
        const p = i / 4;
        const rgb = (d) => `(${d[i]}, ${d[i + 1]}, ${d[i + 2]})`;
        return `first difference at (${p % expected.width}, ${Math.floor(p / expected.width)}): ` +
          `page ${rgb(actual.data)}, harness ${rgb(expected.data)}`;
      }
  return null;
}

// Waits for the canvas to show the expected picture; on a timeout saves both.
async function expectPicture(page, expected, label, asText = false) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    let actual = await canvasPixels(page);
    if (asText) actual = textColumnsOf(actual);
    const diff = difference(actual, expected);
    if (!diff) return;
    if (Date.now() > deadline) {
      const base = join(outFolder, label.replace(/[^a-z0-9]+/gi, "-"));
      writeFileSync(`${base}-page.png`, encodePng(actual));
      writeFileSync(`${base}-harness.png`, encodePng(expected));
      throw new Error(`${label}: ${diff}; see ${base}-page.png and ${base}-harness.png`);
    }
    await page.waitForTimeout(100);
  }
}

// The page's position, in CSS pixels, of the point `within` (0..1) of the
// picture pixel (x, y) across and down.
async function pixelPosition(page, x, y, within) {
  const box = await page.locator("#screen").boundingBox();
  const size = await page.evaluate(() => {
    const c = document.getElementById("screen");
    return [c.width, c.height];
  });
  return [box.x + ((x + within) * box.width) / size[0], box.y + ((y + within) * box.height) / size[1]];
}

// ---- the cases -----------------------------------------------------------------------

const { server, url } = await startServer(pageFolder);
const browser = await startBrowser();
let passed = 0, failed = 0;

async function withPage(viewport, body) {
  const context = await browser.newContext(viewport);
  const page = await context.newPage();
  const problems = watchForErrors(page);
  try {
    await openPage(page, url);
    await body(page);
    if (problems.length) throw new Error(problems.join("; "));
  } finally {
    await context.close();
  }
}

async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok - ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAIL - ${name}: ${error.message}`);
  }
}

const VIEWPORTS = [
  { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 },
  { viewport: { width: 1500, height: 1013 }, deviceScaleFactor: 1.25 },
];

await check("the editor right after Enter equals the harness's capture", () =>
  withPage(VIEWPORTS[0], async (page) => {
    const run = harness(["key enter", "passes 2", "capture @-1.png", "key esc"]);
    await page.keyboard.press("Enter");
    await waitForPasses(page, 2);
    await expectPicture(page, run.capture(1), "editor after Enter");
  }));

// LOAD RAW of the PICTURE panel: the pointer starts at (100, 100). The host
// pointer goes near a corner of the pixel, where a rounding or a whole
// CSS pixel would name the next or the last one.
const BUTTON = { x: 49, y: 378 };
const WITHIN = [0.9, 0.1];
for (const [i, viewport] of VIEWPORTS.entries())
  await check(`a click on a button shows its handle and help line, at page size ${i + 1}`, () =>
    withPage(viewport, async (page) => {
      const run = harness([
        "key enter", "passes 2", `move ${BUTTON.x - 100} ${BUTTON.y - 100}`, "passes 2",
        "press left", "passes 2", "release left", "passes 2", "capture @-1.png", "key esc",
      ]);
      await page.keyboard.press("Enter");
      await waitForPasses(page, 2);
      const [x, y] = await pixelPosition(page, BUTTON.x, BUTTON.y, WITHIN[i]);
      await page.mouse.move(x, y, { steps: 5 });
      await waitForPasses(page, 2);
      await page.mouse.down();
      await page.mouse.up();
      await expectPicture(page, run.capture(1), `click at page size ${i + 1}`);
    }));

// Resting, the front end waits for input instead of running the program's
// polls back to back: a pass a second once nothing came for a second (a
// busy loop makes thousands).
await check("the editor at rest makes about a pass a second", () =>
  withPage(VIEWPORTS[0], async (page) => {
    await page.keyboard.press("Enter");
    await waitForPasses(page, 2);
    await page.waitForTimeout(1500);
    const before = (await vm(page)).passes;
    await page.waitForTimeout(3000);
    const made = (await vm(page)).passes - before;
    if (made > 8) throw new Error(`${made} passes in 3 s at rest`);
  }));

await check("Esc ends with status 0 and the harness's final text screen", () =>
  withPage(VIEWPORTS[0], async (page) => {
    const run = harness(["key enter", "passes 2", "key esc"]);
    await page.keyboard.press("Enter");
    await waitForPasses(page, 2);
    await page.keyboard.press("Escape");
    await waitFor(page, "the program's end", () => window.vellumark.status !== null);
    const { status } = await vm(page);
    if (status !== 0) throw new Error(`exit status ${status}`);
    const shown = (await page.locator("#text-screen").textContent()).split("\n").slice(0, 25);
    const expected = dumpLines(run.text());
    for (let row = 0; row < 25; ++row)
      if (shown[row] !== expected[row])
        throw new Error(`text row ${row}: page "${shown[row]}", harness "${expected[row]}"`);
    if (!expected.some((line) => line.includes("HASN'T been developed yet")))
      throw new Error("the harness's final screen lacks the farewell notice");
    await expectPicture(page, run.exit(), "final text screen", true);
    // Starting again runs the program anew, from the menu.
    const menu = harness(["capture @-1.png", "key esc"]).capture(1);
    await page.click("#restart");
    await waitFor(page, "the new start's first input wait", () => window.vellumark.ready && window.vellumark.status === null);
    await expectPicture(page, menu, "the menu after starting again", true);
    if (await page.locator("#end").isVisible()) throw new Error("the end's panel stays after a new start");
  }));

// A page where the canvas is 1280x960 CSS pixels: a picture pixel is 2 wide
// and 2.4 high, so each of the four moves of 18 CSS pixels down leaves half
// a mickey over, which the next move must carry. Browsers differ in whether
// the lock's change event comes before or after the first locked moves; the
// second order is made here by dispatching the event between the moves.
const TWO_TO_A_PIXEL = { viewport: { width: 1304, height: 1110 }, deviceScaleFactor: 1 };
const LOCK_ORDERS = [
  { name: "in the browser's order", movesBeforeChange: 0 },
  { name: "with the lock's change seen after the first move", movesBeforeChange: 1 },
];
for (const order of LOCK_ORDERS)
  await check(`a locked pointer ${order.name}: the locking click stays the page's, motion is one mickey a pixel, Esc ends`, () =>
    withPage(TWO_TO_A_PIXEL, async (page) => {
      const run = harness(["key enter", "passes 2", "move 40 30", "passes 2", "capture @-1.png", "key esc"]);
      await page.keyboard.press("Enter");
      await waitForPasses(page, 2);
      const box = await page.locator("#screen").boundingBox();
      if (box.width !== 1280) throw new Error(`the canvas is ${box.width} CSS pixels wide, not 1280`);
      await page.check("#lock");
      await page.mouse.click(box.x + 900, box.y + 300);
      await waitFor(page, "the pointer lock", () => document.pointerLockElement !== null);
      await page.evaluate(() => {
        window.movesSeen = 0;
        document.getElementById("screen").addEventListener("pointermove", () => ++window.movesSeen);
      });
      const step = (i) => page.mouse.move(box.x + 900 + 20 * i, box.y + 300 + 18 * i);
      for (let i = 1; i <= 4; ++i) {
        await step(i);
        if (i === order.movesBeforeChange) {
          await waitFor(page, `${i} locked moves`, (n) => window.movesSeen >= n, i);
          await page.evaluate(() => document.dispatchEvent(new Event("pointerlockchange")));
        }
      }
      await expectPicture(page, run.capture(1), `locked pointer moved ${order.name}`);
      await page.keyboard.press("Escape");
      await waitFor(page, "the program's end", () => window.vellumark.status !== null);
      const { status } = await vm(page);
      if (status !== 0) throw new Error(`exit status ${status} after Esc with the pointer locked`);
    }));

// Each list of menu keys, then Enter: the bar on the same card, then the
// same card's editor screen.
const MENU_CASES = [["down"], ["end"], ["pgup", "down"], ["home", "pgdn", "up"], ["up", "up"]];
for (const keys of MENU_CASES)
  await check(`the menu keys ${keys.join(" ")} choose the harness's card`, () =>
    withPage(VIEWPORTS[0], async (page) => {
      const run = harness([...keys.map((k) => `key ${k}`), "capture @-1.png", "key enter",
                           "passes 2", "capture @-2.png", "key esc"]);
      for (const k of keys) await page.keyboard.press(KEYS[k]);
      await expectPicture(page, run.capture(1), `menu after ${keys.join(" ")}`, true);
      await page.keyboard.press("Enter");
      await waitForPasses(page, 2);
      await expectPicture(page, run.capture(2), `editor after ${keys.join(" ")}`);
    }));

await browser.close();
server.close();
rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
