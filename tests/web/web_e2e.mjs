// The program's page end to end in headless Chromium, each case checked
// against the headless harness given the same keys and mouse:
//   node web_e2e.mjs PAGE_FOLDER VELLUMARK DATA_FOLDER OUT_FOLDER
// On a picture mismatch the canvas and the harness's capture are saved as
// PNGs in OUT_FOLDER and the first differing pixel is printed.
// VELLUMARK_WEB_ONLY=TEXT runs only the cases whose names hold TEXT.
import { execFileSync, spawn } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { SKIP, missing, openPage, startBrowser, startPersistentContext, startServer, watchForErrors } from "./browser.mjs";
import { decodePng, encodePng } from "./png.mjs";
import { difference, dumpLines } from "./screens.mjs";
import { get, rawRequest } from "./raw_http.mjs";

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

// The harness's script names and the page's keys.
const KEYS = {
  enter: "Enter", esc: "Escape", up: "ArrowUp", down: "ArrowDown", home: "Home", end: "End",
  pgup: "PageUp", pgdn: "PageDown",
};

// ---- the harness ---------------------------------------------------------------

const work = mkdtempSync(join(tmpdir(), "vellumark-web-"));
symlinkSync(dataFolder, join(work, "DATA"));
let runs = 0;

// Runs a script in the harness (DOS's standard output goes to the PC's
// screen there, as in the page, whatever the harness's own output is);
// gives the files its captures and exit dump wrote.
function harness(lines) {
  const name = `run${++runs}`;
  const base = join(work, name);
  writeFileSync(`${base}.script`, lines.map((l) => l.replaceAll("@", base)).join("\n") + "\n");
  execFileSync(vellumark, ["--headless", "--script", `${base}.script`, "--exit-dump", `${base}-exit`],
               { cwd: work, stdio: ["ignore", "ignore", "inherit"] });
  const file = (suffix) => readFileSync(join(work, name + suffix));
  return { capture: (i) => decodePng(file(`-${i}.png`)), exit: () => decodePng(file("-exit.png")), text: () => file("-exit.text") };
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

// `prepare`, when given, gets the context before the page opens.
async function withPage(viewport, body, pageUrl = url, prepare = null) {
  const context = await browser.newContext(viewport);
  if (prepare) await prepare(context);
  const page = await context.newPage();
  const problems = watchForErrors(page);
  try {
    await openPage(page, pageUrl);
    await body(page);
    if (problems.length) throw new Error(problems.join("; "));
  } finally {
    await context.close();
  }
}

async function check(name, body) {
  if (process.env.VELLUMARK_WEB_ONLY && !name.includes(process.env.VELLUMARK_WEB_ONLY)) return;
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
// A pointer that hovered the picture before the lock must leave no target
// behind that the locked motion would be steered back to; it hovers on the
// program's own pointer (100, 100), so the picture expected stays the same.
const TWO_TO_A_PIXEL = { viewport: { width: 1304, height: 1110 }, deviceScaleFactor: 1 };
const LOCK_ORDERS = [
  { name: "in the browser's order", movesBeforeChange: 0 },
  { name: "with the lock's change seen after the first move", movesBeforeChange: 1 },
  { name: "after the pointer hovered the picture", movesBeforeChange: 0, hoverFirst: true },
];
for (const order of LOCK_ORDERS)
  await check(`a locked pointer ${order.name}: the locking click stays the page's, motion is one mickey a pixel, Esc ends`, () =>
    withPage(TWO_TO_A_PIXEL, async (page) => {
      const run = harness(["key enter", "passes 2", "move 40 30", "passes 2", "capture @-1.png", "key esc"]);
      await page.keyboard.press("Enter");
      await waitForPasses(page, 2);
      const box = await page.locator("#screen").boundingBox();
      if (box.width !== 1280) throw new Error(`the canvas is ${box.width} CSS pixels wide, not 1280`);
      if (order.hoverFirst) {
        await page.mouse.move(box.x + 100 * 2 + 1, box.y + 100 * 2.4 + 1.2);
        await waitForPasses(page, 2);
        // Ticked where the mouse is, so that it does not leave the picture.
        await page.evaluate(() => {
          const box = document.getElementById("lock");
          box.checked = true;
          box.dispatchEvent(new Event("change"));
        });
      } else await page.check("#lock");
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

// ---- on a phone ----------------------------------------------------------------

// A phone-sized touch screen as Chromium emulates one (a Pixel 7's CSS size).
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const ON_SCREEN_KEYS = ["ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown", "Enter", "Escape"];
const tapKey = (page, name) => page.tap(`#keys button[data-key="${KEYS[name]}"]`);

// Taps the on-screen Enter and waits for the editor's first passes.
async function tapIntoEditor(page) {
  await tapKey(page, "enter");
  await waitForPasses(page, 2);
}

await check("on a phone the on-screen keys are buttons under the picture, all on the screen", () =>
  withPage(PHONE, async (page) => {
    const keys = await page.$$eval("#keys button", (buttons) =>
      buttons.map((b) => ({ key: b.dataset.key, visible: b.getClientRects().length > 0 })));
    for (const code of ON_SCREEN_KEYS)
      if (!keys.some((k) => k.key === code && k.visible)) throw new Error(`no visible button for ${code}`);
    const picture = await page.locator("#screen").boundingBox();
    const panel = await page.locator("#keys").boundingBox();
    if (picture.y > 40 || panel.y < picture.y + picture.height || panel.y + panel.height > PHONE.viewport.height)
      throw new Error(`picture at ${picture.y}..${picture.y + picture.height}, keys at ` +
                      `${panel.y}..${panel.y + panel.height} of ${PHONE.viewport.height}`);
  }));

// Every menu key once, tapped: the bar on the harness's card, then its editor.
const TAPPED_MENU_KEYS = ["end", "up", "pgup", "down", "pgdn", "home", "down"];
await check("on a phone the on-screen keys choose the harness's card and start its editor", () =>
  withPage(PHONE, async (page) => {
    const run = harness([...TAPPED_MENU_KEYS.map((k) => `key ${k}`), "capture @-1.png", "key enter",
                         "passes 2", "capture @-2.png", "key esc"]);
    for (const k of TAPPED_MENU_KEYS) await tapKey(page, k);
    await expectPicture(page, run.capture(1), "menu after tapped keys", true);
    await tapIntoEditor(page);
    await expectPicture(page, run.capture(2), "editor after tapped keys");
  }));

await check("on a phone in the direct mode a tap on a button shows its handle and help line as the harness's click does", () =>
  withPage(PHONE, async (page) => {
    await page.check("#direct");
    const run = harness([
      "key enter", "passes 2", `move ${BUTTON.x - 100} ${BUTTON.y - 100}`, "passes 2",
      "press left", "passes 2", "release left", "passes 2", "capture @-1.png", "key esc",
    ]);
    await tapIntoEditor(page);
    const [x, y] = await pixelPosition(page, BUTTON.x, BUTTON.y, 0.5);
    await page.touchscreen.tap(x, y);
    await expectPicture(page, run.capture(1), "tap on a button");
  }));

// A finger put down where the pointer starts (in the zoom window, where the
// press picks the pencil), drawn to the button in five steps of 10 pixels
// left and 56 down and lifted: the pointer follows, the press held throughout.
const DRAG_STEPS = 5;
await check("on a phone in the direct mode a drag moves the pointer as the harness's held button does", () =>
  withPage(PHONE, async (page) => {
    await page.check("#direct");
    const step = [(BUTTON.x - 100) / DRAG_STEPS, (BUTTON.y - 100) / DRAG_STEPS].map(Math.round);
    const run = harness([
      "key enter", "passes 2", "press left", "passes 2",
      ...Array(DRAG_STEPS).fill([`move ${step[0]} ${step[1]}`, "passes 2"]).flat(),
      "release left", "passes 2", "capture @-1.png", "key esc",
    ]);
    await tapIntoEditor(page);
    const touch = await page.context().newCDPSession(page);
    const at = async (i) => pixelPosition(page, 100 + step[0] * i, 100 + step[1] * i, 0.5);
    const [x0, y0] = await at(0);
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: x0, y: y0 }] });
    // The press waits two passes for the pointer to settle, then two more.
    await waitForPasses(page, 4);
    for (let i = 1; i <= DRAG_STEPS; ++i) {
      const [x, y] = await at(i);
      await touch.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y }] });
      await waitForPasses(page, 2);
    }
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await expectPicture(page, run.capture(1), "drag to a button");
    const scrolled = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
    if (scrolled.join() !== "0,0,1") throw new Error(`the page moved under the drag: scroll and zoom ${scrolled}`);
  }));

