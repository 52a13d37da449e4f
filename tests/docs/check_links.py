"""Fails on a link or a picture of the guides that leads nowhere.

check_links.py ROOT: every Markdown link and picture of ROOT/README.md and ROOT/docs/*.md, outside
code, must name a file or folder of the tree, and a #fragment a heading of the guide it names (as
GitHub and the site make its anchor). Links off the tree (http, mailto) are not followed.
"""

import re
import sys
from pathlib import Path

CODE = re.compile(r"^```.*?^```|`[^`\n]*`", re.M | re.S)
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)|<img [^>]*src=\"([^\"]+)\"")


def anchors(guide):
    headings = re.findall(r"^#+ (.+)$", CODE.sub("", guide.read_text()), re.M)
    return {re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-") for heading in headings}


def main(root):
    root = Path(root).resolve()
    faults = []
    for guide in [root / "README.md", *sorted((root / "docs").glob("*.md"))]:
        text = CODE.sub("", guide.read_text())
        for match in LINK.finditer(text):
            target = match.group(1) or match.group(2)
            if re.match(r"[a-z]+:", target):
                continue
            path, _, fragment = target.partition("#")
            named = (guide.parent / path).resolve() if path else guide
            where = f"{guide.relative_to(root)}: {target}"
            if not named.exists() or root not in (named, *named.parents):
                faults.append(f"{where}: no such file in the tree")
            elif fragment and named.suffix == ".md" and fragment not in anchors(named):
                faults.append(f"{where}: no such heading")
    print("\n".join(faults) or "every link and picture leads somewhere")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]) if len(sys.argv) == 2 else __doc__)
