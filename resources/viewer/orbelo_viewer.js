// SPDX-License-Identifier: GPL-3.0-or-later
// Orbelo viewer: shows the dome of a Graphics3D scene file (".g3d") on a canvas, lit by
// the light sources of the file. A classic script with no module and no network access
// beyond the scene file beside the page, so that the page works when opened from disc.
(function () {
  "use strict";

  // ---------------------------------------------------------------------------------
  // Reading the scene text. Every reader moves forward through the text and looks at each
  // character a bounded number of times, so that a hostile file (runs of tens of thousands
  // of digits, say) costs time in proportion to its size.

  var kPowersOfTen = [1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22];

  function isDigit(c) { return c >= 48 && c <= 57; }

  // Reads a number at text[i] ("-0.577", "2.", ".5", "1.5e-3", "1.5*^-3"); returns the
  // index after it, the value in out[0], or -1 when no finite number starts there.
  function readNumber(text, i, out) {
    var n = text.length, begin = i, c = text.charCodeAt(i), negative = false;
    if (c === 45 || c === 43) { negative = c === 45; i++; }
    var mantissa = 0, digits = 0, decimals = 0, exact = true;
    while (i < n && isDigit(c = text.charCodeAt(i))) {
      if (digits < 15) mantissa = mantissa * 10 + (c - 48); else exact = false;
      digits++; i++;
    }
    if (i < n && text.charCodeAt(i) === 46) {
      i++;
      while (i < n && isDigit(c = text.charCodeAt(i))) {
        if (digits < 15) { mantissa = mantissa * 10 + (c - 48); decimals++; } else exact = false;
        digits++; i++;
      }
    }
    if (digits === 0) return -1;
    var end = i, exponent = 0, expEnd = -1, j = -1;
    if (i < n && ((c = text.charCodeAt(i)) === 101 || c === 69)) j = i + 1;
    else if (i + 1 < n && text.charCodeAt(i) === 42 && text.charCodeAt(i + 1) === 94) j = i + 2;
    if (j >= 0) {
      var expNegative = false, expDigits = 0;
      if (j < n && ((c = text.charCodeAt(j)) === 45 || c === 43)) { expNegative = c === 45; j++; }
      while (j < n && isDigit(c = text.charCodeAt(j))) {
        if (exponent < 100000) exponent = exponent * 10 + (c - 48);
        expDigits++; j++;
      }
      if (expDigits > 0) { expEnd = j; if (expNegative) exponent = -exponent; }
    }
    var value;
    if (exact && expEnd < 0 && decimals <= 22) value = mantissa / kPowersOfTen[decimals];
    else {
      // Long or scaled numbers: the browser's own conversion, once, on this number alone.
      var body = text.substring(negative || text.charCodeAt(begin) === 43 ? begin + 1 : begin, end).replace(/^\./, "0.");
      value = parseFloat(body) * (expEnd >= 0 ? Math.pow(10, exponent) : 1);
    }
    if (expEnd >= 0) end = expEnd;
    if (!isFinite(value)) return -1;
    out[0] = negative ? -value : value;
    return end;
  }

  function skipBlanks(text, i) {
    var c;
    while (i < text.length && ((c = text.charCodeAt(i)) === 32 || c === 9 || c === 10 || c === 13)) i++;
    return i;
  }

  // A small cursor over the text for the option list: each step skips blanks first.
  function Cursor(text, at) { this.text = text; this.at = at; this.ok = true; this.tmp = [0]; }
  Cursor.prototype.take = function (word) {
    if (!this.ok) return false;
    var i = skipBlanks(this.text, this.at);
    if (this.text.substr(i, word.length) !== word) { this.ok = false; return false; }
    this.at = i + word.length;
    return true;
  };
  Cursor.prototype.number = function () {
    if (!this.ok) return 0;
    var i = readNumber(this.text, skipBlanks(this.text, this.at), this.tmp);
    if (i < 0) { this.ok = false; return 0; }
    this.at = i;
    return this.tmp[0];
  };
  // Numbers separated by commas up to the closing character; at most `most` of them.
  Cursor.prototype.numbers = function (close, most) {
    var list = [];
    if (!this.ok || this.take(close)) return list;
    this.ok = true;
    for (;;) {
      list.push(this.number());
      if (!this.ok || list.length > most) { this.ok = false; return list; }
      if (this.take(close)) return list;
      this.ok = true;
      if (!this.take(",")) return list;
    }
  };

  // Hue[h] (and Hue[h, s, b]) as red, green, blue in 0..1.
  function hueToRgb(h, s, b) {
    h = h - Math.floor(h);
    var k = h * 6, f = k - Math.floor(k), p = b * (1 - s), q = b * (1 - s * f), t = b * (1 - s * (1 - f));
    switch (Math.floor(k) % 6) {
      case 0: return [b, t, p];
      case 1: return [q, b, p];
      case 2: return [p, b, t];
      case 3: return [p, q, b];
      case 4: return [t, p, b];
      default: return [b, p, q];
    }
  }

  function colourOf(kind, v) {
    if (kind === "Hue") return hueToRgb(v[0] || 0, v.length > 1 ? v[1] : 1, v.length > 2 ? v[2] : 1);
    if (kind === "GrayLevel") return [v[0] || 0, v[0] || 0, v[0] || 0];
    return [v[0] || 0, v[1] || 0, v[2] || 0];
  }

  // The lights of "sans zone d'ombre", the program's first choice, for a file whose own
  // lights could not be read.
  function defaultLights() {
    var hues = [[0, 0, 1, 0.72], [0, 0, -1, 0.72], [1, 0, 0, 0.27], [-1, 0, 0, 0.27], [0, 1, 0, 0.9], [0, -1, 0, 0.9]];
    return hues.map(function (h) { return { dir: [h[0], h[1], h[2]], colour: hueToRgb(h[3], 1, 1) }; });
  }

  // "{{x, y, z}, Hue[h]}" and the like, at text[at]; null when it is not a light.
  function readLight(text, at) {
    var c = new Cursor(text, at);
    c.take("{"); c.take("{");
    var d = [c.number()]; c.take(","); d.push(c.number()); c.take(","); d.push(c.number());
    c.take("}"); c.take(",");
    if (!c.ok) return null;
    var i = skipBlanks(text, c.at), kind = null;
    ["Hue", "RGBColor", "GrayLevel"].forEach(function (k) { if (!kind && text.substr(i, k.length) === k) kind = k; });
    if (!kind) return null;
    c.at = i + kind.length;
    c.take("[");
    var args = c.numbers("]", 4);
    c.take("}");
    if (!c.ok) return null;
    var len = Math.sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) || 1;
    return { dir: [d[0] / len, d[1] / len, d[2] / len], colour: colourOf(kind, args), end: c.at };
  }

  // The lights listed after "LightSources ->", up to the list's end.
  function readLights(text, from) {
    var c = new Cursor(text, from), lights = [];
    if (!c.take("->") || !c.take("{")) return lights;
    var at = c.at;
    for (;;) {
      var light = readLight(text, at);
      if (!light) break;
      lights.push(light);
      var next = new Cursor(text, light.end);
      if (!next.take(",")) break;
      at = next.at;
    }
    return lights;
  }

  // A polygon's corners as thousandths (the precision of the file), to find the copies
  // of one small triangle that the program writes for each face of the generating
  // polyhedron that holds it: copies have the same corners, in any order.
  function sameCorners(q, a, b, k) {
    for (var i = 0; i < k; i++) {
      var found = false;
      for (var j = 0; j < k && !found; j++) {
        found = q[a + 3 * i] === q[b + 3 * j] && q[a + 3 * i + 1] === q[b + 3 * j + 1] && q[a + 3 * i + 2] === q[b + 3 * j + 2];
      }
      if (!found) return false;
    }
    return true;
  }

  // The scene: polygons as flat typed arrays, lights, plot range and edge form, and what
  // went wrong in reading it: an empty text, a text that stops before its last line.
  function parseScene(text) {
    var size = text.length, capacity = 3 * 1024;
    var xyz = new Float64Array(capacity), quant = new Float64Array(capacity);
    var starts = [0], corners = 0, tmp = [0], total = 0, broken = 0;
    var buckets = new Map(), chain = [];
    var pos = 0, lastEnd = -1;
    for (;;) {
      var at = text.indexOf("Polygon[", pos);
      if (at < 0) break;
      pos = at + 8;
      var i = skipBlanks(text, pos), k = 0, ok = text.charCodeAt(i) === 123;
      i++;
      while (ok) {
        i = skipBlanks(text, i);
        if (text.charCodeAt(i) !== 123) { ok = false; break; }
        i++;
        if (3 * (corners + k + 1) > capacity) {
          capacity *= 2;
          var grown = new Float64Array(capacity); grown.set(xyz); xyz = grown;
          grown = new Float64Array(capacity); grown.set(quant); quant = grown;
        }
        for (var axis = 0; axis < 3; axis++) {
          i = readNumber(text, skipBlanks(text, i), tmp);
          if (i < 0) { ok = false; break; }
          var slot = 3 * (corners + k) + axis;
          xyz[slot] = tmp[0];
          quant[slot] = Math.round(tmp[0] * 1000);
          i = skipBlanks(text, i);
          if (text.charCodeAt(i) !== (axis < 2 ? 44 : 125)) { ok = false; break; }
          i++;
        }
        if (!ok) break;
        k++;
        i = skipBlanks(text, i);
        if (text.charCodeAt(i) === 44) { i++; continue; }
        if (text.charCodeAt(i) === 125) { i++; break; }
        ok = false;
      }
      if (ok) {
        i = skipBlanks(text, i);
        ok = text.charCodeAt(i) === 93;
        i++;
      }
      if (!ok || k < 3) { broken++; continue; }
      pos = lastEnd = i;
      total++;
      var first = 3 * corners, sx = 0, sy = 0, sz = 0;
      for (var v = 0; v < k; v++) { sx += quant[first + 3 * v]; sy += quant[first + 3 * v + 1]; sz += quant[first + 3 * v + 2]; }
      var key = (Math.imul(sx | 0, 73856093) ^ Math.imul(sy | 0, 19349663) ^ Math.imul(sz | 0, 83492791) ^ k) | 0;
      var copy = false;
      if (k <= 8) {
        for (var p = buckets.has(key) ? buckets.get(key) : -1; p >= 0 && !copy; p = chain[p]) {
          copy = starts[p + 1] - starts[p] === k && sameCorners(quant, 3 * starts[p], first, k);
        }
      }
      if (copy) continue;
      var index = starts.length - 1;
      chain.push(buckets.has(key) ? buckets.get(key) : -1);
      buckets.set(key, index);
      corners += k;
      starts.push(corners);
    }

    var scene = {
      count: starts.length - 1,
      written: total,
      broken: broken,
      start: new Int32Array(starts),
      xyz: new Float32Array(xyz.subarray(0, 3 * corners)),
      lights: [],
      plotRange: null,
      edges: true,
      edgeGrey: 0,
      edgeWidth: 1,
      empty: /^\s*$/.test(text),
      complete: false,
      defaultLights: false
    };
    var tail = lastEnd >= 0 ? lastEnd : 0;
    var ls = text.indexOf("LightSources", tail);
    if (ls >= 0) scene.lights = readLights(text, ls + 12);
    var pr = text.indexOf("PlotRange", tail);
    if (pr >= 0) {
      var c = new Cursor(text, pr + 9), range = [];
      c.take("->"); c.take("{");
      for (var r = 0; r < 3; r++) {
        if (r > 0) c.take(",");
        c.take("{"); range.push(c.number()); c.take(","); range.push(c.number()); c.take("}");
      }
      if (c.take("}")) scene.plotRange = range;
    }
    for (var e = text.indexOf("EdgeForm[", 0); e >= 0 && e < size; e = text.indexOf("EdgeForm[", e + 9)) {
      var f = new Cursor(text, e + 9);
      if (f.take("]")) { scene.edges = false; continue; }
      f.ok = true;
      if (f.take("GrayLevel[")) { var g = f.number(); if (f.ok) scene.edgeGrey = Math.min(1, Math.max(0, g)); continue; }
      f.ok = true;
      if (f.take("AbsoluteThickness[")) { var t = f.number(); if (f.ok) scene.edgeWidth = Math.min(20, Math.max(0.25, t)); }
    }
    // Whole: the face list closed after the last polygon, then the options up to the
    // closing bracket of Graphics3D at the end of the text.
    if (lastEnd >= 0) {
      var close = new Cursor(text, lastEnd);
      var end = text.length;
      while (end > 0 && /\s/.test(text.charAt(end - 1))) end--;
      scene.complete = close.take("}") && close.take("}") && scene.lights.length > 0 && text.charAt(end - 1) === "]";
    }
    if (scene.lights.length === 0) {
      scene.lights = defaultLights();
      scene.defaultLights = true;
    }
    prepareGeometry(scene);
    return scene;
  }

  // Per polygon: its outward unit normal (Newell's sum, turned away from the centre) and
  // the radius of the scene, for the scale of the picture.
  function prepareGeometry(scene) {
    var n = scene.count, xyz = scene.xyz, start = scene.start;
    var nx = new Float32Array(n), ny = new Float32Array(n), nz = new Float32Array(n);
    var mx = new Float32Array(n), my = new Float32Array(n), mz = new Float32Array(n);
    var radius = 0;
    for (var p = 0; p < n; p++) {
      var a = start[p], b = start[p + 1], sx = 0, sy = 0, sz = 0, cx = 0, cy = 0, cz = 0;
      for (var v = a; v < b; v++) {
        var w = v + 1 < b ? v + 1 : a;
        var x1 = xyz[3 * v], y1 = xyz[3 * v + 1], z1 = xyz[3 * v + 2];
        var x2 = xyz[3 * w], y2 = xyz[3 * w + 1], z2 = xyz[3 * w + 2];
        sx += (y1 - y2) * (z1 + z2);
        sy += (z1 - z2) * (x1 + x2);
        sz += (x1 - x2) * (y1 + y2);
        cx += x1; cy += y1; cz += z1;
        var r = x1 * x1 + y1 * y1 + z1 * z1;
        if (r > radius) radius = r;
      }
      var len = Math.sqrt(sx * sx + sy * sy + sz * sz) || 1;
      if (sx * cx + sy * cy + sz * cz < 0) len = -len;
      nx[p] = sx / len; ny[p] = sy / len; nz[p] = sz / len;
      mx[p] = cx / (b - a); my[p] = cy / (b - a); mz[p] = cz / (b - a);
    }
    scene.nx = nx; scene.ny = ny; scene.nz = nz;
    scene.cx = mx; scene.cy = my; scene.cz = mz;
    scene.radius = Math.sqrt(radius);
    var extent = scene.radius;
    if (scene.plotRange) {
      for (var k = 0; k < 6; k++) extent = Math.max(extent, Math.abs(scene.plotRange[k]) || 0);
    }
    scene.extent = extent || 1;
  }

  // ---------------------------------------------------------------------------------
  // The picture

  // The view: a rotation from file coordinates to screen coordinates (right, up, toward
  // the viewer). At the start the file's X is to the right, its Y toward the viewer and its
  // Z downward, as the program drew the dome.
  function startRotation() { return [1, 0, 0, 0, 0, -1, 0, 1, 0]; }

  function multiply(a, b) {
    var r = new Array(9);
    for (var i = 0; i < 3; i++) {
      for (var j = 0; j < 3; j++) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    }
    return r;
  }
  function turnAboutUp(angle) {
    var c = Math.cos(angle), s = Math.sin(angle);
    return [c, 0, s, 0, 1, 0, -s, 0, c];
  }
  function turnAboutRight(angle) {
    var c = Math.cos(angle), s = Math.sin(angle);
    return [1, 0, 0, 0, c, -s, 0, s, c];
  }

  // The picture is rasterised by hand into an image of 32-bit pixels: tens of thousands
  // of small faces cost a few milliseconds this way, where one path per face on a 2D
  // context costs a tenth of a second and more without a graphics card.
  function Renderer(scene) {
    var n = scene.count, nv = scene.start[n];
    this.scene = scene;
    this.px = new Float32Array(nv);
    this.py = new Float32Array(nv);
    this.red = new Uint8Array(n);
    this.green = new Uint8Array(n);
    this.blue = new Uint8Array(n);
    this.layer = new Uint8Array(n);
    this.bin = new Uint16Array(n);
    this.order = new Int32Array(n);
    this.bins = new Int32Array(kDepthBins + 1);
  }

  var kDepthBins = 4096;

  // Pixels are 0xAABBGGRR words (the byte order of ImageData on little-endian machines,
  // which is every machine a browser runs on today).
  function Raster(w, h, ctx) {
    this.w = w;
    this.h = h;
    this.image = ctx.createImageData(w, h);
    this.pix = new Uint32Array(this.image.data.buffer);
  }

  Raster.prototype.clear = function () { this.pix.fill(0xffffffff); };

  // A triangle with its pixel centres inside; a pixel centre on an edge shared by two
  // triangles belongs to exactly one of them, so a transparent face has no seams.
  Raster.prototype.triangle = function (x0, y0, x1, y1, x2, y2, r, g, b, alpha) {
    var area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area === 0 || area !== area) return;
    if (area < 0) { var tx = x1, ty = y1; x1 = x2; y1 = y2; x2 = tx; y2 = ty; }
    var w = this.w, h = this.h, pix = this.pix;
    var loX = x0 < x1 ? (x0 < x2 ? x0 : x2) : (x1 < x2 ? x1 : x2), hiX = x0 > x1 ? (x0 > x2 ? x0 : x2) : (x1 > x2 ? x1 : x2);
    var loY = y0 < y1 ? (y0 < y2 ? y0 : y2) : (y1 < y2 ? y1 : y2), hiY = y0 > y1 ? (y0 > y2 ? y0 : y2) : (y1 > y2 ? y1 : y2);
    var minX = loX > 0 ? Math.floor(loX) : 0, maxX = hiX < w - 1 ? Math.ceil(hiX) : w - 1;
    var minY = loY > 0 ? Math.floor(loY) : 0, maxY = hiY < h - 1 ? Math.ceil(hiY) : h - 1;
    if (minX > maxX || minY > maxY) return;
    // e(p) = (b - a) × (p - a), positive inside; its steps along x and y.
    var ax = x1 - x0, ay = y1 - y0, bx = x2 - x1, by = y2 - y1, cx = x0 - x2, cy = y0 - y2;
    var in0 = ay > 0 || (ay === 0 && ax < 0), in1 = by > 0 || (by === 0 && bx < 0), in2 = cy > 0 || (cy === 0 && cx < 0);
    var px = minX + 0.5, py = minY + 0.5;
    var row0 = ax * (py - y0) - ay * (px - x0);
    var row1 = bx * (py - y1) - by * (px - x1);
    var row2 = cx * (py - y2) - cy * (px - x2);
    var opaque = alpha >= 1, packed = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
    var ka = alpha, kb = 1 - alpha, ar = r * ka, ag = g * ka, ab = b * ka;
    for (var y = minY; y <= maxY; y++) {
      var e0 = row0, e1 = row1, e2 = row2, at = y * w + minX;
      for (var x = minX; x <= maxX; x++, at++) {
        if ((e0 > 0 || (e0 === 0 && in0)) && (e1 > 0 || (e1 === 0 && in1)) && (e2 > 0 || (e2 === 0 && in2))) {
          if (opaque) pix[at] = packed;
          else {
            var d = pix[at];
            pix[at] = (0xff000000 | ((ab + ((d >>> 16) & 255) * kb) << 16) | ((ag + ((d >>> 8) & 255) * kb) << 8) |
                       (ar + (d & 255) * kb)) >>> 0;
          }
        }
        e0 -= ay; e1 -= by; e2 -= cy;
      }
      row0 += ax; row1 += bx; row2 += cx;
    }
  };

  // A line `thickness` pixels wide, in grey level g.
  Raster.prototype.line = function (x0, y0, x1, y1, g, alpha, thickness) {
    var w = this.w, h = this.h, pix = this.pix;
    var dx = x1 - x0, dy = y1 - y0, steps = Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)));
    if (steps !== steps || steps > 100000) return;
    if (steps === 0) steps = 1;
    var sx = dx / steps, sy = dy / steps, steep = Math.abs(dy) > Math.abs(dx);
    var packed = (0xff000000 | (g << 16) | (g << 8) | g) >>> 0, ka = alpha, kb = 1 - alpha, ag = g * ka;
    var x = x0, y = y0;
    if (thickness === 1) {
      for (var j = 0; j <= steps; j++, x += sx, y += sy) {
        if (!(x >= 0 && y >= 0 && x < w && y < h)) continue;
        var at1 = (y | 0) * w + (x | 0);
        if (alpha >= 1) pix[at1] = packed;
        else {
          var d1 = pix[at1];
          pix[at1] = (0xff000000 | ((ag + ((d1 >>> 16) & 255) * kb) << 16) | ((ag + ((d1 >>> 8) & 255) * kb) << 8) |
                      (ag + (d1 & 255) * kb)) >>> 0;
        }
      }
      return;
    }
    for (var i = 0; i <= steps; i++, x += sx, y += sy) {
      for (var t = 0; t < thickness; t++) {
        var ix = Math.floor(steep ? x + t - (thickness - 1) / 2 : x), iy = Math.floor(steep ? y : y + t - (thickness - 1) / 2);
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) continue;
        var at = iy * w + ix;
        if (alpha >= 1) pix[at] = packed;
        else {
          var d = pix[at];
          pix[at] = (0xff000000 | ((ag + ((d >>> 16) & 255) * kb) << 16) | ((ag + ((d >>> 8) & 255) * kb) << 8) |
                     (ag + (d & 255) * kb)) >>> 0;
        }
      }
    }
  };

  // Draws the scene turned by rot into the raster: faces lit by the file's lights (fixed
  // with respect to the viewer), sorted far to near, then their edges.
  Renderer.prototype.draw = function (raster, rot, zoom, transparent, edges, ratio) {
    var s = this.scene, n = s.count, start = s.start, xyz = s.xyz, w = raster.w, h = raster.h;
    var px = this.px, py = this.py, red = this.red, green = this.green, blue = this.blue, layer = this.layer;
    var scale = zoom * 0.46 * Math.min(w, h) / s.extent, cx = w / 2, cy = h / 2;
    var r0 = rot[0], r1 = rot[1], r2 = rot[2], r3 = rot[3], r4 = rot[4], r5 = rot[5], r6 = rot[6], r7 = rot[7], r8 = rot[8];
    var nv = start[n], v, p;
    for (v = 0; v < nv; v++) {
      var x = xyz[3 * v], y = xyz[3 * v + 1], z = xyz[3 * v + 2];
      px[v] = cx + scale * (r0 * x + r1 * y + r2 * z);
      py[v] = cy - scale * (r3 * x + r4 * y + r5 * z);
    }
    var lights = s.lights, nl = lights.length, ambient = 0.06;
    var nxs = s.nx, nys = s.ny, nzs = s.nz, cxs = s.cx, cys = s.cy, czs = s.cz;
    var light = this.lightTable || (this.lightTable = new Float64Array(6 * nl));
    for (var q = 0; q < nl; q++) {
      light[6 * q] = lights[q].dir[0]; light[6 * q + 1] = lights[q].dir[1]; light[6 * q + 2] = lights[q].dir[2];
      light[6 * q + 3] = lights[q].colour[0]; light[6 * q + 4] = lights[q].colour[1]; light[6 * q + 5] = lights[q].colour[2];
    }
    var bin = this.bin, bins = this.bins, order = this.order, extent = s.extent;
    bins.fill(0);
    var m = 0;
    for (p = 0; p < n; p++) {
      var ax = nxs[p], ay = nys[p], az = nzs[p];
      var sx = r0 * ax + r1 * ay + r2 * az, sy = r3 * ax + r4 * ay + r5 * az, sz = r6 * ax + r7 * ay + r8 * az;
      // Faces turned away are seen only through a transparent dome, from inside.
      var back = sz <= 0;
      layer[p] = back ? 1 : 0;
      if (back) {
        if (!transparent) continue;
        sx = -sx; sy = -sy; sz = -sz;
      }
      var lr = ambient, lg = ambient, lb = ambient;
      for (var l = 0; l < 6 * nl; l += 6) {
        var k = sx * light[l] + sy * light[l + 1] + sz * light[l + 2];
        if (k > 0) { lr += k * light[l + 3]; lg += k * light[l + 4]; lb += k * light[l + 5]; }
      }
      red[p] = Math.round(Math.min(1, lr) * 255);
      green[p] = Math.round(Math.min(1, lg) * 255);
      blue[p] = Math.round(Math.min(1, lb) * 255);
      // Painter's order: depth of the centre toward the viewer, in bins.
      var depth = r6 * cxs[p] + r7 * cys[p] + r8 * czs[p];
      var k2 = Math.floor((depth / extent + 1) * 0.5 * (kDepthBins - 1));
      k2 = k2 < 0 ? 0 : k2 >= kDepthBins ? kDepthBins - 1 : k2;
      bin[p] = k2;
      bins[k2 + 1]++;
      m++;
    }
    for (var b = 0; b < kDepthBins; b++) bins[b + 1] += bins[b];
    for (p = 0; p < n; p++) if (transparent || layer[p] === 0) order[bins[bin[p]]++] = p;

    var grey = Math.round(s.edgeGrey * 255), thickness = Math.max(1, Math.round(s.edgeWidth * (ratio || 1)));
    var showEdges = edges && s.edges;
    // Faces only a few pixels wide would drown in their edges: the edges fade with the
    // faces' size on screen (about the side of a face, from the dome's area and count).
    var faceSide = Math.sqrt(2 * Math.PI * (scale * s.radius) * (scale * s.radius) / Math.max(1, n));
    var fade = Math.max(0.25, Math.min(1, faceSide / 8));
    for (var i = 0; i < m; i++) {
      p = order[i];
      var a = start[p], e = start[p + 1], far = layer[p] === 1;
      var alpha = transparent ? (far ? 0.55 : 0.45) : 1;
      for (v = a + 1; v + 1 < e; v++) {
        raster.triangle(px[a], py[a], px[v], py[v], px[v + 1], py[v + 1], red[p], green[p], blue[p], alpha);
      }
      if (showEdges) {
        var ea = (transparent ? (far ? 0.35 : 0.8) : 1) * fade;
        for (v = a; v < e; v++) {
          var u = v + 1 < e ? v + 1 : a;
          raster.line(px[v], py[v], px[u], py[u], grey, ea, thickness);
        }
      }
    }
  };

  // ---------------------------------------------------------------------------------
  // The page

  function paramOf(name) {
    var params = document.getElementsByTagName("param");
    for (var i = 0; i < params.length; i++) {
      if ((params[i].getAttribute("name") || "").toLowerCase() === name.toLowerCase()) return params[i].getAttribute("value") || "";
    }
    return "";
  }

  // French typography for every text the page shows: the blank inside « » does not break,
  // so a guillemet never ends a line alone.
  function french(text) { return String(text).replace(/« /g, "«\u00a0").replace(/ »/g, "\u00a0»"); }

  function element(tag, attrs, text) {
    var e = document.createElement(tag);
    for (var k in attrs) if (Object.prototype.hasOwnProperty.call(attrs, k)) e.setAttribute(k, attrs[k]);
    if (text) e.textContent = french(text);
    return e;
  }

  function formatCount(n) { return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, "\u00a0"); }

  function Viewer(root) {
    var self = this;
    this.inputFile = paramOf("INPUT_FILE");
    this.codeBase = paramOf("codeBase");
    this.scene = null;
    this.rot = startRotation();
    this.zoom = 1;
    this.spinning = false;
    this.pending = false;
    this.lastTime = 0;
    this.paints = 0;

    root.textContent = "";
    this.status = root.appendChild(element("p", { id: "orbelo-status" }, "Chargement…"));
    this.readingLine = root.appendChild(element("p", { id: "orbelo-reading", "class": "orbelo-hint", hidden: "" }));
    this.fallback = root.appendChild(element("div", { id: "orbelo-fallback", hidden: "" }));
    // Another scene file can be opened at any time, with a button of the page (the
    // browser's own file button speaks the browser's language).
    var open = root.appendChild(element("p", { id: "orbelo-open" }));
    this.fileInput = open.appendChild(element("input", { id: "orbelo-file", type: "file", accept: ".g3d,text/plain", hidden: "" }));
    var choose = open.appendChild(element("button", { id: "orbelo-choose", type: "button" }, "Ouvrir un fichier de scène…"));
    open.appendChild(element("span", { "class": "orbelo-hint" }, " ou déposez un fichier « .g3d » sur cette page."));
    choose.addEventListener("click", function () { self.fileInput.click(); });
    this.fileInput.addEventListener("change", function () {
      var input = self.fileInput;
      if (input.files && input.files[0]) self.readLocal(input.files[0]);
      input.value = "";
    });
    var stage = root.appendChild(element("div", { id: "orbelo-stage" }));
    this.canvas = stage.appendChild(element("canvas", { id: "orbelo-canvas", width: "640", height: "640" }));
    this.canvas.setAttribute("aria-label", "Géode");
    var controls = root.appendChild(element("div", { id: "orbelo-controls" }));
    this.spinButton = controls.appendChild(element("button", { id: "orbelo-spin", type: "button" }, "Mettre en rotation"));
    var larger = controls.appendChild(element("button", { id: "orbelo-larger", type: "button" }, "Agrandir"));
    var smaller = controls.appendChild(element("button", { id: "orbelo-smaller", type: "button" }, "Réduire"));
    var reset = controls.appendChild(element("button", { id: "orbelo-reset", type: "button" }, "Vue de départ"));
    this.transparent = this.checkbox(controls, "orbelo-transparent", "Transparente", false);
    this.stereo = this.checkbox(controls, "orbelo-stereo", "En relief (lunettes rouge-cyan)", false);
    this.edges = this.checkbox(controls, "orbelo-edges", "Arêtes", true);
    this.hint = root.appendChild(element("p", { "class": "orbelo-hint" },
      "Faites glisser la souris sur la géode pour la tourner ; la molette l'agrandit ou la réduit. " +
      "Après un clic sur la géode, les flèches du clavier la tournent aussi, et « + » et « - » l'agrandissent " +
      "ou la réduisent."));

    // The picture and its controls wait for a scene.
    this.parts = [stage, controls, this.hint];
    this.parts.forEach(function (part) { part.hidden = true; });

    this.spinButton.addEventListener("click", function () { self.setSpinning(!self.spinning); });
    larger.addEventListener("click", function () { self.setZoom(self.zoom * 1.25); });
    smaller.addEventListener("click", function () { self.setZoom(self.zoom / 1.25); });
    reset.addEventListener("click", function () {
      self.setSpinning(false);
      self.rot = startRotation();
      self.zoom = 1;
      self.request();
    });
    [this.transparent, this.stereo, this.edges].forEach(function (box) {
      box.addEventListener("change", function () { self.request(); });
    });
    this.listenToPointer();
    this.listenForDrop();
    window.addEventListener("resize", function () { self.fitCanvas(); self.request(); });
    this.fitCanvas();
    this.load();
  }

  Viewer.prototype.checkbox = function (parent, id, text, checked) {
    var label = parent.appendChild(element("label", { "for": id }));
    var box = label.appendChild(element("input", { id: id, type: "checkbox" }));
    box.checked = checked;
    label.appendChild(document.createTextNode(" " + text));
    return box;
  };

  Viewer.prototype.fitCanvas = function () {
    var size = Math.max(260, Math.min(720, window.innerWidth - 40, window.innerHeight - 170));
    var ratio = window.devicePixelRatio || 1;
    this.canvas.style.width = size + "px";
    this.canvas.style.height = size + "px";
    this.canvas.width = Math.round(size * ratio);
    this.canvas.height = Math.round(size * ratio);
    this.ratio = ratio;
  };

  Viewer.prototype.setZoom = function (z) {
    this.zoom = Math.min(30, Math.max(0.2, z));
    this.request();
  };

  Viewer.prototype.setSpinning = function (on) {
    this.spinning = on;
    this.spinButton.textContent = on ? "Arrêter la rotation" : "Mettre en rotation";
    this.lastTime = 0;
    this.request();
  };

  Viewer.prototype.turn = function (dx, dy) {
    this.rot = multiply(multiply(turnAboutRight(dy), turnAboutUp(dx)), this.rot);
    this.request();
  };

  // One finger or the mouse turns the dome; two fingers pinch to zoom, by the ratio of
  // their spread, and do not turn it.
  Viewer.prototype.listenToPointer = function () {
    var self = this, canvas = this.canvas, down = new Map(), spread = 0;
    function spreadOf() {
      var p = Array.from(down.values());
      return Math.hypot(p[0].x - p[1].x, p[0].y - p[1].y);
    }
    canvas.addEventListener("pointerdown", function (e) {
      down.set(e.pointerId, { x: e.clientX, y: e.clientY });
      if (down.size === 2) spread = spreadOf();
      // A pointer the browser no longer tracks cannot be captured; the drag goes on without.
      try { if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId); } catch (err) { /* not captured */ }
      canvas.style.cursor = "grabbing";
      // preventDefault keeps the drag from selecting text, but also keeps the click from
      // giving the canvas the keyboard: it is given here.
      e.preventDefault();
      canvas.focus({ preventScroll: true });
    });
    canvas.addEventListener("pointermove", function (e) {
      var last = down.get(e.pointerId);
      if (!last) return;
      var dx = e.clientX - last.x, dy = e.clientY - last.y;
      down.set(e.pointerId, { x: e.clientX, y: e.clientY });
      if (down.size === 1) { self.turn(dx * 0.01, dy * 0.01); return; }
      if (down.size !== 2) return;
      var now = spreadOf();
      if (spread > 0 && now > 0) self.setZoom(self.zoom * now / spread);
      spread = now;
    });
    function end(e) {
      down.delete(e.pointerId);
      spread = down.size === 2 ? spreadOf() : 0;
      if (down.size === 0) canvas.style.cursor = "grab";
    }
    canvas.addEventListener("pointerup", end);
    canvas.addEventListener("pointercancel", end);
    canvas.addEventListener("wheel", function (e) {
      e.preventDefault();
      self.setZoom(self.zoom * Math.exp(-wheelPixels(e, canvas) * 0.0015));
    }, { passive: false });
    canvas.tabIndex = 0;
    canvas.addEventListener("keydown", function (e) {
      var step = 0.08;
      if (e.key === "ArrowLeft") self.turn(-step, 0);
      else if (e.key === "ArrowRight") self.turn(step, 0);
      else if (e.key === "ArrowUp") self.turn(0, -step);
      else if (e.key === "ArrowDown") self.turn(0, step);
      else if (e.key === "+") self.setZoom(self.zoom * 1.25);
      else if (e.key === "-") self.setZoom(self.zoom / 1.25);
      else return;
      e.preventDefault();
    });
  };

  // The wheel's turn in pixels whatever unit the browser reports it in: a line counts a
  // third of the usual 100-pixel notch (browsers that count lines give 3 a notch), a page
  // the height of the picture.
  var kPixelsPerLine = 100 / 3;
  function wheelPixels(e, canvas) {
    if (e.deltaMode === 1) return e.deltaY * kPixelsPerLine;
    if (e.deltaMode === 2) return e.deltaY * (canvas.clientHeight || 640);
    return e.deltaY;
  }

  // One drawing per display frame at most, however many moves arrive.
  Viewer.prototype.request = function () {
    if (this.pending) return;
    this.pending = true;
    var self = this;
    window.requestAnimationFrame(function (time) { self.pending = false; self.frame(time); });
  };

  Viewer.prototype.frame = function (time) {
    if (this.spinning) {
      var dt = this.lastTime ? Math.min(0.1, (time - this.lastTime) / 1000) : 0;
      this.lastTime = time;
      this.rot = multiply(turnAboutUp(dt * 0.6), this.rot);
    }
    this.paint();
    this.paints++;
    if (this.firstPicture) {
      // For the measures of the page's speed: from the opening of the page to its first dome.
      this.firstPicture = false;
      this.status.setAttribute("data-first-picture-ms", String(Math.round(performance.now())));
    }
    if (this.spinning) this.request();
  };

  Viewer.prototype.raster = function (k, ctx, w, h) {
    this.rasters = this.rasters || [];
    var r = this.rasters[k];
    if (!r || r.w !== w || r.h !== h) r = this.rasters[k] = new Raster(w, h, ctx);
    return r;
  };

  Viewer.prototype.paint = function () {
    var canvas = this.canvas, ctx = canvas.getContext("2d"), w = canvas.width, h = canvas.height;
    var main = this.raster(0, ctx, w, h);
    main.clear();
    if (this.renderer) {
      var transparent = this.transparent.checked, edges = this.edges.checked;
      if (!this.stereo.checked) {
        this.renderer.draw(main, this.rot, this.zoom, transparent, edges, this.ratio);
      } else {
        // Red-cyan relief: the left eye's view, in grey, in the red channel and the right
        // eye's in green and blue; the two views are turned 2.5° apart about the vertical.
        var eye = 2.5 * Math.PI / 180, right = this.raster(1, ctx, w, h);
        right.clear();
        this.renderer.draw(main, multiply(turnAboutUp(eye / 2), this.rot), this.zoom, transparent, edges, this.ratio);
        this.renderer.draw(right, multiply(turnAboutUp(-eye / 2), this.rot), this.zoom, transparent, edges, this.ratio);
        var pl = main.pix, pr = right.pix;
        for (var i = 0; i < pl.length; i++) {
          var a = pl[i], b = pr[i];
          var gl = ((a & 255) * 77 + ((a >>> 8) & 255) * 150 + ((a >>> 16) & 255) * 29) >>> 8;
          var gr = ((b & 255) * 77 + ((b >>> 8) & 255) * 150 + ((b >>> 16) & 255) * 29) >>> 8;
          pl[i] = (0xff000000 | (gr << 16) | (gr << 8) | gl) >>> 0;
        }
      }
    }
    ctx.putImageData(main.image, 0, 0);
  };

  function polygons(n) { return formatCount(n) + (n === 1 ? " polygone" : " polygones"); }

  // What the numbers of a scene are: the program writes a small triangle once for each face
  // of the polyhedron that holds it, so a file may hold more polygons than the dome has faces.
  function sceneSummary(scene) {
    if (scene.written === scene.count) return polygons(scene.written);
    return formatCount(scene.count) + (scene.count === 1 ? " face" : " faces") + " (le fichier en écrit " +
           polygons(scene.written) + ", dont les copies d'une face partagée entre deux faces du polyèdre)";
  }

  // Shows the scene of the text, or says why not. A text that gives no polygon leaves the
  // dome already shown, if any, with the message; a text that stops early shows what it
  // holds, with the message.
  Viewer.prototype.show = function (text, name) {
    var started = performance.now();
    var scene = parseScene(text);
    var parsed = performance.now();
    if (scene.empty || scene.count === 0) {
      var why = scene.empty ? "Le fichier « " + name + " » est vide : il ne contient aucune géode."
        : "Le fichier « " + name + " » ne contient aucun polygone lisible : ce n'est pas un fichier de scène " +
          "Graphics3D écrit par Orbelo.";
      this.offerPicker(why + (this.scene ? " La géode affichée reste celle de « " + this.sceneName + " »." : ""));
      return;
    }
    this.scene = scene;
    this.sceneName = name;
    this.renderer = new Renderer(scene);
    this.parts.forEach(function (part) { part.hidden = false; });
    if (scene.complete) this.hideMessage();
    else {
      this.message("Le fichier « " + name + " » est incomplet : il s'arrête avant sa dernière ligne. Seuls les " +
                   polygons(scene.written) + " qui ont pu être lus sont montrés" +
                   (scene.defaultLights ? ", sous l'éclairage « sans zone d'ombre » d'Orbelo." : "."));
    }
    this.status.textContent = french(name + " : " + sceneSummary(scene));
    this.status.setAttribute("data-count", String(scene.written));
    this.status.setAttribute("data-distinct", String(scene.count));
    this.status.setAttribute("data-complete", scene.complete ? "1" : "0");
    this.status.setAttribute("data-parse-ms", (parsed - started).toFixed(1));
    this.status.setAttribute("data-load-ms", String(Math.round(performance.now() - started)));
    this.rot = startRotation();
    this.zoom = 1;
    this.firstPicture = true;
    document.title = "Orbelo : " + name;
    this.request();
  };

  // Where the page expects a file of the scene: beside the page only. A page copied to
  // another folder with its scene file must not show a companion left in the program's
  // folder, which may hold another drawing of the same name.
  Viewer.prototype.candidates = function (name) {
    var list = [];
    try { list.push(new URL(name, window.location.href).href); } catch (e) { /* no usable name */ }
    return list;
  };

  Viewer.prototype.load = function () {
    if (!this.inputFile) {
      this.offerPicker("Aucun fichier de scène n'est encore indiqué par cette page : dessinez un dôme (étape 6 ou 7) " +
                       "dans Orbelo avec l'option « Sauvegarder les coordonnées du dôme (au format g3d) », " +
                       "ou ouvrez un fichier « .g3d » avec le bouton ci-dessous.");
      return;
    }
    if (window.location.protocol === "file:") this.loadCompanion();
    else this.loadByRequest();
  };

  // Over http the page reads the scene file itself.
  Viewer.prototype.loadByRequest = function () {
    var self = this, urls = this.candidates(this.inputFile), lastStatus = 0;
    function attempt(k) {
      if (k >= urls.length) { self.cannotRead(lastStatus); return; }
      var xhr = new XMLHttpRequest();
      try {
        xhr.open("GET", urls[k], true);
        xhr.overrideMimeType("text/plain; charset=utf-8");
      } catch (e) { attempt(k + 1); return; }
      xhr.onload = function () {
        // A local file answers with status 0.
        if (xhr.status === 200 || (xhr.status === 0 && xhr.responseText)) self.show(xhr.responseText, self.inputFile);
        else { lastStatus = xhr.status; attempt(k + 1); }
      };
      xhr.onerror = function () { attempt(k + 1); };
      try { xhr.send(); } catch (e) { attempt(k + 1); }
    }
    attempt(0);
  };

  // From the disc the browser lets the page run a script of its folder but not read a
  // file: the program writes beside each scene file "name.g3d.js", which calls
  // OrbeloSceneFile(name, text). A script that names another scene file is not shown.
  Viewer.prototype.loadCompanion = function () {
    var self = this, script = this.inputFile + ".js", urls = this.candidates(script), k = 0;
    var wanted = this.inputFile.normalize ? this.inputFile.normalize("NFC") : this.inputFile;
    function attempt() {
      if (k >= urls.length) { self.companionMissing(script); return; }
      var received = null, tag = document.createElement("script");
      window.OrbeloSceneFile = function (name, text) { received = { name: String(name), text: String(text) }; };
      tag.onload = function () {
        tag.remove();
        window.OrbeloSceneFile = undefined;
        var name = received ? (received.name.normalize ? received.name.normalize("NFC") : received.name) : null;
        if (name === wanted) self.show(received.text, self.inputFile);
        else if (received) self.companionStale(script, received.name);
        else self.companionDamaged(script);
      };
      tag.onerror = function () { tag.remove(); k++; attempt(); };
      tag.src = urls[k];
      document.head.appendChild(tag);
    }
    attempt();
  };

  Viewer.prototype.whereAndHow = function () {
    var where = this.codeBase ? " (dans le répertoire « " + this.codeBase + " »)" : "";
    return "Ouvrez le fichier « " + this.inputFile + " »" + where +
           " avec le bouton « Ouvrir un fichier de scène… », ou déposez-le sur cette page.";
  };

  Viewer.prototype.companionMissing = function (script) {
    this.offerPicker("Votre navigateur interdit à une page ouverte depuis le disque de lire d'elle-même le fichier " +
                     "« " + this.inputFile + " », et le script « " + script + " » qu'Orbelo écrit à côté de lui pour " +
                     "cette page est introuvable dans le dossier de la page. " + this.whereAndHow());
  };

  Viewer.prototype.companionStale = function (script, named) {
    this.offerPicker("Le script « " + script + " » ne correspond pas au fichier de scène « " + this.inputFile +
                     " » que nomme cette page" + (named ? " : il apporte « " + named + " »" : "") +
                     ". Sa géode n'est donc pas montrée. " + this.whereAndHow());
  };

  // The script ran but handed nothing over: it is cut, empty or not a script at all.
  Viewer.prototype.companionDamaged = function (script) {
    this.offerPicker("Le script « " + script + " » qu'Orbelo écrit à côté du fichier de scène « " + this.inputFile +
                     " » est endommagé ou incomplet : il ne donne aucune géode. Dessinez de nouveau le dôme dans " +
                     "Orbelo pour le récrire, ou " + this.whereAndHow().charAt(0).toLowerCase() + this.whereAndHow().slice(1));
  };

  Viewer.prototype.cannotRead = function (status) {
    this.offerPicker("Le fichier « " + this.inputFile + " » n'a pas pu être lu" + (status ? " (erreur " + status + ")" : "") +
                     ". " + this.whereAndHow());
  };

  Viewer.prototype.message = function (text) {
    var box = this.fallback;
    box.textContent = "";
    box.appendChild(element("p", { id: "orbelo-fallback-text" }, text));
    box.hidden = false;
  };

  Viewer.prototype.hideMessage = function () {
    this.fallback.hidden = true;
    this.fallback.textContent = "";
  };

  // A message, and the file button always at hand below it.
  Viewer.prototype.offerPicker = function (text) {
    this.message(text);
    if (!this.scene) {
      this.status.textContent = french(this.inputFile ? "Fichier attendu : « " + this.inputFile + " »" : "Aucun fichier de scène");
    }
    this.status.setAttribute("data-message", "1");
  };

  // A large file takes seconds to read: the page says so first, and reads it once the
  // browser has shown that line (after the next display frame).
  Viewer.prototype.readLocal = function (file) {
    var self = this, reader = new FileReader();
    this.reading(file.name);
    reader.onload = function () {
      var text = String(reader.result);
      window.requestAnimationFrame(function () {
        window.setTimeout(function () { self.showReading(text, file.name); }, 0);
      });
    };
    reader.onerror = function () { self.doneReading(); self.offerPicker("Le fichier « " + file.name + " » n'a pas pu être lu."); };
    reader.readAsText(file);
  };

  Viewer.prototype.reading = function (name) {
    this.readingLine.textContent = french("Lecture de « " + name + " »…");
    this.readingLine.hidden = false;
    this.status.setAttribute("data-reading", "1");
  };

  Viewer.prototype.doneReading = function () {
    this.readingLine.hidden = true;
    this.status.removeAttribute("data-reading");
  };

  Viewer.prototype.showReading = function (text, name) {
    this.doneReading();
    this.show(text, name);
  };

  Viewer.prototype.listenForDrop = function () {
    var self = this;
    document.addEventListener("dragover", function (e) {
      e.preventDefault();
      self.fallback.classList.add("orbelo-drop");
    });
    document.addEventListener("dragleave", function () { self.fallback.classList.remove("orbelo-drop"); });
    document.addEventListener("drop", function (e) {
      e.preventDefault();
      self.fallback.classList.remove("orbelo-drop");
      var files = e.dataTransfer && e.dataTransfer.files;
      if (files && files[0]) self.readLocal(files[0]);
    });
  };

  function start() {
    var root = document.getElementById("orbelo-viewer");
    if (!root) {
      root = document.createElement("div");
      root.id = "orbelo-viewer";
      document.body.appendChild(root);
    }
    window.orbeloViewer = new Viewer(root);
  }

  // For the tests of the page: the parser alone.
  window.OrbeloParseScene = parseScene;

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