await check("on a phone the on-screen Esc ends with status 0 and the farewell notice, Start again restarts", () =>
  withPage(PHONE, async (page) => {
    await tapIntoEditor(page);
    await tapKey(page, "esc");
    await waitFor(page, "the program's end", () => window.vellumark.status !== null);
    const { status } = await vm(page);
    if (status !== 0) throw new Error(`exit status ${status}`);
    const text = await page.locator("#text-screen").textContent();
    if (!text.includes("This program HASN'T been developed yet!"))
      throw new Error(`the final text screen lacks the farewell notice: ${JSON.stringify(text.slice(0, 200))}`);
    await page.tap("#restart");
    await waitFor(page, "the new start's first input wait", () => window.vellumark.ready && window.vellumark.status === null);
  }));

// ---- a phone in both orientations ---------------------------------------------

const ORIENTATIONS = [
  ["upright", PHONE],
  ["in landscape", { ...PHONE, viewport: { width: 915, height: 412 } }],
];
// The picture's least width: the whole width less 8 CSS pixels each side
// upright, the usual 540 across in landscape; keys a fingertip square.
const PICTURE_WIDTH = { upright: 396, "in landscape": 540 };
const TOUCH_TARGET = 44;

// null when the element is wholly on the screen and nothing covers its
// middle, otherwise where it is.
function shown(page, selector) {
  return page.evaluate((sel) => {
    const e = document.querySelector(sel);
    const b = e.getBoundingClientRect();
    if (!b.width || !b.height) return `${sel} is not shown`;
    if (b.left < 0 || b.top < 0 || b.right > innerWidth + 0.5 || b.bottom > innerHeight + 0.5)
      return `${sel} is at (${b.left}, ${b.top})..(${b.right}, ${b.bottom}), out of the ${innerWidth}x${innerHeight} screen`;
    const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
    if (!hit || !e.contains(hit)) return `${sel} is covered by ${hit ? hit.id || hit.tagName : "nothing"}`;
    return null;
  }, selector);
}

