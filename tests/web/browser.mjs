// Headless Chromium (Debian's) on the page served from 127.0.0.1, for the
// page's tests and its benchmark.
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const SKIP = 77;

const CHROMIUM = ["/usr/bin/chromium", "/usr/bin/chromium-browser"];

// What the page's tests lack on this machine, or null.
export function missing(pageFolder) {
  if (!existsSync(join(here, "node_modules", "playwright-core")))
    return "playwright-core is not installed (cd tests/web && npm ci)";
  if (!CHROMIUM.some(existsSync)) return "Chromium is not installed";
  if (!existsSync(join(pageFolder, "vellumark.wasm")))
    return `no page in ${pageFolder} (scripts/setup web-build)`;
  return null;
}

export async function startBrowser() {
  const { chromium } = await import("playwright-core");
  return chromium.launch({
    executablePath: CHROMIUM.find(existsSync),
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
}

// A browser with a profile of its own (not an incognito one), for what
// only such a profile allows, as installing the page.
export async function startPersistentContext(profile) {
  const { chromium } = await import("playwright-core");
  return chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM.find(existsSync),
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
}

export async function startServer(pageFolder) {
  const { serve } = await import(join(here, "..", "..", "host", "web", "serve.mjs"));
  return serve(pageFolder, 0);
}

// Records what a page reports as going wrong: console errors, uncaught
// exceptions, failed requests and error responses.
export function watchForErrors(page) {
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`response ${r.status()}: ${r.url()}`);
  });
  return problems;
}

// Opens the page and waits until the program first waits for input.
export async function openPage(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.vellumark && window.vellumark.ready, null, {
    timeout: 15000,
  });
}
