"""Tests of scripts/check-workflow-rules.py: small workflows that break one
rule each (or come close to it without breaking it), and the project's own
workflows with each fault planted; and of scripts/pin-containers.py, which
pins the project's workflows' containers so that the rules find nothing
left to pin.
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
pins = types.SimpleNamespace(**runpy.run_path(os.path.join(ROOT, "scripts", "pin-containers.py")))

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
     workflow(more_jobs="  other:\n    uses: owner/repo/.github/workflows/x.yml@main\n"),
     "calls owner/repo/.github/workflows/x.yml@main, which is not pinned"),
    ("a reusable workflow with a time limit of its own",
     workflow(more_jobs="  other:\n    uses: ./.github/workflows/x.yml\n    timeout-minutes: 5\n"),
     "calls a workflow and has a time limit"),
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

DIGEST = "@sha256:" + "0123456789abcdef" * 4
LOOKUP = "./.github/workflows/container-digest.yml"


def looked_up(images="debian:12", source="lookup", uses=LOOKUP, key="'debian:12'", needs="lookup", matrix=""):
    """A job 'build' in a container that job SOURCE (calling USES with IMAGES) looks up."""
    lines = "".join(f"        {image}\n" for image in images.split())
    return workflow(job=f"    needs: {needs}\n{matrix}"
                        f"    container: ${{{{ fromJSON(needs.{source}.outputs.images)[{key}] }}}}\n",
                    more_jobs=f"  lookup:\n    uses: {uses}\n    with:\n      images: |\n{lines}"
                              "  other:\n    runs-on: ubuntu-24.04\n    timeout-minutes: 5\n"
                              "    outputs:\n      images: '{}'\n    steps:\n      - run: true\n")


MATRIX = "    strategy:\n      matrix:\n        image: [debian:12, debian:13]\n"

CASES += [
    ("a container by tag", workflow(job="    container: debian:12\n"), "its container, debian:12, is not pinned"),
    ("a container's image by tag", workflow(job="    container:\n      image: debian:12\n"), "is not pinned"),
    ("a container by digest", workflow(job=f"    container: debian:12{DIGEST}\n"), None),
    ("a container by digest without its tag", workflow(job=f"    container: debian{DIGEST}\n"), None),
    ("a container by half a digest", workflow(job=f"    container: debian:12{DIGEST[:40]}\n"), "is not pinned"),
    ("a container from an input", workflow(job="    container: ${{ inputs.image }}\n"), "is not pinned"),
    ("a service by tag", workflow(job="    services:\n      db:\n        image: postgres:16\n"),
     "service 'db', postgres:16, is not pinned"),
    ("a container looked up", looked_up(), None),
    ("a container looked up and pinned", looked_up(images=f"debian:12{DIGEST}"), None),
    ("a container the job that it names does not look up", looked_up(key="'debian:13'"),
     "is debian:13 from needs.lookup, which does not look it up"),
    ("a container from a job that is not needed", looked_up(needs="other"), "which is not a job it needs"),
    ("a container from a job that looks nothing up", looked_up(source="other", needs="other"),
     "which is not a job it needs that calls"),
    ("a container from another workflow's look-up",
     looked_up(uses="./.github/workflows/elsewhere.yml"), "which is not a job it needs that calls"),
    ("containers by a matrix, each looked up", looked_up(images="debian:12 debian:13", key="matrix.image",
                                                         matrix=MATRIX), None),
    ("containers by a matrix, one not looked up", looked_up(key="matrix.image", matrix=MATRIX),
     "is debian:13 from needs.lookup, which does not look it up"),
    ("a look-up given a short digest", looked_up(images=f"debian:12{DIGEST[:20]}"),
     "which is neither NAME:TAG nor NAME:TAG@sha256:DIGEST"),
    ("a look-up given an image without a tag", looked_up(images="debian debian:12"),
     "which is neither NAME:TAG nor NAME:TAG@sha256:DIGEST"),
]


def release(on="[push, workflow_dispatch]", condition="    if: github.event_name == 'push'\n",
            environment="    environment: release\n", job_env="", step_env="", steps=1, more_jobs="", top_env=""):
    """A workflow whose job 'sign' has STEPS steps that use the signing secret."""
    step = "      - env:\n          PFX: ${{ secrets.DOZWELL_SIGN_PFX }}\n" + step_env + "        run: true\n"
    signing = step * steps
    return (f"on: {on}\npermissions: {{}}\n{top_env}jobs:\n  sign:\n{condition}{environment}"
            f"    runs-on: ubuntu-24.04\n    timeout-minutes: 5\n{job_env}    steps:\n{signing}{more_jobs}")


def after(condition="", secret="${{ secrets.OTHER }}"):
    """A job 'after' that needs 'sign' and uses SECRET."""
    return (f"  after:\n    needs: sign\n{condition}    runs-on: ubuntu-24.04\n    timeout-minutes: 5\n"
            f"    steps:\n      - env:\n          X: {secret}\n        run: true\n")


CASES += [
    ("signing in the release environment, for a push alone", release(), None),
    ("signing in the release environment written as a mapping",
     release(environment="    environment:\n      name: release\n"), None),
    ("signing in a workflow that only a push starts", release(on="push", condition=""), None),
    ("signing for a push that is a tag, kept from a dispatch",
     release(condition="    if: ${{ github.event_name == 'push' && github.ref_type == 'tag' }}\n"), None),
    ("signing kept from a dispatch the other way round",
     release(condition="    if: github.event_name != 'workflow_dispatch'\n"), None),
    ("signing that a dispatch can run", release(condition=""),
     "job 'sign' uses secrets (DOZWELL_SIGN_PFX) and a workflow_dispatch can run it"),
    ("signing for a push or anything else", release(condition="    if: github.event_name == 'push' || inputs.x\n"),
     "a workflow_dispatch can run it"),
    ("signing outside an environment", release(environment=""),
     "job 'sign', step 1 uses signing secrets (DOZWELL_SIGN_PFX) outside the release environment"),
    ("signing in another environment", release(environment="    environment: staging\n"),
     "outside the release environment"),
    ("signing in two steps", release(steps=2), "the signing secret DOZWELL_SIGN_PFX is used by 2 steps"),
    ("a secret in a job's env", release(job_env="    env:\n      X: ${{ secrets.OTHER }}\n"),
     "job 'sign' has secrets in its env"),
    ("a secret in the workflow's env", release(top_env="env:\n  X: ${{ secrets.OTHER }}\n"),
     "has secrets in its top-level env"),
    ("a secret in a job after one kept from a dispatch", release(more_jobs=after()), None),
    ("a secret in a job after one kept from a dispatch, run always",
     release(more_jobs=after(condition="    if: always()\n")), "job 'after' uses secrets (OTHER)"),
    ("all secrets, in a job that a dispatch can run",
     release(more_jobs=after(condition="    if: always()\n    environment: release\n",
                             secret="${{ toJSON(secrets) }}")),
     "job 'after' uses secrets (*)"),
    ("the token in a job that a dispatch can run",
     release(more_jobs=after(condition="    if: always()\n", secret="${{ secrets.GITHUB_TOKEN }}")), None),
    ("the word secrets in a job that a dispatch can run",
     release(more_jobs=after(condition="    if: always()\n", secret="the secrets stay out")), None),
    ("a called workflow given every secret, which a dispatch can run",
     release(more_jobs="  called:\n    uses: ./.github/workflows/x.yml\n    secrets: inherit\n"),
     "job 'called' uses secrets (*)"),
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


def first(workflow, wanted):
    """The first job of WORKFLOW for which WANTED holds, or None."""
    return next((job for job in workflow["jobs"].values() if isinstance(job, dict) and wanted(job)), None)


def steps_using(job, secret):
    return [step for step in job.get("steps") or [] if secret in str(step)]


def plant_unpinned_action(workflow):
    for job in workflow["jobs"].values():
        for step in job.get("steps") or []:
            if re.search(r"@[0-9a-f]{40}$", str(step.get("uses", ""))):
                step["uses"] = step["uses"].split("@")[0] + "@v7"
                return True
    return False


def plant_no_time_limit(workflow):
    job = first(workflow, lambda job: "timeout-minutes" in job)
    return job is not None and job.pop("timeout-minutes") is not None


def plant_write_at_top(workflow):
    workflow["permissions"] = {"contents": "write"}
    return True


def plant_container_by_tag(workflow):
    job = first(workflow, lambda job: "fromJSON(needs." in str(job.get("container", "")))
    if job is not None:
        job["container"] = "debian:12"
    return job is not None


def plant_short_digest(workflow):
    job = first(workflow, lambda job: job.get("uses") == LOOKUP)
    if job is not None:
        job["with"]["images"] = job["with"]["images"].replace("debian:12", "debian:12@sha256:0123", 1)
    return job is not None


def plant_signing_on_dispatch(workflow):
    job = first(workflow, lambda job: job.get("environment") == "release")
    return job is not None and job.pop("if", None) is not None


def plant_signing_outside_environment(workflow):
    job = first(workflow, lambda job: job.get("environment") == "release")
    return job is not None and job.pop("environment") is not None


def plant_signing_secret_in_job_env(workflow):
    job = first(workflow, lambda job: steps_using(job, "secrets.DOZWELL_SIGN_PFX"))
    if job is not None:
        job["env"] = {"DOZWELL_SIGN_PFX": "${{ secrets.DOZWELL_SIGN_PFX }}"}
    return job is not None


def plant_secret_in_dispatched_job(workflow):
    if "workflow_dispatch" not in rules.triggers(workflow):
        return False
    name = next((name for name, job in workflow["jobs"].items()
                 if job.get("steps") and rules.dispatchable(name, workflow["jobs"])), None)
    if name is not None:
        workflow["jobs"][name]["steps"][-1].setdefault("env", {})["X"] = "${{ secrets.DOZWELL_SIGN_PASSWORD }}"
    return name is not None


# (the fault, how it is planted in a parsed workflow, a part of the problem expected); a plant
# returns False where the workflow has nothing to plant it in.
PLANTED = [
    ("an action unpinned", plant_unpinned_action, "is not pinned by a 40-character commit"),
    ("a job without a time limit", plant_no_time_limit, "has no time limit"),
    ("contents: write at the top", plant_write_at_top, "grants 'contents: write' at the top level"),
    ("a container by tag", plant_container_by_tag, "its container, debian:12, is not pinned by its digest"),
    ("a look-up given a short digest", plant_short_digest, "which is neither NAME:TAG nor NAME:TAG@sha256:DIGEST"),
    ("the signing job open to a dispatch", plant_signing_on_dispatch, "and a workflow_dispatch can run it"),
    ("the signing job outside its environment", plant_signing_outside_environment,
     "outside the release environment"),
    ("the certificate in every step's env", plant_signing_secret_in_job_env, "has secrets in its env"),
    ("a secret in a job that a dispatch runs", plant_secret_in_dispatched_job, "and a workflow_dispatch can run it"),
]


class ProjectWorkflows(unittest.TestCase):
    def test_planted_faults(self):
        paths = sorted(glob.glob(os.path.join(ROOT, ".github", "workflows", "*.yml")))
        self.assertTrue(paths, "no workflows found")
        planted_in = {fault: [] for fault, _, _ in PLANTED}
        for path in paths:
            with open(path, encoding="utf-8") as file:
                text = file.read()
            name = os.path.basename(path)
            with self.subTest(name):
                self.assertEqual(rules.problems(yaml.safe_load(text)), [])
            for fault, plant, expected in PLANTED:
                workflow = yaml.safe_load(text)
                if not plant(workflow):
                    continue
                planted_in[fault].append(name)
                with self.subTest(f"{name}: {fault}"):
                    found = rules.problems(workflow)
                    self.assertTrue(any(expected in problem for problem in found), found)
        for fault, names in planted_in.items():
            with self.subTest(f"{fault}: planted somewhere"):
                self.assertTrue(names, "no workflow to plant it in")


class PinnedContainers(unittest.TestCase):
    def test_pinning_leaves_nothing_to_pin(self):
        digests = {}

        def digest_of(name, tag):
            return digests.setdefault(f"{name}:{tag}", f"sha256:{len(digests) + 1:064x}")

        for path in sorted(glob.glob(os.path.join(ROOT, ".github", "workflows", "*.yml"))):
            with open(path, encoding="utf-8") as file:
                text = file.read()
            with self.subTest(os.path.basename(path)):
                pinned, changed = pins.pinned(text, digest_of)
                workflow = yaml.safe_load(pinned)
                self.assertEqual(rules.problems(workflow), [])
                self.assertEqual(rules.notices(workflow), [])
                self.assertEqual(len(changed), len(rules.notices(yaml.safe_load(text))))
                # Only the image lines change, each to its image by digest.
                for old, new in zip(text.splitlines(), pinned.splitlines()):
                    if old != new:
                        self.assertRegex(new, r"^ +[a-z0-9./_-]+:[A-Za-z0-9._-]+@sha256:[0-9a-f]{64}$")
                        self.assertTrue(new.startswith(old.split("@")[0]), (old, new))
                self.assertEqual(pins.pinned(pinned, digest_of), (pinned, []), "a second pinning changes it")


if __name__ == "__main__":
    unittest.main()
