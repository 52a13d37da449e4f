"""python -m minebots.arena: optimisers ranked against the built-in genetic algorithm on the same seeds.

    python -m minebots.arena --seeds 1-10 --optimizers ga,cma,nevergrad:NGOpt --generations 60 --out DIR

runs every optimiser on every seed with the same evaluations, writes the batch's folder as
minebots-headless --seeds does, with summary.csv, summary.png and ranking.csv at its end, and
prints the ranking. Run again, the same command goes on where a stopped batch left off.
"""

from __future__ import annotations

import argparse
import signal
import sys
from typing import Dict, List, Optional

from minebots import Settings
from minebots import optimizers as _optimizers
from minebots._errors import Error


def seed_list(text: str) -> List[int]:
    """"1-10,20": decimal seeds and inclusive ranges."""
    seeds: List[int] = []
    try:
        for part in text.split(","):
            first, _, last = part.partition("-")
            seeds.extend(range(int(first), int(last or first) + 1))
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r} is not a list of seeds such as 1-10,20") from None
    return seeds


def contenders(text: str) -> Dict[str, object]:
    """"ga,cma,nevergrad:NGOpt": the optimisers by name, each once."""
    names = text.split(",")
    if len(set(names)) != len(names):
        raise argparse.ArgumentTypeError(f"an optimiser comes twice in {text!r}")
    try:
        return {name: _optimizers.by_name(name) for name in names}
    except Error as failure:
        raise argparse.ArgumentTypeError(str(failure)) from None


def main(arguments: Optional[List[str]] = None) -> int:
    parser = argparse.ArgumentParser(prog="python -m minebots.arena", description=__doc__.split("\n")[0])
    parser.add_argument("--seeds", type=seed_list, required=True, help="the seeds, such as 1-10,20")
    parser.add_argument("--optimizers", type=contenders, required=True,
                        help="ga, cma, cmaes, deap-cma and nevergrad:NAME, separated by commas")
    parser.add_argument("--generations", type=int, default=100, help="generations of every run (default 100)")
    parser.add_argument("--out", required=True, help="the batch's folder")
    parser.add_argument("--jobs", type=int, help="runs at once (default: the cores this process may use)")
    parser.add_argument("--params", help="settings file (default: the shipped settings)")
    parser.add_argument("--set", action="append", default=[], metavar="KEY=VALUE", help="change a setting (repeatable)")
    parser.add_argument("--same-fields", action="store_true",
                        help="every contender meets the same fields on a seed; the ranking pairs the runs by seed")
    parser.add_argument("--alone", action="store_true",
                        help="evaluate each candidate of an outside optimiser alone, not together on one field")
    given = parser.parse_args(arguments)
    from minebots._arena import arena

    # A scheduler's stop (SIGTERM) stops the runs as Ctrl+C does, keeping where they were.
    signal.signal(signal.SIGTERM, signal.default_int_handler)

    try:
        settings = Settings.load(given.params) if given.params else Settings()
        for change in given.set:
            key, _, value = change.partition("=")
            settings = settings.replace(**{key: value})
        arena(settings, given.seeds, given.optimizers, given.generations, given.jobs, None, given.out,
              ["python", "-m", "minebots.arena", *(sys.argv[1:] if arguments is None else arguments)], printed=True,
              same_fields=given.same_fields, alone=given.alone)
    except KeyboardInterrupt:
        print(f"{parser.prog}: stopped; the same command goes on from where the runs were", file=sys.stderr)
        return 130
    except Error as failure:
        print(f"{parser.prog}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
