"""Takes the code samples out of the author's guide.

Every fenced block in a language of code (c, cpp, pascal, sh, cmake, def, yaml) carries
one tag: `file=NAME` (written to OUT/NAME for the test to build and run) or
`from=PATH` (a part of an example file under EXAMPLES, checked here to stand
there as written). The second cell of each row of the table under "The three
commonest mistakes" opens with the checker's message in backticks; those go
to OUT/mistakes.txt, one a line. The table of which kind exports which entry
point must say what the entry-point table TABLE (<zephyra/entrypoints.h>) says.

    python3 guide_samples.py GUIDE EXAMPLES OUT TABLE
"""
import pathlib
import re
import sys

CODE_LANGUAGES = {"c", "cpp", "pascal", "sh", "cmake", "def", "yaml"}


def blocks(text):
    """(language, tag kind, tag value, body) of every fenced block."""
    pattern = re.compile(r"^```(\w*)(?:[ \t]+(file|from)=(\S+))?[ \t]*\n(.*?)^```[ \t]*$", re.M | re.S)
    for match in pattern.finditer(text):
        yield match.group(1), match.group(2), match.group(3), match.group(4)


def mistakes(text):
    section = text.split("## The three commonest mistakes", 1)[1]
    rows = [line for line in section.splitlines() if line.startswith("|")][2:]
    return [re.search(r"`([^`]+)`", row.split("|")[2]).group(1) for row in rows]


# The words of the guide's table for the export rules of the entry-point table.
EXPORT_WORDS = {"REQUIRED": "must", "OPTIONAL": "default", "EXTRA": "may", "UNUSED": "never"}


def export_table_problems(text, table):
    """What the guide's export table says otherwise than the header's rows."""
    rows = re.findall(r"X\((\w+), *\w*, *\d+, *\w+, *(\w+), *(\w+)\)", pathlib.Path(table).read_text())
    expected = [(name, EXPORT_WORDS[program], EXPORT_WORDS[output]) for name, program, output in rows]
    section = text.split("| entry point | program plugin", 1)[1].split("\n\n", 1)[0]
    written = [tuple(cell.strip().strip("`") for cell in line.split("|")[1:4])
               for line in section.splitlines()[2:] if line.startswith("|")]
    if not rows:
        return [f"no rows read from {table}"]
    return [] if written == expected else [f"the guide's export table is {written}, the header's {expected}"]


def main(guide, examples, out, table):
    text = pathlib.Path(guide).read_text(encoding="utf-8")
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    problems = []
    for language, kind, value, body in blocks(text):
        if language not in CODE_LANGUAGES:
            continue
        if kind == "file":
            (out / value).write_text(body, encoding="utf-8")
            print(f"sample {value}")
        elif kind == "from":
            source = pathlib.Path(examples, value).read_text(encoding="utf-8")
            if body not in source:
                problems.append(f"the {language} sample from {value} is not in that file as written")
            else:
                print(f"excerpt of {value}: {body.count(chr(10))} lines, as written")
        else:
            problems.append(f"a {language} block without file= or from=: {body.splitlines()[0]!r}")
    problems += export_table_problems(text, table)
    (out / "mistakes.txt").write_text("\n".join(mistakes(text)) + "\n", encoding="utf-8")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
