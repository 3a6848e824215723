#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A binary STL as a shaded picture (PPM on standard output), for the README.

    python3 docs/stl_picture.py moyeu_A_x60.stl 640 | convert ppm:- docs/moyeu.png

Seen from above and a little to the side; each triangle flat-shaded by its normal,
drawn through a depth buffer. Plain Python, no library beyond the standard one.
"""
import math
import struct
import sys


def triangles(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<I", data, 80)[0]
    for i in range(count):
        values = struct.unpack_from("<12f", data, 84 + 50 * i)
        yield [values[3:6], values[6:9], values[9:12]]


def turn(p, yaw, pitch):
    x, y, z = p
    x, y = x * math.cos(yaw) - y * math.sin(yaw), x * math.sin(yaw) + y * math.cos(yaw)
    y, z = y * math.cos(pitch) - z * math.sin(pitch), y * math.sin(pitch) + z * math.cos(pitch)
    return x, y, z  # the eye looks along -z from above


def main():
    path, size = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 640
    tris = [[turn(p, math.radians(25), math.radians(-50)) for p in t] for t in triangles(path)]
    xs = [p[0] for t in tris for p in t]
    ys = [p[1] for t in tris for p in t]
    scale = 0.9 * size / max(max(xs) - min(xs), max(ys) - min(ys))
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    depth = [[-1e30] * size for _ in range(size)]
    image = [[(255, 255, 255)] * size for _ in range(size)]
    light = (-0.4, 0.5, 0.77)
    for t in tris:
        u = [t[1][k] - t[0][k] for k in range(3)]
        v = [t[2][k] - t[0][k] for k in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        length = math.sqrt(sum(c * c for c in n))
        if length == 0 or n[2] <= 0:
            continue  # seen edge-on or from behind
        shade = max(0.0, sum(n[k] * light[k] for k in range(3)) / length)
        colour = (int(60 + 150 * shade), int(90 + 140 * shade), int(140 + 110 * shade))
        pts = [((p[0] - cx) * scale + size / 2, size / 2 - (p[1] - cy) * scale, p[2]) for p in t]
        x0, x1 = max(0, int(min(p[0] for p in pts))), min(size - 1, int(max(p[0] for p in pts)) + 1)
        y0, y1 = max(0, int(min(p[1] for p in pts))), min(size - 1, int(max(p[1] for p in pts)) + 1)
        (ax, ay, az), (bx, by, bz), (qx, qy, qz) = pts
        area = (bx - ax) * (qy - ay) - (qx - ax) * (by - ay)
        if area == 0:
            continue
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px, py = x + 0.5, y + 0.5
                w0 = ((bx - px) * (qy - py) - (qx - px) * (by - py)) / area
                w1 = ((qx - px) * (ay - py) - (ax - px) * (qy - py)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * az + w1 * bz + w2 * qz
                if z > depth[y][x]:
                    depth[y][x] = z
                    image[y][x] = colour
    out = sys.stdout.buffer
    out.write(b"P6 %d %d 255\n" % (size, size))
    for row in image:
        out.write(bytes(c for pixel in row for c in pixel))


main()
