// Debian's chromium, headless, with a fresh profile, over a small loopback
// server of the kit's folder: where the kit's tests run pages.
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const kitRoot = fileURLToPath(new URL("..", import.meta.url));
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".json": "application/json" };

export const chromiumFlags = [
  "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync",
];

// Serves files under root (the kit's folder by default) on 127.0.0.1; a
// POST to /report is parsed and kept in reports, as the tests' site keeps it.
export async function serveFolder(root = kitRoot) {
  const reports = [];
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    if (request.method === "POST" && path === "/report") {
      let body = "";
      for await (const chunk of request) body += chunk;
      reports.push(JSON.parse(body));
      response.writeHead(204);
      response.end();
      return;
    }
    try {
      if (path.includes("..")) throw new Error("outside");
      const body = await readFile(join(root, path === "/" ? "test/pages/blank.html" : path));
      response.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream", "Cache-Control": "no-store" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, reports, close: () => new Promise((resolve) => server.close(resolve)) };
}

// The browser, headless; never one that playwright would fetch.
export async function startBrowser() {
  const profile = await mkdtemp(join(tmpdir(), "orvane-kit-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ORVANE_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: chromiumFlags,
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// A fresh page at url whose uncaught errors are collected in page.errors.
export async function openPage(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(url);
  return page;
}

// For a test file: the kit's folder served and the browser started before
// its tests, both ended after them.
export function kitSession() {
  const session = {
    site: null,
    browser: null,
    blankPage: () => openPage(session.browser.context, `${session.site.url}/test/pages/blank.html`),
    // The blank page with the mock installed (options: the mock's, as
    // script text) and a client connected: window.kit holds the client's
    // exports, the mock and the reader.
    async mockedPage(options = "{}") {
      const page = await session.blankPage();
      await page.evaluate(`(async () => {
        const client = await import("/src/client.js");
        const mock = await import("/src/mock.js");
        window.kit = { ...client, mock: mock.installMockReader(${options}) };
        window.kit.reader = client.connect();
      })()`);
      return page;
    },
  };
  before(async () => {
    session.site = await serveFolder();
    session.browser = await startBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.site?.close();
  });
  return session;
}
