"""Reads the checker's pages back as Chromium left them: the DOM it dumped
after loading each page, the page file as written, and its screenshot.

    python3 read_pages.py FOLDER

FOLDER holds, from html_pages.sh: report_*.html with report_*.json (one run
written in both), soak_*.html, replay.html with replay.json, view.html,
changed.session, and for every page NAME.dom.html and NAME.png. Prints one
"ok:" line per page and exits 1 on the first page that does not read right.
"""
import json
import pathlib
import re
import struct
import sys
from html.parser import HTMLParser


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def classes(self):
        return self.attrs.get("class", "").split()

    def walk(self):
        for c in self.children:
            if isinstance(c, Node):
                yield c
                yield from c.walk()

    def find(self, tag=None, cls=None, **attrs):
        return [n for n in self.walk() if (tag is None or n.tag == tag) and (cls is None or cls in n.classes())
                and all(n.attrs.get(k.replace("_", "-")) == v for k, v in attrs.items())]


VOID = {"meta", "br", "input", "img", "link", "hr"}


class TreeBuilder(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#root", [], None)
        self.at = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.at.children.append(Node(tag, attrs, self.at))

    def handle_endtag(self, tag):
        node = self.at
        while node is not self.root and node.tag != tag:
            node = node.parent
        if node is not self.root:
            self.at = node.parent

    def handle_data(self, data):
        self.at.children.append(data)


def dom(path):
    builder = TreeBuilder()
    builder.feed(path.read_text(encoding="utf-8"))
    return builder.root


class Bad(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Bad(what)


def self_contained(page):
    """The page as written: UTF-8, one file, nothing fetched, no script at all."""
    raw = page.read_text(encoding="utf-8")
    expect('<meta charset="utf-8">' in raw, "no <meta charset=\"utf-8\">")
    builder = TreeBuilder()
    builder.feed(raw)
    for node in builder.root.walk():
        expect(node.tag not in ("script", "link", "img", "iframe", "object", "embed"), f"a <{node.tag}> in the page as written")
        for name, value in node.attrs.items():
            expect(name != "src" and not name.startswith("on"), f"a {name} attribute on <{node.tag}>")
            expect(name != "href" or value.startswith("#"), f"a link off the page: {value}")
            expect(name == "xmlns" or not re.match(r"\s*(https?|ftp|file|data|javascript):", value or "", re.I),
                   f"an address in {name}: {value}")
    for style in builder.root.find("style"):
        expect(not re.search(r"url\(|@import", style.text(), re.I), "the style fetches something")


def screenshot(png):
    data = png.read_bytes()
    expect(data[:8] == b"\x89PNG\r\n\x1a\n", f"{png.name} is no PNG")
    width, height = struct.unpack(">II", data[16:24])
    expect((width, height) == (1200, 2000), f"{png.name} is {width}x{height}, not the window's 1200x2000")
    expect(len(data) > 20000, f"{png.name} has {len(data)} bytes: an empty page")


def no_markup_from_outside(tree):
    """What came from the plugin or the session stayed text: no element made of it."""
    expect(not tree.find("script"), "a script element in the DOM")
    expect(not tree.find("img"), "an img element in the DOM")
    title = tree.find("title")
    expect(title and not title[0].text().strip().isdigit(), "the title was changed by a script")


def rows(tree):
    out = []
    for tr in tree.find("tr", cls="row"):
        def texts(tag, cls):
            return [n.text() for n in tr.find(tag, cls)]
        figure = texts("span", "figure")
        reproduce = texts("code", "reproduce")
        out.append({"name": tr.attrs["data-check"], "status": tr.attrs["data-status"],
                    "reason": texts("span", "reason")[0], "figure": figure[0][1:-1] if figure else "",
                    "reproduce": reproduce[0] if reproduce else None,
                    "boxes": [li.text() for li in tr.find("li", "box")],
                    "callbacks": [li.text() for ul in tr.find("ul", "callbacks") for li in ul.find("li")]})
    return out


def same_rows_as_json(tree, report):
    """Every row of the JSON report of the same run, in its order, as the page shows it."""
    shown = rows(tree)
    expect([r["name"] for r in shown] == [c["name"] for c in report["checks"]],
           f"the page's rows {[r['name'] for r in shown]} are not the report's")
    for row, check in zip(shown, report["checks"]):
        for key in ("status", "reason", "figure", "reproduce"):
            expect(row[key] == check[key], f"{check['name']}: the page's {key} {row[key]!r}, the JSON's {check[key]!r}")
        boxes = [f"{b['caption']}: {b['text']}" for b in check["boxes"]]
        expect(row["boxes"] == boxes, f"{check['name']}: the page's boxes {row['boxes']}, the JSON's {boxes}")
    counts = {n.attrs["data-status"]: int(n.text().split()[-1]) for n in tree.find("span", "count")}
    expect(counts == report["summary"], f"the page's counts {counts}, the JSON's {report['summary']}")
    return shown


def polyline(tree, plot_id):
    svg = tree.find("svg", id=plot_id)
    expect(svg, f"no plot {plot_id}")
    lines = svg[0].find("polyline")
    expect(lines, f"the plot {plot_id} has no line")
    return [tuple(map(float, p.split(","))) for p in lines[0].attrs["points"].split()]


def figures(tree):
    dl = tree.find("dl", id="figures")
    expect(dl, "no figures")
    terms = [n.text() for n in dl[0].find("dt")]
    values = [n.text() for n in dl[0].find("dd")]
    return dict(zip(terms, values))


def check_report(folder, name):
    tree = dom(folder / f"{name}.dom.html")
    report = json.loads((folder / f"{name}.json").read_text(encoding="utf-8"))
    shown = same_rows_as_json(tree, report)
    failed = [r["name"] for r in shown if r["status"] in ("fail", "crashed", "hung")]
    listed = [a.text() for ul in tree.find("ul", id="failures") for a in ul.find("a")]
    expect(listed == failed, f"'What failed' lists {listed}, the failed rows are {failed}")
    verdict = tree.find(id="verdict")[0].text()
    expect(verdict == ("passed" if report["ok"] else "failed"), f"the verdict says {verdict}")
    callbacks = sum(len(r["callbacks"]) for r in shown)
    return f"{len(shown)} rows as in the JSON, {len(failed)} failed listed first, {callbacks} callbacks shown"


def check_soak(folder, name, passes):
    tree = dom(folder / f"{name}.dom.html")
    verdict = tree.find(id="verdict")[0].text()
    expect(verdict == ("passed" if passes else "failed"), f"the verdict says {verdict}")
    counts = []
    for plot in ("plot-heap", "plot-windows", "plot-threads", "plot-handles", "plot-gui", "plot-calls"):
        points = polyline(tree, plot)
        expect(len(points) >= 100, f"{plot} has {len(points)} points")
        counts.append(len(points))
    heap = polyline(tree, "plot-heap")
    growth = int(figures(tree)["heap growth"].split()[0])
    # SVG's y grows downwards: a heap that grew ends higher on the plot than it stood after the warm-up.
    warm = heap[len(heap) * 2 // 5]
    if passes:
        expect(growth <= 1024, f"a passed soak with heap growth {growth}")
    else:
        expect(growth > 1024 and heap[-1][1] < warm[1], f"the leak's heap line does not rise (growth {growth})")
    return f"verdict {verdict}, 6 plots of {min(counts)} to {max(counts)} points, heap growth {growth} bytes"


def check_replay(folder):
    tree = dom(folder / "replay.dom.html")
    report = json.loads((folder / "replay.json").read_text(encoding="utf-8"))
    same_rows_as_json(tree, report)
    no_markup_from_outside(tree)
    replays = next(c for c in report["checks"] if c["name"] == "session-replays")
    line = int(re.search(r"first at line (\d+)", replays["reason"]).group(1))
    first = tree.find("tr", cls="first-difference")
    expect(len(first) == 1, f"{len(first)} rows marked as the first difference")
    expect(first[0].attrs.get("data-line") == str(line),
           f"the marked row is line {first[0].attrs.get('data-line')}, the report says {line}")
    note = first[0].find("span", "diffnote")[0].text()
    expect('<img src=x onerror=' in note and "<script>" in note, f"the recorded markup is not shown as text: {note}")
    expect("Größe" in note, f"the code page 1252 text is not UTF-8 on the page: {note}")
    link = tree.find("a", id="first-difference-link")
    expect(link and link[0].attrs["href"] == f"#line-{line}", "no link to the first difference")
    return f"rows as in the JSON, line {line} marked as the first difference, the session's markup shown as text"


def check_view(folder):
    tree = dom(folder / "view.dom.html")
    no_markup_from_outside(tree)
    session = (folder / "changed.session").read_bytes().decode("cp1252").splitlines()
    events = [l for l in session if re.match(r"\d+\.\d+ t\d+ cw[0-9A-F]+ ", l)]
    shown = tree.find("tr", cls="ev")
    expect(len(shown) == len(events), f"{len(shown)} events on the page, {len(events)} in the session")
    expect(not tree.find("tr", cls="difference"), "a viewed session has a difference marked")
    bodies = [n.find("td", "body")[0].text() for n in shown]
    expect(any("Größe" in b for b in bodies), "the code page 1252 text is not UTF-8 on the page")
    expect(all(l.split(" ", 3)[3] == b for l, b in zip(events, bodies)), "an event's text differs from the session's")
    return f"{len(shown)} events as in the session, none marked"


def main(folder):
    folder = pathlib.Path(folder)
    pages = sorted(p for p in folder.glob("*.html") if not p.name.endswith(".dom.html"))
    checks = {"report_keepstext": lambda: check_report(folder, "report_keepstext"),
              "report_demoplugin": lambda: check_report(folder, "report_demoplugin"),
              "soak_demoplugin": lambda: check_soak(folder, "soak_demoplugin", True),
              "soak_leaksmessage": lambda: check_soak(folder, "soak_leaksmessage", False),
              "replay": lambda: check_replay(folder), "view": lambda: check_view(folder)}
    expect_names = sorted(checks)
    names = [p.stem for p in pages]
    if names != expect_names:
        print(f"FAIL: the pages are {names}, not {expect_names}")
        return 1
    for page in pages:
        try:
            self_contained(page)
            screenshot(folder / f"{page.stem}.png")
            said = checks[page.stem]()
        except Bad as bad:
            print(f"FAIL: {page.name}: {bad}")
            return 1
        print(f"ok: {page.name}: {said}; self-contained, screenshot {page.stem}.png")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
