// The browser build's end-to-end tests and figures, in Debian's headless Chromium through
// puppeteer-core. The site is served from 127.0.0.1 (Chromium runs no wasm from file://).
//   node run.mjs                  tests: the canvas matches the headless runner; a setting
//                                 survives a reload
//   node run.mjs --bench [SITE…]  figures: frame time, start-up time, download size
//   node run.mjs --startup [SITE…] start-up split timings over several page loads (--runs N)
// Environment: VELLAMOOR_WEB_SITE (the site), VELLAMOOR_ROOT (the repository), CHROMIUM.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";
import { PNG } from "pngjs";

const root = process.env.VELLAMOOR_ROOT || path.resolve(import.meta.dirname, "../..");
const site = process.env.VELLAMOOR_WEB_SITE || path.join(root, "build-web/site");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const width = 1024, height = 768;

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };

// A static server of one folder; nothing outside it is served. server.hold(name) keeps that
// file's answers back until server.release() (a slow network for one file);
// server.replace(name, bytes) answers with other bytes (null: the file again);
// server.failOnce(name) answers the next request for it with 503.
function serve(folder) {
  const held = { name: null, answers: [] };
  const replaced = new Map();
  const failing = new Set();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const answer = () => {
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-store" });
      if (replaced.has(name)) res.end(replaced.get(name));
      else fs.createReadStream(file).pipe(res);
    };
    if (failing.delete(name)) res.writeHead(503).end();
    else if (held.name === name) held.answers.push(answer);
    else answer();
  });
  server.hold = (name) => { held.name = name; };
  server.release = () => { held.name = null; held.answers.splice(0).forEach((a) => a()); };
  server.replace = (name, bytes) => { if (bytes) replaced.set(name, bytes); else replaced.delete(name); };
  server.failOnce = (name) => failing.add(name);
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function browser() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "vellamoor-chromium-")),
    args: ["--no-sandbox", "--disable-gpu", "--autoplay-policy=no-user-gesture-required",
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
  });
}

// A new page on the site, its console and script errors kept in `log`.
async function openPage(b, url, query) {
  const page = await b.newPage();
  await page.setViewport({ width, height });
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.goto(`${url}/?${query}`);
  return { page, log };
}

// The game started and (unless `launchOnly`) all its files in: a test that steps the clock
// itself would else see the splash wait for them.
async function openGame(b, url, query, launchOnly = false) {
  const opened = await openPage(b, url, query);
  await waitForGame(opened.page, launchOnly);
  return opened;
}

// Log lines for a check's message: nothing when there are none.
const listed = (lines) => (lines.length ? ": " + lines.join(" | ") : "");

function waitForMainScreen(page) {
  return page.waitForFunction("window.vellamoor && window.vellamoor.state.mainScreenMs > 0", { timeout: 60000 });
}

// (A site built before the two packages has no restMs: its files are all in at the start.)
function waitForGame(page, launchOnly = false) {
  const ready = "window.vellamoor && window.vellamoor.state.ready";
  return page.waitForFunction(launchOnly ? ready : `${ready} && (window.vellamoor.state.restMs > 0 || ` +
                                                   `!("restMs" in window.vellamoor.state))`,
                              { timeout: 60000 });
}

// A finger on the canvas at a design point (origin bottom-left), through real pointer events.
async function tap(page, x, y) {
  const box = await (await page.$("canvas")).boundingBox();
  const px = box.x + (x / width) * box.width, py = box.y + ((height - y) / height) * box.height;
  await page.mouse.move(px, py);
  await page.mouse.down();
  await page.mouse.up();
}

async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const c = document.querySelector("canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
    return btoa(s);
  });
  return Buffer.from(data, "base64");
}

// Share of pixels whose channels all lie within `tolerance` of the reference picture.
function equalShare(rgba, png, tolerance = 12) {
  let equal = 0;
  const n = width * height;
  for (let i = 0; i < n; ++i) {
    const o = i * 4;
    const a = png.data[o + 3] / 255;
    let same = true;
    for (let c = 0; c < 3 && same; ++c) same = Math.abs(rgba[o + c] - png.data[o + c] * a) <= tolerance;
    if (same) ++equal;
  }
  return equal / n;
}

