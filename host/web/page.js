// The page's side of the front end: the canvas, the keyboard and the mouse,
// queued for the program's next input call, and the wait it yields in.
"use strict";

// The modifier bits of a key event, as host/shared/keys.h numbers them.
const MOD_SHIFT = 1, MOD_ALTGR = 8, MOD_NUM_LOCK = 16;
// The KeyboardEvent.code of every key of the PC keyboard, as the module
// hands them over when it starts (host/shared/keys.cpp holds the table).
let pcKeys = new Set();

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false });
const lockBox = document.getElementById("lock");
const lockHint = document.getElementById("lock-hint");
const endPanel = document.getElementById("end");
const body = document.body;
// Whether the page fills the window in place of the browser's fullscreen.
let filling = false;
function fullShown() {
  return filling || !!document.fullscreenElement;
}

// The contract for tests and embedding.
const state = (window.vellumark = { ready: false, passes: 0, status: null, readyAt: null });

// ---- the queue and the wait --------------------------------------------------

const queue = [];
let wake = null;
let wakeTimer = 0;

// An event: its type and up to three numbers (web.h names them), and a
// key's KeyboardEvent.code.
function push(type, a = 0, b = 0, c = 0, code = "") {
  if (state.status !== null) return;
  queue.push({ fields: [type, a, b, c], code });
  if (wake) {
    clearTimeout(wakeTimer);
    const resolve = wake;
    wake = null;
    resolve();
  }
}

let image = null;
// The running module and its memory, for the reads of page_reads.cpp.
let module = null, heap = null;
let graphicsShown = false;

const web = {
  state,
  nextEvent(heap32, index, heap8, code, codeSize) {
    const e = queue.shift();
    if (!e) return 0;
    heap32.set(e.fields, index);
    const length = Math.min(e.code.length, codeSize - 1);
    for (let i = 0; i < length; ++i) heap8[code + i] = e.code.charCodeAt(i) & 0x7f;
    heap8[code + length] = 0;
    return 1;
  },
  keyCodes(codes) {
    pcKeys = new Set(codes.split(" "));
  },
  wait(ms) {
    if (!state.ready) {
      state.ready = true;
      state.readyAt = performance.now();
    }
    if (queue.length) return Promise.resolve();
    return new Promise((resolve) => {
      wake = resolve;
      if (ms >= 0)
        wakeTimer = setTimeout(() => {
          wake = null;
          resolve();
        }, ms);
    });
  },
  present(heap8, pixels, width, height, first, count, graphics) {
    heap = heap8;
    graphicsShown = graphics;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      // The host pointer stays where it was, over a picture of another size.
      if (lastPointer && !lockBox.checked) push(2, ...pixelAt(lastPointer));
      markShrunk();
    }
    if (!image || image.width !== width || image.height !== height ||
        image.data.buffer !== heap8.buffer || image.pixels !== pixels) {
      image = new ImageData(new Uint8ClampedArray(heap8.buffer, pixels, width * height * 4),
                            width, height);
      image.pixels = pixels;
    }
    context.putImageData(image, 0, 0, 0, first, width, count);
    canvas.classList.toggle("graphics", graphics && !lockBox.checked);
  },
  finish(status, text) {
    state.status = status;
    image = null;
    canvas.classList.remove("graphics");
    if (document.pointerLockElement) document.exitPointerLock();
    document.getElementById("text-screen").textContent = text;
    document.getElementById("exit-status").textContent =
      `The program ended with exit status ${status}.`;
    endPanel.hidden = false;
    body.classList.add("ended");
    keepAwake();
  },
};

// Sharp pixels when the picture is shown at its size or larger, smooth ones
// when the page has less room than that. The picture's width on the page
// comes from the resize observer, so that no reading of it forces a layout.
let shownWidth = 0;
function markShrunk() {
  canvas.classList.toggle("shrunk", shownWidth * devicePixelRatio < canvas.width);
}
new ResizeObserver((entries) => {
  shownWidth = entries[entries.length - 1].contentRect.width;
  markShrunk();
}).observe(canvas);

// ---- the keyboard ------------------------------------------------------------

