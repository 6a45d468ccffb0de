#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpora of the fuzz targets (small pools and small PNGs that between them reach
every branch of the loader and every pixel layout of the PNG reader) and the small hostile files
of the tests.

    fuzz/make-seeds.py        rewrites fuzz/corpus/loader/*, fuzz/corpus/png/*, fuzz/corpus/fsrs/* and
                              tests/data/hostile/*
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


HOSTILE = os.path.join(HERE, "..", "tests", "data", "hostile")


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder, name) if folder != "hostile" else os.path.join(HOSTILE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- pools

def pool(lines, end="\r\n", encoding="utf-8"):
    return end.join(lines).encode(encoding) + end.encode()


POOLS = {
    "typical.bml": pool([
        "#Copyright", "Fuzz seeds, free to use", "#Pool", "Rivers", "#Time", "5 minutes",
        "#1", "Which river is longest?", "#2", "XA: Nile", " B: Rhine", " C: Thames",
        "#3", "Measured from source to mouth.",
        "#1", "Which of these flow into the sea?", "#2", "XA: Danube", " B: a pond", "xC: Elbe",
        "#4", "rivers.png", "#"]),
    "lf-ends.bml": pool(["#1", "Q one", "#2", "XA", " B", "#1", "Q two", "#2", " A", "XB", "#"], end="\n"),
    "cr-ends.bml": pool(["#1", "Q", "#2", "xA", " B", "#3", "remark", "#"], end="\r"),
    "bom.bml": b"\xef\xbb\xbf" + pool(["#Pool", "With BOM", "#1", "Q", "#2", "XA", "#"]),
    "cp1252.bml": pool(["#Pool", "Caf\xe9 \x80", "#1", "W\xe4hle", "#2", "X\xc4", " \x9f", "#"], encoding="latin-1"),  # bytes 0x80 and 0x9f: the euro sign and Y with diaeresis
    # Saved as UTF-8 with a BOM, then edited in a Windows-1252 editor: the BOM must still go.
    "bom-cp1252.bml": b"\xef\xbb\xbf" + pool(["#1", "Caf\xe9?", "#2", "XA", "#Pool", "Gr\xfc\xdfe", "#"], encoding="latin-1"),
    "nine-answers.bml": pool(["#1", "Nine", "#2"] + ["X" + c for c in "ABCDEFGHI"] + ["#"]),
    "empty-lines.bml": pool(["#1", "", "Q", "#2", "XA", "", " C", "#4", "", "#"]),
    "two-pictures.bml": pool(["#1", "Q", "#2", "XA", "#4", "first.png", "second.png", "#Time", "1"]),
    "before-first.bml": pool(["#2", "XA", "#3", "r", "#4", "p.png", "#1", "Q", "#2", "XA", "#"]),
    "question-then-question.bml": pool(["#1", "Q one", "#1", "Q two", "#2", "XA", "#3", "r", "#"]),
    "question-then-answers.bml": pool(["#1", "#2", "XA", " B", "#3", "r", "#4", "p.png", "#"]),
    "lowercase-key.bml": pool(["#copyright", "not a key", "#POOL", "x", "#1", "Q", "#2", "XA", "#"]),
    "unterminated.bml": b"#Copyright\r\n(c)\r\n#1\r\nQ\r\n#2\r\nXA\r\n B",
    "key-at-end.bml": b"#1\r\nQ\r\n#2\r\nXA\r\n#\r\n#Copyright",
    "ctrl-z.bml": pool(["#1", "Q", "#2", "XA", "#"]) + b"\x1a#1\r\nhidden\r\n#2\r\nXA\r\n#\r\n",
    "mixed-ends.bml": b"#1\rQ\n#2\r\nXA\n\rB\r\r#3\nr\r\n#4\rp.png\n#",
    "remark-then-key.bml": pool(["#1", "Q", "#2", "XA", "#3", "r1", "r2", "#Pool", "P", "#4", "p.png", "#"]),
}

# Two more than the table holds, to reach the capacity branch.
POOLS["many.bml"] = pool(["#1\nQ\n#2\nX" for _ in range(502)] + ["#"], end="\n")


# ---------------------------------------------------------------- PNGs

def chunk(kind, data=b""):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def samples_per_pixel(colour):
    return {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]


def pack_row(values, depth):
    """Packs one row of sample values of `depth` bits, most significant bits first."""
    if depth == 16:
        return b"".join(struct.pack(">H", v) for v in values)
    if depth == 8:
        return bytes(values)
    per_byte = 8 // depth
    out = bytearray()
    for i in range(0, len(values), per_byte):
        byte = 0
        group = values[i:i + per_byte]
        for k, v in enumerate(group):
            byte |= v << (8 - depth * (k + 1))
        out.append(byte)
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def raw_image(width, height, colour, depth, interlaced, filt):
    maximum = (1 << depth) - 1
    spp = samples_per_pixel(colour)

    def sample(x, y, c):
        if colour == 3:
            return (x + 2 * y) % min(4, maximum + 1)
        return ((x * 37 + y * 91 + c * 53) * 2654435761) % (maximum + 1)

    def rows(xs, ys):
        data = bytearray()
        for n, y in enumerate(ys):
            values = [sample(x, y, c) for x in xs for c in range(spp)]
            data.append(filt if n % 2 == 0 else 0)  # any filter gives a valid picture, just other pixels
            data += pack_row(values, depth)
        return data

    if not interlaced:
        return rows(range(width), range(height))
    data = bytearray()
    for x0, y0, dx, dy in ADAM7:
        xs = range(x0, width, dx)
        ys = range(y0, height, dy)
        if len(xs) and len(ys):
            data += rows(xs, ys)
    return data


def png(width, height, colour, depth, interlaced=False, trns=None, palette=4, extra=(), split_idat=False,
        filt=0):
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0))
    for kind, data in extra:
        out += chunk(kind, data)
    if colour == 3:
        out += chunk(b"PLTE", b"".join(bytes((i * 60 % 256, 255 - i * 40, i * 90 % 256)) for i in range(palette)))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    idat = zlib.compress(bytes(raw_image(width, height, colour, depth, interlaced, filt)), 9)
    if split_idat:
        half = len(idat) // 2
        out += chunk(b"IDAT", idat[:half]) + chunk(b"IDAT", b"") + chunk(b"IDAT", idat[half:])
    else:
        out += chunk(b"IDAT", idat)
    return out + chunk(b"IEND")


PNGS = {}
for depth in (1, 2, 4, 8, 16):
    PNGS[f"grey{depth}.png"] = png(5, 3, 0, depth)
PNGS["grey8-interlaced.png"] = png(9, 9, 0, 8, interlaced=True)
PNGS["grey4-trns.png"] = png(4, 4, 0, 4, trns=struct.pack(">H", 3))
PNGS["grey16-trns.png"] = png(3, 2, 0, 16, trns=struct.pack(">H", 0))
for depth in (8, 16):
    PNGS[f"rgb{depth}.png"] = png(4, 3, 2, depth)
    PNGS[f"greyalpha{depth}.png"] = png(3, 3, 4, depth)
    PNGS[f"rgba{depth}.png"] = png(3, 4, 6, depth)
PNGS["rgb8-trns.png"] = png(4, 2, 2, 8, trns=struct.pack(">HHH", 0, 37, 74))
PNGS["rgba8-interlaced.png"] = png(10, 7, 6, 8, interlaced=True)
PNGS["rgb16-interlaced.png"] = png(3, 9, 2, 16, interlaced=True)
for depth in (1, 2, 4, 8):
    PNGS[f"palette{depth}.png"] = png(6, 2, 3, depth, palette=min(4, 1 << depth))
PNGS["palette8-trns.png"] = png(5, 5, 3, 8, trns=b"\x00\x80\xff")
PNGS["palette2-interlaced-trns.png"] = png(8, 8, 3, 2, interlaced=True, trns=b"\x40")
PNGS["one-pixel.png"] = png(1, 1, 2, 8)
PNGS["split-idat.png"] = png(6, 6, 6, 8, split_idat=True)
PNGS["filters.png"] = png(4, 6, 2, 8, filt=4)
PNGS["ancillary.png"] = png(2, 2, 6, 8, extra=[(b"gAMA", struct.pack(">I", 45455)),
                                               (b"tEXt", b"Comment\x00made for the fuzzer"),
                                               (b"pHYs", struct.pack(">IIB", 2835, 2835, 1)),
                                               (b"sBIT", b"\x08\x08\x08\x08")])


# ---------------------------------------------------------------- hostile files of the tests

def lcg_bytes(count, seed):
    """Deterministic noise without "#" (so no line is a marker line) and without Ctrl-Z (so all of it
    is read)."""
    out = bytearray()
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        b = (state >> 16) & 0xFF
        out.append(0x24 if b in (0x23, 0x1A) else b)
    return bytes(out)


def with_chunk_damaged(data, kind, offset_in_chunk=None):
    """Flips one bit of the first `kind` chunk: in its checksum, or at an offset of its data."""
    pos = 8
    while pos < len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        if data[pos + 4:pos + 8] == kind:
            at = pos + 8 + length if offset_in_chunk is None else pos + 8 + offset_in_chunk
            return data[:at] + bytes([data[at] ^ 0x01]) + data[at + 1:]
        pos += 12 + length
    raise ValueError(kind)


def chunk_start(data, kind):
    pos = 8
    while data[pos + 4:pos + 8] != kind:
        pos += 12 + struct.unpack(">I", data[pos:pos + 4])[0]
    return pos


def raw_png(chunks):
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunk(k, d) for k, d in chunks)


def ihdr(width, height, depth, colour, interlace=0):
    return (b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


def hostile_files():
    files = {}
    files["binary.bml"] = lcg_bytes(4096, 7)
    files["nul-bytes.bml"] = bytes(4096)
    files["nul-inside.bml"] = b"#1\r\nQ\x00\x00\r\n#2\r\nXA\r\n\x00B\r\n#\r\n"
    # No block is closed by a marker line of its own: each runs into the next block's marker, and
    # the last one into the end of the file, in the middle of a line.
    files["unterminated.bml"] = (b"#Copyright\r\n(c) us\r\n#1\r\nFirst\r\n#2\r\nXA\r\n B\r\n#3\r\nremark\r\n"
                                 b"#4\r\none.png\r\n#1\r\nSecond\r\n#2\r\n A\r\nxB\r\n#4\r\ntwo.png\r\n"
                                 b"#1\r\nThird\r\n#2\r\nXonly")
    files["header-only.bml"] = b"#Copyright\r\nHostile files\r\n#Pool\r\nNo questions\r\n#Time\r\nnever\r\n"
    # Valid UTF-8 but for one Windows-1252 byte (0xE9) in the second question.
    files["invalid-utf8-middle.bml"] = (
        "#Pool\r\nUmlaut \u00e4\r\n#1\r\nW\u00e4hle\r\n#2\r\nXja\r\n nein\r\n#3\r\nr\r\n"
        "#1\r\nCaf_\r\n#2\r\n A\r\nXB\r\n#4\r\np.png\r\n#1\r\nThird\r\n#2\r\nxC\r\n#\r\n").encode().replace(
            b"Caf_", b"Caf\xe9")

    good = png(4, 4, 2, 8)
    files["zero-bytes.png"] = b""
    files["truncated-signature.png"] = good[:5]
    files["truncated-header.png"] = good[:20]
    idat = chunk_start(good, b"IDAT")
    files["truncated-image-data.png"] = good[:idat + 8 + 10]
    files["no-end-chunk.png"] = good[:chunk_start(good, b"IEND")]
    files["bad-crc-header.png"] = with_chunk_damaged(good, b"IHDR")
    files["bad-crc-image-data.png"] = with_chunk_damaged(good, b"IDAT")
    files["bad-crc-text.png"] = with_chunk_damaged(png(4, 4, 2, 8, extra=[(b"tEXt", b"Title\x00hostile")]), b"tEXt")
    tiny = zlib.compress(b"\x00\x00\x00\x00")
    files["declares-100000-square.png"] = raw_png([ihdr(100000, 100000, 8, 2), (b"IDAT", tiny), (b"IEND", b"")])
    # Two palette entries, indices up to 255.
    indices = b"".join(b"\x00" + bytes(range(y * 64, y * 64 + 64)) for y in range(4))
    files["palette-index-out-of-range.png"] = raw_png([
        ihdr(64, 4, 8, 3), (b"PLTE", b"\xff\x00\x00\x00\x00\xff"), (b"IDAT", zlib.compress(indices)), (b"IEND", b"")])
    files["palette-missing.png"] = raw_png([ihdr(2, 2, 8, 3), (b"IDAT", zlib.compress(b"\x00\x00\x01" * 2)),
                                            (b"IEND", b"")])
    files["image-data-before-header.png"] = raw_png([(b"IDAT", zlib.compress(b"\x00\x00")), ihdr(1, 1, 8, 0),
                                                     (b"IEND", b"")])
    files["bad-filter-type.png"] = raw_png([ihdr(2, 2, 8, 0), (b"IDAT", zlib.compress(b"\x07\x01\x02\x00\x03\x04")),
                                            (b"IEND", b"")])
    return files


# ---------------------------------------------------------------- scheduler inputs
# fuzz_fsrs reads: the parameter kind, the retention and maximum-interval flags, then steps. A step
# byte 0 reviews the running state (days kind, days, grade); 3 adds a review to the log (question,
# UTC ms, offset, grade, nearby flag).

def fsrs_review(days, grade):
    return bytes([0, 1, days, grade - 1])


def fsrs_log_entry(question, utc_ms, offset, grade, nearby=0):
    return bytes([3, question]) + struct.pack("<qi", utc_ms, offset) + bytes([grade - 1, nearby])


FSRS_SEEDS = {
    "defaults-reviews": bytes([0, 0, 0]) + b"".join(
        fsrs_review(d, g) for d, g in [(0, 3), (0, 1), (1, 3), (3, 2), (0, 4), (20, 3), (90, 1), (2, 3)]),
    "custom-weights": bytes([1]) + lcg_bytes(84, 7) + bytes([1, 0]) + struct.pack("<I", 3_700_000_000) +
    bytes([1, 0, 30]) + b"".join(fsrs_review(d, g) for d, g in [(0, 3), (5, 3), (0, 1), (40, 4)]),
    "log": bytes([0, 0, 0]) + b"".join(
        fsrs_log_entry(q, 1_765_000_000_000 + k * 40_000_000, 3600, g)
        for k, (q, g) in enumerate([(1, 3), (2, 1), (1, 3), (1, 1), (2, 3), (3, 4), (1, 3)])),
}


def main():
    for name, data in FSRS_SEEDS.items():
        write("fsrs", name, data)
    for name, data in POOLS.items():
        write("loader", name, data)
    for name, data in PNGS.items():
        write("png", name, data)
    for name, data in hostile_files().items():
        write("hostile", name, data)


if __name__ == "__main__":
    main()
