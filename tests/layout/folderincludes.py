#!/usr/bin/env python3
"""Checks which of the program's source folders include which: no folders include each other in a
circle, and the editor and the wizard include nothing of each other (app/ ties them together).

Usage: folderincludes.py SOURCE_FOLDER
"""
import pathlib
import re
import sys

# Folders that each stand alone: neither includes anything of the other.
KEPT_APART = [("editor", "wizard")]
NOT_PROGRAM = {"tests", "bench", "build", "scripts"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/', re.MULTILINE)


def program_folders(root):
    return sorted(p.name for p in root.iterdir()
                  if p.is_dir() and (p / "CMakeLists.txt").exists() and p.name not in NOT_PROGRAM)


def includes(root, folders):
    """(from, to) -> the first 'file:line' where a file of `from` includes one of `to`."""
    found = {}
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if target in folders and target != folder:
                    line = text.count("\n", 0, match.start()) + 1
                    where = f"{path.relative_to(root)}:{line}"
                    found.setdefault((folder, target), where)
    return found


def circle(edges, folders):
    """One circle of includes as a list of folders (the first repeated at the end), or None."""
    after = {f: sorted(t for (s, t) in edges if s == f) for f in folders}
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for target in after[folder]:
            if state.get(target) == "open":
                return path[path.index(target):] + [folder, target]
            if target not in state:
                found = visit(target, path + [folder])
                if found:
                    return found
        state[folder] = "done"
        return None

    for folder in folders:
        if folder not in state:
            found = visit(folder, [])
            if found:
                return found
    return None


def main():
    root = pathlib.Path(sys.argv[1])
    folders = program_folders(root)
    edges = includes(root, folders)
    faults = []
    for a, b in KEPT_APART:
        for pair in ((a, b), (b, a)):
            if pair in edges:
                faults.append(f"{pair[0]}/ includes {pair[1]}/ ({edges[pair]}): the two stand "
                              f"alone, and app/ ties them together")
    ring = circle(edges, folders)
    if ring:
        steps = ", ".join(f"{s}/ includes {t}/ ({edges[(s, t)]})" for s, t in zip(ring, ring[1:]))
        faults.append(f"the folders include each other in a circle: {steps}")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(folders)} folders ({', '.join(folders)}) include each other in no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
