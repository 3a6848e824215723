// SPDX-License-Identifier: GPL-3.0-or-later
// The animated GIFs of the animation mode in Debian's chromium and firefox-esr, both driven
// by puppeteer-core: make_gif_files writes them through the program's own drawings, a
// small page served from this process shows each one, and the browser must read it at the
// canvas's size and play it: its screenshots change frame after frame, and go on changing
// past the first turn (3.6 s), since it loops forever. Where the browser has WebCodecs'
// ImageDecoder, it also counts the frames, the repetitions and the frame duration.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const http = require("http");
const assert = require("assert");
const { execFileSync } = require("child_process");

const kSkip = 77;  // ctest's SKIP_RETURN_CODE

let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch (e) {
  console.log("SKIP: tests/browser/node_modules is missing (npm ci could not run): " + e.message);
  process.exit(kSkip);
}

const makeFiles = process.argv[2];
const kGifs = ["Dôme_5-3-1.gif", "Dôme_5-3-1_Dual.gif"];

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

// The folder over http, so that the page may read the pixels of its own pictures.
function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).slice(1);
    const file = path.join(folder, path.basename(name));
    if (!fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    const type = file.endsWith(".gif") ? "image/gif" : "text/html; charset=utf-8";
    res.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" });
    res.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const kPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>GIF</title></head>
<body style="margin:0"><img id="gif" alt="" style="display:block"></body></html>`;

async function main() {
  const chromiumPath = findOnPath(["chromium", "chromium-browser"]);
  const firefoxPath = findOnPath(["firefox-esr", "firefox"]);
  if (!chromiumPath || !firefoxPath || !makeFiles) {
    console.log("SKIP: chromium, firefox-esr or make_gif_files is missing");
    process.exit(kSkip);
  }
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "orbelo-gif-browsers-"));
  const failures = [];
  let server;
  try {
    execFileSync(makeFiles, [root], { stdio: "inherit" });
    for (const g of kGifs) assert.ok(fs.existsSync(path.join(root, g)), g + " was written");
    fs.writeFileSync(path.join(root, "page.html"), kPage);
    server = await serve(root);
    const base = "http://127.0.0.1:" + server.address().port + "/";

    const browsers = [
      { name: "chromium", options: { browser: "chrome", executablePath: chromiumPath, protocol: "cdp",
        args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"]
          .concat(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []) } },
      { name: "firefox", options: { browser: "firefox", executablePath: firefoxPath, protocol: "webDriverBiDi" } },
    ];
    for (const b of browsers) {
      const browser = await puppeteer.launch(Object.assign({ headless: true }, b.options));
      try {
        for (const g of kGifs) {
          const name = b.name + ": " + g;
          try {
            const page = await browser.newPage();
            await page.goto(base + "page.html");
            const seen = await page.evaluate(async (src) => {
              const img = document.getElementById("gif");
              await new Promise((resolve, reject) => {
                img.onload = resolve;
                img.onerror = () => reject(new Error("the image could not be read"));
                img.src = src;
              });
              const result = { width: img.naturalWidth, height: img.naturalHeight };
              if (typeof ImageDecoder !== "undefined") {
                const bytes = await (await fetch(src)).arrayBuffer();
                const decoder = new ImageDecoder({ data: bytes, type: "image/gif" });
                await decoder.tracks.ready;
                const track = decoder.tracks.selectedTrack;
                await decoder.completed;
                const first = await decoder.decode({ frameIndex: 0 });
                result.decoder = {
                  frames: track.frameCount,
                  repetitions: track.repetitionCount === Infinity ? "Infinity" : track.repetitionCount,
                  durationUs: first.image.duration,
                  width: first.image.displayWidth,
                };
                first.image.close();
              }
              return result;
            }, base + encodeURIComponent(g));
            assert.strictEqual(seen.width, 633, name);
            assert.strictEqual(seen.height, 481, name);
            // What the browser shows (a canvas draws only the first frame of an animated
            // image): screenshots of the picture for 5 s, and when they change.
            const changes = [];
            let last = null;
            const t0 = Date.now();
            while (Date.now() - t0 < 5000) {
              const shot = await page.screenshot({ clip: { x: 0, y: 0, width: 633, height: 481 }, encoding: "base64" });
              if (shot !== last) changes.push({ t: Date.now() - t0, shot });
              last = shot;
            }
            const distinct = new Set(changes.map((c) => c.shot)).size;
            assert.ok(distinct >= 8, name + ": " + distinct + " different frames seen in " + changes.length + " changes");
            // One turn lasts 3.6 s; a GIF that played once would stand still after it.
            const late = changes.filter((c) => c.t > 4200).length;
            assert.ok(late >= 2, name + ": the frames go on after the first turn (" + late + " changes after 4.2 s)");
            if (seen.decoder) {
              assert.strictEqual(seen.decoder.frames, 36, name);
              assert.strictEqual(seen.decoder.repetitions, "Infinity", name);
              assert.strictEqual(seen.decoder.durationUs, 100000, name);
              assert.strictEqual(seen.decoder.width, 633, name);
            }
            console.log("ok - " + name + ": " + distinct + " different frames in " + changes.length + " changes over 5 s" +
                        (seen.decoder ? ", ImageDecoder: " + JSON.stringify(seen.decoder) : ", no ImageDecoder"));
            await page.close();
          } catch (e) {
            failures.push(name);
            console.log("not ok - " + name + ": " + (e.stack || e));
          }
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    if (server) server.close();
    fs.rmSync(root, { recursive: true, force: true });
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
