// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer page "Orbelo.htm" in a real browser: Debian's chromium driven by
// playwright-core. The page, its script and scene files are served from a temporary
// folder by a small http server on localhost; the page must show the dome, turn it when
// dragged, and say in French what to do when it cannot read the scene file.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const assert = require("assert");
const { pathToFileURL } = require("url");

const kSkip = 77;  // ctest's SKIP_RETURN_CODE

let chromium;
try {
  ({ chromium } = require("playwright-core"));
} catch (e) {
  console.log("SKIP: tests/browser/node_modules is missing (npm ci could not run): " + e.message);
  process.exit(kSkip);
}

const sourceDir = process.env.ORBELO_SOURCE_DIR || path.resolve(__dirname, "..", "..");
const viewerDir = path.join(sourceDir, "resources", "viewer");

// ---------------------------------------------------------------------------------
// Scene files as the program writes them: a geodesic sphere on the icosahedron.

const kColourTrailer =
  "{LightSources -> {{{0., 0., 2.}, Hue[0.720]}, {{0., 0., -2.}, Hue[0.720]}, {{2., 0., 0.}, Hue[0.270]}, " +
  "{{-2., 0., 0.}, Hue[0.270]}, {{0., 2., 0.}, Hue[0.900]}, {{0., -2., 0.}, Hue[0.900]}}, " +
  "PlotRange -> {{-1.1, 1.1}, {-1.1, 1.1}, {-1.1, 1.1}}, Boxed -> False}]";

function icosahedron() {
  const p = (1 + Math.sqrt(5)) / 2;
  const v = [];
  for (const a of [-1, 1]) for (const b of [-p, p]) v.push([0, a, b], [a, b, 0], [b, 0, a]);
  const edge = 2;
  const faces = [];
  const d = (i, j) => Math.hypot(v[i][0] - v[j][0], v[i][1] - v[j][1], v[i][2] - v[j][2]);
  for (let i = 0; i < 12; i++)
    for (let j = i + 1; j < 12; j++)
      for (let k = j + 1; k < 12; k++)
        if (Math.abs(d(i, j) - edge) < 1e-9 && Math.abs(d(j, k) - edge) < 1e-9 && Math.abs(d(i, k) - edge) < 1e-9)
          faces.push([v[i], v[j], v[k]]);
  return faces;
}

function number(x) {
  const t = x.toFixed(3);
  return t === "-0.000" ? "0.000" : t;
}

// frequency n: 20·n² triangles on the sphere of radius 2.
function sceneText(n) {
  const lines = ["Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {"];
  const faces = icosahedron();
  const point = (A, B, C, i, j) => {
    const q = [0, 1, 2].map((c) => A[c] + ((B[c] - A[c]) * i) / n + ((C[c] - A[c]) * j) / n);
    const len = Math.hypot(q[0], q[1], q[2]);
    return q.map((c) => (2 * c) / len);
  };
  const triangles = [];
  for (const [A, B, C] of faces) {
    for (let i = 0; i < n; i++) {
      for (let j = 0; i + j < n; j++) {
        triangles.push([point(A, B, C, i, j), point(A, B, C, i + 1, j), point(A, B, C, i, j + 1)]);
        if (i + j < n - 1) triangles.push([point(A, B, C, i + 1, j), point(A, B, C, i + 1, j + 1), point(A, B, C, i, j + 1)]);
      }
    }
  }
  triangles.forEach((t, k) => {
    const corners = t.map((c) => number(c[0]) + ", " + number(c[1]) + ", " + number(-c[2])).join("}, {");
    lines.push("Polygon[{{" + corners + (k === triangles.length - 1 ? "}}]}}, " : "}}], "));
  });
  lines.push(kColourTrailer);
  return { text: lines.join("\r\n") + "\r\n", count: triangles.length };
}

// The shipped page with its parameter lines rewritten as the program does after a scene file.
function pageFor(folder, sceneName) {
  const lines = fs.readFileSync(path.join(viewerDir, "Orbelo.htm"), "utf8").split(/\r\n|\n/);
  const out = [];
  for (let i = 0; i < lines.length; i++) {
    out.push(lines[i]);
    if (lines[i].trim().toUpperCase().startsWith("<APPLET ARCHIVE=")) {
      out.push('               <PARAM NAME="codeBase" VALUE="' + folder + '">');
      out.push('               <PARAM NAME="INPUT_FILE" VALUE="' + sceneName + '">');
      i += 2;
    }
  }
  return out.join("\r\n");
}

