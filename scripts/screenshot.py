#!/usr/bin/env python3
"""Screen captures of the game for scripts/screenshots.sh, on the X server in DISPLAY.

  screenshot.py save OUT.png [--min-fraction F] [--colour R,G,B[:TOLERANCE][@X0,Y0,X1,Y1]]...
                           [--absent R,G,B[:TOLERANCE][@X0,Y0,X1,Y1]]... [--from CAPTURE.xwd]
      Captures the screen (xwd; or takes a capture made before) and writes it as
      OUT.png, then checks that it shows a screen: at least the fraction F (default
      0.05) of its pixels stand out from the dark background (a channel above 110), each
      colour given is found in at least 0.03 % of the pixels (tolerance per channel,
      default 12), each absent colour (one of another screen, or of a moment to miss) in
      fewer, and nothing shows the grey test pattern that the texture cache draws for
      an image it could not load. A colour with a box (window pixels from the top-left corner, the last
      row and column within it) is counted inside that box only: where on the screen a
      thing of that colour stands. A failed check is printed and the exit code is 1;
      the PNG is written all the same.
  screenshot.py locate R,G,B[:TOLERANCE] [--avoid X0,Y0,X1,Y1]...
      Captures the screen and prints "x y", the centre in window pixels (from the
      top-left corner) of the pixels of that colour outside the boxes to avoid; exit
      code 1 when there are none.

Only the standard library and the xwd program: the PNG is written with
zlib, each row with the filter (none, sub or up) that leaves the smallest sum of bytes.
"""

import argparse
import struct
import subprocess
import sys
import zlib

XWD_HEADER_FIELDS = 25
MIN_COLOUR_FRACTION = 0.0003
# A pixel with a channel above this stands out from the dark starfield behind every screen.
BACKGROUND_MAX = 110
DEFAULT_TOLERANCE = 12


