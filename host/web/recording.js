// The page's recordings: the Record control starts and stops one and
// offers the file for download; opening a recording starts the program
// anew and plays it at its pace. The program's side is in web_host.cpp;
// this adds its calls to page.js's `web` object.
"use strict";

{
  const recordButton = document.getElementById("record");
  const openInput = document.getElementById("play-file");
  const note = document.getElementById("recording-note");
  let lines = [];

  // A local date and time for the file's name, as 20270103-225011.
  const stamp = () => {
    const d = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
      `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
  };

  // The recording reader, a module of its own fetched when a recording is
  // first opened (reader_module.cpp): it needs none of its imports, which
  // only its unused descriptor reading calls.
  let reader = null;
  const loadReader = async () => {
    const module = await WebAssembly.compile(await (await fetch("vellumark-reader.wasm")).arrayBuffer());
    const imports = {};
    for (const { module: from, name } of WebAssembly.Module.imports(module))
      (imports[from] ||= {})[name] = () => 0;
    const { exports } = await WebAssembly.instantiate(module, imports);
    exports._initialize();
    return exports;
  };
  // The recording's text checked and read: its packed commands, or the
  // error that names its line.
  const readRecording = async (text) => {
    reader ||= loadReader().catch((error) => {
      reader = null;
      throw error;
    });
    const r = await reader;
    const bytes = new TextEncoder().encode(text);
    new Uint8Array(r.memory.buffer, r.reader_input(bytes.length), bytes.length).set(bytes);
    const at = r.reader_read();
    return new Uint8Array(r.memory.buffer, at, r.reader_output_length()).slice();
  };

  let recording = false;
  function showRecording(on) {
    recording = on;
    recordButton.textContent = on ? "Stop and save the recording" : "Record";
    recordButton.setAttribute("aria-pressed", on ? "true" : "false");
    document.body.classList.toggle("recording", on);
  }

  web.playCode = null;
  web.played = () => {};
  web.recordText = (text) => lines.push(text);
  web.recordEnd = () => {
    const blob = new Blob(lines, { type: "text/plain" });
    lines = [];
    showRecording(false);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = `vellumark-${stamp()}.script`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    note.textContent = `Recorded ${link.download}.`;
  };
  web.refuse = (message) => {
    state.status = 4;
    document.getElementById("exit-status").textContent =
      `The recording cannot be played (exit status 4): ${message}`;
    document.getElementById("end").hidden = false;
  };

  // The control works with a click, a tap or the keyboard; the picture
  // keeps the focus for the program's keys.
  recordButton.addEventListener("click", (e) => {
    e.currentTarget.blur();
    canvas.focus({ preventScroll: true });
    if (state.status !== null) return;
    // The press goes to the program's queue, between the events around it.
    push(6);
    showRecording(!recording);
    if (recording) note.textContent = "Recording: the program's input is kept.";
  });

  openInput.addEventListener("change", async () => {
    const file = openInput.files[0];
    if (!file) return;
    openInput.value = "";
    try {
      web.playCode = await readRecording(await file.text());
    } catch (error) {
      note.textContent = `${file.name} cannot be read: ${error}`;
      return;
    }
    showRecording(false);
    lines = [];
    note.textContent = `Playing ${file.name}; then the program is yours.`;
    web.played = () => { note.textContent = `Played ${file.name}; the program is yours.`; };
    canvas.focus({ preventScroll: true });
    start();
  });
}