async function expectShown(page, selectors) {
  for (const selector of selectors) {
    const wrong = await shown(page, selector);
    if (wrong) throw new Error(wrong);
  }
  const [width, height, viewWidth, viewHeight] = await page.evaluate(() => [
    document.documentElement.scrollWidth, document.documentElement.scrollHeight, innerWidth, innerHeight]);
  if (width > viewWidth || height > viewHeight)
    throw new Error(`the page is ${width}x${height} in a ${viewWidth}x${viewHeight} screen: it scrolls`);
}

const KEY_SELECTORS = ON_SCREEN_KEYS.map((code) => `#keys button[data-key="${code}"]`);
const END_SELECTORS = ["#exit-status", "#restart", "#text-screen"];

async function tapToEnd(page) {
  await tapKey(page, "esc");
  await waitFor(page, "the program's end", () => window.vellumark.status !== null);
}

for (const [name, phone] of ORIENTATIONS)
  await check(`on a phone ${name} the picture is as large as the screen allows, the keys a fingertip square, nothing scrolls, and the end shows whole`, () =>
    withPage(phone, async (page) => {
      const picture = await page.locator("#screen").boundingBox();
      if (picture.width < PICTURE_WIDTH[name])
        throw new Error(`the picture is ${picture.width} CSS pixels wide, less than ${PICTURE_WIDTH[name]}`);
      for (const selector of KEY_SELECTORS) {
        const key = await page.locator(selector).boundingBox();
        if (key.width < TOUCH_TARGET || key.height < TOUCH_TARGET)
          throw new Error(`${selector} is ${key.width}x${key.height} CSS pixels`);
      }
      await expectShown(page, ["#screen", ...KEY_SELECTORS, "#fullscreen"]);
      await tapToEnd(page);
      await expectShown(page, END_SELECTORS);
      const text = await page.evaluate(() => {
        const e = document.getElementById("text-screen");
        return [e.scrollWidth, e.scrollHeight, e.clientWidth, e.clientHeight];
      });
      if (text[0] > text[2] || text[1] > text[3])
        throw new Error(`the text copy is ${text[0]}x${text[1]} in a box of ${text[2]}x${text[3]}: it scrolls`);
      const restart = await page.locator("#restart").boundingBox();
      if (restart.height < TOUCH_TARGET) throw new Error(`Start again is ${restart.height} CSS pixels high`);
    }));

