// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer page opened from the disc (file://, no flag), in Debian's chromium and in
// Debian's firefox-esr, both driven by puppeteer-core (Chromium over its DevTools
// protocol, Firefox over WebDriver BiDi), on the files the program itself wrote:
// make_viewer_files draws (5, 3, 1) at step 6 and (5, 2, 1) at step 7 and keeps the
// program's own step-6 picture beside them. The page must show these domes as the
// program drew them, lit by the file's lights, and say in French what is wrong with a
// file it cannot show. Speed is measured and printed, never asserted.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const vm = require("vm");
const assert = require("assert");
const { execFileSync } = require("child_process");
const { pathToFileURL } = require("url");

const kSkip = 77;  // ctest's SKIP_RETURN_CODE

let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch (e) {
  console.log("SKIP: tests/browser/node_modules is missing (npm ci could not run): " + e.message);
  process.exit(kSkip);
}

const sourceDir = process.env.ORBELO_SOURCE_DIR || path.resolve(__dirname, "..", "..");
const viewerScript = path.join(sourceDir, "resources", "viewer", "orbelo_viewer.js");
const makeFiles = process.argv[2] || process.env.ORBELO_MAKE_VIEWER_FILES;
// A hostile file must give its message within this time: generous, the page needs far less.
const kBoundMs = 5000;

function findOnPath(names) {
  for (const name of names) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) { /* not here */ }
    }
  }
  return null;
}

function median(list) {
  const s = list.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// ---------------------------------------------------------------------------------
// What the program wrote, read here on its own terms.

function polygonLines(text) { return text.split("\r\n").filter((l) => l.startsWith("Polygon[")); }

function numbersOf(s) { return (s.match(/-?[0-9]+(?:\.[0-9]+)?/g) || []).map(Number); }

// The lights of the file's last line, with Hue[h] turned to red, green, blue at full
// saturation and brightness.
function lightsOf(text) {
  const lines = text.split("\r\n").filter((l) => l.length);
  const trailer = lines[lines.length - 1];
  const lights = [];
  const re = /\{\{([^}]*)\}, (Hue|RGBColor)\[([^\]]*)\]\}/g;
  let m;
  while ((m = re.exec(trailer))) {
    const d = numbersOf(m[1]);
    const len = Math.hypot(d[0], d[1], d[2]);
    const v = numbersOf(m[3]);
    let colour;
    if (m[2] === "RGBColor") colour = v;
    else {
      const h = v[0] * 6, k = Math.floor(h), f = h - k;
      colour = [[1, f, 0], [1 - f, 1, 0], [0, 1, f], [0, 1 - f, 1], [f, 0, 1], [1, 0, 1 - f]][k % 6];
    }
    lights.push({ dir: d.map((c) => c / len), colour });
  }
  return lights;
}

// The program's step-6 picture: each filled face with its colour, its centre and its
// outward normal. The corners lie on the circumscribed sphere, whose circle on the
// canvas the picture gives, so each corner's depth follows from its place on the canvas.
// Directions are the viewer's: x to the right, y upward, z toward the viewer (the frame
// in which Graphics3D places its light sources).
function programFaces(picture) {
  const [cx, cy] = picture.centre, r = (picture.radius[0] + picture.radius[1]) / 2;
  const faces = [];
  for (const p of picture.polygons) {
    const pts = [];
    for (let i = 0; i < p.px.length; i += 2) {
      const x = (p.px[i] - cx) / r, y = (cy - p.px[i + 1]) / r;
      pts.push([x, y, Math.sqrt(Math.max(0, 1 - x * x - y * y))]);
    }
    const u = pts[1].map((c, i) => c - pts[0][i]), w = pts[2].map((c, i) => c - pts[0][i]);
    let n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]];
    const len = Math.hypot(n[0], n[1], n[2]);
    if (len < 1e-4) continue;
    n = n.map((c) => c / len);
    if (n[2] < 0) n = n.map((c) => -c);
    const mid = [0, 1].map((k) => pts.reduce((s, q) => s + q[k], 0) / pts.length);
    const size = Math.min(...pts.map((q) => Math.hypot(q[0] - mid[0], q[1] - mid[1])));
    faces.push({ rgb: p.rgb, n, mid, corners: pts, size });
  }
  return faces;
}

// The colour a face of normal n takes under the lights (Lambert's rule, a little ambient light).
function lit(n, lights, ambient) {
  const c = [ambient, ambient, ambient];
  for (const l of lights) {
    const k = n[0] * l.dir[0] + n[1] * l.dir[1] + n[2] * l.dir[2];
    if (k > 0) for (let i = 0; i < 3; i++) c[i] += k * l.colour[i];
  }
  return c.map((v) => Math.round(255 * Math.min(1, v)));
}

// Random files from a seed, so that a failure can be replayed: bytes of any value, soups of
// the scene file's own words and numbers, and the program's scene file mangled in places.
function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const kSceneWords = ["Polygon[", "Polygon[{{", "{", "}", "{{", "}}", "}}]", "}}], ", ",", ", ", "]", "[", " ", "\r\n",
  "\n", "\t", "-", ".", "e", "E+", "e-", "->", "Graphics3D[{", "EdgeForm[", "EdgeForm[]", "GrayLevel[",
  "AbsoluteThickness[", "LightSources -> {", "{{1., 0., 1.}, Hue[0.]}", "RGBColor[", "Hue[", "PlotRange -> ",
  "Boxed -> False", "0.", "1", "-0.5", "0.123456", "1e308", "1e999", "-1e-999", "NaN", "Infinity", "é", "\u0000", "\uFFFD"];

