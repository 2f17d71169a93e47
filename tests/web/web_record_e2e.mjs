// Recordings made on the page in headless Chromium, with a mouse and on an
// emulated phone (taps, a drag, the on-screen keys): the Record control
// starts one and, pressed again, downloads it; the harness's replay of it
// ends on the very picture the canvas showed when it stopped, and opening
// it on the page plays it back to that picture. A session recorded by
// another front end (the harness's test driver, to the program's end)
// plays on the page to the harness's final text screen and status, as a
// recording made in the window does.
//   node web_record_e2e.mjs PAGE_FOLDER VELLUMARK DATA_FOLDER OUT_FOLDER RECORD_DRIVER
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { SKIP, missing, openPage, startBrowser, startServer, watchForErrors } from "./browser.mjs";
import { decodePng, encodePng } from "./png.mjs";
import { difference, dumpLines } from "./screens.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [pageFolder, vellumark, dataFolder, outFolder, recordDriver] =
  process.argv.slice(2).map((p) => resolve(p));
if (!recordDriver) {
  console.error("usage: node web_record_e2e.mjs PAGE_FOLDER VELLUMARK DATA_FOLDER OUT_FOLDER RECORD_DRIVER");
  process.exit(2);
}
const lacking = missing(pageFolder);
if (lacking) {
  console.log(`skipped: ${lacking}`);
  process.exit(SKIP);
}
mkdirSync(outFolder, { recursive: true });
const work = mkdtempSync(join(tmpdir(), "vellumark-web-record-"));
symlinkSync(dataFolder, join(work, "DATA"));

// Replays a recording in the harness; gives its status and exit dump. The
// exit dump shows a program that ended; for one stopped while it ran, the
// replay of a copy with a capture before the end line gives the screen
// where the recording stopped (`stopped.png()`).
let replays = 0;
function replay(recording) {
  const base = join(work, `replay${++replays}`);
  writeFileSync(`${base}.script`, recording);
  const run = spawnSync(vellumark, ["--headless", "--script", `${base}.script`, "--exit-dump", `${base}-exit`],
                        { cwd: work, encoding: "utf8" });
  const stopped = () => {
    const edited = recording.replace(/^# end of the recording$/m, `capture ${base}-stopped.png\n$&`);
    writeFileSync(`${base}-stopped.script`, edited);
    const again = spawnSync(vellumark, ["--headless", "--script", `${base}-stopped.script`], { cwd: work, encoding: "utf8" });
    if (again.status !== 3) throw new Error(`the replay with a capture ended with status ${again.status}: ${again.stderr}`);
    return decodePng(readFileSync(`${base}-stopped.png`));
  };
  return { status: run.status, stderr: run.stderr, png: () => decodePng(readFileSync(`${base}-exit.png`)),
           text: () => readFileSync(`${base}-exit.text`), stopped };
}

// ---- the page ----------------------------------------------------------------------

const WAIT_MS = 30000;
const vm = (page) => page.evaluate(() => ({ ...window.vellumark }));

async function waitFor(page, what, condition, arg) {
  try {
    await page.waitForFunction(condition, arg, { timeout: WAIT_MS });
  } catch {
    throw new Error(`timed out waiting for ${what}; the page's state: ${JSON.stringify(await vm(page).catch(() => "?"))}`);
  }
}

async function waitForPasses(page, more) {
  const start = (await vm(page)).passes;
  await waitFor(page, `${more} more passes`, (n) => window.vellumark.passes >= n, start + more);
}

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

function saveBoth(label, actual, expected) {
  const base = join(outFolder, label.replace(/[^a-z0-9]+/gi, "-"));
  writeFileSync(`${base}-page.png`, encodePng(actual));
  writeFileSync(`${base}-harness.png`, encodePng(expected));
  return `see ${base}-page.png and ${base}-harness.png`;
}

function expectSame(actual, expected, label) {
  const diff = difference(actual, expected);
  if (diff) throw new Error(`${label}: ${diff}; ${saveBoth(label, actual, expected)}`);
}

async function expectPicture(page, expected, label) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const actual = await canvasPixels(page);
    const diff = difference(actual, expected);
    if (!diff) return;
    if (Date.now() > deadline) throw new Error(`${label}: ${diff}; ${saveBoth(label, actual, expected)}`);
    await page.waitForTimeout(100);
  }
}