class Picture:
    """RGB rows of a screen, top row first."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # one bytes object of width * 3 per row

    def pixels(self):
        for y, row in enumerate(self.rows):
            for x in range(self.width):
                yield x, y, row[3 * x], row[3 * x + 1], row[3 * x + 2]


def mask_shift(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def read_xwd(data):
    """A ZPixmap dump of 24 or 32 bits per pixel, as xwd writes it for a TrueColor screen."""
    header = struct.unpack(">%dI" % XWD_HEADER_FIELDS, data[: 4 * XWD_HEADER_FIELDS])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_per_rgb,
     _colormap_entries, colour_count) = header[:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("not a 24- or 32-bit ZPixmap dump (format %d, %d bits)" % (pixmap_format, bits_per_pixel))
    start = header_size + 12 * colour_count
    pixel_bytes = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    channels = [mask_shift(mask) for mask in (red_mask, green_mask, blue_mask)]
    # The usual layout (blue, green, red, pad bytes in memory) is sliced as a whole row;
    # any other goes pixel by pixel.
    plain = pixel_bytes == 4 and order == "little" and (red_mask, green_mask, blue_mask) == (0xFF0000, 0xFF00, 0xFF)
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line: start + y * bytes_per_line + width * pixel_bytes]
        if len(line) < width * pixel_bytes:
            raise ValueError("the dump ends at row %d of %d" % (y, height))
        row = bytearray(width * 3)
        if plain:
            row[0::3], row[1::3], row[2::3] = line[2::4], line[1::4], line[0::4]
        else:
            for x in range(width):
                value = int.from_bytes(line[x * pixel_bytes:(x + 1) * pixel_bytes], order)
                for channel, (shift, mask) in enumerate(channels):
                    row[3 * x + channel] = ((value >> shift) & mask) * 255 // mask
        rows.append(bytes(row))
    return Picture(width, height, rows)


def filtered_row(row, previous):
    """The row with the filter byte of the smallest sum (as signed bytes) in front."""
    sub = bytes((row[i] - (row[i - 3] if i >= 3 else 0)) & 0xFF for i in range(len(row)))
    up = bytes((row[i] - previous[i]) & 0xFF for i in range(len(row)))
    candidates = [(0, row), (1, sub), (2, up)]

    def cost(candidate):
        return sum(b if b < 128 else 256 - b for b in candidate[1])

    kind, data = min(candidates, key=cost)
    return bytes([kind]) + data


def write_png(picture, path):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    previous = bytes(picture.width * 3)
    raw = bytearray()
    for row in picture.rows:
        raw += filtered_row(row, previous)
        previous = row
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                  + chunk(b"IEND", b""))


def parse_colour(text):
    return parse_boxed_colour(text)[:2]


def parse_boxed_colour(text):
    """(colour, tolerance, box): the box is None where the whole picture counts."""
    text, _, box = text.partition("@")
    colour, _, tolerance = text.partition(":")
    red, green, blue = (int(part) for part in colour.split(","))
    return (red, green, blue), int(tolerance) if tolerance else DEFAULT_TOLERANCE, parse_box(box) if box else None


def near(r, g, b, colour, tolerance):
    return abs(r - colour[0]) <= tolerance and abs(g - colour[1]) <= tolerance and abs(b - colour[2]) <= tolerance


def shows_test_pattern(picture):
    """The cache's stand-in image: pure greys whose value is row XOR column. A stretch of
    64 grey pixels along a row holding 48 or more different greys is read as that pattern;
    fades and text edges of a real screen stay far below it."""
    run = 64
    for row in picture.rows[::4]:
        for start in range(0, picture.width - run + 1, run // 2):
            greys = set()
            for x in range(start, start + run):
                r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
                if r == g == b:
                    greys.add(r)
            if len(greys) >= 48:
                return True
    return False


def inside(x, y, box):
    return box is None or (box[0] <= x <= box[2] and box[1] <= y <= box[3])


def describe(colour, tolerance, box):
    return "the colour %s (within %d)%s" % (colour, tolerance, "" if box is None else " in the box %s" % (box,))


def check(picture, min_fraction, colours, absent=()):
    """colours and absent: (colour, tolerance, box) each, the box None for the whole picture."""
    total = picture.width * picture.height
    standing_out = 0
    found = [0] * len(colours)
    found_absent = [0] * len(absent)
    for x, y, r, g, b in picture.pixels():
        if max(r, g, b) > BACKGROUND_MAX:
            standing_out += 1
        for index, (colour, tolerance, box) in enumerate(colours):
            if near(r, g, b, colour, tolerance) and inside(x, y, box):
                found[index] += 1
        for index, (colour, tolerance, box) in enumerate(absent):
            if near(r, g, b, colour, tolerance) and inside(x, y, box):
                found_absent[index] += 1
    failures = []
    if standing_out < min_fraction * total:
        failures.append("only %.1f %% of the pixels stand out from the background (at least %.1f %% expected)"
                        % (100.0 * standing_out / total, 100.0 * min_fraction))
    for wanted, count in zip(colours, found):
        if count < MIN_COLOUR_FRACTION * total:
            failures.append("%s covers %d pixels" % (describe(*wanted), count))
    for unwanted, count in zip(absent, found_absent):
        if count >= MIN_COLOUR_FRACTION * total:
            failures.append("%s, which should be absent, covers %d pixels" % (describe(*unwanted), count))
    if shows_test_pattern(picture):
        failures.append("the grey test pattern of a missing image is on screen")
    return failures


def capture():
    return read_xwd(subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True).stdout)


def locate(picture, colour, tolerance, avoid, step=3):
    """The centre of the pixels of the colour outside the boxes, every step-th pixel
    looked at; None when fewer than a handful are found."""
    xs = ys = count = 0
    for y in range(0, picture.height, step):
        row = picture.rows[y]
        for x in range(0, picture.width, step):
            if near(row[3 * x], row[3 * x + 1], row[3 * x + 2], colour, tolerance) and \
                    not any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in avoid):
                xs += x
                ys += y
                count += 1
    return (xs / count, ys / count) if count >= 4 else None


def parse_box(text):
    return tuple(int(part) for part in text.split(","))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    save = commands.add_parser("save")
    save.add_argument("output")
    save.add_argument("--min-fraction", type=float, default=0.05)
    save.add_argument("--colour", type=parse_boxed_colour, action="append", default=[])
    save.add_argument("--absent", type=parse_boxed_colour, action="append", default=[])
    save.add_argument("--from", dest="capture_file")
    find = commands.add_parser("locate")
    find.add_argument("colour", type=parse_colour)
    find.add_argument("--avoid", type=parse_box, action="append", default=[])
    arguments = parser.parse_args()

    if arguments.command == "locate":
        where = locate(capture(), *arguments.colour, arguments.avoid)
        if where is None:
            return 1
        print(round(where[0]), round(where[1]))
        return 0
    if arguments.capture_file:
        with open(arguments.capture_file, "rb") as captured:
            picture = read_xwd(captured.read())
    else:
        picture = capture()
    write_png(picture, arguments.output)
    failures = check(picture, arguments.min_fraction, arguments.colour, arguments.absent)
    for failure in failures:
        print("%s: %s" % (arguments.output, failure), file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
