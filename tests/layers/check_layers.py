"""Fails on an include that points up a layer or sideways into another front-end, and on a header of
the core included by a program that stands on the interface.

check_layers.py ROOT: reads the layer table of ROOT/docs/architecture.md and every #include "..."
under ROOT/src and ROOT/include.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
table = re.compile(r"^\| (\w+) \| (`.+`) \| (ordered|apart) \|$")
rooms = {}  # room: (layer index, position in layer, ordered)
layers = []  # their names, bottom up
for line in (root / "docs" / "architecture.md").read_text().splitlines():
    match = table.match(line)
    if match:
        layer = len(layers)
        layers.append(match.group(1))
        for position, room in enumerate(re.findall(r"`([^`]+)`", match.group(2))):
            rooms[room] = (layer, position, match.group(3) == "ordered")
if not rooms or "core" not in layers:
    sys.exit("no layer table with a core in docs/architecture.md")

# The programs that stand on the interface and the parts: none of their files includes a header of the core.
on_the_interface = {"app", "headless", "python", "web"}


def room_of(path):
    """The longest room that path (relative to an include root) lies in."""
    parts = pathlib.PurePosixPath(path).parts
    for length in (2, 1):
        name = "/".join(parts[:length])
        if name in rooms:
            return name
    return None


def allowed(source, target):
    if source == target:
        return True
    (layer, position, ordered), (target_layer, target_position, _) = rooms[source], rooms[target]
    return target_layer < layer or (target_layer == layer and ordered and target_position < position)


faults = []
files = 0
for base in ("src", "include"):
    for path in sorted((root / base).rglob("*")):
        if path.suffix not in (".h", ".cpp", ".in") or not path.is_file():
            continue
        files += 1
        relative = path.relative_to(root / base).as_posix()
        source = room_of(relative)
        if source is None:
            faults.append(f"{base}/{relative}: in no room of the layer table")
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            include = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not include:
                continue
            target = room_of(include.group(1))
            if target is None:
                faults.append(f"{base}/{relative}:{number}: includes {include.group(1)}, which is in no room")
            elif not allowed(source, target):
                faults.append(f"{base}/{relative}:{number}: {source} includes {include.group(1)} of {target}, above or beside it")
            elif source in on_the_interface and layers[rooms[target][0]] == "core":
                faults.append(f"{base}/{relative}:{number}: {source} includes {include.group(1)} of the core, beneath the interface it stands on")
for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print(f"every include of {files} files points down")