async function pixelPosition(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  const size = await page.evaluate(() => [document.getElementById("screen").width, document.getElementById("screen").height]);
  return [box.x + ((x + 0.5) * box.width) / size[0], box.y + ((y + 0.5) * box.height) / size[1]];
}

// Presses the Record control (clicked or tapped) to stop, and gives the
// file it downloads.
async function stopAndDownload(page, press) {
  const [download] = await Promise.all([page.waitForEvent("download", { timeout: WAIT_MS }), press()]);
  if (!/^vellumark-\d{8}-\d{6}\.script$/.test(download.suggestedFilename()))
    throw new Error(`the download is named ${download.suggestedFilename()}`);
  return readFileSync(await download.path(), "utf8");
}

// What a recording may hold: its header and comments, the program's
// input with its places and pace, and no more.
const LINE = /^(#.*|calls \d+|at \d+|stroke \S+|move -?\d+ -?\d+|(press|release) (left|right|middle)|capture \S+\.png)$/;
function checkRecording(text, frontEnd) {
  const lines = text.trimEnd().split("\n");
  if (lines[0] !== "# vellumark recording" || !/^# version \d+\.\d+\.\d+$/.test(lines[1]))
    throw new Error(`no recording header: ${lines.slice(0, 3).join(" | ")}`);
  if (!lines.includes(`# front-end ${frontEnd}`)) throw new Error(`the header does not name the ${frontEnd}`);
  const other = lines.filter((l) => !LINE.test(l));
  if (other.length) throw new Error(`lines that are no input: ${other.slice(0, 3).join(" | ")}`);
  for (const word of ["stroke enter", "press left", "release left"])
    if (!lines.includes(word)) throw new Error(`no "${word}" in the recording`);
  return lines;
}

// Stops at the picture now on the canvas; the harness's replay must end
// there (status 3: the recording stopped while the program ran), and the
// page, opening the file, must play it to the same picture.
async function replayAndPlay(page, recording, label) {
  const shown = await canvasPixels(page);
  const run = replay(recording);
  if (run.status !== 3) throw new Error(`the replay ended with status ${run.status}: ${run.stderr}`);
  expectSame(run.stopped(), shown, `${label}, replayed by the harness`);
  const file = join(work, `${label.replace(/[^a-z]+/gi, "-")}.script`);
  writeFileSync(file, recording);
  await page.setInputFiles("#play-file", file);
  await waitFor(page, "the played program's start", () => window.vellumark.ready);
  await expectPicture(page, shown, `${label}, played on the page`);
  await waitFor(page, "the word that it has played",
                () => document.getElementById("recording-note").textContent.startsWith("Played "));
}

const { server, url } = await startServer(pageFolder);
const browser = await startBrowser();
let passed = 0, failed = 0;

async function withPage(viewport, body) {
  const context = await browser.newContext({ ...viewport, acceptDownloads: true });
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

// LOAD RAW of the PICTURE panel, and a place in the frame window.
const BUTTON = { x: 49, y: 378 };
const FRAME = { x: 500, y: 120 };

await check("with a mouse: a recorded session replays in the harness and plays on the page to the same picture", () =>
  withPage({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 }, async (page) => {
    await page.click("#record");
    if ((await page.locator("#record").getAttribute("aria-pressed")) !== "true")
      throw new Error("the Record control does not show that it records");
    await page.keyboard.press("Enter");
    await waitForPasses(page, 2);
    let [x, y] = await pixelPosition(page, BUTTON.x, BUTTON.y);
    await page.mouse.move(x, y, { steps: 4 });
    await waitForPasses(page, 2);
    await page.mouse.down();
    await page.mouse.up();
    await waitForPasses(page, 3);
    // A drag from the button into the frame window, the button held.
    await page.mouse.down();
    [x, y] = await pixelPosition(page, FRAME.x, FRAME.y);
    await page.mouse.move(x, y, { steps: 6 });
    await page.mouse.up();
    await waitForPasses(page, 3);
    // The right button held over several passes.
    await page.mouse.down({ button: "right" });
    await waitForPasses(page, 6);
    await page.mouse.up({ button: "right" });
    await waitForPasses(page, 4);
    const recording = await stopAndDownload(page, () => page.click("#record"));
    const lines = checkRecording(recording, "page");
    if (!lines.includes("press right")) throw new Error("no held right button in the recording");
    await replayAndPlay(page, recording, "mouse session");
  }));

const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
await check("on a phone: taps, a drag and the on-screen keys, recorded, replay and play to the same picture", () =>
  withPage(PHONE, async (page) => {
    await page.tap("#record");
    await page.tap('#keys button[data-key="ArrowDown"]');
    await page.tap('#keys button[data-key="ArrowUp"]');
    await page.tap('#keys button[data-key="Enter"]');
    await waitForPasses(page, 2);
    const [x, y] = await pixelPosition(page, BUTTON.x, BUTTON.y);
    await page.touchscreen.tap(x, y);
    await waitForPasses(page, 6);
    const touch = await page.context().newCDPSession(page);
    const [x0, y0] = await pixelPosition(page, 200, 150);
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: x0, y: y0 }] });
    await waitForPasses(page, 4);
    for (let i = 1; i <= 4; ++i) {
      const [xi, yi] = await pixelPosition(page, 200 + 60 * i, 150 - 10 * i);
      await touch.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: xi, y: yi }] });
      await waitForPasses(page, 2);
    }
    // The finger rests before it lifts: a drag lifted in motion would fling,
    // and Chromium takes the next tap for the end of the fling.
    await page.waitForTimeout(500);
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await waitForPasses(page, 4);
    const recording = await stopAndDownload(page, () => page.tap("#record"));
    const lines = checkRecording(recording, "page");
    for (const word of ["stroke down", "stroke up"])
      if (!lines.includes(word)) throw new Error(`no "${word}" from the on-screen keys`);
    await replayAndPlay(page, recording, "phone session");
  }));