// Fullscreen holds the whole page: the keys work in it, the end's controls
// show in it, and its button and Esc lead out. Without the Fullscreen API
// (as on an iPhone) the page fills the window in its place.
const NO_FULLSCREEN_API = (context) => context.addInitScript(() => {
  delete Element.prototype.requestFullscreen;
});
const FULLSCREENS = [["the browser's fullscreen", null], ["no Fullscreen API", NO_FULLSCREEN_API]];
for (const [name, phone] of ORIENTATIONS)
  for (const [kind, prepare] of FULLSCREENS)
    await check(`on a phone ${name} with ${kind}: the keys work in fullscreen, the end shows in it, Exit and Esc leave it`, () =>
      withPage(phone, async (page) => {
        const run = harness(["key enter", "passes 2", "capture @-1.png", "key esc"]);
        await page.tap("#fullscreen");
        if (!prepare) await waitFor(page, "the browser's fullscreen", () => document.fullscreenElement !== null);
        if (!prepare) await expectShown(page, ["#screen", ...KEY_SELECTORS, "#fullscreen"]);
        await waitFor(page, "the way out of fullscreen", () =>
          document.getElementById("fullscreen").textContent === "Exit fullscreen");
        await expectShown(page, ["#screen", ...KEY_SELECTORS, "#fullscreen"]);
        if (prepare && (await page.isVisible("#about"))) throw new Error("the page filling the window still shows the rest");
        await tapIntoEditor(page);
        await expectPicture(page, run.capture(1), `editor after Enter in fullscreen ${name}, ${kind}`);
        await tapToEnd(page);
        await expectShown(page, [...END_SELECTORS, "#fullscreen"]);
        await page.tap("#fullscreen");
        const left = () => !document.fullscreenElement && document.getElementById("fullscreen").textContent === "Fullscreen";
        await waitFor(page, "the end of fullscreen by its button", left);
        await page.tap("#fullscreen");
        await waitFor(page, "fullscreen again", () => document.getElementById("fullscreen").textContent === "Exit fullscreen");
        await page.keyboard.press("Escape");
        await waitFor(page, "the end of fullscreen by Esc", left);
      }, url, prepare));

// The menu by touch: a tap on a card's row moves the bar there, a tap on the
// bar picks the card. Cards 1 to 17 stand on text rows 3 to 19.
const MENU_TAPS = [[8, "key down", "key down", "key down"], [17, "key end"], [1, "key home"], [3, "key down", "key down"]];
const cardRow = async (page, card) => pixelPosition(page, 30 * 9, (2 + card) * 16 + 8, 0.5);
for (const [name, phone] of ORIENTATIONS)
  await check(`on a phone ${name} taps on the menu's rows move the bar as the harness's keys do, a tap on the bar picks the card`, () =>
    withPage(phone, async (page) => {
      const lines = [];
      MENU_TAPS.forEach(([, ...keys], i) => lines.push(...keys, `capture @-${i + 1}.png`));
      const run = harness([...lines, "key enter", "passes 2", "capture @-9.png", "key esc"]);
      for (const [i, [card]] of MENU_TAPS.entries()) {
        await page.touchscreen.tap(...(await cardRow(page, card)));
        await expectPicture(page, run.capture(i + 1), `menu after a tap on card ${card} ${name}`, true);
      }
      await page.touchscreen.tap(...(await cardRow(page, MENU_TAPS.at(-1)[0])));
      await waitForPasses(page, 2);
      await expectPicture(page, run.capture(9), `editor after a tap on the bar ${name}`);
    }));

