#!/usr/bin/env python3
"""Times one run of the program on its X screen, from the click on "Executar" to the end.

    window-run-timer.py WINDOW EXPECTED.pgm TIMEOUT_S POLL_MS DX DY DW DH SX SY SW SH

The pointer must rest on "Executar". Clicks where it rests (an XTest press and release, as
xdotool sends), then polls the status bar (SX SY SW SH, window coordinates) and, once it shows
the after-run state again, the field display (DX DY DW DH), until the display equals the
greymap EXPECTED, having seen the status bar show a run in progress before. Prints
"elapsed ELAPSED_S resolution HALF_PERIOD_S click CLICK_S polls N period MEAN_PERIOD_S".
compare-with-plain-program.sh and compare-with-golly.sh time the program with it.
"""
import ctypes, sys, time

window = int(sys.argv[1], 0)
expected_path = sys.argv[2]
timeout, poll = float(sys.argv[3]), float(sys.argv[4]) / 1000.0
dx, dy, dw, dh, sx, sy, sw, sh = (int(a) for a in sys.argv[5:13])

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
ALL_PLANES, Z_PIXMAP = (1 << 64) - 1, 2

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")

def grab(x, y, w, h):
    """The blue, green and red bytes of the rectangle, each as one plane."""
    image = x11.XGetImage(display, window, x, y, w, h, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("XGetImage failed: is the window still there?")
    i = image.contents
    if i.bits_per_pixel != 32:
        sys.exit(f"the window has {i.bits_per_pixel} bits per pixel; only 32 are handled")
    raw = ctypes.string_at(i.data, i.bytes_per_line * h)
    x11.XFree(i.data)
    x11.XFree(image)
    if i.bytes_per_line != 4 * w:
        raw = b"".join(raw[r * i.bytes_per_line:r * i.bytes_per_line + 4 * w] for r in range(h))
    return raw[0::4], raw[1::4], raw[2::4]

with open(expected_path, "rb") as f:
    header = f.read(15)  # "P5\n660 358\n255\n"
    if header != b"P5\n%d %d\n255\n" % (dw, dh):
        sys.exit(f"{expected_path} is not a {dw} x {dh} greymap")
    grey = f.read()
expected = (grey, grey, grey)

def differing(planes):
    return sum(1 for k in range(len(grey)) if any(p[k] != grey[k] for p in planes))

after_run_status = grab(sx, sy, sw, sh)   # the run before this one is over
if grab(dx, dy, dw, dh) == expected:
    sys.exit("the display shows the final picture already before the click")

# The click xdotool would send (XTest: press, a short hold, release), sent from here so that
# the clock starts the moment the X server has the release, which is what starts the run.
begin = time.perf_counter()
xtst.XTestFakeButtonEvent(display, 1, 1, 0)
x11.XSync(display, 0)
time.sleep(0.012)
xtst.XTestFakeButtonEvent(display, 1, 0, 0)
x11.XSync(display, 0)
clicked = time.perf_counter()
# A run starts by showing the seed alone, which is also the final picture of some rules
# (only pattern 0 after an even number of generations), and the status bar may show
# "Desenhando ..." a moment after the display shows the seed. So the end counts only once
# the status bar has been seen to show something else than the after-run state.
previous, polls, drawing_seen, unseen_since = clicked, 0, False, None
while True:
    now = time.perf_counter()
    status = grab(sx, sy, sw, sh)
    polls += 1
    if status != after_run_status:
        drawing_seen = True
    elif grab(dx, dy, dw, dh) == expected:
        if drawing_seen:
            break
        unseen_since = unseen_since or now
        if now - unseen_since > 2.0:
            print("the display has shown the final picture, and the status bar the after-run state, "
                  "for 2 s, but no poll saw the status bar show a run in progress: the run is too "
                  "short to see, or the status bar no longer changes during a run; give more "
                  "generations", file=sys.stderr)
            sys.exit(3)
    else:
        unseen_since = None
    if now - clicked > timeout:
        planes = grab(dx, dy, dw, dh)
        print(f"timeout: after {timeout:.0f} s the status bar "
              f"{'shows' if status == after_run_status else 'does not show'} the after-run state "
              f"and {differing(planes)} pixels of the display differ from {expected_path}",
              file=sys.stderr)
        sys.exit(3)
    previous = now
    time.sleep(poll)

# The run ended between the last two polls: the middle, give or take half the gap.
elapsed = (previous + now) / 2 - clicked
print(f"elapsed {elapsed:.6f} resolution {(now - previous) / 2:.6f} click {clicked - begin:.6f} "
      f"polls {polls} period {(now - clicked) / polls:.6f}")
x11.XCloseDisplay(display)