function savePng(rgba, file) {
  const png = new PNG({ width, height });
  rgba.copy(png.data);
  fs.writeFileSync(file, PNG.sync.write(png));
}

// The play's steps from scripts/browser.txt: wait, tap, screenshot.
function steps() {
  return fs.readFileSync(path.join(import.meta.dirname, "scripts/browser.txt"), "utf8")
    .split("\n").map((l) => l.replace(/#.*/, "").trim()).filter(Boolean).map((l) => l.split(/\s+/));
}

function headlessPictures(out) {
  const player = path.join(root, "build/desktop/vellamoor");
  const r = spawnSync(player, ["--headless", "--script", path.join(import.meta.dirname, "scripts/browser.txt"),
                               "--out", out, "--seed", "1", "--lang", "en"], { stdio: "inherit" });
  if (r.status !== 0) throw new Error(`the headless runner failed (${player})`);
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// The wide rasterizer loops of the site's build draw the one-pixel loops' pixels (node runs the
// same wasm SIMD code the page runs).
function testKernelsAgree() {
  const program = process.env.VELLAMOOR_WEB_KERNEL_CHECK ||
                  path.resolve(site, "../game/web/vellamoor-kernel-check.js");
  const r = spawnSync(process.execPath, [program], { encoding: "utf8" });
  process.stdout.write((r.stdout || "") + (r.stderr || ""));
  check(r.status === 0, `the wide and one-pixel rasterizer loops draw the same pixels under wasm (${program})`);
}

// The fast picture path of the site's build (libdeflate, plain unfilter loops under wasm) decodes
// the game's pictures as libpng does.
function testFastPicturesAgree() {
  const program = path.resolve(site, "../game/web/vellamoor-png-check.js");
  const r = spawnSync(process.execPath, [program, path.join(root, "assets")], { encoding: "utf8" });
  process.stdout.write((r.stdout || "") + (r.stderr || ""));
  check(r.status === 0, `the fast picture path decodes the game's pictures as libpng does under wasm (${program})`);
}

async function testMatchesHeadless(b, url, out) {
  headlessPictures(out);
  const { page, log } = await openGame(b, url, "manual=1&seed=1&lang=en");
  for (const [verb, a, c] of steps()) {
    if (verb === "wait") await page.evaluate((s) => window.vellamoor.advance(s), Number(a));
    if (verb === "tap") await tap(page, Number(a), Number(c));
    if (verb !== "screenshot") continue;
    const rgba = await canvasPixels(page);
    savePng(rgba, path.join(out, `browser_${a}.png`));
    const share = equalShare(rgba, PNG.sync.read(fs.readFileSync(path.join(out, `${a}.png`))));
    check(share >= 0.95, `canvas "${a}" matches the headless runner: ${(share * 100).toFixed(2)} % of pixels equal`);
  }
  const scene = await page.evaluate(() => window.vellamoor.scene());
  check(scene === "Phase1_WaterShooting", `the activity runs in the browser (${scene})`);
  const sound = await page.evaluate(() => ({ ...window.vellamoor.audio }));
  check(sound.decoded > 0 && sound.failed === 0,
        `the game's sounds decode in Web Audio (${sound.decoded} decoded, ${sound.failed} failed)`);
  const errors = log.filter((l) => /page error|Aborted|exception/i.test(l));
  check(errors.length === 0, `no script errors${listed(errors)}`);
  await page.close();
}

async function testSettingSurvivesReload(b, url) {
  const { page } = await openGame(b, url, "manual=1&seed=1&lang=en");
  await page.evaluate(() => window.vellamoor.advance(4.7));
  await tap(page, 63, 703);  // the language button
  await page.evaluate(() => window.vellamoor.advance(1));
  await tap(page, 440, 594);  // language 1
  await page.evaluate(() => window.vellamoor.advance(4));
  await page.evaluate(() => window.vellamoor.save());
  const before = await page.evaluate(() => window.vellamoor.readSaved("settings.json"));
  check(!!before, `the language choice is written to settings.json (${before})`);
  await page.reload();
  await waitForGame(page);
  const after = await page.evaluate(() => window.vellamoor.readSaved("settings.json"));
  check(!!before && after === before, "settings.json survives a reload (IndexedDB)");
  await page.close();
}

async function testBackKey(b, url) {
  const { page } = await openGame(b, url, "manual=1&seed=1&lang=en");
  await page.evaluate(() => window.vellamoor.advance(4.7));
  await tap(page, 529, 390);  // play
  await page.evaluate(() => window.vellamoor.advance(4));
  const level = await page.evaluate(() => window.vellamoor.scene());
  await page.keyboard.press("Escape");
  await page.evaluate(() => window.vellamoor.advance(4));
  const main = await page.evaluate(() => window.vellamoor.scene());
  check(level === "levelscreen" && main === "mainscreen",
        `Escape is the back key: ${level} → ${main}`);
  await page.close();
}

// Two fingers on a touch screen are two touches of their own.
async function testTwoFingers(b, url) {
  const { page } = await openGame(b, url, "manual=1&seed=1&lang=en");
  await page.evaluate(() => window.vellamoor.advance(4.7));
  const cdp = await page.createCDPSession();
  const box = await (await page.$("canvas")).boundingBox();
  const points = [{ x: box.x + 300, y: box.y + 300, id: 1 }, { x: box.x + 600, y: box.y + 400, id: 2 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchMove",
    touchPoints: points.map((p) => ({ ...p, x: p.x + 20 })) });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.evaluate(() => window.vellamoor.advance(0.5));
  const s = await page.evaluate(() => ({ touches: window.vellamoor.state.touches, most: window.vellamoor.state.mostFingers }));
  check(s.most === 2 && s.touches[0] === 2 && s.touches[2] === 2 && s.touches[1] >= 2,
        `two fingers are two touches (began ${s.touches[0]}, moved ${s.touches[1]}, ended ${s.touches[2]}, ` +
        `at most ${s.most} down)`);
  await page.close();
}

// The page hidden: the game goes to the background (its clock stops) and comes back when shown.
async function testPageHidden(b, url) {
  const { page } = await openGame(b, url, "manual=1&seed=1&lang=en");
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await page.evaluate(() => window.vellamoor.advance(4.7));
  const t0 = await page.evaluate(() => window.vellamoor.time());
  await setHidden(true);
  await page.evaluate(() => window.vellamoor.advance(2));
  const t1 = await page.evaluate(() => window.vellamoor.time());
  await setHidden(false);
  await page.evaluate(() => window.vellamoor.advance(1));
  const t2 = await page.evaluate(() => window.vellamoor.time());
  check(t1 === t0 && t2 > t1, `hidden page: the game's clock stops (${t0.toFixed(2)} → ${t1.toFixed(2)} s) ` +
        `and runs again when shown (${t2.toFixed(2)} s)`);
  await page.close();
}

// The rest of the assets late (held back by the server): the game starts on the first package,
// the splash shows its logo as the headless runner does and waits past its 1.5 s with one log
// line, and the main screen comes once the files are in.
async function testLateFiles(b, url, server, out) {
  server.hold("/vellamoor-rest.data");
  const { page, log } = await openGame(b, url, "manual=1&seed=1&lang=en", true);
  try {
    await page.evaluate(() => window.vellamoor.advance(1));
    const rgba = await canvasPixels(page);
    savePng(rgba, path.join(out, "browser_splash.png"));
    const share = equalShare(rgba, PNG.sync.read(fs.readFileSync(path.join(out, "splash.png"))));
    check(share >= 0.95, `canvas "splash" on the first package alone matches the headless runner: ` +
          `${(share * 100).toFixed(2)} % of pixels equal`);
    await page.evaluate(() => window.vellamoor.advance(3));
    // The music is in the first package too: it decodes once the page has made its audio context.
    await page.waitForFunction("window.vellamoor.audio.decoded + window.vellamoor.audio.failed > 0", { timeout: 10000 });
    const music = await page.evaluate(() => ({ ...window.vellamoor.audio }));
    check(music.decoded === 1 && music.failed === 0, `the music decodes from the first package ` +
          `(${music.decoded} decoded, ${music.failed} failed)`);
    const waiting = await page.evaluate(() => window.vellamoor.scene());
    const lines = log.filter((l) => l.includes("Splash: waiting for the game's files"));
    server.release();
    await waitForGame(page);
    await page.evaluate(() => window.vellamoor.advance(0.1));
    const after = await page.evaluate(() => window.vellamoor.scene());
    check(waiting === "SplashScreen" && lines.length === 1 && after === "mainscreen",
          `files late: the splash waits (${waiting} at 4 s, ${lines.length} log line), then ${after}`);
    const missing = log.filter((l) => /missing|cannot|not found|page error/i.test(l));
    check(missing.length === 0, `the first package holds all the launch and the splash read` +
          `${listed(missing)}`);
  } finally {
    server.release();
    await page.close();
  }
}

// The module's code late (held back until the page has read the saved files' database): the
// saved files still reach the module's file system, which exists only once it is instantiated.
async function testLateModule(b, url, server) {
  server.hold("/vellamoor.wasm");
  const { page, log } = await openPage(b, url, "manual=1&seed=1&lang=en");
  try {
    await page.waitForFunction("window.vellamoor && window.vellamoor.state.databaseMs > 0", { timeout: 10000 });
    server.release();
    await waitForGame(page);
    const saved = await page.evaluate(() => window.vellamoor.readSaved("settings.json"));
    const errors = log.filter((l) => /cannot read the saved files|page error/.test(l));
    check(!!saved && errors.length === 0, `module late: the saved settings are read all the same` +
          `${listed(errors)}`);
  } finally {
    server.release();
    await page.close();
  }
}

// The rest of the assets refused once (503): the page says so in one line and asks again after
// its pause (2 s of the browser's time); the files then arrive.
async function testRefusedFiles(b, url, server) {
  server.failOnce("/vellamoor-rest.data");
  const { page, log } = await openGame(b, url, "manual=1&seed=1&lang=en", true);
  try {
    await waitForGame(page);
    const lines = log.filter((l) => l.includes("the game's files did not arrive"));
    await page.evaluate(() => window.vellamoor.advance(1.6));
    const scene = await page.evaluate(() => window.vellamoor.scene());
    check(lines.length === 1 && /HTTP 503.*trying again in 2 s/.test(lines[0]) && scene === "mainscreen",
          `files refused once: asked for again (${lines.join(" | ")}), then ${scene}`);
  } finally {
    await page.close();
  }
}

// A damaged rest package (its index cut short, then one whose index names a file past its end):
// one page error line, the splash stays and the page says the game could not load.
async function testDamagedFiles(b, url, server) {
  const whole = fs.readFileSync(path.join(site, "vellamoor-rest.data"));
  const index = Buffer.from(JSON.stringify([["a.png", 1000]]));
  const header = Buffer.alloc(4);
  header.writeUInt32LE(index.length);
  for (const [what, bytes] of [["cut short", whole.subarray(0, 100)],
                               ["naming more than it holds", Buffer.concat([header, index, Buffer.alloc(10)])]]) {
    server.replace("/vellamoor-rest.data", bytes);
    const { page } = await openGame(b, url, "manual=1&seed=1&lang=en", true);
    try {
      await page.waitForFunction("window.vellamoor.state.log.some((l) => l.startsWith('page error'))", { timeout: 10000 });
      await page.evaluate(() => window.vellamoor.advance(3));
      const seen = await page.evaluate(() => ({ scene: window.vellamoor.scene(),
        errors: window.vellamoor.state.log.filter((l) => l.startsWith("page error")),
        status: document.getElementById("status")?.textContent }));
      check(seen.scene === "SplashScreen" && seen.errors.length === 1 && /could not load/.test(seen.status || ""),
            `a damaged package (${what}): ${seen.errors.join(" | ")}; ${seen.scene}; "${seen.status}"`);
    } finally {
      await page.close();
    }
  }
  server.replace("/vellamoor-rest.data", null);
}

// ---- figures ---------------------------------------------------------------------------------
function sizes(folder) {
  const rows = {};
  for (const f of fs.readdirSync(folder)) {
    const bytes = fs.readFileSync(path.join(folder, f));
    rows[f] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  return rows;
}

// What the page downloads, as served here (no compression) and gzipped (what a host may send).
function printSizes(folder) {
  const rows = sizes(folder);
  let total = 0, gz = 0;
  for (const [f, r] of Object.entries(rows)) {
    total += r.bytes;
    gz += r.gzip;
    console.log(`${path.basename(folder)} ${f}: ${(r.bytes / 1e6).toFixed(3)} MB (gzip ${(r.gzip / 1e6).toFixed(3)} MB)`);
  }
  console.log(`${path.basename(folder)} download: ${(total / 1e6).toFixed(2)} MB (gzip ${(gz / 1e6).toFixed(2)} MB)`);
}

const mean = (xs) => xs.reduce((a, b) => a + b, 0) / Math.max(xs.length, 1);
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

async function measure(b, url, label) {
  const { page } = await openPage(b, url, "seed=1&lang=en");
  // Start-up, in ms since navigation (the page's own marks): module running, game launched,
  // first frame, main screen's first frame.
  await waitForMainScreen(page);
  const start = await page.evaluate(() => ({ ...window.vellamoor.state }));
  // The step that built the main screen (sites before the mark: the longest step so far).
  const buildMs = await page.evaluate(() => window.vellamoor.state.mainBuildMs ||
                                            Math.max(...window.vellamoor.timings.step));
  const report = async (screen) => {
    await page.evaluate(() => { for (const k of Object.keys(window.vellamoor.timings)) window.vellamoor.timings[k].length = 0; });
    const frames = await page.evaluate(() => new Promise((resolve) => {
      let n = 0; const t0 = performance.now();
      const tick = () => { ++n; if (performance.now() - t0 < 5000) requestAnimationFrame(tick); else resolve(n / ((performance.now() - t0) / 1000)); };
      requestAnimationFrame(tick);
    }));
    const t = await page.evaluate(() => window.vellamoor.timings);
    const frame = t.draw.map((d, i) => d + (t.convert[i] || 0) + (t.present[i] || 0));
    const ms = (xs) => `${mean(xs).toFixed(2)} (median ${percentile(xs, 0.5).toFixed(2)})`;
    console.log(`${label} ${screen}: ${frames.toFixed(1)} frames/s; render ${ms(t.draw)} ms ` +
                `(p95 ${percentile(t.draw, 0.95).toFixed(2)}), convert ${ms(t.convert)} ms, to canvas ${ms(t.present)} ms, ` +
                `hand-over+render ${mean(frame).toFixed(2)} ms (p95 ${percentile(frame, 0.95).toFixed(2)}), ` +
                `game step ${mean(t.step).toFixed(2)} ms`);
  };
  console.log(`${label} start-up (ms since navigation): module running ${start.runtimeMs.toFixed(0)}, ` +
              `game launched ${(start.runtimeMs + start.startMs).toFixed(0)} (launch ${start.startMs.toFixed(0)}), ` +
              `first frame ${start.firstFrameMs.toFixed(0)}, main screen ${start.mainScreenMs.toFixed(0)} ` +
              `(its build step ${buildMs.toFixed(0)})`);
  await report("main screen");
  await tap(page, 529, 390);
  await new Promise((r) => setTimeout(r, 4000));
  await report("activity selection");
  await tap(page, 323, 492);
  await new Promise((r) => setTimeout(r, 3000));
  await report("water shooting");
  await page.close();
}

// CPU time of the frame on the game's own clock (?manual=1, no animation frames to wait for):
// 300 frames of each screen, each stepped 1/60 s, then rendered and turned into canvas bytes.
async function measureFixedClock(b, url, label) {
  const { page } = await openGame(b, url, "manual=1&seed=1&lang=en");
  const frames = (screen) => page.evaluate((screen) => {
    const M = window.Module, render = [], convert = [];
    for (let i = 0; i < 300; ++i) {
      M._vm_step(1 / 60);
      const t0 = performance.now();
      M._vm_render();
      const t1 = performance.now();
      M._vm_picture();
      const t2 = performance.now();
      render.push(t1 - t0);
      convert.push(t2 - t1);
    }
    const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1].toFixed(2);
    return `${screen} render ${median(render)} ms, convert ${median(convert)} ms (medians)`;
  }, screen);
  await page.evaluate(() => window.vellamoor.advance(4.7));
  const main = await frames("main screen");
  await tap(page, 529, 390);
  await page.evaluate(() => window.vellamoor.advance(4));
  await tap(page, 323, 492);
  await page.evaluate(() => window.vellamoor.advance(3));
  console.log(`${label} fixed clock: ${main}; ${await frames("water shooting")}`);
  await page.close();
}

// Start-up split into its steps, in ms since navigation, over several loads of the page in one
// browser (a fresh page each time, nothing cached: the server says no-store). A report, not a
// pass or fail: the figures move with the machine's load.
const startupMarks = [
  ["page", (s) => s.pageMs], ["wasm in", (s, r) => r["vellamoor.wasm"]],
  ["compiled", (s) => s.compiledMs], ["first package in", (s) => s.assetsMs],
  ["script", (s) => s.scriptMs], ["database read", (s) => s.databaseMs], ["saved read", (s) => s.savedMs], ["running", (s) => s.runtimeMs],
  ["launch", (s) => s.startMs], ["its first step", (s, r, b, t) => t.step[0]],
  ["its render", (s, r, b, t) => t.draw[0] + t.convert[0]], ["to canvas", (s, r, b, t) => t.present[0]],
  ["first frame", (s) => s.firstFrameMs],
  ["rest in", (s) => s.restMs], ["main build", (s, r, buildMs) => buildMs],
  ["main screen", (s) => s.mainScreenMs],
];

async function startupOnce(b, url) {
  const { page } = await openPage(b, url, "seed=1&lang=en");
  await waitForMainScreen(page);
  const { state, resources, buildMs, timings } = await page.evaluate(() => ({
    state: { ...window.vellamoor.state, log: [] },
    resources: Object.fromEntries(performance.getEntriesByType("resource")
      .map((e) => [e.name.replace(/.*\//, ""), e.responseEnd])),
    // The step that built the main screen (sites before the mark: the longest step).
    buildMs: window.vellamoor.state.mainBuildMs || Math.max(...window.vellamoor.timings.step),
    timings: window.vellamoor.timings,
  }));
  await page.close();
  return startupMarks.map(([, mark]) => mark(state, resources, buildMs, timings) || 0);
}

async function measureStartup(b, url, label, runs) {
  const rows = [];
  for (let i = 0; i < runs; ++i) rows.push(await startupOnce(b, url));
  const median = (xs) => [...xs].sort((a, c) => a - c)[xs.length >> 1];
  console.log(`${label} start-up over ${runs} loads (ms since navigation; launch and main build: ms ` +
              "of their own): median [min–max]");
  startupMarks.forEach(([name], i) => {
    const xs = rows.map((r) => r[i]);
    if (xs.every((x) => x === 0)) return;
    console.log(`  ${name.padEnd(17)} ${median(xs).toFixed(0).padStart(5)} ` +
                `[${Math.min(...xs).toFixed(0)}–${Math.max(...xs).toFixed(0)}]`);
  });
}

async function main() {
  const args = process.argv.slice(2);
  const bench = args[0] === "--bench", startup = args[0] === "--startup";
  const runsAt = args.indexOf("--runs");
  const runs = runsAt > 0 ? Number(args.splice(runsAt, 2)[1]) : 7;
  const sites = (bench || startup) && args.length > 1 ? args.slice(1) : [site];
  for (const s of sites) {
    if (!fs.existsSync(path.join(s, "index.html"))) throw new Error(`no site in ${s}: run scripts/web build`);
  }
  const b = await browser();
  try {
    for (const s of sites) {
      const server = await serve(path.resolve(s));
      const url = `http://127.0.0.1:${server.address().port}`;
      if (bench || startup) printSizes(s);
      if (startup) {
        await measureStartup(b, url, path.basename(s), runs);
      } else if (bench) {
        await measure(b, url, path.basename(s));
        await measureFixedClock(b, url, path.basename(s));
      } else {
        const out = fs.mkdtempSync(path.join(os.tmpdir(), "vellamoor-web-"));
        console.log(`pictures in ${out}`);
        testKernelsAgree();
        testFastPicturesAgree();
        await testMatchesHeadless(b, url, out);
        await testSettingSurvivesReload(b, url);
        await testBackKey(b, url);
        await testPageHidden(b, url);
        await testTwoFingers(b, url);
        await testLateFiles(b, url, server, out);
        await testDamagedFiles(b, url, server);
        await testLateModule(b, url, server);
        await testRefusedFiles(b, url, server);
      }
      server.close();
    }
  } finally {
    await b.close();
  }
  if (failures.length) {
    console.log(`${failures.length} failed`);
    process.exit(1);
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
