#!/usr/bin/env bash
# The main job on the embedded database: builds what is missing, makes the demo shop and its
# host directory under demo/ when they are missing, and runs the exports on it into demo/out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
vandrel="${VANDREL_BUILD_DIR:-$root/build}/bin/vandrel"

cd "$root"
if [[ ! -s demo/shop.db || ! -d demo/host ]]; then
  "$vandrel" demo-db demo/shop.db --host-dir demo/host --force
fi
mkdir -p demo/out

# The demo shop holds the year 2024.
"$vandrel" items --definition ARTIKLAR --out demo/out/items.txt
"$vandrel" sales --definition FORSALJNING --from 2024-01-01 --to 2024-12-31 --out demo/out/sales.txt
"$vandrel" sales-per-day --definition DAGSFORSALJNING --from 2024-01-01 --to 2024-12-31 --out demo/out/sales-per-day.txt
"$vandrel" saft --from 2024-01-01 --to 2024-12-31 --out demo/out/saft.xml
"$vandrel" saft --from 2024-01-01 --to 2024-12-31 --out demo/out/saft-strict.xml --schema-strict
"$vandrel" invoice-visma --invoice 1 --start-text 4711 --out demo/out/invoice-visma.txt
"$vandrel" invoices-extenda --register 1 --from 2024-01-01 --to 2024-12-31 --out demo/out/invoices-extenda.xml
"$vandrel" journal --from 2024-01-01 --to 2024-12-31 --terminal 1 --out demo/out/journal.xml
"$vandrel" purply --from 2024-01-01 --to 2024-12-31 --location BUTIK-1 --system SORVIK --out demo/out/purply.json
echo "The demo shop is demo/shop.db (host directory demo/host); the exports are in demo/out/."