function randomScene(random, scene, kind) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const number = () => (random() < 0.5 ? "-" : "") + (random() * Math.pow(10, Math.floor(random() * 12) - 4)).toPrecision(1 + Math.floor(random() * 17));
  if (kind === 0) {
    const bytes = Buffer.alloc(1 + Math.floor(random() * 60000));
    for (let i = 0; i < bytes.length; i++) bytes[i] = Math.floor(random() * 256);
    return bytes;
  }
  if (kind === 1) {
    const parts = [];
    for (let n = 1 + Math.floor(random() * 4000); n > 0; n--) parts.push(random() < 0.3 ? number() : pick(kSceneWords));
    return Buffer.from(parts.join(""), "utf8");
  }
  let text = scene;
  for (let n = 1 + Math.floor(random() * 12); n > 0; n--) {
    const at = Math.floor(random() * text.length), len = Math.floor(random() * 400);
    const change = Math.floor(random() * 4);
    if (change === 0) text = text.slice(0, at) + text.slice(at + len);
    else if (change === 1) text = text.slice(0, at) + text.slice(at, at + len).repeat(1 + Math.floor(random() * 20)) + text.slice(at);
    else if (change === 2) text = text.slice(0, at) + pick(kSceneWords) + text.slice(at);
    else text = text.slice(0, at) + number() + text.slice(at + Math.min(len, 12));
  }
  return Buffer.from(text, "utf8");
}

// A scene text from a header, some polygon lines and a trailer, the last line closing the list.
function sceneOf(header, lines, trailer) {
  const body = lines.map((l, i) => (i === lines.length - 1 ? l.replace(/\}\}\], $/, "}}]}}, ") : l.replace(/\}\}\]\}\}, $/, "}}], ")));
  return [header, ...body, trailer].join("\r\n") + "\r\n";
}

// ---------------------------------------------------------------------------------
// Pages

async function nextFrames(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
}

// The canvas: how many pixels are inked (not white), how many nearly black, its
// fingerprint, and the box of the inked pixels.
async function picture(page) {
  return page.evaluate(() => {
    const c = document.getElementById("orbelo-canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let inked = 0, black = 0, hash = 0, x0 = c.width, x1 = -1, y0 = c.height, y1 = -1;
    for (let i = 0, p = 0; i < d.length; i += 4, p++) {
      if (d[i] < 250 || d[i + 1] < 250 || d[i + 2] < 250) {
        inked++;
        const x = p % c.width, y = (p - x) / c.width;
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
      if (d[i] < 60 && d[i + 1] < 60 && d[i + 2] < 60) black++;
      hash = (hash * 31 + d[i] * 7 + d[i + 1] * 3 + d[i + 2]) >>> 0;
    }
    return { inked, black, hash, total: d.length / 4, box: [x0, y0, x1, y1] };
  });
}

// Colours of the canvas at points given in the dome's own units (centre 0, radius 1, y up).
async function coloursAt(page, box, points) {
  const cx = (box[0] + box[2] + 1) / 2, cy = (box[1] + box[3] + 1) / 2, r = (box[2] - box[0] + box[3] - box[1] + 2) / 4;
  return page.evaluate((pts, cx, cy, r) => {
    const c = document.getElementById("orbelo-canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    return pts.map(([x, y]) => {
      const i = 4 * (Math.round(cy - y * r) * c.width + Math.round(cx + x * r));
      return [d[i], d[i + 1], d[i + 2]];
    });
  }, points, cx, cy, r);
}

// A name between the page's guillemets, whose blanks do not break.
const q = (name) => "«\u00a0" + name + "\u00a0»";

async function status(page) {
  return page.$eval("#orbelo-status", (e) => ({
    text: e.textContent, count: Number(e.getAttribute("data-count")), firstMs: Number(e.getAttribute("data-first-picture-ms")),
    parseMs: Number(e.getAttribute("data-parse-ms")), complete: e.getAttribute("data-complete"),
  }));
}

async function messageText(page) {
  return page.$eval("#orbelo-fallback", (e) => (e.hidden ? "" : e.textContent));
}

async function waitDome(page) {
  await page.waitForSelector("#orbelo-status[data-first-picture-ms]", { timeout: 20000 });
  await nextFrames(page);
}

// Gives the page a file through its own file button's input, as the user's choice would.
async function choose(page, file) {
  const before = await page.$eval("#orbelo-status", (e) => e.getAttribute("data-seen") || "0");
  await page.$eval("#orbelo-status", (e) => {
    e.removeAttribute("data-message");
    e.removeAttribute("data-first-picture-ms");
  });
  const input = await page.$("#orbelo-file");
  const started = Date.now();
  await input.uploadFile(file);
  await page.waitForFunction(() => {
    const s = document.getElementById("orbelo-status");
    return s.hasAttribute("data-message") || s.hasAttribute("data-first-picture-ms");
  }, { timeout: kBoundMs * 4, polling: 20 });
  await nextFrames(page);
  return { ms: Date.now() - started, before };
}

async function click(page, selector) {
  await page.$eval(selector, (e) => e.click());
  await nextFrames(page);
}

// ---------------------------------------------------------------------------------
// Scenes made by hand, with faces whose place on the picture is known. Corners are given
// in the viewer's frame at the starting view (x to the right, y upward, z toward the
// viewer); the file holds them as the program writes its domes, which the page shows with
// the file's X to the right, its Y toward the viewer and its Z downward. The plot range
// is −2 … 2 on every axis; the lights are in the viewer's frame, as Graphics3D has them.

function handScene(faces, lights) {
  const n = (v) => (Math.abs(v) < 5e-4 ? "0.000" : v.toFixed(3));
  const lines = faces.map((corners, k) => "Polygon[{{" +
    corners.map(([x, up, toward]) => [x, toward, -up].map(n).join(", ")).join("}, {") +
    (k === faces.length - 1 ? "}}]}}, " : "}}], "));
  const trailer = "{LightSources -> {" + lights.map(([dir, rgb]) => "{{" + dir.map(n).join(", ") + "}, RGBColor[" +
    rgb.map(n).join(", ") + "]}").join(", ") + "}, PlotRange -> {{-2., 2.}, {-2., 2.}, {-2., 2.}}, Boxed -> False}]";
  return ["Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {", ...lines, trailer].join("\r\n") + "\r\n";
}

// A mark: a square of side 0.4 facing the viewer, 1.5 in front of the centre, lit grey.
const kMarkSide = 0.4, kMarkDepth = 1.5;
function markScene() {
  const h = kMarkSide / 2, z = kMarkDepth;
  return handScene([[[-h, -h, z], [h, -h, z], [h, h, z], [-h, h, z]]], [[[0, 0, 1], [0.5, 0.5, 0.5]]]);
}

// Two squares one behind the other, both across the middle of the picture: the near one
// (in front of the centre, tilted to the right) lit by a red light only, the far one
// (behind the centre, its inside seen through a transparent dome tilted to the left) by
// a blue light only. nearFirst says which the file lists first.
function twoSquaresScene(nearFirst) {
  // Each square: 1 high, its other side of 1 along the direction u in the x-z plane.
  const square = (centre, u) => [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]].map(([a, b]) =>
    [centre[0] + a * u[0], centre[1] + b, centre[2] + a * u[2]]);
  const near = square([0, 0, 0.5], [0.6, 0, -0.8]);  // outward normal (0.8, 0, 0.6)
  const far = square([0, 0, -0.5], [0.6, 0, 0.8]);   // outward normal (0.8, 0, −0.6)
  return handScene(nearFirst ? [near, far] : [far, near], [[[0.8, 0, 0.6], [1, 0, 0]], [[-0.8, 0, 0.6], [0, 0, 1]]]);
}

