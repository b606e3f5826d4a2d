#!/usr/bin/env python3
"""Checks that what README.md and docs/*.md tell a reader to run or to open is there, so that a
renamed script, preset or file shows in the test command rather than to a newcomer:

- every script run as `bash SCRIPT`, `sh SCRIPT` or `python3 SCRIPT` exists, and every literal
  word given to it (a subcommand or an option, not a NAME, a number or a path) is named in the
  script's own usage lines: its header comment from "Usage:" on, or a `usage: $0 ...` it prints;
- every path into the tree that a code span or block quotes exists (a * matches some file; what
  a build makes, under build/ and dist/, is not looked for; nor is a name holding VERSION or <>);
- every `cmake --preset`, `cmake --build --preset` and `ctest --preset` names a preset of that
  kind in CMakePresets.json, and every `--target` a target that a CMake file defines;
- every link to a file or a heading of these pages leads somewhere;
- the README's Layout section names every folder at the top of the tree.
And, in tools/*.sh, that the usage a script prints names only what its header's usage names.

Usage: python3 tools/check-docs.py     (exits 1, naming each page and line that does not hold)
"""
import ast
import glob
import json
import os
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGES = [ROOT / "README.md"] + sorted((ROOT / "docs").glob("*.md"))
# What builds and tests leave in the checkout, never committed: not looked for.
MADE_BY_BUILDS = ("build/", "dist/")
SCRIPT_RUN = re.compile(r"(?:^|[\s(;&`])(?:sudo\s+)?(?:bash|sh|python3)\s+([\w.@/-]+\.(?:sh|py))")
# A run's words end at a comment, a command separator or a closing parenthesis.
WORDS_END = re.compile(r"\s#|;|&&|\|\||\)|$")
PRESET = re.compile(r"\b(cmake\s+--build|cmake|ctest)\b[^`\n;&]*?--preset[ =]([\w-]+)")
TARGETS = re.compile(r"--target((?:\s+[\w-]+)+)")
CMAKE_TARGET = re.compile(
    r"\b(?:add_executable|add_library|add_custom_target|qt_add_executable|vantrel_add_test"
    r"|vantrel_add_screens_test)\(\s*([\w-]+)")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)|<img[^>]*\ssrc=\"([^\"]+)\"")


def code_of(text):
    """The code the page quotes, as (line number, code): code spans, and indented or fenced
    blocks line by line."""
    quoted = []
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced or re.match(r"( {4}|\t)\S", line):
            quoted.append((number, line.strip()))
            continue
        # A table cell's escaped pipe is a pipe in the code it holds.
        for span in re.findall(r"`([^`]+)`", line.replace("\\|", "|")):
            quoted.append((number, span))
    return quoted


def usage_of(script):
    """A script's usage lines: its header comment (a Python script's docstring) from "Usage:" to
    the end of that comment, and what it prints after "usage: $0" (or its name)."""
    text = script.read_text(encoding="utf-8")
    if script.suffix == ".py":
        comment = (ast.get_docstring(ast.parse(text)) or "").splitlines()
    else:
        comment = []
        for line in text.splitlines():
            if not re.match(r"\s*#", line) and comment:
                break
            comment.append(re.sub(r"^\s*#\s?", "", line))
    header = []
    for line in comment:
        if header or re.match(r"\s*usage:", line, re.IGNORECASE):
            header.append(line)
    printed = re.findall(r"usage: (?:\$0|[\w./-]+\.sh) ([^\"}\n]*)", text)
    return header, printed


def words(text):
    return set(re.findall(r"--?[\w-]+|[\w-]+", text))


def literal_words(arguments):
    """The words of a run that must be in its script's usage: subcommands and options, not
    placeholders (NAME, ROUNDS, ...), numbers, paths or quoted text."""
    found = []
    for word in re.split(r"[\s\[\]|]+", arguments):
        word = word.split("=", 1)[0]
        if re.fullmatch(r"--?[a-z][\w-]*|[a-z][a-z0-9-]*", word):
            found.append(word)
    return found


def path_like(span, tops):
    """The tokens of a code span or line that name a place in the tree (TOPS: the names at its
    top)."""
    found = []
    for token in re.split(r"[\s`'\"(),;:=]+", span):
        token = token.rstrip(".")
        head = token.split("/", 1)[0]
        if head in tops and (token != head or (ROOT / head).is_file()):
            found.append(token)
    return found


def defined_targets():
    """The targets the project's CMake files define (not those of what builds and npm put in
    the checkout)."""
    targets = set()
    for folder, subfolders, files in os.walk(ROOT):
        subfolders[:] = [name for name in subfolders
                         if not name.startswith(".") and name not in ("build", "dist", "node_modules")]
        for name in files:
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                text = pathlib.Path(folder, name).read_text(encoding="utf-8", errors="replace")
                targets.update(CMAKE_TARGET.findall(text))
    return targets


