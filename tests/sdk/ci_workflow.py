"""Runs a CI workflow file's first job on this machine, step by step, as the
CI service would: each `run:` step in bash (-e, pipefail) in WORKDIR with the
job's environment, NAME=VALUE lines a step appends to $GITHUB_ENV set for
the steps after it, and after a failed step only the steps marked
`if: always()`. Steps that use an action (`uses:`) belong to the service
and are listed, not run. Exits with 1 when a step failed.

    /usr/bin/python3 ci_workflow.py WORKFLOW WORKDIR [NAME=VALUE...]

NAME=VALUE replaces the job's variable NAME (where the file takes it from
the service, `${{ vars.X }}`).
"""
import os
import pathlib
import subprocess
import sys
import tempfile

import yaml


def job_of(path):
    workflow = yaml.safe_load(pathlib.Path(path).read_text(encoding="utf-8"))
    return next(iter(workflow["jobs"].values()))


def main(path, workdir, *overrides):
    job = job_of(path)
    env = dict(os.environ)
    env.update({name: str(value) for name, value in job.get("env", {}).items()})
    env.update(dict(override.split("=", 1) for override in overrides))
    unresolved = [name for name, value in env.items() if "${{" in value]
    if unresolved:
        print(f"FAIL: no value for {', '.join(unresolved)}")
        return 1
    github_env = tempfile.NamedTemporaryFile(prefix="github-env.", delete=False)
    github_env.close()
    env["GITHUB_ENV"] = github_env.name
    failed = None
    for step in job["steps"]:
        name = step.get("name", step.get("uses", "?"))
        if failed and step.get("if") != "always()":
            print(f"step {name}: not run, {failed} failed")
            continue
        if "uses" in step:
            print(f"step {name}: the service's action {step['uses']}, not run here")
            continue
        print(f"step {name}: running", flush=True)
        result = subprocess.run(["bash", "--noprofile", "--norc", "-eo", "pipefail", "-c", step["run"]],
                                cwd=workdir, env=env)
        for line in pathlib.Path(github_env.name).read_text().splitlines():
            if "=" in line:
                key, value = line.split("=", 1)
                env[key] = value
        if result.returncode != 0:
            print(f"step {name}: failed with exit code {result.returncode}")
            failed = failed or name
    os.unlink(github_env.name)
    print(f"workflow: step {failed} failed" if failed else "workflow: every step passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
