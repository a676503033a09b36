#!/usr/bin/python3
"""Validates the reports one plugincheck run wrote in every format (the
checker's test writes them): JSON against the schema beside this file, SARIF
with the SARIF Multitool's validate (no error and no warning), the JUnit XML
by the structure CI readers rely on, the GitHub annotations by the workflow
command syntax; every path in them must name the DLL on this machine, and
the tool's version must be the kit's.

usage: validate_reports.py BIN_FOLDER TOP_CMAKELISTS SARIF_MULTITOOL
Exit 0 only when all hold."""
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import urllib.parse
import xml.etree.ElementTree as ElementTree

import jsonschema

here = pathlib.Path(__file__).resolve().parent
folder = pathlib.Path(sys.argv[1])
kit_version = re.search(r"project\(ZephyraPluginKit VERSION ([0-9.]+)", pathlib.Path(sys.argv[2]).read_text()).group(1)
multitool = sys.argv[3]
problems = []


def check(condition, what):
    if not condition:
        problems.append(what)


def validate(report, schema):
    data = json.loads((folder / report).read_text(encoding="utf-8"))
    jsonschema.validate(data, json.loads((here / "schemas" / schema).read_text()))
    return data


def multitool_findings(report):
    """The Multitool's errors and warnings on one SARIF file (none expected)."""
    if not pathlib.Path(multitool).is_file():
        return [f"the SARIF Multitool is not installed ({multitool!r}): run scripts/install-deps.sh"]
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run([multitool, "validate", "--output", str(pathlib.Path(scratch) / "findings.sarif"),
                              str(folder / report)], capture_output=True, text=True)
    findings = [line for line in run.stdout.splitlines() if re.search(r": (error|warning) [A-Z]+[0-9]+:", line)]
    if run.returncode != 0 and not findings:
        findings.append(f"Sarif.Multitool validate ended with {run.returncode}: {run.stdout}{run.stderr}")
    return findings


def file_of_uri(uri):
    return pathlib.Path(urllib.parse.unquote(urllib.parse.urlparse(uri).path))


# The folder each run's paths are relative to: --source-root .. for one, the
# current folder (the checker runs in bin/) for the other.
roots = {"reports_broken_bool": folder / "..", "reports_demoplugin": folder}
for stem, root in roots.items():
    report = validate(stem + ".json", "plugincheck-report.schema.json")
    statuses = [c["status"] for c in report["checks"]]
    check(sum(report["summary"].values()) == len(statuses), stem + ": summary counts differ from the checks")

    check(report["tool"]["version"] == kit_version, f"{stem}: JSON tool version {report['tool']['version']}, kit {kit_version}")
    check(pathlib.Path(report["plugin"]).is_file(), f"{stem}: the JSON's plugin {report['plugin']} is no file here")

    for finding in multitool_findings(stem + ".sarif"):
        problems.append(f"{stem}.sarif: {finding}")
    sarif = json.loads((folder / (stem + ".sarif")).read_text(encoding="utf-8"))
    run = sarif["runs"][0]
    check(run["tool"]["driver"]["version"] == kit_version, f"{stem}: SARIF driver version, kit {kit_version}")
    rules = [r["id"] for r in run["tool"]["driver"]["rules"]]
    results = run["results"]
    for location in [run["artifacts"][0]["location"]] + [r["locations"][0]["physicalLocation"]["artifactLocation"] for r in results]:
        base = run["originalUriBaseIds"][location["uriBaseId"]]["uri"] if "uriBaseId" in location else ""
        path = file_of_uri(base + location["uri"])
        check(path.is_file(), f"{stem}: the SARIF location {location} is no file here ({path})")
    for result in results:
        check(rules[result["ruleIndex"]] == result["ruleId"], stem + ": ruleIndex points at another rule")
    failing = [c for c in report["checks"] if c["status"] in ("fail", "crashed", "hung", "warning")]
    check(len(results) == len(failing), stem + ": SARIF results differ from the checks that did not pass")

    suites = ElementTree.parse(folder / (stem + ".xml")).getroot()
    check(suites.tag == "testsuites", stem + ": the root is not <testsuites>")
    for suite in suites.iter("testsuite"):
        cases = list(suite.iter("testcase"))
        counted = {"tests": len(cases),
                   "failures": sum(1 for c in cases if c.find("failure") is not None),
                   "errors": sum(1 for c in cases if c.find("error") is not None),
                   "skipped": sum(1 for c in cases if c.find("skipped") is not None)}
        for key, value in counted.items():
            check(int(suite.get(key)) == value, f"{stem}: testsuite {key}={suite.get(key)}, {value} counted")
        float(suite.get("time"))
        for case in cases:
            check(case.get("name") and case.get("classname", "").startswith("plugincheck."), stem + ": a testcase without names")
            float(case.get("time"))
            for outcome in ("failure", "error"):
                for element in case.iter(outcome):
                    check(element.get("message"), f"{stem}: a {outcome} without a message")
    check(counted["tests"] == len(statuses), stem + ": one testcase per check")
    for key, value in counted.items():
        check(int(suites.get(key)) == value, f"{stem}: testsuites {key}={suites.get(key)}, {value} counted")

    lines = (folder / (stem + ".github")).read_text(encoding="utf-8").splitlines()
    for line in lines:
        named = re.match(r"^::(error|warning) file=([^,:]*)", line)
        if named:
            path = urllib.parse.unquote(named.group(2).replace("%3A", ":").replace("%2C", ","))
            check(not pathlib.PurePath(path).is_absolute() and (root / path).resolve().is_file(),
                  f"{stem}: the annotation's file {path} is not the DLL's path relative to the source root")
    command = re.compile(r"^::(error|warning|notice)( [a-z]+=[^,:]*(,[a-z]+=[^,:]*)*)?::[^\r\n]*$")
    for line in lines:
        check(command.match(line), f"{stem}: not a workflow command: {line}")
    check(sum(line.startswith("::error") for line in lines) == sum(s in ("fail", "crashed", "hung") for s in statuses),
          stem + ": one ::error per failed check")

if problems:
    print("\n".join(problems))
    print(f"0 passed, {len(problems)} failed")
    sys.exit(1)
print("reports valid: JSON, SARIF (Multitool validate), JUnit XML and GitHub annotations of two runs")