window.addEventListener("keydown", (e) => {
  // Esc leaves fullscreen as the browser's own fullscreen does, where the
  // browser leaves it to the page, and still goes to the program.
  if (e.isTrusted && e.code === "Escape" && fullShown()) leaveFull();
  if (state.status !== null) return;
  if (e.ctrlKey && e.code === "F10" && document.pointerLockElement) {
    document.exitPointerLock();
    e.preventDefault();
    return;
  }
  // The browser keeps its shortcuts: the program reads no combination with
  // Ctrl, Alt or Meta, and no function key. AltGr (which some systems
  // report as Ctrl with Alt) types characters.
  const altGr = e.getModifierState("AltGraph");
  if (e.metaKey || (!altGr && (e.ctrlKey || e.altKey))) return;
  if (/^F[0-9]+$/.test(e.code)) return;
  if (pcKeys.has(e.code)) e.preventDefault();
  let mods = e.shiftKey ? MOD_SHIFT : 0;
  if (e.getModifierState("NumLock")) mods |= MOD_NUM_LOCK;
  if (altGr) mods |= MOD_ALTGR;
  const chars = [...e.key];
  const typed = chars.length === 1 ? chars[0].codePointAt(0) : 0;
  const letter = /^[a-z]$/i.test(e.key) ? e.key.toLowerCase().charCodeAt(0) : 0;
  push(1, letter, mods, typed, e.code);
});

// ---- the on-screen keys ------------------------------------------------------

// Each button sends its key as the keyboard does, a press and a release
// through the handler above, and leaves the focus on the picture.
const keysPanel = document.getElementById("keys");
const keysBox = document.getElementById("show-keys");
function sendKey(code) {
  for (const type of ["keydown", "keyup"])
    window.dispatchEvent(new KeyboardEvent(type, { code, key: code, cancelable: true }));
}
for (const button of keysPanel.querySelectorAll("button[data-key]")) {
  button.addEventListener("click", (e) => {
    sendKey(e.currentTarget.dataset.key);
    e.currentTarget.blur();
    canvas.focus({ preventScroll: true });
  });
}
// With the keys, and in fullscreen, the page is laid out as one screen.
function relayout() {
  body.classList.toggle("compact", keysBox.checked || fullShown());
}
function showKeys(shown) {
  keysBox.checked = shown;
  keysPanel.hidden = !shown;
  relayout();
}
// Shown by default where the primary pointer is a finger.
showKeys(matchMedia("(pointer: coarse)").matches);
keysBox.addEventListener("change", () => showKeys(keysBox.checked));

// ---- the mouse ---------------------------------------------------------------

// The picture's pixel under a pointer event, clamped onto the picture: the
// canvas has no border or padding, so its box is its content box.
// A mouse's place is kept, for a picture of another size; a finger's is not.
let lastPointer = null;
function pixelAt(e) {
  if (e.pointerType !== "touch") lastPointer = { clientX: e.clientX, clientY: e.clientY };
  const box = canvas.getBoundingClientRect();
  const x = Math.floor(((e.clientX - box.left) * canvas.width) / box.width);
  const y = Math.floor(((e.clientY - box.top) * canvas.height) / box.height);
  return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
}

function buttonBit(button) {
  return button === 0 ? 1 : button === 2 ? 2 : button === 1 ? 4 : 0;
}

// A locked pointer's motion in mickeys, one a picture pixel at the
// picture's size on the page, with the remainders kept.
const rest = [0, 0];
function mickeys(axis, movement, cssSize, pixels) {
  rest[axis] += (movement * pixels) / cssSize;
  const whole = Math.trunc(rest[axis]);
  rest[axis] -= whole;
  return whole;
}

const locked = () => document.pointerLockElement === canvas;

// ---- the menu by touch ---------------------------------------------------------

