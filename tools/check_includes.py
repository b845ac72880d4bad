#!/usr/bin/env python3
"""Checks every #include of engine/, lib/ and game/ against the target graph of the CMake files.

    check_includes.py BUILD/include_graph.json [--folder-loops-are-errors] [--folder-loops-are-errors-under DIR]
                      [--dot | --layers PREFIX]

The graph (written at configure time by cmake/IncludeGraph.cmake) gives each library target its
source folders and the targets it links. A file may include files of its own target and of the
targets its target links, directly or through their public links; a header only those its
target's users see as well (its public links). It fails, naming file and line, on any other
include of a project file, and on any include loop between targets. Loops between folders of one
target are warnings unless --folder-loops-are-errors, or, for the folders under DIR (a top folder
such as engine, whose modules are targets of their own), --folder-loops-are-errors-under DIR.
--dot prints the targets' include graph in Graphviz form instead, and --layers PREFIX the targets
so named by layer, each with the links the CMake files declare.
"""

import argparse
import json
import os
import re
import sys
from collections import defaultdict

SCANNED = ("engine", "lib", "game")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


class Include:
    def __init__(self, file, line, text, target_file):
        self.file = file  # relative to the root
        self.line = line
        self.text = text  # as written
        self.target_file = target_file  # relative to the root

    def where(self):
        return f'{self.file}:{self.line}: #include "{self.text}"'


def strip_comments(lines):
    """The lines with block and line comments blanked, so that a commented-out include is not read."""
    in_block = False
    for raw in lines:
        out = []
        i = 0
        while i < len(raw):
            if in_block:
                end = raw.find("*/", i)
                if end < 0:
                    i = len(raw)
                else:
                    in_block = False
                    i = end + 2
            elif raw.startswith("/*", i):
                in_block = True
                i += 2
            elif raw.startswith("//", i):
                break
            else:
                out.append(raw[i])
                i += 1
        yield "".join(out)


