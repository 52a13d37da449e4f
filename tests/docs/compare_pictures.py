"""Compares the guides' pictures with those that scripts/draw-pictures drew anew.

compare_pictures.py DOCS OUT PART...: every picture of DOCS that one of the PARTs draws must be in
OUT, and nothing else may be. What the programs draw must be the same pixel for pixel; screenshots
of the window and the page, and the Python example's curves and the arena's summary (matplotlib's
drawing, which follows the fonts installed), must be there in the same size.
"""

import sys
from pathlib import Path

from PIL import Image, ImageSequence


def part_of(name):
    if name.startswith("window-"):
        return "window"
    if name.startswith("web-"):
        return "page"
    return "programs"


def exact(name):
    return part_of(name) == "programs" and name not in ("python-curves.png", "arena-summary.png")


def frames(path):
    with Image.open(path) as image:
        return image.size, [frame.convert("RGBA").tobytes() for frame in ImageSequence.Iterator(image)]


def main(docs, out, parts):
    docs, out = Path(docs), Path(out)
    pictures = lambda folder: {path.name for pattern in ("*.png", "*.gif") for path in folder.glob(pattern)}
    faults = []
    for name in sorted(pictures(docs) | pictures(out)):
        if part_of(name) not in parts:
            continue
        if name not in pictures(out):
            faults.append(f"docs/{name}: scripts/draw-pictures does not draw it")
            continue
        if name not in pictures(docs):
            faults.append(f"{name}: drawn, but not in docs/")
            continue
        (size, drawn), (kept_size, kept) = frames(out / name), frames(docs / name)
        if size != kept_size:
            faults.append(f"docs/{name}: {kept_size[0]} x {kept_size[1]}, drawn anew {size[0]} x {size[1]}")
        elif exact(name) and drawn != kept:
            faults.append(f"docs/{name}: drawn anew, its pixels differ (scripts/draw-pictures draws it again)")
    print("\n".join(faults) or f"the pictures of {', '.join(parts)} are as drawn")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]) if len(sys.argv) > 3 else __doc__)