// The touchpad, a phone's default: a drag from far away moves the pointer
// by the finger's motion (the finger ends nowhere near the button), then a
// tap elsewhere clicks where the pointer is.
async function touchAt(touch, type, [x, y] = [0, 0]) {
  await touch.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
}
for (const [name, phone] of ORIENTATIONS)
  await check(`on a phone ${name} the touchpad is the default: a drag and a tap elsewhere click a button as the harness's move and click do`, () =>
    withPage(phone, async (page) => {
      const run = harness([
        "key enter", "passes 2", `move ${BUTTON.x - 100} ${BUTTON.y - 100}`, "passes 2",
        "press left", "passes 2", "release left", "passes 2", "capture @-1.png", "key esc",
      ]);
      if (!(await page.isChecked("#touchpad"))) throw new Error("the touchpad mode is not the phone's default");
      if (!(await page.isVisible("#touch"))) throw new Error("the page does not show the touch modes");
      await tapIntoEditor(page);
      const touch = await page.context().newCDPSession(page);
      const box = await page.locator("#screen").boundingBox();
      const start = [box.x + box.width * 0.8, box.y + box.height * 0.05];
      const way = [((BUTTON.x - 100) * box.width) / 640, ((BUTTON.y - 100) * box.height) / 400];
      await touchAt(touch, "touchStart", start);
      for (let i = 1; i <= DRAG_STEPS; ++i) {
        await touchAt(touch, "touchMove", [start[0] + (way[0] * i) / DRAG_STEPS, start[1] + (way[1] * i) / DRAG_STEPS]);
        await waitForPasses(page, 2);
      }
      await touchAt(touch, "touchEnd");
      await waitForPasses(page, 2);
      const elsewhere = [box.x + box.width * 0.95, box.y + box.height * 0.1];
      await touchAt(touch, "touchStart", elsewhere);
      await touchAt(touch, "touchEnd");
      await expectPicture(page, run.capture(1), `touchpad drag and tap ${name}`);
    }));

// The wake lock, through a stand-in that records what the page asks: held
// while the program runs and the page shows, let go when it is hidden and
// at the end.
const FAKE_WAKE_LOCK = (context) => context.addInitScript(() => {
  window.wakeLog = [];
  let hidden = false;
  Object.defineProperty(document, "hidden", { get: () => hidden });
  window.setHidden = (h) => {
    hidden = h;
    document.dispatchEvent(new Event("visibilitychange"));
  };
  Object.defineProperty(navigator, "wakeLock", { value: { request: async (type) => {
    wakeLog.push(`request ${type}`);
    return { release: async () => wakeLog.push("release") };
  } } });
});
await check("on a phone the screen's wake lock is held while the program runs and shows, released when hidden and at the end", () =>
  withPage(PHONE, async (page) => {
    const log = () => page.evaluate(() => window.wakeLog.join(", "));
    const expectLog = async (expected, when) => {
      await waitFor(page, `the wake lock's "${expected}" ${when}`, (e) => window.wakeLog.join(", ") === e, expected);
    };
    await expectLog("request screen", "while running");
    await page.evaluate(() => window.setHidden(true));
    await expectLog("request screen, release", "once hidden");
    await page.evaluate(() => window.setHidden(false));
    await expectLog("request screen, release, request screen", "once shown again");
    await tapIntoEditor(page);
    await tapToEnd(page);
    await expectLog("request screen, release, request screen, release", "at the end");
    if ((await log()).split(", ").length !== 4) throw new Error(`wake lock calls: ${await log()}`);
  }, url, FAKE_WAKE_LOCK));