// The box of the inked pixels, its centre and the canvas's size, in canvas pixels.
async function inkedBox(page) {
  const pic = await picture(page);
  const size = await page.$eval("#orbelo-canvas", (c) => [c.width, c.height]);
  const [x0, y0, x1, y1] = pic.box;
  return { x: (x0 + x1 + 1) / 2, y: (y0 + y1 + 1) / 2, w: x1 - x0 + 1, h: y1 - y0 + 1, width: size[0], height: size[1] };
}

async function centrePixel(page) {
  return page.$eval("#orbelo-canvas", (c) => {
    const d = c.getContext("2d").getImageData(Math.floor(c.width / 2), Math.floor(c.height / 2), 1, 1).data;
    return [d[0], d[1], d[2]];
  });
}

// ---------------------------------------------------------------------------------

async function main() {
  assert.ok(makeFiles, "ORBELO_MAKE_VIEWER_FILES names the program that writes the files");
  const chromiumPath = findOnPath(["chromium", "chromium-browser"]);
  const firefoxPath = findOnPath(["firefox-esr", "firefox"]);
  assert.ok(chromiumPath, "chromium is installed");
  assert.ok(firefoxPath, "firefox-esr is installed");

  const root = fs.mkdtempSync(path.join(os.tmpdir(), "orbelo-disc-"));
  const results = [];
  const failures = [];
  const measures = {};
  function check(name, body) {
    return Promise.resolve()
      .then(body)
      .then(() => console.log("ok - " + name))
      .catch((e) => {
        failures.push(name);
        console.log("not ok - " + name + "\n  " + String(e.stack || e).split("\n").join("\n  "));
      });
  }

  try {
    execFileSync(makeFiles, [root]);
    // The application folder holds the viewer script beside the page.
    for (const sub of ["step6", "step6-colour", "step7", "largest"]) fs.copyFileSync(viewerScript, path.join(root, sub, "orbelo_viewer.js"));
    const file = (sub, name) => path.join(root, sub, name);
    const read = (sub, name) => fs.readFileSync(file(sub, name), "utf8");
    const scene6 = read("step6", "Dôme_5-3-1.g3d"), colour6 = read("step6-colour", "Dôme_5-3-1.g3d");
    const scene7 = read("step7", "Dôme_5-2-1_Dual.g3d");
    const picture6 = JSON.parse(read("", "picture.json"));
    const faces6 = programFaces(picture6);

    // Files the page must refuse or show in part, in a folder of their own.
    const bad = path.join(root, "bad");
    fs.mkdirSync(bad);
    const lines6 = scene6.split("\r\n");
    fs.writeFileSync(path.join(bad, "vide.g3d"), "");
    const kept = Math.floor((lines6.length - 2) * 0.6);
    fs.writeFileSync(path.join(bad, "coupé.g3d"), lines6.slice(0, 1 + kept).join("\r\n") + "\r\nPolygon[{{0.1, 0.2");
    const noise = Buffer.alloc(200000);
    let seed = 12345;
    for (let i = 0; i < noise.length; i++) noise[i] = (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24;
    fs.writeFileSync(path.join(bad, "binaire.g3d"), noise);
    const digits = "7".repeat(60000);
    const hostile = [];
    while (hostile.join("").length < 1000000) {
      hostile.push("Polygon[{{" + digits + ", " + digits + ".", "EdgeForm[GrayLevel[" + digits,
                   "PlotRange -> {{" + digits, "LightSources -> {{{" + digits + "." + digits);
    }
    fs.writeFileSync(path.join(bad, "hostile.g3d"), hostile.join("\r\n"));
    // Only the faces turned away from the viewer at the start (file y below 0).
    const header = lines6[0], trailer6 = lines6[lines6.length - 2];
    const back = polygonLines(scene6).filter((l) => {
      const v = numbersOf(l.slice(8));
      let y = 0;
      for (let i = 1; i < v.length; i += 3) y += v[i];
      return y < -0.05;
    });
    fs.writeFileSync(path.join(bad, "dos.g3d"), sceneOf(header, back, trailer6));
    fs.writeFileSync(path.join(bad, "marque.g3d"), markScene());
    fs.writeFileSync(path.join(bad, "devant-derrière.g3d"), twoSquaresScene(true));
    fs.writeFileSync(path.join(bad, "derrière-devant.g3d"), twoSquaresScene(false));

    // A page whose companion script is missing, and one whose companion belongs to another scene.
    for (const sub of ["missing", "stale"]) {
      fs.mkdirSync(path.join(root, sub));
      for (const f of ["orbelo_viewer.js", "Dôme_5-3-1.g3d"]) fs.copyFileSync(file("step6", f), path.join(root, sub, f));
      // The page's folder is its own application folder, where the page also looks.
      const page = read("step6", "Orbelo.htm").split(path.join(root, "step6") + "/").join(path.join(root, sub) + "/");
      assert.ok(page.includes('VALUE="' + path.join(root, sub) + '/"'), "codeBase names the page's folder");
      fs.writeFileSync(path.join(root, sub, "Orbelo.htm"), page);
    }
    fs.copyFileSync(file("step7", "Dôme_5-2-1_Dual.g3d.js"), path.join(root, "stale", "Dôme_5-3-1.g3d.js"));

    // Companions damaged on the disc: empty, cut in the middle, and noise.
    const companion6 = read("step6", "Dôme_5-3-1.g3d.js");
    const damaged = { "damaged-empty": "", "damaged-cut": companion6.slice(0, Math.floor(companion6.length / 2)),
                      "damaged-binary": noise.subarray(0, 5000) };
    for (const [sub, bytes] of Object.entries(damaged)) {
      fs.mkdirSync(path.join(root, sub));
      for (const f of ["orbelo_viewer.js", "Dôme_5-3-1.g3d"]) fs.copyFileSync(file("step6", f), path.join(root, sub, f));
      fs.writeFileSync(path.join(root, sub, "Orbelo.htm"), read("step6", "Orbelo.htm").split(path.join(root, "step6") + "/").join(path.join(root, sub) + "/"));
      fs.writeFileSync(path.join(root, sub, "Dôme_5-3-1.g3d.js"), bytes);
    }
    // The page and its scene file copied to a folder of their own, without the companion:
    // the page still names the program's folder, where a companion of the same name lies.
    fs.mkdirSync(path.join(root, "copied"));
    for (const f of ["orbelo_viewer.js", "Dôme_5-3-1.g3d", "Orbelo.htm"]) fs.copyFileSync(file("step6", f), path.join(root, "copied", f));
    // The page as shipped, before any scene file.
    fs.mkdirSync(path.join(root, "first"));
    fs.copyFileSync(path.join(sourceDir, "resources", "viewer", "Orbelo.htm"), path.join(root, "first", "Orbelo.htm"));
    fs.copyFileSync(viewerScript, path.join(root, "first", "orbelo_viewer.js"));

    await check("each companion script hands its scene file to the viewer byte for byte", () => {
      for (const [sub, name] of [["step6", "Dôme_5-3-1.g3d"], ["step7", "Dôme_5-2-1_Dual.g3d"], ["largest", "Dôme_5-33-0.g3d"]]) {
        const calls = [];
        vm.runInNewContext(read(sub, name + ".js"), { OrbeloSceneFile: (n, t) => calls.push([n, t]) });
        assert.strictEqual(calls.length, 1, sub);
        assert.strictEqual(calls[0][0], name, sub);
        assert.ok(calls[0][1] === read(sub, name), sub + ": the same text");
      }
      const page = read("step6", "Orbelo.htm");
      assert.ok(page.includes('<PARAM NAME="INPUT_FILE" VALUE="Dôme_5-3-1.g3d">'), "the page names the scene file");
    });

    const browsers = [
      { name: "chromium", options: { browser: "chrome", executablePath: chromiumPath, protocol: "cdp",
        args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"]
          .concat(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []) } },
      { name: "firefox", options: { browser: "firefox", executablePath: firefoxPath, protocol: "webDriverBiDi" } },
    ];
    for (const b of browsers) {
      const launchStarted = Date.now();
      const browser = await puppeteer.launch(Object.assign({ headless: true }, b.options));
      measures[b.name] = { launchMs: Date.now() - launchStarted, version: await browser.version() };
      const m = measures[b.name];
      // A page whose own files are damaged on purpose may report their script errors.
      async function withPage(url, body, brokenScripts = false) {
        const page = await browser.newPage();
        await page.setViewport({ width: 900, height: 900 });
        const errors = [];
        page.on("pageerror", (e) => errors.push(String(e.message || e)));
        try {
          if (url) await page.goto(url);
          await body(page);
          if (!brokenScripts) assert.deepStrictEqual(errors, [], "no script error");
        } finally {
          await page.close();
        }
      }
      const url = (sub) => pathToFileURL(file(sub, "Orbelo.htm")).href;
      const t = (name) => b.name + ": " + name;

      await check(t("from the disc the domes of steps 6 and 7 appear, with their polygon counts"), async () => {
        for (const [sub, text] of [["step6", scene6], ["step7", scene7]]) {
          await withPage(url(sub), async (page) => {
            await waitDome(page);
            const s = await status(page);
            const count = polygonLines(text).length;
            assert.strictEqual(s.count, count, sub);
            assert.ok(s.text.replace(/\s/g, "").includes(String(count) + "polygones"), s.text);
            assert.strictEqual(await messageText(page), "", "no message");
            const pic = await picture(page);
            assert.ok(pic.inked > pic.total * 0.3, sub + ": the dome covers the canvas " + JSON.stringify(pic));
          });
        }
      });

      await check(t("the starting view is the program's step-6 picture, coloured by the file's lights"), async () => {
        for (const [sub, text] of [["step6", scene6], ["step6-colour", colour6]]) {
          await withPage(url(sub), async (page) => {
            await waitDome(page);
            const pic = await picture(page);
            const faces = faces6.filter((f) => f.size > 0.06);
            assert.ok(faces.length > 60, "enough faces in the program's picture");
            // Each face of the program's picture is one face of the page's picture: its
            // centre and three points toward its corners show the same colour...
            const pts = [];
            for (const f of faces) {
              pts.push(f.mid);
              for (const q of f.corners) pts.push([f.mid[0] + 0.5 * (q[0] - f.mid[0]), f.mid[1] + 0.5 * (q[1] - f.mid[1])]);
            }
            const got = await coloursAt(page, pic.box, pts);
            const lights = lightsOf(text);
            let whole = 0, litRight = 0;
            const wrong = [];
            faces.forEach((f, k) => {
              const c = got.slice(4 * k, 4 * k + 4);
              if (c.every((q) => q.every((v, i) => Math.abs(v - c[0][i]) <= 3))) whole++;
              // ...and the colour that the file's lights give to the face's normal.
              const want = lit(f.n, lights, 0.05);
              if (want.every((v, i) => Math.abs(v - c[0][i]) <= 30)) litRight++;
              else if (wrong.length < 3) wrong.push({ at: f.mid, want, got: c[0] });
            });
            assert.ok(whole >= 0.9 * faces.length, sub + ": faces seen whole " + whole + " of " + faces.length);
            assert.ok(litRight >= 0.9 * faces.length, sub + ": faces lit as the file says " + litRight + " of " +
                      faces.length + " " + JSON.stringify(wrong));
          });
        }
      });

      await check(t("the back faces are hidden unless the dome is transparent"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          await choose(page, path.join(bad, "dos.g3d"));
          const s = await status(page);
          assert.strictEqual(s.count, back.length);
          const opaque = await picture(page);
          assert.ok(opaque.inked < opaque.total * 0.001, "nothing drawn of the far side " + JSON.stringify(opaque));
          await click(page, "#orbelo-transparent");
          const seeThrough = await picture(page);
          assert.ok(seeThrough.inked > seeThrough.total * 0.2, "the far side through the dome " + JSON.stringify(seeThrough));
        });
      });

      await check(t("Arêtes, Réduire, Agrandir, the spin and Vue de départ"), async () => {
        await withPage(url("step6-colour"), async (page) => {
          await waitDome(page);
          const first = await picture(page);
          await click(page, "#orbelo-edges");
          const bare = await picture(page);
          assert.ok(first.black > 2000 && bare.black < first.black / 20, "the black edges go " + first.black + " → " + bare.black);
          assert.ok(Math.abs(bare.inked - first.inked) < first.inked * 0.02, "the faces stay");
          await click(page, "#orbelo-edges");
          assert.strictEqual((await picture(page)).hash, first.hash, "the edges come back");
          await click(page, "#orbelo-smaller");
          const small = await picture(page);
          const ratio = small.inked / first.inked;
          assert.ok(ratio > 0.58 && ratio < 0.7, "Réduire: the area shrinks by 1.25² " + ratio);
          await click(page, "#orbelo-larger");
          await click(page, "#orbelo-larger");
          const large = await picture(page);
          assert.ok(large.inked > first.inked * 1.2, "Agrandir: the area grows " + large.inked / first.inked);
          await click(page, "#orbelo-spin");
          await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
          await nextFrames(page);
          const spun = await picture(page);
          assert.notStrictEqual(spun.hash, large.hash, "the spin turns the dome");
          await click(page, "#orbelo-reset");
          await page.evaluate(() => new Promise((r) => setTimeout(r, 100)));
          await nextFrames(page);
          assert.strictEqual((await picture(page)).hash, first.hash, "Vue de départ brings back the first picture exactly");
        });
      });

      await check(t("after a click on the picture the arrow keys turn the dome; the wheel counts lines and pages"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          const first = await picture(page);
          await page.click("#orbelo-canvas");
          await nextFrames(page);
          assert.strictEqual((await picture(page)).hash, first.hash, "a click alone does not turn it");
          await page.keyboard.press("ArrowRight");
          await nextFrames(page);
          const turned = await picture(page);
          assert.notStrictEqual(turned.hash, first.hash, "ArrowRight turns the dome");
          await page.keyboard.press("ArrowUp");
          await nextFrames(page);
          assert.notStrictEqual((await picture(page)).hash, turned.hash, "ArrowUp turns the dome");
          // A wheel notch in lines or in pages zooms as the same turn in pixels.
          const wheel = async (deltaY, deltaMode) => {
            await click(page, "#orbelo-reset");
            await page.$eval("#orbelo-canvas", (c, y, mode) => c.dispatchEvent(new WheelEvent("wheel",
              { deltaY: y === "page" ? -c.clientHeight / 4 : y, deltaMode: mode, bubbles: true, cancelable: true })), deltaY, deltaMode);
            await nextFrames(page);
            return picture(page);
          };
          const lines = await wheel(-3, 1), pixels = await wheel(-100, 0);
          assert.ok(lines.inked > first.inked * 1.05, "a line notch zooms");
          assert.strictEqual(lines.hash, pixels.hash, "three lines zoom as 100 pixels");
          const pageNotch = await page.$eval("#orbelo-canvas", (c) => c.clientHeight);
          const quarterPage = await wheel(-0.25, 2), samePixels = await wheel(-pageNotch / 4, 0);
          assert.strictEqual(quarterPage.hash, samePixels.hash, "a quarter page zooms as a quarter of the picture's height");
        });
      });

      await check(t("each arrow key and each drag turns the front of the dome its way"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          await choose(page, path.join(bad, "marque.g3d"));
          const start = await inkedBox(page);
          assert.ok(Math.abs(start.x - start.width / 2) <= 1 && Math.abs(start.y - start.height / 2) <= 1,
                    "the mark starts in the middle " + JSON.stringify(start));
          // Seen from the front, the face nearest the viewer goes the way of the arrow, as
          // the dome goes the way the pointer drags it; canvas y runs downward.
          const ways = { ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
          const moved = async (act) => {
            await click(page, "#orbelo-reset");
            await page.click("#orbelo-canvas");
            await nextFrames(page);
            const still = await inkedBox(page);
            assert.ok(Math.abs(still.x - start.x) <= 0.5 && Math.abs(still.y - start.y) <= 0.5, "back at the start");
            await act();
            await nextFrames(page);
            const box = await inkedBox(page);
            return [box.x - start.x, box.y - start.y];
          };
          const follows = (name, [dx, dy], [wx, wy], least) => {
            const along = wx * dx + wy * dy, across = Math.abs(wy * dx - wx * dy);
            assert.ok(along > least && across < 3, name + ": the mark moved by " + dx + ", " + dy);
          };
          for (const [key, way] of Object.entries(ways)) {
            follows(key, await moved(() => page.keyboard.press(key)), way, 5);
          }
          const box = await page.$eval("#orbelo-canvas", (c) => {
            const r = c.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
          });
          for (const [name, way] of [["drag to the right", [1, 0]], ["drag to the left", [-1, 0]], ["drag upward", [0, -1]],
                                     ["drag downward", [0, 1]]]) {
            follows(name, await moved(async () => {
              await page.mouse.move(box.x, box.y);
              await page.mouse.down();
              for (let k = 1; k <= 4; k++) await page.mouse.move(box.x + 10 * k * way[0], box.y + 10 * k * way[1]);
              await page.mouse.up();
            }), way, 20);
          }
        });
      });

      await check(t("the scale of the picture at the start and after Agrandir and Réduire"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          await choose(page, path.join(bad, "marque.g3d"));
          // At the start the half-width of the plot range is 46 % of the picture's side:
          // the mark, 0.4 of a plot range of 2 either side, is 0.092 of the side across.
          const sized = async (zoom, name) => {
            const box = await inkedBox(page);
            const want = 0.46 * Math.min(box.width, box.height) * (kMarkSide / 2) * zoom;
            const dpr = await page.evaluate(() => window.devicePixelRatio || 1);
            for (const [side, got] of [["across", box.w], ["high", box.h]]) {
              assert.ok(Math.abs(got - want) <= 2 + dpr, name + ": the mark is " + got + " pixels " + side + ", not " + want.toFixed(1));
            }
            assert.ok(Math.abs(box.x - box.width / 2) <= 1 && Math.abs(box.y - box.height / 2) <= 1,
                      name + ": the middle stays " + JSON.stringify(box));
          };
          await sized(1, "start");
          await click(page, "#orbelo-larger");
          await sized(1.25, "Agrandir");
          await click(page, "#orbelo-larger");
          await sized(1.25 * 1.25, "Agrandir twice");
          await click(page, "#orbelo-reset");
          await sized(1, "Vue de départ");
          await click(page, "#orbelo-smaller");
          await sized(1 / 1.25, "Réduire");
        });
      });

      await check(t("through a transparent dome the near face lies over the far one"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          for (const name of ["devant-derrière.g3d", "derrière-devant.g3d"]) {
            await choose(page, path.join(bad, name));
            // Opaque: the near square alone, in its red.
            const [r, g, b] = await centrePixel(page);
            assert.ok(r > 200 && g < 60 && b < 60, name + ": opaque, the near face in red " + [r, g, b]);
            // Transparent: both, the far one's blue showing through the near one's red,
            // which leads where they overlap, whichever the file gives first.
            await click(page, "#orbelo-transparent");
            const [tr, tg, tb] = await centrePixel(page);
            assert.ok(tb > 100 && tr > tb + 15 && tg < tb, name + ": transparent, red over blue " + [tr, tg, tb]);
            await click(page, "#orbelo-transparent");
          }
        });
      });

      await check(t("a missing or stale companion script: French message and the file button"), async () => {
        for (const [sub, words] of [["missing", ["introuvable", "interdit", q("Dôme_5-3-1.g3d")]],
                                    ["stale", ["ne correspond pas", q("Dôme_5-2-1_Dual.g3d"), q("Dôme_5-3-1.g3d")]]]) {
          await withPage(url(sub), async (page) => {
            await page.waitForSelector("#orbelo-status[data-message]", { timeout: 10000 });
            const text = await messageText(page);
            for (const w of words) assert.ok(text.includes(w), sub + ": " + text);
            assert.ok(!(await page.$eval("#orbelo-status", (e) => e.hasAttribute("data-count"))), sub + ": no dome shown");
            assert.strictEqual(await page.$eval("#orbelo-choose", (e) => e.textContent), "Ouvrir un fichier de scène…");
            assert.ok(await page.$eval("#orbelo-choose", (e) => e.offsetParent !== null), "the button is visible");
            await choose(page, file(sub, "Dôme_5-3-1.g3d"));
            assert.strictEqual((await status(page)).count, polygonLines(scene6).length, "the chosen file is shown");
            assert.strictEqual(await messageText(page), "");
          });
        }
      });

      await check(t("an empty, cut or binary companion is called damaged, not another scene's"), async () => {
        for (const sub of Object.keys(damaged)) {
          await withPage(url(sub), async (page) => {
            await page.waitForSelector("#orbelo-status[data-message]", { timeout: 10000 });
            const text = await messageText(page);
            assert.ok(text.includes("endommagé ou incomplet"), sub + ": " + text);
            assert.ok(!text.includes("ne correspond pas"), sub + ": " + text);
            assert.ok(text.includes(q("Dôme_5-3-1.g3d.js")), sub + ": " + text);
            assert.ok(!(await page.$eval("#orbelo-status", (e) => e.hasAttribute("data-count"))), sub + ": no dome shown");
          }, true);
        }
      });

      await check(t("a page copied with its scene file shows no companion of the program's folder"), async () => {
        await withPage(url("copied"), async (page) => {
          await page.waitForSelector("#orbelo-status[data-message]", { timeout: 10000 });
          const text = await messageText(page);
          assert.ok(text.includes("introuvable dans le dossier de la page"), text);
          assert.ok(!(await page.$eval("#orbelo-status", (e) => e.hasAttribute("data-count"))), "no dome shown");
        });
      });

      await check(t("the first-start message points at the button where it is, and no guillemet stands alone"), async () => {
        await withPage(url("first"), async (page) => {
          await page.waitForSelector("#orbelo-status[data-message]", { timeout: 10000 });
          const text = await messageText(page);
          assert.ok(text.includes("avec le bouton ci-dessous"), text);
          const [message, button] = await page.evaluate(() => [
            document.getElementById("orbelo-fallback").getBoundingClientRect().bottom,
            document.getElementById("orbelo-choose").getBoundingClientRect().top]);
          assert.ok(button >= message, "the button " + button + " lies below the message " + message);
          const all = await page.evaluate(() => document.body.innerText);
          assert.ok(!/« | »/.test(all), "a breaking blank beside a guillemet: " + all);
        });
      });

      await check(t("the status says how many faces the dome has and how many polygons the file holds"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          const s = await page.$eval("#orbelo-status", (e) => ({ text: e.textContent.replace(/\s/g, " "),
            written: Number(e.getAttribute("data-count")), distinct: Number(e.getAttribute("data-distinct")) }));
          // The 5-3-1 dome: 20 faces of the icosahedron, each of 3² + 3 + 1 = 13 small triangles.
          assert.strictEqual(s.distinct, 260);
          assert.ok(s.written > s.distinct, JSON.stringify(s));
          assert.ok(s.text.includes("260 faces (le fichier en écrit " + s.written + " polygones"), s.text);
        });
      });

      await check(t("a file chosen with the button is announced before it is read"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          await page.evaluate(() => {
            window.readingSeen = [];
            const line = document.getElementById("orbelo-reading");
            new MutationObserver(() => window.readingSeen.push(line.hidden ? "" : line.textContent))
              .observe(line, { attributes: true, childList: true, characterData: true, subtree: true });
          });
          await choose(page, file("step7", "Dôme_5-2-1_Dual.g3d"));
          const seen = await page.evaluate(() => window.readingSeen);
          assert.ok(seen.includes("Lecture de " + q("Dôme_5-2-1_Dual.g3d") + "…"), JSON.stringify(seen));
          assert.ok(await page.$eval("#orbelo-reading", (e) => e.hidden), "the line goes once the dome is shown");
        });
      });

      await check(t("two fingers pinching apart zoom in and do not turn the dome"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          const result = await page.evaluate(() => {
            const c = document.getElementById("orbelo-canvas"), v = window.orbeloViewer;
            const r = c.getBoundingClientRect(), cx = r.left + r.width / 2, cy = r.top + r.height / 2;
            const send = (type, id, x, y) => c.dispatchEvent(new PointerEvent(type, {
              pointerId: id, pointerType: "touch", clientX: x, clientY: y, bubbles: true, cancelable: true, isPrimary: id === 11 }));
            const rot = JSON.stringify(v.rot), zoom = v.zoom;
            send("pointerdown", 11, cx - 20, cy - 5);
            send("pointerdown", 12, cx + 20, cy + 5);
            // The fingers part to twice their spread, the two moving unevenly.
            for (let k = 1; k <= 10; k++) {
              send("pointermove", 11, cx - 20 - 2 * k, cy - 5 - k);
              send("pointermove", 12, cx + 20 + 2 * k, cy + 5 + (k % 3));
            }
            send("pointermove", 11, cx - 40, cy - 10);
            send("pointermove", 12, cx + 40, cy + 10);
            send("pointerup", 11, cx - 40, cy - 10);
            send("pointerup", 12, cx + 40, cy + 10);
            return { turned: JSON.stringify(v.rot) !== rot, ratio: v.zoom / zoom };
          });
          assert.ok(!result.turned, "a pinch does not turn the dome");
          assert.ok(Math.abs(result.ratio - 2) < 1e-9, "the zoom follows the spread: " + result.ratio);
        });
      });

      await check(t("empty, truncated, binary and hostile files each give their message in bounded time"), async () => {
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          const shown = await picture(page);
          const cases = [["vide.g3d", "est vide"], ["binaire.g3d", "aucun polygone lisible"], ["hostile.g3d", "aucun polygone lisible"]];
          const times = [];
          for (const [name, words] of cases) {
            const { ms } = await choose(page, path.join(bad, name));
            times.push(name + " " + ms + " ms");
            assert.ok(ms < kBoundMs, name + " took " + ms + " ms");
            const text = await messageText(page);
            assert.ok(text.includes(q(name)) && text.includes(words), text);
            assert.ok(text.includes("reste celle de " + q("Dôme_5-3-1.g3d")), "the dome shown stays: " + text);
            assert.strictEqual((await picture(page)).hash, shown.hash, "the same dome stays on the canvas");
            assert.ok(await page.$eval("#orbelo-choose", (e) => e.offsetParent !== null), "the button stays");
          }
          const { ms } = await choose(page, path.join(bad, "coupé.g3d"));
          times.push("coupé.g3d " + ms + " ms");
          const text = await messageText(page);
          assert.ok(text.includes(q("coupé.g3d") + " est incomplet"), text);
          const s = await status(page);
          assert.strictEqual(s.count, kept, "the polygons that could be read");
          assert.ok(s.text.includes("coupé.g3d"), s.text);
          assert.ok(text.includes(kept + " polygones") || text.replace(/\s/g, "").includes(kept + "polygones"), text);
          m.badFiles = times.join(", ");
        });
      });

      await check(t("random files from a seed: each read by the parser and answered by the page in bounded time"), async () => {
        const seed = Number(process.env.ORBELO_VIEWER_SEED || 20261220);
        const random = seededRandom(seed);
        // Many texts through the page's own parser: it ends, and what it keeps holds together.
        const texts = [];
        for (let n = 0; n < 150; n++) texts.push(randomScene(random, scene6, n % 3).toString("latin1"));
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          const answers = await page.evaluate((list) => list.map((text) => {
            const t0 = performance.now();
            const s = window.OrbeloParseScene(text);
            const ms = performance.now() - t0;
            const polygons = text.split("Polygon[").length - 1;
            let ordered = s.start[0] === 0;
            for (let k = 0; k < s.count; k++) ordered = ordered && s.start[k + 1] - s.start[k] >= 3;
            return { ms, sound: Number.isInteger(s.count) && s.count <= s.written && s.written + s.broken <= polygons &&
              ordered && s.xyz.length === 3 * s.start[s.count] && s.lights.length > 0 };
          }), texts);
          answers.forEach((a, n) => {
            assert.ok(a.sound, "seed " + seed + ", text " + n + ": the scene read holds together");
            assert.ok(a.ms < kBoundMs, "seed " + seed + ", text " + n + " took " + a.ms + " ms");
          });
          m.randomParseMs = Math.max(...answers.map((a) => a.ms));

          // A few of them as files chosen with the file button: a message or a picture, in bounded time.
          const slowest = [0, ""];
          for (let n = 0; n < 9; n++) {
            const name = "hasard-" + String(n + 1).padStart(2, "0") + ".g3d";
            fs.writeFileSync(path.join(bad, name), randomScene(random, scene6, n % 3));
            const { ms } = await choose(page, path.join(bad, name));
            if (ms > slowest[0]) slowest.splice(0, 2, ms, name);
            assert.ok(ms < kBoundMs, "seed " + seed + ": " + name + " took " + ms + " ms");
            const text = await messageText(page), s = await status(page);
            assert.ok(text === "" ? s.count > 0 : text.includes(q(name)), "seed " + seed + ", " + name + ": " + text);
            assert.ok(await page.$eval("#orbelo-choose", (e) => e.offsetParent !== null), "the button stays");
          }
          m.randomFiles = "slowest " + slowest[1] + " " + slowest[0] + " ms (seed " + seed + ")";
        });
      });

      await check(t("one polygon is «1 polygone»"), async () => {
        const one = path.join(bad, "un.g3d");
        fs.writeFileSync(one, sceneOf(header, [polygonLines(scene6)[0]], trailer6));
        await withPage(url("step6"), async (page) => {
          await waitDome(page);
          await choose(page, one);
          assert.ok((await status(page)).text.endsWith(": 1 polygone"), (await status(page)).text);
        });
      });

      await check(t("the largest dome from the disc (measured)"), async () => {
        const firsts = [];
        for (let k = 0; k < (b.name === "chromium" ? 5 : 3); k++) {
          await withPage(url("largest"), async (page) => {
            await waitDome(page);
            const s = await status(page);
            assert.strictEqual(s.count, 71040);
            firsts.push(s.firstMs);
            if (k > 0) return;
            // The same numbers read by the page's parser and by a plain regular expression.
            const timing = await page.evaluate(async (src) => {
              const text = await new Promise((resolve) => {
                window.OrbeloSceneFile = (n, t) => resolve(t);
                const tag = document.createElement("script");
                tag.src = src;
                document.head.appendChild(tag);
              });
              const parse = [], regex = [];
              for (let r = 0; r < 5; r++) {
                let t0 = performance.now();
                window.OrbeloParseScene(text);
                parse.push(performance.now() - t0);
                t0 = performance.now();
                const re = /-?[0-9]+(?:\.[0-9]+)?/g;
                let mm, sum = 0;
                while ((mm = re.exec(text)) !== null) sum += +mm[0];
                regex.push(performance.now() - t0 + (sum === 1e300 ? 1 : 0));
              }
              const paints = [];
              for (let r = 0; r < 15; r++) {
                const t0 = performance.now();
                window.orbeloViewer.paint();
                paints.push(performance.now() - t0);
              }
              return { parse, regex, paints };
            }, pathToFileURL(file("largest", "Dôme_5-33-0.g3d.js")).href);
            m.parseMs = median(timing.parse);
            m.regexMs = median(timing.regex);
            m.paintMs = median(timing.paints);
            await click(page, "#orbelo-spin");
            const spin = await page.evaluate(() => new Promise((resolve) => {
              const v = window.orbeloViewer, p0 = v.paints, t0 = performance.now();
              setTimeout(() => resolve({ frames: v.paints - p0, ms: performance.now() - t0 }), 1500);
            }));
            m.spinFps = spin.frames / (spin.ms / 1000);
          });
        }
        m.firstPictureMs = median(firsts);
      });

      await browser.close();
    }
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }

  for (const [name, m] of Object.entries(measures)) {
    console.log("# " + name + " " + m.version + " (launched in " + m.launchMs + " ms)");
    if (m.firstPictureMs !== undefined) {
      console.log("#   largest dome (71 040 polygons) from the disc: first picture " + m.firstPictureMs.toFixed(0) +
                  " ms after opening (median)");
      console.log("#   parse " + m.parseMs.toFixed(1) + " ms, plain regular-expression pass " + m.regexMs.toFixed(1) +
                  " ms, ratio " + (m.parseMs / m.regexMs).toFixed(2) + " (medians of 5)");
      console.log("#   one picture of it " + m.paintMs.toFixed(1) + " ms (median of 15); spinning at " + m.spinFps.toFixed(1) +
                  " frames/s");
    }
    if (m.badFiles) console.log("#   messages: " + m.badFiles);
    if (m.randomFiles) console.log("#   random files: parser at most " + m.randomParseMs.toFixed(1) + " ms a text; " + m.randomFiles);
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