// ---------------------------------------------------------------------------------
// The browser

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) { /* not here */ }
  }
  return null;
}

function serve(folder, requests) {
  const server = http.createServer((req, res) => {
    requests.push(req.url);
    const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname).replace(/^\/+/, "");
    const file = path.join(folder, name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("absent");
      return;
    }
    const type = file.endsWith(".htm") ? "text/html; charset=utf-8" : file.endsWith(".js") ? "text/javascript" : "text/plain";
    res.writeHead(200, { "Content-Type": type });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function nextFrames(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
}

// What the canvas shows: how many pixels are not white, how many are reddish or cyan
// (relief), and a fingerprint to tell two pictures apart.
async function picture(page) {
  return page.evaluate(() => {
    const c = document.getElementById("orbelo-canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let inked = 0, red = 0, cyan = 0, hash = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] < 250 || d[i + 1] < 250 || d[i + 2] < 250) inked++;
      if (d[i] > d[i + 1] + 60 && d[i] > d[i + 2] + 60) red++;
      if (d[i + 1] > d[i] + 60 && d[i + 2] > d[i] + 60) cyan++;
      hash = (hash * 31 + d[i] * 7 + d[i + 1] * 3 + d[i + 2]) >>> 0;
    }
    return { inked, red, cyan, hash, total: d.length / 4 };
  });
}

async function expectDome(page, count) {
  await page.waitForSelector("#orbelo-status[data-count]", { timeout: 20000 });
  const shown = await page.getAttribute("#orbelo-status", "data-count");
  assert.strictEqual(Number(shown), count, "polygon count in data-count");
  const text = (await page.textContent("#orbelo-status")).replace(/\s/g, "");
  assert.ok(text.includes(String(count)), "the status line shows the count: " + text);
  await nextFrames(page);
  const pic = await picture(page);
  assert.ok(pic.inked > pic.total * 0.2, "the dome covers the canvas: " + JSON.stringify(pic));
  return pic;
}

async function main() {
  const executablePath = findOnPath("chromium") || findOnPath("chromium-browser");
  assert.ok(executablePath, "chromium is on PATH");
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "orbelo-viewer-"));
  for (const f of ["Orbelo.htm", "orbelo_viewer.js"]) fs.copyFileSync(path.join(viewerDir, f), path.join(folder, f));
  const small = sceneText(1);  // the icosahedron itself
  const large = sceneText(60);  // 72 000 triangles, more than the largest dome of the program
  fs.writeFileSync(path.join(folder, "Dôme_5-1-0.g3d"), small.text);
  fs.writeFileSync(path.join(folder, "Dôme_5-33-0.g3d"), large.text);
  fs.writeFileSync(path.join(folder, "small.htm"), pageFor(folder + "/", "Dôme_5-1-0.g3d"));
  fs.writeFileSync(path.join(folder, "large.htm"), pageFor(folder + "/", "Dôme_5-33-0.g3d"));
  fs.writeFileSync(path.join(folder, "missing.htm"), pageFor(folder + "/", "Dôme_4-2-1.g3d"));

  const requests = [];
  const server = await serve(folder, requests);
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const browser = await chromium.launch({ executablePath, args, headless: true });
  const failures = [];
  async function check(name, body) {
    const context = await browser.newContext({ viewport: { width: 900, height: 900 } });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const outside = [];
    await context.route("**/*", (route) => {
      const url = route.request().url();
      if (url.startsWith(base) || url.startsWith("file:")) route.continue();
      else { outside.push(url); route.abort(); }
    });
    try {
      await body(page);
      assert.deepStrictEqual(errors, [], "no script error");
      assert.deepStrictEqual(outside, [], "no request beyond the page's folder");
      console.log("ok - " + name);
    } catch (e) {
      failures.push(name);
      console.log("not ok - " + name + "\n  " + String(e.stack || e).split("\n").join("\n  "));
    } finally {
      await context.close();
    }
  }

  try {
    await check("the dome appears with its polygon count", async (page) => {
      await page.goto(base + "small.htm");
      await expectDome(page, 20);
      assert.ok(await page.isHidden("#orbelo-fallback"), "no fallback message");
      assert.ok((await page.textContent("#orbelo-status")).includes("Dôme_5-1-0.g3d"));
    });

    await check("the lights, plot range and edge form of the file are read", async (page) => {
      await page.goto(base + "small.htm");
      await expectDome(page, 20);
      const shade =
        "Graphics3D[{EdgeForm[GrayLevel[0.5]], EdgeForm[AbsoluteThickness[2.]], {\r\n" +
        "Polygon[{{1.000, 0.000, 0.000}, {0.000, 1.000, 0.000}, {0.000, 0.000, -1.000}}], \r\n" +
        // The same triangle again, from another corner, as the program writes a shared one.
        "Polygon[{{0.000, 1.000, 0.000}, {0.000, 0.000, -1.000}, {1.000, 0.000, 0.000}}]}}, \r\n" +
        "{LightSources -> {{{0., 0., 2.}, Hue[0.720]}, {{0., 0., -2.}, RGBColor[0.109, 0.0, 0.332]}, " +
        "{{2., 0., 0.}, Hue[0.270]}, {{-2., 0., 0.}, RGBColor[0.125, 0.332, 0.0]}, {{0., 2., 0.}, Hue[0.900]}, " +
        "{{0., -2., 0.}, RGBColor[0.332, 0.0, 0.133]}}, PlotRange -> {{-1.1, 1.1}, {-1.1, 1.1}, {-1.1, 1.1}}, " +
        "Boxed -> False}]\r\n";
      const s = await page.evaluate((text) => {
        const scene = window.OrbeloParseScene(text);
        return { count: scene.count, written: scene.written, corners: scene.start[1], lights: scene.lights, plotRange: scene.plotRange,
                 grey: scene.edgeGrey, width: scene.edgeWidth, z: scene.xyz[8] };
      }, shade);
      assert.strictEqual(s.written, 2);
      assert.strictEqual(s.count, 1, "a triangle written twice is drawn once");
      assert.strictEqual(s.corners, 3);
      assert.strictEqual(s.z, -1);
      assert.strictEqual(s.lights.length, 6);
      assert.deepStrictEqual(s.lights[1].dir, [0, 0, -1]);
      assert.deepStrictEqual(s.lights[1].colour, [0.109, 0, 0.332]);
      assert.deepStrictEqual(s.lights[2].dir, [1, 0, 0]);
      // Hue 0.270: between yellow (1/6) and green (2/6), full saturation and brightness.
      const hue = s.lights[2].colour;
      assert.ok(Math.abs(hue[0] - (2 - 0.27 * 6)) < 1e-9 && hue[1] === 1 && hue[2] === 0, JSON.stringify(hue));
      assert.deepStrictEqual(s.plotRange, [-1.1, 1.1, -1.1, 1.1, -1.1, 1.1]);
      assert.strictEqual(s.grey, 0.5);
      assert.strictEqual(s.width, 2);
    });

    await check("a drag turns the dome, the wheel enlarges it", async (page) => {
      await page.goto(base + "small.htm");
      const before = await expectDome(page, 20);
      const box = await page.locator("#orbelo-canvas").boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      for (let k = 1; k <= 10; k++) await page.mouse.move(box.x + box.width / 2 + 8 * k, box.y + box.height / 2 + 3 * k);
      await page.mouse.up();
      await nextFrames(page);
      const turned = await picture(page);
      assert.notStrictEqual(turned.hash, before.hash, "the picture changed after the drag");
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.wheel(0, -400);
      await nextFrames(page);
      const larger = await picture(page);
      assert.ok(larger.inked > turned.inked, "the wheel enlarges the dome");
    });

    await check("spinning, transparency and relief change the picture", async (page) => {
      await page.goto(base + "small.htm");
      const still = await expectDome(page, 20);
      assert.strictEqual(await page.textContent("#orbelo-spin"), "Mettre en rotation");
      await page.click("#orbelo-spin");
      await page.waitForTimeout(400);
      await nextFrames(page);
      const spun = await picture(page);
      assert.notStrictEqual(spun.hash, still.hash, "the dome turns by itself");
      assert.strictEqual(await page.textContent("#orbelo-spin"), "Arrêter la rotation");
      await page.click("#orbelo-spin");
      await nextFrames(page);
      const stopped = await picture(page);
      await page.waitForTimeout(200);
      await nextFrames(page);
      assert.strictEqual((await picture(page)).hash, stopped.hash, "the spin stops");

      await page.check("#orbelo-transparent");
      await nextFrames(page);
      assert.notStrictEqual((await picture(page)).hash, stopped.hash, "transparency shows the far side");
      await page.uncheck("#orbelo-transparent");
      await page.check("#orbelo-stereo");
      await nextFrames(page);
      const relief = await picture(page);
      assert.ok(relief.red > 50 && relief.cyan > 50, "red and cyan fringes: " + JSON.stringify(relief));
      for (const [id, label] of [["orbelo-transparent", "Transparente"], ["orbelo-stereo", "En relief"]]) {
        assert.ok((await page.textContent('label[for="' + id + '"]')).includes(label), label);
      }
    });

    await check("the largest dome loads and turns", async (page) => {
      await page.goto(base + "large.htm");
      const before = await expectDome(page, large.count);
      const ms = await page.getAttribute("#orbelo-status", "data-load-ms");
      console.log("  (" + large.count + " polygons read in " + ms + " ms)");
      const box = await page.locator("#orbelo-canvas").boundingBox();
      await page.mouse.move(box.x + 100, box.y + 100);
      await page.mouse.down();
      await page.mouse.move(box.x + 160, box.y + 120, { steps: 5 });
      await page.mouse.up();
      await nextFrames(page);
      assert.notStrictEqual((await picture(page)).hash, before.hash);
    });

    await check("a scene file that cannot be read: the French message and the file picker", async (page) => {
      await page.goto(base + "missing.htm");
      await page.waitForSelector("#orbelo-fallback:not([hidden])", { timeout: 10000 });
      const message = await page.textContent("#orbelo-fallback-text");
      assert.ok(message.includes("«\u00a0Dôme_4-2-1.g3d\u00a0»"), "names the expected file: " + message);
      assert.ok(message.includes("n'a pas pu être lu"), message);
      assert.ok(message.includes("déposez-le"), message);
      // The user picks the file by hand: the dome appears.
      await page.setInputFiles("#orbelo-file", path.join(folder, "Dôme_5-1-0.g3d"));
      await expectDome(page, 20);
      assert.ok(await page.isHidden("#orbelo-fallback"));
    });

    await check("opened from disc, the page explains that the browser forbids reading the file", async (page) => {
      await page.goto(pathToFileURL(path.join(folder, "small.htm")).href);
      const shown = await Promise.race([
        page.waitForSelector("#orbelo-fallback:not([hidden])", { timeout: 10000 }).then(() => "fallback"),
        page.waitForSelector("#orbelo-status[data-count]", { timeout: 10000 }).then(() => "dome"),
      ]);
      if (shown === "fallback") {
        const message = await page.textContent("#orbelo-fallback-text");
        assert.ok(message.includes("interdit"), message);
        assert.ok(message.includes("«\u00a0Dôme_5-1-0.g3d\u00a0»"), message);
        // Dropping the file on the page shows the dome.
        const data = fs.readFileSync(path.join(folder, "Dôme_5-1-0.g3d"), "utf8");
        await page.evaluate((text) => {
          const dt = new DataTransfer();
          dt.items.add(new File([text], "Dôme_5-1-0.g3d", { type: "text/plain" }));
          document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
        }, data);
      }
      await expectDome(page, 20);
    });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }

  const strayRequests = requests.filter((u) => !/^\/(small|large|missing)\.htm$|^\/orbelo_viewer\.js$|\.g3d$|^\/favicon\.ico$/.test(decodeURIComponent(u)));
  if (strayRequests.length) {
    console.log("not ok - the page asked the server only for itself, its script and its scene: " + strayRequests.join(", "));
    failures.push("requests");
  }
  if (failures.length) {
    console.log(failures.length + " failed");
    process.exit(1);
  }
  console.log("all passed");
}

main().catch((e) => {
  console.log("not ok - " + (e.stack || e));
  process.exit(1);
});
