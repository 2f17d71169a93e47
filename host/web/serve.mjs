// Serves a folder's files, by default on 127.0.0.1, port 8080 or the next
// free one:
//   node host/web/serve.mjs [--port PORT] [--host ADDRESS] FOLDER [PORT]
// prints the address to open. Imported, serve() gives {server, url}.
import { STATUS_CODES, createServer } from "node:http";
import { isIP } from "node:net";
import { networkInterfaces } from "node:os";
import { realpath, stat } from "node:fs/promises";
import { pathToFileURL } from "node:url";

import { handler } from "./static_files.mjs";

const USAGE = "usage: node serve.mjs [--port PORT] [--host ADDRESS] FOLDER [PORT]";
const DEFAULT_PORT = 8080;
const DEFAULT_HOST = "127.0.0.1";
// Without --port, the ports after the default one are tried in turn.
const DEFAULT_TRIES = 20;

// A request the HTTP parser refuses (a malformed request line, headers too
// large) or a client too slow to send its request gets its status where
// the connection still takes one.
function refuse(error, socket) {
  if (!socket.writable || socket.writableEnded) {
    socket.destroy();
    return;
  }
  const status = { HPE_HEADER_OVERFLOW: 431, ERR_HTTP_REQUEST_TIMEOUT: 408, CONNECT: 405 }[error.code] || 400;
  const head = `HTTP/1.1 ${status} ${STATUS_CODES[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`;
  socket.end(head, () => socket.destroy());
}

function listen(server, port, host) {
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => {
      server.off("error", fail);
      ok();
    });
  });
}

// The port a text names, or null: decimal digits, 0 to 65535.
export function parsePort(text) {
  if (!/^\d{1,5}$/.test(String(text))) return null;
  const port = Number(text);
  return port <= 65535 ? port : null;
}

// The address to open for a host the server listens on.
function urlOf(host, port) {
  const shown = host === "0.0.0.0" ? "127.0.0.1" : host === "::" ? "::1" : host;
  return `http://${isIP(shown) === 6 ? `[${shown}]` : shown}:${port}/`;
}

// The folder's files on `port` (0: any free one), trying the `tries` ports
// from there while they are taken. Throws where the folder or the address
// cannot be used.
export async function serve(folder, port = 0, { host = DEFAULT_HOST, tries = 1 } = {}) {
  const root = await realpath(folder);
  if (!(await stat(root)).isDirectory()) throw new Error(`${folder} is not a folder`);
  const server = createServer({ connectionsCheckingInterval: 1000 }, handler(root));
  server.on("clientError", refuse);
  // CONNECT asks for a tunnel, which this server does not make.
  server.on("connect", (request, socket) => refuse({ code: "CONNECT" }, socket));
  // A client that sends its request slowly, or nothing, gets 408; one that
  // stops reading its answer is let go after a minute without progress.
  server.headersTimeout = 10000;
  server.requestTimeout = 30000;
  server.timeout = 60000;
  for (let i = 0; ; ++i) {
    try {
      await listen(server, port === 0 ? 0 : port + i, host);
      break;
    } catch (error) {
      if (error.code !== "EADDRINUSE" || port === 0 || i + 1 >= tries || port + i >= 65535) throw error;
    }
  }
  // Past the start, a failure to accept a connection drops that one only.
  server.on("error", (error) => console.error(`serve: ${error.message}`));
  return { server, url: urlOf(host, server.address().port) };
}

// The options and the folder from the command line, or a message.
function parseArguments(args) {
  const options = { folder: null, port: null, host: DEFAULT_HOST };
  for (let i = 0; i < args.length; ++i) {
    const [name, inline] = args[i].startsWith("--") ? args[i].split(/=(.*)/s) : [args[i]];
    if (name === "--port" || name === "--host") {
      const value = inline ?? args[++i];
      if (value === undefined || value === "") return { error: `${name} needs a value` };
      if (name === "--port" && options.port !== null) return { error: "one port only" };
      options[name.slice(2)] = value;
    } else if (name === "--help") {
      return { help: true };
    } else if (/^-[^\d]/.test(name)) {
      return { error: `unknown option ${args[i]}` };
    } else if (options.folder === null) {
      options.folder = args[i];
    } else if (options.port === null) {
      options.port = args[i];
    } else {
      return { error: `too many arguments: ${args[i]}` };
    }
  }
  if (options.folder === null) return { error: "no folder to serve" };
  if (options.port !== null && parsePort(options.port) === null)
    return { error: `bad port ${options.port}: a number from 0 to 65535 (0 takes any free port)` };
  return { options };
}

// Why the folder cannot be served, or null.
async function folderProblem(folder) {
  try {
    return (await stat(folder)).isDirectory() ? null : `${folder} is not a folder`;
  } catch (error) {
    return error.code === "ENOENT" ? `no folder ${folder}` : `cannot use ${folder}: ${error.message}`;
  }
}

// The addresses of this machine's network interfaces, for a server on all.
function machineAddresses(port) {
  return Object.values(networkInterfaces())
    .flat()
    .filter((address) => !address.internal && address.family === "IPv4")
    .map((address) => urlOf(address.address, port));
}

async function main(args) {
  const { options, error, help } = parseArguments(args);
  if (help) {
    console.log(USAGE);
    return 0;
  }
  const problem = error || (await folderProblem(options.folder));
  if (problem) {
    console.error(`serve: ${problem}\n${USAGE}`);
    return 2;
  }
  const port = options.port === null ? DEFAULT_PORT : parsePort(options.port);
  let served;
  try {
    served = await serve(options.folder, port, {
      host: options.host,
      tries: options.port === null ? DEFAULT_TRIES : 1,
    });
  } catch (failure) {
    const where = options.port === null ? `${options.host}, ports ${port} to ${port + DEFAULT_TRIES - 1}` :
                                          `${options.host} port ${port}`;
    console.error(`serve: cannot listen on ${where}: ${failure.message}`);
    return 2;
  }
  const { server, url } = served;
  console.log(`Serving ${await realpath(options.folder)} at ${url} (Ctrl+C stops it)`);
  if (options.host === "0.0.0.0" || options.host === "::") {
    const others = machineAddresses(server.address().port);
    if (others.length) console.log(`From other machines: ${others.join(" ")}`);
  }
  return null;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const status = await main(process.argv.slice(2));
  if (status !== null) process.exit(status);
}