// ---- installed and offline ---------------------------------------------------------

await check("opened once, the page opens and runs with the network off", () =>
  withPage(PHONE, async (page) => {
    const run = harness(["key enter", "passes 2", "capture @-1.png", "key esc"]);
    await waitFor(page, "the service worker's control", () => navigator.serviceWorker.controller !== null);
    await page.context().setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.vellumark && window.vellumark.ready, null, { timeout: WAIT_MS });
    await tapIntoEditor(page);
    await expectPicture(page, run.capture(1), "editor after an offline reload");
  }));

// A new build (here: another style sheet, and the worker's cache named
// anew, as the build names it after a hash of the files) takes the new
// files and leaves no old cache behind.
await check("a new build's service worker keeps the new files and deletes the old cache", async () => {
  const folder = mkdtempSync(join(tmpdir(), "vellumark-build-"));
  cpSync(pageFolder, folder, { recursive: true });
  const own = await startServer(folder);
  try {
    await withPage(PHONE, async (page) => {
      await waitFor(page, "the service worker's control", () => navigator.serviceWorker.controller !== null);
      const old = await page.evaluate(() => caches.keys());
      if (old.length !== 1 || !/^vellumark-[0-9]+\.[0-9]+\.[0-9]+-[0-9a-f]{12}$/.test(old[0]))
        throw new Error(`the caches are ${JSON.stringify(old)}`);
      const edit = (name, change) => writeFileSync(join(folder, name), change(readFileSync(join(folder, name), "utf8")));
      edit("page.css", (css) => css + "\n#rebuilt{}");
      edit("sw.js", (sw) => sw.replace(old[0], `${old[0].slice(0, -12)}${"0".repeat(12)}`));
      await page.reload();
      // The caches are read by a promise, which waitForFunction does not await.
      for (const deadline = Date.now() + WAIT_MS; ; await page.waitForTimeout(100)) {
        const keys = await page.evaluate(() => caches.keys());
        if (keys.length === 1 && keys[0] !== old[0]) break;
        if (Date.now() > deadline) throw new Error(`after the new build the caches are ${JSON.stringify(keys)}`);
      }
      const css = await page.evaluate(async () =>
        (await (await caches.open((await caches.keys())[0])).match("page.css")).text());
      if (!css.includes("#rebuilt")) throw new Error("the new cache holds the old style sheet");
    }, own.url);
  } finally {
    own.server.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

await check("the page can be installed: no installability errors, icons drawn by vellumark-sprite", async () => {
  const profile = mkdtempSync(join(tmpdir(), "vellumark-profile-"));
  const context = await startPersistentContext(profile);
  try {
    const page = await context.newPage();
    await openPage(page, url);
    await waitFor(page, "the service worker's control", () => navigator.serviceWorker.controller !== null);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    if (installabilityErrors.length) throw new Error(`installability errors: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await (await fetch(new URL("manifest.webmanifest", url))).json();
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
      if (!icon) throw new Error(`the manifest has no ${size} pixel icon`);
      const served = Buffer.from(await (await fetch(new URL(icon.src, url))).arrayBuffer());
      const drawn = join(work, `icon-${size}.png`);
      execFileSync(join(dirname(vellumark), "vellumark-sprite"), ["icon", join(dataFolder, "ANGER.DAT"), drawn, "--size", `${size}`]);
      if (!served.equals(readFileSync(drawn))) throw new Error(`the ${size} pixel icon is not vellumark-sprite's`);
    }
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

await check("with a mouse the on-screen keys are hidden until the control shows them, then send keys", () =>
  withPage(VIEWPORTS[0], async (page) => {
    if (await page.locator("#keys").isVisible()) throw new Error("the on-screen keys show with a mouse");
    const run = harness(["key down", "key down", "capture @-1.png", "key esc"]);
    await page.check("#show-keys");
    await page.click('#keys button[data-key="ArrowDown"]');
    await page.click('#keys button[data-key="ArrowDown"]');
    await expectPicture(page, run.capture(1), "menu after two clicked Down keys", true);
  }));

// ---- the page in one file ----------------------------------------------------------

await check("the single-file page opened from file://: the editor right after Enter equals the harness's capture", () =>
  withPage(VIEWPORTS[0], async (page) => {
    const run = harness(["key enter", "passes 2", "capture @-1.png", "key esc"]);
    await page.keyboard.press("Enter");
    await waitForPasses(page, 2);
    await expectPicture(page, run.capture(1), "single file: editor after Enter");
  }, pathToFileURL(join(pageFolder, "vellumark.html")).href));

// ---- the page's server -----------------------------------------------------------

// What a browser or another local program may send, and the status each
// gets; the connection is closed by the server after each answer.
const BAD_REQUESTS = [
  ["a malformed escape", get("/%E0%A4%A"), 400],
  ["a lone percent sign", get("/%"), 400],
  ["a NUL in the path", get("/index.html%00.png"), 400],
  ["a path of 2,000 bytes", get("/" + "a".repeat(2000)), 414],
  ["a request line of 20,000 bytes", get("/" + "a".repeat(20000)), 431],
  ["a path out of the folder", get("/..%2f..%2fetc%2fpasswd"), 403],
  ["a missing file", get("/no-such-file"), 404],
  ["DELETE", get("/index.html", "DELETE"), 405],
  ["PUT with a body", Buffer.from("PUT /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n" +
                                  "Connection: close\r\n\r\nhello"), 405],
  ["an unknown method", get("/", "BREW"), 400],
  ["CONNECT", Buffer.from("CONNECT 127.0.0.1:22 HTTP/1.1\r\nHost: 127.0.0.1:22\r\n\r\n"), 405],
  ["bytes that are no request", Buffer.from("\x00\x01\x02 nothing\r\n\r\n", "latin1"), 400],
];

// The server as `scripts/setup web` runs it, in a process of its own.
async function startServerProcess() {
  const serveScript = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "host", "web", "serve.mjs");
  const child = spawn(process.execPath, [serveScript, pageFolder, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  let out = "";
  const address = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`the server printed no address in ${WAIT_MS} ms: "${out}"`)), WAIT_MS);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const found = /at (http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(out);
      if (found) {
        clearTimeout(timer);
        done({ url: found[1], port: Number(found[2]) });
      }
    });
    child.on("exit", (code) => fail(new Error(`the server ended with ${code}: "${out}"`)));
  });
  return { child, ...address };
}

await check("the page's server answers bad requests with an error status and goes on serving the page", async () => {
  const { child, url: served, port } = await startServerProcess();
  try {
    const wrong = [];
    for (const [name, bytes, expected] of BAD_REQUESTS) {
      const status = await rawRequest(port, bytes);
      if (status !== expected) wrong.push(`${name}: ${status}, expected ${expected}`);
    }
    // Clients that hang up before the answer, and many connections at once.
    const hangUps = [get("/vellumark.wasm"), Buffer.from("GET /index.html HTTP/1.1\r\nHo")];
    const crowd = [];
    for (let i = 0; i < 200; ++i) {
      crowd.push(rawRequest(port, get(i % 2 ? "/vellumark.wasm" : "/index.html")));
      if (i % 4 === 0) crowd.push(rawRequest(port, hangUps[(i / 4) % 2], { hangUp: true }).then(() => 200));
    }
    const statuses = await Promise.all(crowd);
    const refused = statuses.filter((status) => status !== 200).length;
    if (refused) wrong.push(`${refused} of ${statuses.length} crowded requests without 200`);
    if (child.exitCode !== null) wrong.push(`the server ended with ${child.exitCode}`);
    if (wrong.length) throw new Error(wrong.join("; "));
    await withPage(VIEWPORTS[0], async () => {}, served);
  } finally {
    child.kill();
  }
});

await browser.close();
server.close();
rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