// Recordings of other front ends, each to the program's end: the window's
// (fixtures/window-session.script, a session of tests/e2e/window_record_e2e.sh:
// keys, moves, clicks, a drag, a held button, screenshots, ESC) and the
// harness's test driver's, made now.
function drivenRecording() {
  const made = mkdtempSync(join(work, "driven-"));
  execFileSync(recordDriver, [dataFolder.replace(/\/DATA$/, ""), "driven.script"], { cwd: made, stdio: "ignore" });
  return readFileSync(join(made, "driven.script"), "utf8");
}
const OTHER_FRONT_ENDS = [
  ["the window", () => readFileSync(join(here, "fixtures", "window-session.script"), "utf8")],
  ["the harness's test driver", drivenRecording],
];
for (const [who, recordingOf] of OTHER_FRONT_ENDS)
  await check(`a recording made by ${who} plays on the page to the harness's final screen and status`, () =>
    withPage({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 }, async (page) => {
      const recording = recordingOf();
      const run = replay(recording);
      if (run.status !== 0) throw new Error(`the harness's replay ended with status ${run.status}: ${run.stderr}`);
      const file = join(work, `played-${replays}.script`);
      writeFileSync(file, recording);
      await page.setInputFiles("#play-file", file);
      await waitFor(page, "the played program's end", () => window.vellumark.status !== null);
      const { status } = await vm(page);
      if (status !== 0) throw new Error(`the page's program ended with status ${status}`);
      const shown = (await page.locator("#text-screen").textContent()).split("\n").slice(0, 25);
      const expected = dumpLines(run.text());
      for (let row = 0; row < 25; ++row)
        if (shown[row] !== expected[row]) throw new Error(`text row ${row}: page "${shown[row]}", harness "${expected[row]}"`);
      if (!expected.some((line) => line.includes("HASN'T been developed yet")))
        throw new Error("the final screen lacks the farewell notice");
    }));

await check("a recording from a newer version is refused with its line and status 4", () =>
  withPage({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 }, async (page) => {
    const file = join(work, "newer.script");
    writeFileSync(file, "# vellumark recording\n# version 99.0.0\nstroke enter\n");
    await page.setInputFiles("#play-file", file);
    await waitFor(page, "the refusal", () => window.vellumark.status !== null);
    const { status } = await vm(page);
    const said = await page.locator("#exit-status").textContent();
    if (status !== 4 || !said.includes("script line 2: a recording of a newer version"))
      throw new Error(`status ${status}: "${said}"`);
  }));

await browser.close();
server.close();
rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
