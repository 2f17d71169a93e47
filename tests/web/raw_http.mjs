// Requests as raw bytes, for what a browser would never send: each opens a
// connection to 127.0.0.1, writes, and reads until the server closes it or
// the time is up.
import { connect } from "node:net";

// The status of the answer, or null when the connection closed without one.
// `hangUp` closes the connection right after writing, before any answer.
export function rawRequest(port, bytes, { hangUp = false, timeoutMs = 30000 } = {}) {
  return new Promise((done, fail) => {
    const socket = connect(port, "127.0.0.1");
    const chunks = [];
    const timer = setTimeout(() => {
      socket.destroy();
      fail(new Error(`no answer in ${timeoutMs} ms to ${JSON.stringify(bytes.toString().slice(0, 60))}`));
    }, timeoutMs);
    socket.on("connect", () => {
      socket.write(bytes);
      if (hangUp) socket.destroy();
    });
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("error", () => {}); // a reset after the answer: the answer counts
    socket.on("close", () => {
      clearTimeout(timer);
      const head = Buffer.concat(chunks).toString("latin1");
      const status = /^HTTP\/1\.[01] (\d{3})/.exec(head);
      done(status ? Number(status[1]) : null);
    });
  });
}

// A GET of `path` with the headers that end a request.
export const get = (path, method = "GET") =>
  Buffer.from(`${method} ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`, "latin1");

// A client that sends `bytes` one at a time, `intervalMs` apart, and then
// nothing, until the server answers and closes or `timeoutMs` have passed:
// the status of the answer (null for none) and when it came.
export function slowRequest(port, bytes, { intervalMs = 250, timeoutMs = 20000 } = {}) {
  return new Promise((done) => {
    const socket = connect(port, "127.0.0.1");
    const start = Date.now();
    const chunks = [];
    let sent = 0, drip = null;
    const timer = setTimeout(() => socket.destroy(), timeoutMs);
    socket.on("connect", () => {
      drip = setInterval(() => {
        if (sent < bytes.length && socket.writable) socket.write(bytes.subarray(sent, ++sent));
      }, intervalMs);
    });
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("error", () => {});
    socket.on("close", () => {
      clearTimeout(timer);
      clearInterval(drip);
      const status = /^HTTP\/1\.[01] (\d{3})/.exec(Buffer.concat(chunks).toString("latin1"));
      done({ status: status ? Number(status[1]) : null, ms: Date.now() - start });
    });
  });
}
