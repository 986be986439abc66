#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the dependency graph of the source folders from their #include lines
and exits with status 1 when folders include each other in a circle.

    tools/layers.py [SOURCE_DIR] [--check DOCUMENT]

SOURCE_DIR defaults to src/ of this tree. With --check, the drawing must also
equal the first ``` block of DOCUMENT after the line "Its drawing today:"
(docs/architecture.md), so the page cannot drift from the code. A folder is a directory that holds
sources (src/archive/zip is a folder of its own); an include of a header in
another folder is an edge. The drawing lists the folders by layer: a folder
only includes folders of lower layers."""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp", ".h.in")


def folder_graph(root):
    """Maps each folder (relative to root) to the folders its files include."""
    graph = {}
    for directory, _, files in os.walk(root):
        sources = [name for name in files if name.endswith(SOURCE_SUFFIXES)]
        if not sources:
            continue
        folder = os.path.relpath(directory, root)
        edges = graph.setdefault(folder, set())
        for name in sources:
            with open(os.path.join(directory, name), encoding="utf-8") as source:
                for line in source:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = os.path.dirname(match.group(1))
                    if target and target != folder and os.path.isdir(os.path.join(root, target)):
                        edges.add(target)
    for edges in list(graph.values()):
        for target in edges:
            graph.setdefault(target, set())
    return graph


def circles(graph):
    """The strongly connected components with more than one folder (Tarjan)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph[node]):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def layers(graph):
    """Layer 0 includes no other folder; each folder sits one above the highest it includes."""
    level = {}

    def depth(node, seen=()):
        if node in level:
            return level[node]
        if node in seen:
            return 0
        below = [depth(target, seen + (node,)) for target in graph[node]]
        level[node] = 1 + max(below) if below else 0
        return level[node]

    for node in graph:
        depth(node)
    return level


def documented_drawing(document):
    with open(document, encoding="utf-8") as text:
        page = text.read()
    after = page.split("Its drawing today:", 1)[-1]
    block = after.split("```", 2)
    return block[1].strip("\n").splitlines() if len(block) == 3 else []


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    document = None
    if "--check" in args:
        at = args.index("--check")
        document = args[at + 1]
        del args[at : at + 2]
    root = args[0] if args else os.path.join(here, "..", "src")
    graph = folder_graph(root)
    level = layers(graph)
    drawing = []
    for layer in range(max(level.values(), default=-1), -1, -1):
        for folder in sorted(name for name in graph if level[name] == layer):
            uses = ", ".join(sorted(graph[folder])) or "-"
            drawing.append(f"{layer:2}  {folder:<18} -> {uses}")
    print("\n".join(drawing))
    found = circles(graph)
    for component in found:
        print("circle: " + " <-> ".join(component), file=sys.stderr)
    if document and documented_drawing(document) != drawing:
        print(f"{document} shows another drawing: paste the one above", file=sys.stderr)
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
