"""Runs the guides' fenced blocks that are marked for it and compares what they print with the
output the guide shows.

run_blocks.py ROOT BUILD [LANGUAGE...]: the blocks of ROOT/README.md and ROOT/docs/*.md in the
given languages (sh, python, js; default sh and python). A block is marked by the line
`<!-- test -->` just above its opening fence; a fence without a language that follows it, with
nothing but blank lines between, is its output, which must be what the block prints, exactly. Each
block runs in a folder of its own that looks like the project's, its build/ being BUILD, so that
the files it writes go nowhere else. JavaScript blocks run under Node beside the site that
MINEBOTS_SITE names, as a module, so that they may import ./minebots.js.
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

MARK = "<!-- test -->"
FENCE = re.compile(r"^```(\w*)\s*$")


def blocks(path):
    """(line, language, code, shown output or None) of every marked block of a guide."""
    lines = path.read_text().splitlines()
    found = []
    index = 0
    while index < len(lines):
        if lines[index].strip() != MARK:
            index += 1
            continue
        language, code, index = fenced(lines, index + 1, path)
        start = index
        while index < len(lines) and not lines[index].strip():
            index += 1
        output = None
        if index < len(lines) and lines[index].strip() == "```":
            _, output, index = fenced(lines, index, path)
        found.append((start, language, code, output))
    return found


def fenced(lines, index, path):
    opening = FENCE.match(lines[index]) if index < len(lines) else None
    if not opening:
        sys.exit(f"{path}:{index + 1}: {MARK} stands above no fenced block")
    end = next((i for i in range(index + 1, len(lines)) if lines[i].strip() == "```"), None)
    if end is None:
        sys.exit(f"{path}:{index + 1}: the block is not closed")
    return opening.group(1), "\n".join(lines[index + 1:end]) + "\n", end + 1


def project_folder(root, build, site):
    """A folder whose entries are the project's, with build/ standing for BUILD and, for
    JavaScript, the site's files beside them."""
    folder = Path(tempfile.mkdtemp(prefix="minebots-docs-"))
    for entry in root.iterdir():
        if not entry.name.startswith(".") and not entry.name.startswith("build"):
            (folder / entry.name).symlink_to(entry)
    (folder / "build").symlink_to(build)
    if site:
        for entry in site.iterdir():
            if not (folder / entry.name).exists():
                (folder / entry.name).symlink_to(entry)
    return folder


def command(language, code, folder):
    if language == "sh":
        return ["bash", "-euo", "pipefail", "-c", code]
    if language == "python":
        return [sys.executable, "-c", code]
    script = folder / "block.mjs"
    script.write_text(code)
    return ["node", str(script)]


def main(root, build, languages):
    root, build = Path(root).resolve(), Path(build).resolve()
    site = Path(os.environ["MINEBOTS_SITE"]).resolve() if "js" in languages else None
    environment = dict(os.environ, PYTHONPATH=str(build / "python"), PYTHONDONTWRITEBYTECODE="1", MPLBACKEND="Agg")
    failures, count = [], 0
    for guide in [root / "README.md", *sorted((root / "docs").glob("*.md"))]:
        for line, language, code, output in blocks(guide):
            if language not in languages:
                continue
            count += 1
            folder = project_folder(root, build, site)
            where = f"{guide.relative_to(root)}:{line}"
            try:
                done = subprocess.run(command(language, code, folder), cwd=folder, env=environment,
                                      capture_output=True, text=True, timeout=300)
            finally:
                subprocess.run(["rm", "-rf", str(folder)], check=True)
            if done.returncode != 0:
                failures.append(f"{where}: exit status {done.returncode}\n{done.stderr}")
            elif output is not None and done.stdout != output:
                failures.append(f"{where}: printed\n{done.stdout}instead of\n{output}")
            print(f"{where}: {language} {'failed' if failures and failures[-1].startswith(where) else 'ok'}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if count == 0:
        sys.exit(f"no block marked {MARK} in {', '.join(languages)}")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:] or ["sh", "python"]))
