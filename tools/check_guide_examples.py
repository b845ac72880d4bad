#!/usr/bin/env python3
"""Checks that the library guides quote their examples exactly and link only to files that exist.

Usage: check_guide_examples.py GUIDE_DIR [--write]

A guide quotes an example with a marker line followed by a fenced code block:

    <!-- example: examples/pools.cpp -->
    ```cpp
    ...the lines between `// guide:begin` and `// guide:end` in examples/pools.cpp...
    ```

`<!-- example: examples/first_component.cpp header -->` quotes the region opened by
`// guide:begin header`; a file that is not C++ (a scene) is quoted whole.

The test suite builds and runs each example, so a guide whose block equals its example's text
cannot show code that no longer compiles. --write copies the examples' text into the guides.
Every example file must be quoted by some guide, and every relative link of a guide must name a
file or folder of the repository.
"""
import re
import sys
from pathlib import Path

MARKER = re.compile(r"^<!-- example: (\S+)(?: (\S+))? -->$")
LINK = re.compile(r"\]\(([^)#\s]+)(#[^)]*)?\)")


def excerpt(path, region):
    """The lines of `region` (or of the unnamed one) in a source file; a data file whole."""
    lines = path.read_text().split("\n")
    if path.suffix not in (".cpp", ".h"):
        return lines[:-1] if lines and lines[-1] == "" else lines
    opening = "// guide:begin" + (f" {region}" if region else "")
    try:
        begin = next(i for i, l in enumerate(lines) if l.strip() == opening)
        end = next(i for i in range(begin + 1, len(lines)) if lines[i].strip() == "// guide:end")
    except StopIteration:
        return None
    return lines[begin + 1:end]


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = Path(argv[1])
    write = "--write" in argv
    problems = []
    quoted = set()
    for guide in sorted(root.glob("*.md")):
        lines = guide.read_text().split("\n")
        changed = False
        i = 0
        while i < len(lines):
            m = MARKER.match(lines[i].strip())
            if not m:
                i += 1
                continue
            example = (guide.parent / m.group(1)).resolve()
            quoted.add(example)
            where = f"{guide}:{i + 1}"
            if not example.is_file():
                problems.append(f"{where}: the example {m.group(1)} does not exist")
                i += 1
                continue
            text = excerpt(example, m.group(2))
            if text is None:
                problems.append(f"{example}: no `// guide:begin{' ' + m.group(2) if m.group(2) else ''}`"
                                " ... `// guide:end` region to quote")
                i += 1
                continue
            if i + 1 >= len(lines) or not lines[i + 1].startswith("```"):
                problems.append(f"{where}: the marker is not followed by a fenced code block")
                i += 1
                continue
            close = next((j for j in range(i + 2, len(lines)) if lines[j].startswith("```")), None)
            if close is None:
                problems.append(f"{where}: the code block is never closed")
                break
            if lines[i + 2:close] != text:
                if write:
                    lines[i + 2:close] = text
                    close = i + 2 + len(text)
                    changed = True
                else:
                    problems.append(f"{where}: the code block differs from {m.group(1)} "
                                    "(tools/check_guide_examples.py --write copies it)")
            i = close + 1
        if changed:
            guide.write_text("\n".join(lines))
        for n, line in enumerate(lines, 1):
            for target, _ in LINK.findall(line):
                if re.match(r"^[a-z]+:", target):
                    continue
                if not (guide.parent / target).exists():
                    problems.append(f"{guide}:{n}: the link {target} names nothing")
    for example in sorted((root / "examples").glob("*.cpp")):
        if example.resolve() not in quoted:
            problems.append(f"{example}: no guide quotes this example")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
