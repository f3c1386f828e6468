#!/usr/bin/env python3
"""Catches the main menu's drifting credits button for scripts/screenshots.sh, on the X
server in DISPLAY (an 800 x 600 screen with the game's window filling it).

  catch_button.py [--seconds S]

The button drifts over the menu at about 200 pixels a second and comes to a crawl only
while the pointer stays within 50 pixels of it. Frames are read straight from the X
server (libX11) many times a second, so the pointer can stay on the button: it is found
by the colours of the player's image that it shows (the pink ring, the cyan dot), first
drifting where the menu shows nothing else of these colours and then near where it was,
and the pointer follows it by relative motion (XTest), as a pointing device moves it.
Once the button crawls beside the pointer, the pointer goes onto it and the left button
is clicked. Exit code 0 after the click, 1 when the button was not caught
within S seconds (default 60).
"""

import argparse
import ctypes
import sys
import time

WIDTH, HEIGHT = 800, 600
# Where the menu holds things of the button's colours or other buttons: the mute and
# full-screen buttons along the top, the page marks along the bottom, the swaying, now
# and then flashing title with a ring and a dot of its own, and the row of menu buttons
# with their glowing pads. The button is caught elsewhere.
CROWDED_BOXES = ((0, 0, WIDTH, 70), (0, 565, WIDTH, HEIGHT), (100, 40, 680, 375), (60, 450, 740, 525))
# The HUD's arrow under the pointer: its tip at the pointer, the arrow below and right.
CURSOR_BOX = (-1, -1, 16, 28)
# The button's image is about 30 pixels across; it is looked for this far around its last place.
SEARCH_RADIUS = 60
MIN_DRIFT_PIXELS = 6  # the least movement between two frames of the button drifting
CRAWL_SPEED = 40  # pixels a second: the button has come to a crawl
CRAWL_WINDOW = 0.4  # seconds over which that speed is measured
# Where the pointer follows the button: this many pixels to the right of its centre,
# well within the 50 pixels that slow it down.
BESIDE = 18
# Fewer matching pixels than this near its last place: the button was lost.
MIN_BUTTON_PIXELS = 12
# More than this near it: the title is flashing there.
MAX_BUTTON_PIXELS = 900
MAX_MISSES = 8  # frames in a row without the button before it counts as lost


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Screen:
    """The X display: frames of the root window, the pointer and the left button."""

    ALL_PLANES = 0xFFFFFFFF
    Z_PIXMAP = 2

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XQueryPointer.argtypes = ([ctypes.c_void_p, ctypes.c_ulong] + [ctypes.POINTER(ctypes.c_ulong)] * 2
                                      + [ctypes.POINTER(ctypes.c_int)] * 4 + [ctypes.POINTER(ctypes.c_uint)])
        self.xtest.XTestFakeRelativeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                            ctypes.c_ulong]
        self.xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.root = x11.XDefaultRootWindow(self.display)

    def frame(self):
        """The screen as bytes (blue, green, red, pad per pixel) and the bytes of a row."""
        image = self.x11.XGetImage(self.display, self.root, 0, 0, WIDTH, HEIGHT, self.ALL_PLANES, self.Z_PIXMAP)
        if not image or image.contents.bits_per_pixel != 32:
            raise RuntimeError("the screen is not 32 bits per pixel")
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * HEIGHT)
        stride = image.contents.bytes_per_line
        self.x11.XDestroyImage(image)
        return data, stride

    def pointer(self):
        window, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, window_x, window_y = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        mask = ctypes.c_uint()
        self.x11.XQueryPointer(self.display, self.root, ctypes.byref(window), ctypes.byref(child), ctypes.byref(x),
                               ctypes.byref(y), ctypes.byref(window_x), ctypes.byref(window_y), ctypes.byref(mask))
        return x.value, y.value

    def move_pointer(self, x, y):
        now_x, now_y = self.pointer()
        self.xtest.XTestFakeRelativeMotionEvent(self.display, round(x) - now_x, round(y) - now_y, 0)
        self.x11.XFlush(self.display)

    def click(self):
        for pressed in (True, False):
            self.xtest.XTestFakeButtonEvent(self.display, 1, pressed, 0)
            self.x11.XFlush(self.display)
            time.sleep(0.15)


def button_coloured(red, green, blue):
    """The pink of the ring or the cyan of the dot, bright and saturated."""
    pink = red > 195 and green < 135 and blue > 165
    cyan = blue > 210 and green > 170 and red < 170 and blue - red > 60
    return pink or cyan


