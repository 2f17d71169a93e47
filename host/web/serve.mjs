// Serves a folder on 127.0.0.1, on the port asked for or the next free one.
//   node host/web/serve.mjs FOLDER [PORT]
// prints the page's address. Imported, serve() gives {server, url}.
import { createServer } from "node:http";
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
};

function handler(root) {
  return async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    }
  };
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
  for (let i = 0; ; ++i) {
    try {
      await listen(server, port === 0 ? 0 : port + i);
      break;
    } catch (error) {
      if (error.code !== "EADDRINUSE" || port === 0 || i + 1 >= tries) throw error;
    }
  }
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