def anchors_of(page):
    """The anchors GitHub gives a page's headings."""
    anchors = set()
    for heading in re.findall(r"^#+\s+(.*)$", page.read_text(encoding="utf-8"), re.MULTILINE):
        slug = re.sub(r"[^\w\- ]", "", heading.strip().lower().replace("`", ""))
        anchors.add(slug.replace(" ", "-"))
    return anchors


def top_folders():
    """The folders at the top of the tree: not hidden, not what builds make (.gitignore)."""
    ignored = {line.strip().strip("/") for line in (ROOT / ".gitignore").read_text().splitlines()
               if line.startswith("/")}
    return sorted(entry.name for entry in ROOT.iterdir()
                  if entry.is_dir() and not entry.name.startswith(".") and entry.name not in ignored)


def check_page(page, presets, targets, problems):
    text = page.read_text(encoding="utf-8")
    tops = [entry.name for entry in ROOT.iterdir() if not entry.name.startswith(".git")]
    where = page.relative_to(ROOT)

    def problem(number, what):
        problems.append(f"{where}:{number}: {what}")

    for number, code in code_of(text):
        for run in SCRIPT_RUN.finditer(code):
            script = ROOT / run.group(1)
            if not script.is_file():
                problem(number, f"{run.group(1)} does not exist")
                continue
            rest = code[run.end():]
            arguments = rest[:WORDS_END.search(rest).start()]
            header, printed = usage_of(script)
            named = words("\n".join(header + printed))
            for word in literal_words(arguments):
                if word not in named:
                    problem(number, f"{run.group(1)} {arguments.strip()}: its usage names no "
                                    f"'{word}'" + ("" if header or printed else " (it has none)"))
        for command, name in PRESET.findall(code):
            kind = {"cmake": "configurePresets", "ctest": "testPresets"}.get(command, "buildPresets")
            if name not in presets[kind] and not name.isupper():  # NAME stands for any
                problem(number, f"no {kind[:-7]} preset '{name}' in CMakePresets.json")
        for listed in TARGETS.findall(code):
            for target in listed.split():
                if target not in targets and not target.isupper():
                    problem(number, f"no CMake target '{target}'")
        for token in path_like(code, tops):
            if token.startswith(MADE_BY_BUILDS) or "VERSION" in token or "<" in token:
                continue
            if not glob.glob(str(ROOT / token)):
                problem(number, f"{token} does not exist")

    for number, line in enumerate(text.splitlines(), 1):
        for match in LINK.finditer(line):
            target = match.group(1) or match.group(2)
            if re.match(r"[a-z]+:", target):
                continue
            file_part, _, anchor = target.partition("#")
            linked = (page.parent / file_part).resolve() if file_part else page
            if not linked.exists():
                problem(number, f"the link {target} leads to no file")
            elif anchor and linked.suffix == ".md" and anchor not in anchors_of(linked):
                problem(number, f"the link {target}: {linked.name} has no such heading")


def check_layout(problems):
    text = (ROOT / "README.md").read_text(encoding="utf-8")
    section = re.search(r"^## Layout\n(.*?)(?=^## |\Z)", text, re.MULTILINE | re.DOTALL)
    if not section:
        problems.append("README.md: no '## Layout' section")
        return
    listed = set(re.findall(r"`([\w.-]+)/`", section.group(1)))
    for folder in top_folders():
        if folder not in listed:
            problems.append(f"README.md: the Layout names no `{folder}/`")


def check_usage_lines(problems):
    for script in sorted((ROOT / "tools").glob("*.sh")):
        header, printed = usage_of(script)
        if not header or not printed:
            continue
        named = words("\n".join(header))
        for line in printed:
            for word in literal_words(line):
                if word not in named:
                    problems.append(f"{script.relative_to(ROOT)}: prints a usage with '{word}', "
                                    "which its header's usage does not name")


def main():
    presets_file = json.loads((ROOT / "CMakePresets.json").read_text(encoding="utf-8"))
    presets = {kind: {preset["name"] for preset in presets_file.get(kind, [])}
               for kind in ("configurePresets", "buildPresets", "testPresets")}
    targets = defined_targets()
    problems = []
    for page in PAGES:
        check_page(page, presets, targets, problems)
    check_layout(problems)
    check_usage_lines(problems)
    problems = list(dict.fromkeys(problems))  # a script that is missing is also a missing path
    for line in problems:
        print(line, file=sys.stderr)
    names = ", ".join(str(page.relative_to(ROOT)) for page in PAGES)
    if problems:
        print(f"{len(problems)} quoted commands, paths or links do not hold ({names})",
              file=sys.stderr)
        return 1
    print(f"every command, path and link quoted holds: {names}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