def matches(frame, box, step, pointer):
    """The pixels of the button's colours in the box (x0, y0, x1, y1), every step-th
    one, leaving out the HUD's arrow at the pointer."""
    data, stride = frame
    x0, y0, x1, y1 = (max(0, box[0]), max(0, box[1]), min(WIDTH, box[2]), min(HEIGHT, box[3]))
    arrow = (pointer[0] + CURSOR_BOX[0], pointer[1] + CURSOR_BOX[1], pointer[0] + CURSOR_BOX[2],
             pointer[1] + CURSOR_BOX[3])
    found = []
    for y in range(y0, y1, step):
        row = data[y * stride: y * stride + 4 * WIDTH]
        for x in range(x0, x1, step):
            if button_coloured(row[4 * x + 2], row[4 * x + 1], row[4 * x]) and \
                    not (arrow[0] <= x <= arrow[2] and arrow[1] <= y <= arrow[3]):
                found.append((x, y))
    return found


def centre(points):
    return sum(x for x, _ in points) / len(points), sum(y for _, y in points) / len(points)


def inside(point, box):
    return box[0] <= point[0] < box[2] and box[1] <= point[1] < box[3]


def find_anywhere(screen):
    """The centre of the densest patch of the button's colours outside the crowded parts
    of the menu, or None."""
    pointer = screen.pointer()
    frame = screen.frame()
    found = [point for point in matches(frame, (0, 0, WIDTH, HEIGHT), 3, pointer)
             if not any(inside(point, box) for box in CROWDED_BOXES)]
    if not found:
        return None
    densest = max(found, key=lambda p: sum(abs(p[0] - q[0]) < 20 and abs(p[1] - q[1]) < 20 for q in found))
    patch = [q for q in found if abs(densest[0] - q[0]) < 20 and abs(densest[1] - q[1]) < 20]
    # Every ninth pixel was looked at.
    return centre(patch) if len(patch) * 9 >= MIN_BUTTON_PIXELS else None


def find_near(screen, place):
    """The button's centre within the search radius of its last place, or None."""
    pointer = screen.pointer()
    box = (int(place[0]) - SEARCH_RADIUS, int(place[1]) - SEARCH_RADIUS,
           int(place[0]) + SEARCH_RADIUS, int(place[1]) + SEARCH_RADIUS)
    found = matches(screen.frame(), box, 1, pointer)
    return centre(found) if MIN_BUTTON_PIXELS <= len(found) <= MAX_BUTTON_PIXELS else None


def drifting(first, second):
    """Two places a frame apart that show the button's drift: a few pixels along a diagonal."""
    dx, dy = abs(second[0] - first[0]), abs(second[1] - first[1])
    return MIN_DRIFT_PIXELS < max(dx, dy) < SEARCH_RADIUS and abs(dx - dy) <= max(4.0, 0.5 * max(dx, dy))


def crawling(track):
    """Whether the places seen, (time, place) oldest first, show the button at a crawl.
    The game draws fewer frames than are read here, so the speed is taken over a while."""
    now, place = track[-1]
    if now - track[0][0] < CRAWL_WINDOW:
        return False
    then, before = next(entry for entry in reversed(track) if now - entry[0] >= CRAWL_WINDOW)
    return max(abs(place[0] - before[0]), abs(place[1] - before[1])) <= CRAWL_SPEED * (now - then)


def follow(screen, place, deadline):
    """Keeps the pointer beside the drifting button from its place and clicks it once it
    has slowed down to a crawl; False when it is lost, reaches a crowded part of the menu
    or the time runs out. Until the click the pointer stays to the right of the button,
    where the HUD's arrow hides none of it."""
    misses = 0
    track = [(time.monotonic(), place)]
    while time.monotonic() < deadline:
        screen.move_pointer(place[0] + BESIDE, place[1])
        time.sleep(0.01)
        seen = find_near(screen, place)
        if seen is None:
            # Between its forms the button shows neither colour for a few frames, and
            # a flash of the title nearby hides it.
            misses += 1
            if misses > MAX_MISSES:
                return False
            continue
        misses = 0
        place = seen
        if any(inside(place, box) for box in CROWDED_BOXES):
            return False
        track.append((time.monotonic(), place))
        if crawling(track):
            screen.move_pointer(*place)
            screen.click()
            return True
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=60.0)
    arguments = parser.parse_args()
    screen = Screen()
    deadline = time.monotonic() + arguments.seconds
    while time.monotonic() < deadline:
        first = find_anywhere(screen)
        second = find_near(screen, first) if first is not None else None
        if second is not None and drifting(first, second) and follow(screen, second, deadline):
            return 0
    print("the credits button was not caught within %g seconds" % arguments.seconds, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
