#!/usr/bin/python3
"""Validates the reports one plugincheck run wrote in every format (the
checker's test writes them): JSON and SARIF against the schemas beside this
file, the JUnit XML by the structure CI readers rely on, the GitHub
annotations by the workflow command syntax. Exit 0 only when all hold."""
import json
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

import jsonschema

here = pathlib.Path(__file__).resolve().parent
folder = pathlib.Path(sys.argv[1])
problems = []


def check(condition, what):
    if not condition:
        problems.append(what)


def validate(report, schema):
    data = json.loads((folder / report).read_text(encoding="utf-8"))
    jsonschema.validate(data, json.loads((here / "schemas" / schema).read_text()))
    return data


# The checks of two runs, and the results of a session's replay (recorder_test).
for stem in ("reports_broken_bool", "reports_demoplugin", "reports_replay"):
    report = validate(stem + ".json", "plugincheck-report.schema.json")
    statuses = [c["status"] for c in report["checks"]]
    check(sum(report["summary"].values()) == len(statuses), stem + ": summary counts differ from the checks")

    sarif = validate(stem + ".sarif", "sarif-2.1.0-subset.schema.json")
    rules = [r["id"] for r in sarif["runs"][0]["tool"]["driver"]["rules"]]
    results = sarif["runs"][0]["results"]
    for result in results:
        # A replay's line is a result of no rule: it names its rule by id alone.
        if "ruleIndex" in result:
            check(rules[result["ruleIndex"]] == result["ruleId"], stem + ": ruleIndex points at another rule")
        else:
            check(result["ruleId"] not in rules, stem + ": a rule's result without its ruleIndex")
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
    command = re.compile(r"^::(error|warning|notice)( [a-z]+=[^,:]*(,[a-z]+=[^,:]*)*)?::[^\r\n]*$")
    for line in lines:
        check(command.match(line), f"{stem}: not a workflow command: {line}")
    check(sum(line.startswith("::error") for line in lines) == sum(s in ("fail", "crashed", "hung") for s in statuses),
          stem + ": one ::error per failed check")

if problems:
    print("\n".join(problems))
    print(f"0 passed, {len(problems)} failed")
    sys.exit(1)
print("reports valid: JSON, SARIF, JUnit XML and GitHub annotations of two runs and a replay")
