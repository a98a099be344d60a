#!/usr/bin/env python3
"""Holds GitHub workflows to three rules that their schema does not know:

- every action is pinned by a full 40-character commit (a tag or a branch
  can be moved to other code after the review); a Docker image by its digest;
- every job has a time limit (timeout-minutes), so that a hung one ends;
- the top level grants no write permission, and says what it grants (without
  it every job gets the repository's default token, which may write): a job
  that must write asks for it itself.

It also reads every permissions block against the scopes GitHub has now: the
schema validator's are older (it lacks attestations and artifact-metadata), so
scripts/check-workflows.sh hands it the workflows without those two.

    python3 scripts/check-workflow-rules.py [WORKFLOW.yml ...]   (default: .github/workflows/*.yml)

Prints each broken rule and exits 1 when there is one.
"""
import glob
import re
import sys

try:
    import yaml
except ImportError:
    sys.exit("check-workflow-rules: PyYAML is missing (Debian: python3-yaml; bash scripts/setup.sh installs it)")

COMMIT = re.compile(r"[0-9a-f]{40}")
DIGEST = re.compile(r"sha256:[0-9a-f]{64}")
SCOPES = {"actions", "artifact-metadata", "attestations", "checks", "contents", "deployments", "discussions",
          "id-token", "issues", "models", "packages", "pages", "pull-requests", "repository-projects",
          "security-events", "statuses"}
LEVELS = {"read", "write", "none"}


def unknown_permissions(permissions, where):
    """The scopes and levels in the mapping PERMISSIONS that GitHub does not know."""
    if not isinstance(permissions, dict):
        return []
    return [f"{where} grants '{scope}: {level}', which GitHub does not know"
            for scope, level in permissions.items() if scope not in SCOPES or level not in LEVELS]


def unpinned(uses):
    """Why USES is not pinned, or None when it is."""
    if uses.startswith("./"):
        return None  # an action of this repository, at this commit
    if uses.startswith("docker://"):
        _, _, digest = uses.partition("@")
        return None if DIGEST.fullmatch(digest) else "is not pinned by its sha256 digest"
    _, at, ref = uses.partition("@")
    if not at:
        return "names no version"
    return None if COMMIT.fullmatch(ref) else "is not pinned by a 40-character commit"


def problems(workflow):
    """The rules that WORKFLOW (a parsed workflow file) breaks, as sentences."""
    if not isinstance(workflow, dict):
        return ["is not a mapping of keys"]
    found = []

    permissions = workflow.get("permissions")
    if permissions is None:
        found.append("has no top-level permissions: every job gets the repository's default token, which may write")
    elif isinstance(permissions, str):
        if permissions != "read-all":
            found.append(f"grants '{permissions}' at the top level")
    elif isinstance(permissions, dict):
        for scope, level in permissions.items():
            if level == "write":
                found.append(f"grants '{scope}: write' at the top level; the job that needs it should ask for it")
    else:
        found.append("has top-level permissions that are neither a word nor a mapping")
    found += unknown_permissions(permissions, "the top level")

    jobs = workflow.get("jobs")
    if not isinstance(jobs, dict) or not jobs:
        return found + ["has no jobs"]
    for name, job in jobs.items():
        if not isinstance(job, dict):
            found.append(f"job '{name}' is not a mapping of keys")
            continue
        found += unknown_permissions(job.get("permissions"), f"job '{name}'")
        if "timeout-minutes" not in job:
            found.append(f"job '{name}' has no time limit (timeout-minutes)")
        elif isinstance(job["timeout-minutes"], (int, float)) and job["timeout-minutes"] <= 0:
            found.append(f"job '{name}' has a time limit of {job['timeout-minutes']}")
        if isinstance(job.get("uses"), str) and (why := unpinned(job["uses"])):
            found.append(f"job '{name}' calls {job['uses']}, which {why}")
        for number, step in enumerate(job.get("steps") or [], start=1):
            uses = step.get("uses") if isinstance(step, dict) else None
            if isinstance(uses, str) and (why := unpinned(uses)):
                found.append(f"job '{name}', step {number}: {uses} {why}")
    return found


def main(paths):
    paths = paths or sorted(glob.glob(".github/workflows/*.yml") + glob.glob(".github/workflows/*.yaml"))
    if not paths:
        sys.exit("check-workflow-rules: no workflows to check")
    broken = False
    for path in paths:
        with open(path, encoding="utf-8") as file:
            try:
                workflow = yaml.safe_load(file)
            except yaml.YAMLError as error:
                print(f"{path}: not YAML: {error}", file=sys.stderr)
                broken = True
                continue
        found = problems(workflow)
        for problem in found:
            print(f"{path}: {problem}", file=sys.stderr)
        broken = broken or bool(found)
        if not found:
            print(f"workflow rules kept: {path} (actions pinned by commit, a time limit on every job, "
                  "nothing written by default)")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