// A tap or click on a row of the menu's list moves the bar there with the
// keys the program reads (the shortest way: from the bar, or Home or End
// first); on the bar's row it is Enter. The bar is the row whose cells have
// a background colour; the list, the rows around it with text in the bar's
// columns.
function menuTap(e) {
  if (!module || !heap) return;
  const at = module._vellumark_text_cells();
  const cells = heap.subarray(at, at + 4000);
  const attr = (col, row) => cells[(row * 80 + col) * 2 + 1];
  let bar = -1, first = 0, end = 0;
  for (let row = 0; row < 25 && bar < 0; ++row)
    for (let col = 0; col < 80; ++col)
      if (attr(col, row) & 0x70) {
        bar = row;
        first = col;
        for (end = col; end < 80 && attr(end, row) & 0x70; ++end);
        break;
      }
  if (bar < 0) return;
  const written = (row) => {
    for (let col = first; col < end; ++col) if (cells[(row * 80 + col) * 2] > 32) return true;
    return false;
  };
  let top = bar, bottom = bar;
  while (top > 0 && written(top - 1)) --top;
  while (bottom < 24 && written(bottom + 1)) ++bottom;
  const [x, y] = pixelAt(e);
  const row = Math.floor((y * 25) / canvas.height), col = Math.floor((x * 80) / canvas.width);
  if (col < first || col >= end || row < top || row > bottom) return;
  if (row === bar) return sendKey("Enter");
  const ways = [
    [row < bar ? "ArrowUp" : "ArrowDown", Math.abs(row - bar)],
    ["Home", 1, "ArrowDown", row - top],
    ["End", 1, "ArrowUp", bottom - row],
  ];
  const length = (way) => way[1] + (way[3] || 0);
  const way = ways.reduce((a, b) => (length(b) < length(a) ? b : a));
  for (let i = 0; i < way.length; i += 2) for (let n = 0; n < way[i + 1]; ++n) sendKey(way[i]);
}

// ---- the touchpad --------------------------------------------------------------

// In the touchpad mode a finger moves the picture's pointer by its own
// motion from wherever it lands, and a tap clicks where the pointer is, so
// the finger never covers what it aims at. A touch is a tap until it has
// moved SLOP CSS pixels; then the motion counts from where it went down.
const touchpad = document.getElementById("touchpad");
const SLOP = 8;
let pad = null;
const onPad = (e) => e.pointerType === "touch" && touchpad.checked && !lockBox.checked;

// Where the program's pointer stands, or goes with the moves not yet taken.
function pointerNow() {
  for (let i = queue.length - 1; i >= 0; --i)
    if (queue[i].fields[0] === 2) return queue[i].fields.slice(1, 3);
  const p = module ? module._vellumark_pointer() : -1;
  return p < 0 ? null : [p & 0xffff, p >> 16];
}

function padMove(e) {
  const dx = e.clientX - pad.x, dy = e.clientY - pad.y;
  if (!pad.from) {
    if (Math.hypot(dx, dy) < SLOP || !(pad.from = pointerNow())) return;
  }
  const box = canvas.getBoundingClientRect();
  const at = (axis, d, size, pixels) =>
    Math.min(Math.max(pad.from[axis] + Math.round((d * pixels) / size), 0), pixels - 1);
  push(2, at(0, dx, box.width, canvas.width), at(1, dy, box.height, canvas.height));
}

canvas.addEventListener("pointermove", (e) => {
  if (pad) {
    if (e.pointerId === pad.id) padMove(e);
    return;
  }
  if (onPad(e)) return;
  if (locked()) {
    const box = canvas.getBoundingClientRect();
    const dx = mickeys(0, e.movementX, box.width, canvas.width);
    const dy = mickeys(1, e.movementY, box.height, canvas.height);
    if (dx || dy) push(4, dx, dy);
    return;
  }
  if (!lockBox.checked) push(2, ...pixelAt(e));
});
// Leaving fast through an edge: the pointer stops on the edge.
canvas.addEventListener("pointerleave", (e) => {
  if (!locked() && !lockBox.checked && !onPad(e)) push(2, ...pixelAt(e));
});

