#!/usr/bin/env bash
# Validates the workflows in .github/workflows against the schema of GitHub's
# workflow files, offline, with action-validator: the versions pinned in
# tools/workflow-validator, which scripts/setup.sh installs into build/tools.
# A copy of each workflow with a planted fault must fail, or the validator
# validates nothing. Then it holds them to the rules the schema does not know
# (scripts/check-workflow-rules.py: actions pinned by commit and containers
# by digest, a time limit on every job, no write permission at the top level,
# secrets out of reach of a dispatch and signing only in the release
# environment), and runs that check's own tests.
set -euo pipefail
cd "$(dirname "$0")/.."

tools=build/tools/workflow-validator
validator=$tools/node_modules/.bin/action-validator
command -v node >/dev/null || { echo "check-workflows: Node.js is missing; bash scripts/setup.sh installs it" >&2; exit 2; }
if [ ! -x "$validator" ]; then
    echo "check-workflows: the workflow validator is not installed in $tools; bash scripts/setup.sh installs it" >&2
    exit 2
fi
if ! cmp -s tools/workflow-validator/package-lock.json "$tools/package-lock.json"; then
    echo "check-workflows: $tools holds other versions than tools/workflow-validator pins; bash scripts/setup.sh installs those" >&2
    exit 2
fi

known=$(mktemp --suffix=.yml)
planted=$(mktemp --suffix=.yml)
trap 'rm -f "$known" "$planted"' EXIT
for workflow in .github/workflows/*.yml; do
    # The validator's schema is older than these two permissions;
    # check-workflow-rules.py reads them instead.
    sed -E '/^ +(attestations|artifact-metadata): [a-z]+$/d' "$workflow" >"$known"
    "$validator" "$known" || { echo "check-workflows: $workflow does not validate" >&2; exit 1; }
    sed 's/^\( *\)runs-on:/\1runs-onn:/' "$known" >"$planted"
    if "$validator" "$planted" >/dev/null 2>&1; then
        echo "check-workflows: the validator took $workflow with runs-on misspelt" >&2
        exit 1
    fi
    echo "workflow validated: $workflow"
done

python3 scripts/check-workflow-rules.py .github/workflows/*.yml
python3 tests/workflows/test_workflow_rules.py
