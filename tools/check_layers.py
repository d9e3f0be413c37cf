#!/usr/bin/env python3
"""Checks that the layers of the application point one way.

    check_layers.py APP_DIR

An area is core/, each shared/<topic>/, each features/<area>/, root/, or the entry (the files
directly in APP_DIR). Going up: core < shared < features < root < entry. An area includes only
areas below it, with two limits: a feature never includes another feature, and the shared topics
may include one another, but not round in a circle. No areas may include one another round in a
circle at all. Every include line against this is named, and the check fails.
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
RANK = {'core': 0, 'shared': 1, 'features': 2, 'root': 3, 'entry': 4}
RULE = {
    'core': 'core/ includes nothing above it',
    'shared': 'shared/ includes only core/ and shared/',
    'features': 'a feature includes only core/, shared/ and itself; it opens another feature\'s screen '
                'through the Routes the root provides',
    'root': 'root/ includes everything but the entry',
    'entry': '',
}


def area_of(rel):
    """The area of a path under the application folder, or None outside the layers."""
    parts = rel.split('/')
    if len(parts) == 1:
        return 'entry'
    if parts[0] in ('core', 'root'):
        return parts[0]
    if parts[0] in ('shared', 'features') and len(parts) > 2:
        return parts[0] + '/' + parts[1]
    return None


def layer(area):
    return area.split('/')[0]


def allowed(src, dst):
    if layer(src) == 'shared' and layer(dst) == 'shared':
        return True  # a circle among the topics is the cycle check's
    return RANK[layer(dst)] < RANK[layer(src)]


def resolve(app, including, target):
    """The path under app of a quoted include, as the compiler finds it, or None."""
    for base in (os.path.dirname(including), ''):
        rel = os.path.normpath(os.path.join(base, target))
        if not rel.startswith('..') and os.path.isfile(os.path.join(app, rel)):
            return rel.replace(os.sep, '/')
    return None


def read_includes(app):
    """(file, line number, included file) for every include of one file under app by another."""
    found = []
    for folder, dirs, files in os.walk(app):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            rel = os.path.relpath(os.path.join(folder, name), app).replace(os.sep, '/')
            with open(os.path.join(app, rel), encoding='utf-8') as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    target = match and resolve(app, rel, match.group(1))
                    if target:
                        found.append((rel, number, target))
    return found


def cycles(edges):
    """The groups of areas that include one another round in a circle (Tarjan's components)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def circle_through(group, edges):
    """One circle through the group's first area, as the list of areas along it."""
    start = group[0]
    paths = collections.deque([[start]])
    seen = {start}
    while paths:
        path = paths.popleft()
        for nxt in sorted(edges[path[-1]]):
            if nxt == start:
                return path + [start]
            if nxt in group and nxt not in seen:
                seen.add(nxt)
                paths.append(path + [nxt])
    return [start]


def check(app):
    shown = os.path.basename(os.path.normpath(app))
    problems = []
    edges = collections.defaultdict(set)
    first_line = {}
    for rel, number, target in read_includes(app):
        src, dst = area_of(rel), area_of(target)
        for path, area in ((rel, src), (target, dst)):
            if area is None:
                problems.append((f'{shown}/{path}', 0, 'outside the layers (core/, shared/<topic>/, features/<area>/, root/)'))
        if src is None or dst is None or src == dst:
            continue
        edges[src].add(dst)
        first_line.setdefault((src, dst), f'{shown}/{rel}:{number}: includes {target}')
        if not allowed(src, dst):
            problems.append((f'{shown}/{rel}', number, f'{src} includes {target} ({dst}): {RULE[layer(src)]}'))
    found = [f'{path}:{number}: {what}' if number else f'{path}: {what}' for path, number, what in sorted(set(problems))]
    for group in cycles(edges):
        circle = circle_through(group, edges)
        found.append('folder cycle: ' + ' -> '.join(circle) + ''.join(
            f'\n    {first_line[(a, b)]}' for a, b in zip(circle, circle[1:])))
    return found


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit('usage: check_layers.py APP_DIR')
    problems = check(sys.argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print(f'check_layers: {len(problems)} finding(s) against the layers')
        return 1
    print('check_layers: the layers point one way')
    return 0


if __name__ == '__main__':
    sys.exit(main())