def read_includes(root, rel):
    """The includes of one file that name a file of the repository."""
    found = []
    here = os.path.dirname(rel)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(strip_comments(f.read().splitlines()), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quote, text = m.groups()
            candidates = [text] if quote == "<" else [os.path.join(here, text), text]
            for candidate in candidates:
                norm = os.path.normpath(candidate)
                if not norm.startswith("..") and os.path.isfile(os.path.join(root, norm)):
                    found.append(Include(rel, number, text, norm.replace(os.sep, "/")))
                    break
    return found


def source_files(root):
    for top in SCANNED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def closure(start, edges):
    seen = set()
    stack = list(start)
    while stack:
        node = stack.pop()
        if node in seen:
            continue
        seen.add(node)
        stack.extend(edges.get(node, ()))
    return seen


def strongly_connected(nodes, edges):
    """Tarjan's components with more than one node, each sorted, in a stable order."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    sys.setrecursionlimit(max(1000, 4 * len(nodes) + 100))
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return sorted(result)


def describe_loops(kind, graph_edges, examples):
    """One message per loop: its members, then each include between them with its first place."""
    messages = []
    for component in strongly_connected(set(graph_edges) | {w for ws in graph_edges.values() for w in ws},
                                        graph_edges):
        members = set(component)
        lines = [f"include loop between {kind} {', '.join(component)}:"]
        for a in component:
            for b in sorted(graph_edges.get(a, ())):
                if b in members:
                    sites = examples[(a, b)]
                    more = f" (and {len(sites) - 1} more)" if len(sites) > 1 else ""
                    both = " [both ways]" if a in graph_edges.get(b, ()) else ""
                    lines.append(f"    {a} -> {b}{both}: {sites[0].where()}{more}")
        messages.append("\n".join(lines))
    return messages


def print_layers(targets, prefix):
    """The targets whose names start with `prefix`, each on the layer above the highest it links."""
    chosen = {n for n in targets if n.startswith(prefix)}
    layer = {}

    def height(name, path=()):
        if name in path:
            raise SystemExit(f"check_includes: the declared links loop through {name}")
        if name not in layer:
            below = [height(d, path + (name,)) for d in targets[name]["links"] if d in chosen]
            layer[name] = 1 + max(below, default=-1)
        return layer[name]

    for name in chosen:
        height(name)
    for level in range(max(layer.values(), default=-1) + 1):
        for name in sorted(n for n in chosen if layer[n] == level):
            links = [d for d in targets[name]["links"] if d in chosen]
            print(f"{level}  {name}" + (f"  -> {', '.join(links)}" if links else ""))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("graph", help="include_graph.json of a configured build")
    parser.add_argument("--root", help="repository to scan (default: the one the graph was written for)")
    parser.add_argument("--folder-loops-are-errors", action="store_true",
                        help="fail on include loops between folders of one target too")
    parser.add_argument("--folder-loops-are-errors-under", action="append", default=[], metavar="DIR",
                        help="fail on include loops between folders of one target under DIR (repeatable)")
    parser.add_argument("--dot", action="store_true", help="print the targets' include graph (Graphviz) and stop")
    parser.add_argument("--layers", metavar="PREFIX",
                        help="print the targets named PREFIX... by layer, each with the links the CMake "
                             "files declare, and stop")
    args = parser.parse_args(argv)

    try:
        with open(args.graph, encoding="utf-8") as f:
            graph = json.load(f)
        targets = graph["targets"]
    except (OSError, ValueError, KeyError) as e:
        print(f"check_includes: cannot read the target graph {args.graph}: {e}", file=sys.stderr)
        return 2
    root = args.root or graph["root"]
    if args.layers is not None:
        print_layers(targets, args.layers)
        return 0

    owner = {}
    errors, warnings = [], []
    for name, target in sorted(targets.items()):
        for folder in target["folders"]:
            if folder in owner and owner[folder] != name:
                errors.append(f"folder {folder} holds sources of two targets, {owner[folder]} and {name}")
            owner.setdefault(folder, name)
    links = {name: t["links"] for name, t in targets.items()}
    public = {name: t["public"] for name, t in targets.items()}
    # What a target's sources may include, and what its headers may (those reach its users).
    reach_sources = {n: {n} | closure(links[n], public) for n in targets}
    reach_headers = {n: {n} | closure(public[n], public) for n in targets}

    target_edges, target_examples = defaultdict(set), defaultdict(list)
    folder_edges, folder_examples = defaultdict(set), defaultdict(list)
    unowned = defaultdict(int)
    for rel in source_files(root):
        folder = os.path.dirname(rel)
        mine = owner.get(folder)
        if mine is None:
            # Folders of another build's targets (the browser's platform layer in a native build).
            unowned[folder] += 1
            continue
        header = not rel.endswith((".cpp", ".cc"))
        allowed = reach_headers[mine] if header else reach_sources[mine]
        for inc in read_includes(root, rel):
            their_folder = os.path.dirname(inc.target_file)
            theirs = owner.get(their_folder)
            if theirs is None:
                if inc.target_file.split("/")[0] in SCANNED:
                    warnings.append(f"{inc.where()}: {their_folder} is in no target of this build")
                else:
                    errors.append(f"{inc.where()}: {their_folder} is outside the libraries; {mine} may not use it")
                continue
            if theirs not in allowed:
                via = "its public links" if header and theirs in reach_sources[mine] else "its links"
                errors.append(f"{inc.where()}: {mine} may not use {theirs} "
                              f"(not among {via}; the graph is in the CMake files)")
            if theirs != mine:
                target_edges[mine].add(theirs)
                target_examples[(mine, theirs)].append(inc)
            elif their_folder != folder:
                folder_edges[folder].add(their_folder)
                folder_examples[(folder, their_folder)].append(inc)

    if args.dot:
        print("digraph includes {")
        for a in sorted(target_edges):
            for b in sorted(target_edges[a]):
                print(f'  "{a}" -> "{b}";')
        print("}")
        return 0

    errors += describe_loops("targets", target_edges, target_examples)
    strict = [d.rstrip("/") + "/" for d in args.folder_loops_are_errors_under]
    for loop in describe_loops("folders of one target", folder_edges, folder_examples):
        # The members follow the message's first line: "... of one target a, b:".
        members = loop.split("\n", 1)[0].split("of one target ", 1)[1].rstrip(":").split(", ")
        under = all(any((m + "/").startswith(d) for d in strict) for m in members)
        (errors if args.folder_loops_are_errors or under else warnings).append(loop)

    for folder, count in sorted(unowned.items()):
        print(f"note: {folder} ({count} files) is in no target of this build; not checked")
    for message in warnings:
        print(f"warning: {message}")
    for message in errors:
        print(f"error: {message}")
    checked = sum(1 for _ in source_files(root)) - sum(unowned.values())
    print(f"check_includes: {checked} files of {len(targets)} targets, "
          f"{len(errors)} errors, {len(warnings)} warnings")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
