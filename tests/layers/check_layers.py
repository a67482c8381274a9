#!/usr/bin/env python3
"""Engine modules include only what their targets link.

Every module folder of engine/ is one CMake target. A module's allowed folders are the engine
modules its CMakeLists names (engine::<module>), followed transitively; an include of any other
module's header ("<module>/Header.h") fails, with the file and line.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"')
LINKED = re.compile(r'engine::([a-z_]+)')


def direct_links(engine: Path) -> dict[str, set[str]]:
    links = {}
    for cmake in sorted(engine.glob('*/CMakeLists.txt')):
        module = cmake.parent.name
        links[module] = set(LINKED.findall(cmake.read_text())) - {module}
    return links


def closure(links: dict[str, set[str]], module: str) -> set[str]:
    seen, todo = set(), [module]
    while todo:
        for dep in links.get(todo.pop(), ()):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def violations(engine: Path) -> list[str]:
    links = direct_links(engine)
    found = []
    for module in sorted(links):
        allowed = closure(links, module) | {module}
        for source in sorted((engine / module).glob('*.[ch]*')):
            for number, line in enumerate(source.read_text().splitlines(), 1):
                match = INCLUDE.match(line)
                if match and match.group(1) in links and match.group(1) not in allowed:
                    found.append(f'{source.relative_to(engine.parent)}:{number}: {module} includes '
                                 f'{match.group(1)}/, which engine_{module} does not link')
    return found


def main() -> int:
    engine = Path(sys.argv[1])
    found = violations(engine)
    for line in found:
        print(line)
    if not direct_links(engine):
        print(f'no engine modules under {engine}')
        return 1
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
