#!/usr/bin/env bash
# Validates the workflows in .github/workflows against the schema of GitHub's
# workflow files, offline, with action-validator: the versions pinned in
# tools/workflow-validator, which scripts/setup.sh installs into build/tools.
# A copy of each workflow with a planted fault must fail, or the validator
# validates nothing.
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

planted=$(mktemp --suffix=.yml)
trap 'rm -f "$planted"' EXIT
for workflow in .github/workflows/*.yml; do
    "$validator" "$workflow"
    sed 's/^\( *\)runs-on:/\1runs-onn:/' "$workflow" >"$planted"
    if "$validator" "$planted" >/dev/null 2>&1; then
        echo "check-workflows: the validator took $workflow with runs-on misspelt" >&2
        exit 1
    fi
    echo "workflow validated: $workflow"
done