canvas.addEventListener("pointerdown", (e) => {
  canvas.focus({ preventScroll: true });
  const bit = buttonBit(e.button);
  if (!bit) return;
  e.preventDefault();
  if (lockBox.checked && !locked()) {
    // The click that locks the pointer is the page's. The remainders start
    // afresh here, not on the lock's change event: a browser may deliver the
    // first locked moves before that event.
    rest[0] = rest[1] = 0;
    canvas.requestPointerLock();
    return;
  }
  if (!graphicsShown) {
    if (bit === 1 && state.status === null) menuTap(e);
    return;
  }
  if (onPad(e)) {
    if (bit === 1 && !pad) {
      canvas.setPointerCapture(e.pointerId);
      pad = { id: e.pointerId, x: e.clientX, y: e.clientY, from: null };
    }
    return;
  }
  if (!locked()) {
    canvas.setPointerCapture(e.pointerId);
    push(2, ...pixelAt(e));
  }
  push(3, bit, 1);
});
canvas.addEventListener("pointerup", (e) => {
  if (pad) {
    if (e.pointerId !== pad.id) return;
    if (!pad.from) push(3, 1, 1);
    pad = null;
  }
  const bit = buttonBit(e.button);
  if (bit) push(3, bit, 0);
});
// A touch the browser took over (a system gesture) lets go of the button.
canvas.addEventListener("pointercancel", () => {
  pad = null;
  push(3, 1, 0);
});
canvas.addEventListener("contextmenu", (e) => e.preventDefault());
document.addEventListener("pointerlockchange", () => {
  if (!locked()) push(5);
});
window.addEventListener("blur", () => push(5));

lockBox.addEventListener("change", () => {
  lockHint.hidden = !lockBox.checked;
  if (!lockBox.checked && locked()) document.exitPointerLock();
  canvas.classList.remove("graphics");
  canvas.focus();
});

// ---- the page's buttons ------------------------------------------------------

// Fullscreen takes the whole page, the picture with the keys and the end's
// controls, and its button becomes the way out. Where the browser has no
// Fullscreen API (or refuses it) the page fills the window instead.
const fullButton = document.getElementById("fullscreen");
function showFull() {
  const full = fullShown();
  body.classList.toggle("full", full);
  fullButton.textContent = full ? "Exit fullscreen" : "Fullscreen";
  relayout();
}
function fill(on) {
  filling = on;
  showFull();
}
function leaveFull() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  fill(false);
}
document.addEventListener("fullscreenchange", showFull);
fullButton.addEventListener("click", (e) => {
  e.currentTarget.blur();
  const page = document.documentElement;
  if (fullShown()) leaveFull();
  else if (page.requestFullscreen) page.requestFullscreen().catch(() => fill(true));
  else fill(true);
  canvas.focus({ preventScroll: true });
});

// The screen stays on while the program runs and the page is seen; the
// browser lets go of the lock when the page is hidden, and it is asked for
// again when the page shows.
let awake = null;
function keepAwake() {
  const wanted = state.status === null && !document.hidden;
  if (wanted && !awake && navigator.wakeLock)
    awake = navigator.wakeLock.request("screen").catch(() => null);
  else if (!wanted && awake) {
    awake.then((lock) => lock && lock.release());
    awake = null;
  }
}
document.addEventListener("visibilitychange", keepAwake);

// The touch modes, where there is a touch screen.
document.getElementById("touch").hidden = !matchMedia("(any-pointer: coarse)").matches;

function start() {
  queue.length = 0;
  state.ready = false;
  state.passes = 0;
  state.status = null;
  state.readyAt = null;
  endPanel.hidden = true;
  body.classList.remove("ended");
  module = null;
  createVellumark({ web, instantiateWasm }).then((m) => (module = m), cannotStart);
  keepAwake();
}

function cannotStart(error) {
  document.getElementById("exit-status").textContent = `The program could not start: ${error}`;
  endPanel.hidden = false;
}

// The module compiled by index.html's first script, once for every start.
function instantiateWasm(imports, receive) {
  window.vellumarkCode
    .then((code) => WebAssembly.instantiate(code, imports).then((instance) => receive(instance, code)))
    .catch(cannotStart);
  return {};
}

document.getElementById("restart").addEventListener("click", (e) => {
  e.currentTarget.blur();
  canvas.focus({ preventScroll: true });
  start();
});

start();

// Served, the page keeps its files for opening offline and can be installed.
if (location.protocol !== "file:" && navigator.serviceWorker)
  navigator.serviceWorker.register("sw.js").catch(() => {});
