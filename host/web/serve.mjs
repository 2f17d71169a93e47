// Serves a folder on 127.0.0.1, on the port asked for or the next free one.
//   node host/web/serve.mjs FOLDER [PORT]
// prints the page's address. Imported, serve() gives {server, url}.
import { STATUS_CODES, createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// The longest path served: the page's own are a few bytes.
const MAX_PATH = 1024;

function fail(response, status) {
  if (response.headersSent || response.destroyed) return;
  const headers = { "Content-Type": "text/plain; charset=utf-8", Connection: "close" };
  if (status === 405) headers.Allow = "GET, HEAD";
  response.writeHead(status, headers).end(`${status} ${STATUS_CODES[status]}\n`);
}

// The file a request names, or the error status to answer with.
function fileFor(root, request) {
  if (request.method !== "GET" && request.method !== "HEAD") return { status: 405 };
  if (request.url.length > MAX_PATH) return { status: 414 };
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    return { status: 400 };
  }
  if (path.includes("\0")) return { status: 400 };
  const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
  if (file !== root && !file.startsWith(root + sep)) return { status: 403 };
  return { file };
}

// Whatever a request holds, it gets an answer and the server goes on.
function handler(root) {
  return async (request, response) => {
    try {
      const { file, status } = fileFor(root, request);
      if (status) return fail(response, status);
      let body;
      try {
        body = await readFile(file);
      } catch {
        return fail(response, 404);
      }
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Content-Length": body.length,
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch {
      fail(response, 500);
    }
  };
}

// A request the HTTP parser refuses (a malformed request line, headers too
// large) gets its status where the connection still takes one.
function refuse(error, socket) {
  if (!socket.writable || socket.writableEnded) {
    socket.destroy();
    return;
  }
  const status =
    error.code === "HPE_HEADER_OVERFLOW" ? 431 : error.code === "CONNECT" ? 405 : 400;
  const head = `HTTP/1.1 ${status} ${STATUS_CODES[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`;
  socket.end(head, () => socket.destroy());
}

function listen(server, port) {
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      server.off("error", fail);
      ok();
    });
  });
}

// Port 0 takes whatever port the system gives.
export async function serve(folder, port = 0, tries = 20) {
  const root = resolve(folder);
  const server = createServer(handler(root));
  server.on("clientError", refuse);
  // CONNECT asks for a tunnel, which this server does not make.
  server.on("connect", (request, socket) => refuse({ code: "CONNECT" }, socket));
  // A client that sends nothing, or slowly, is let go.
  server.headersTimeout = 10000;
  server.requestTimeout = 30000;
  for (let i = 0; ; ++i) {
    try {
      await listen(server, port === 0 ? 0 : port + i);
      break;
    } catch (error) {
      if (error.code !== "EADDRINUSE" || port === 0 || i + 1 >= tries) throw error;
    }
  }
  // Past the start, a failure to accept a connection drops that one only.
  server.on("error", (error) => console.error(`serve: ${error.message}`));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const { url } = await serve(folder, Number(port || 8080));
  console.log(`Serving ${resolve(folder)} at ${url} (Ctrl+C stops it)`);
}
