"""Tests of scripts/check-workflow-rules.py: small workflows that break one
rule each (or come close to it without breaking it), and the project's own
workflows with each fault planted.
    python3 tests/workflows/test_workflow_rules.py
"""
import glob
import os
import re
import runpy
import types
import unittest

import yaml

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# The checker's file name has a dash, so it is loaded by path, not imported.
rules = types.SimpleNamespace(**runpy.run_path(os.path.join(ROOT, "scripts", "check-workflow-rules.py")))

PIN = "3d3c42e5aac5ba805825da76410c181273ba90b1"


def workflow(permissions="permissions:\n  contents: read\n", job="", uses=f"actions/checkout@{PIN}",
             timeout="    timeout-minutes: 5\n", more_jobs=""):
    return (f"on: push\n{permissions}jobs:\n  build:\n    runs-on: ubuntu-24.04\n{timeout}{job}"
            f"    steps:\n      - uses: {uses}\n      - run: true\n{more_jobs}")


# (what, workflow, a part of the one problem expected, or None for none)
CASES = [
    ("pinned by commit", workflow(), None),
    ("a tag", workflow(uses="actions/checkout@v7"), "is not pinned by a 40-character commit"),
    ("a full tag", workflow(uses="actions/checkout@v7.0.1"), "is not pinned by a 40-character commit"),
    ("a branch", workflow(uses="actions/checkout@main"), "is not pinned by a 40-character commit"),
    ("39 digits of a commit", workflow(uses=f"actions/checkout@{PIN[:39]}"), "is not pinned by a 40-character commit"),
    ("a commit in capitals", workflow(uses=f"actions/checkout@{PIN.upper()}"), "is not pinned by a 40-character commit"),
    ("no version", workflow(uses="actions/checkout"), "names no version"),
    ("an action in a folder of a repository, by tag", workflow(uses="github/codeql-action/init@v3"),
     "is not pinned by a 40-character commit"),
    ("an action of this repository", workflow(uses="./.github/actions/local"), None),
    ("a Docker image by tag", workflow(uses="docker://debian:12"), "is not pinned by its sha256 digest"),
    ("a Docker image by digest", workflow(uses="docker://debian@sha256:" + "0" * 64), None),
    ("a reusable workflow by branch",
     workflow(more_jobs=f"  other:\n    uses: owner/repo/.github/workflows/x.yml@main\n    timeout-minutes: 5\n"),
     "calls owner/repo/.github/workflows/x.yml@main, which is not pinned"),
    ("a job without a time limit", workflow(timeout=""), "job 'build' has no time limit"),
    ("a time limit of 0", workflow(timeout="    timeout-minutes: 0\n"), "has a time limit of 0"),
    ("a time limit from an expression", workflow(timeout="    timeout-minutes: ${{ fromJSON(vars.T) }}\n"), None),
    ("a second job without a time limit",
     workflow(more_jobs="  other:\n    runs-on: ubuntu-24.04\n    steps:\n      - run: true\n"),
     "job 'other' has no time limit"),
    ("no top-level permissions", workflow(permissions=""), "has no top-level permissions"),
    ("write-all at the top", workflow(permissions="permissions: write-all\n"), "grants 'write-all' at the top level"),
    ("read-all at the top", workflow(permissions="permissions: read-all\n"), None),
    ("nothing at the top", workflow(permissions="permissions: {}\n"), None),
    ("contents: write at the top", workflow(permissions="permissions:\n  contents: write\n"),
     "grants 'contents: write' at the top level"),
    ("a write among reads at the top, written inline",
     workflow(permissions="permissions: {contents: read, id-token: write}\n"),
     "grants 'id-token: write' at the top level"),
    ("writes asked for by a job", workflow(job="    permissions:\n      contents: write\n      attestations: write\n"
                                               "      id-token: write\n      artifact-metadata: write\n"), None),
    ("a scope misspelt in a job", workflow(job="    permissions:\n      attestation: write\n"),
     "'attestation: write', which GitHub does not know"),
    ("a level misspelt in a job", workflow(job="    permissions:\n      contents: writ\n"),
     "'contents: writ', which GitHub does not know"),
]


class Fixtures(unittest.TestCase):
    def test_each_rule(self):
        for what, text, expected in CASES:
            with self.subTest(what):
                found = rules.problems(yaml.safe_load(text))
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(expected, found[0])


# (the fault, how it is planted in a workflow's text, a part of the problem expected)
PLANTED = [
    ("an action unpinned", lambda text: re.sub(r"@[0-9a-f]{40}", "@v7", text, count=1),
     "is not pinned by a 40-character commit"),
    ("a job without a time limit", lambda text: re.sub(r"(?m)^ +timeout-minutes: .*\n", "", text, count=1),
     "has no time limit"),
    ("contents: write at the top", lambda text: re.sub(r"(?m)^  contents: read$", "  contents: write", text, count=1),
     "grants 'contents: write' at the top level"),
]


class ProjectWorkflows(unittest.TestCase):
    def test_planted_faults(self):
        paths = sorted(glob.glob(os.path.join(ROOT, ".github", "workflows", "*.yml")))
        self.assertTrue(paths, "no workflows found")
        for path in paths:
            with open(path, encoding="utf-8") as file:
                text = file.read()
            name = os.path.basename(path)
            with self.subTest(name):
                self.assertEqual(rules.problems(yaml.safe_load(text)), [])
            for fault, plant, expected in PLANTED:
                with self.subTest(f"{name}: {fault}"):
                    planted = plant(text)
                    self.assertNotEqual(planted, text, "the fault could not be planted")
                    found = rules.problems(yaml.safe_load(planted))
                    self.assertTrue(any(expected in problem for problem in found), found)


if __name__ == "__main__":
    unittest.main()
