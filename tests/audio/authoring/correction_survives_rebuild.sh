#!/usr/bin/env bash
# An author's correction lasts: on a copy of the content, a food misspelt in a schedule text
# is reported by the record build, corrected with nomvale-author correct, and still
# corrected after the record build runs again (it used to re-import the misspelling).
# Usage: correction_survives_rebuild.sh NOMVALE_AUTHOR SOURCE_CONTENT SCRATCH_DIR
set -euo pipefail
tool="$1" source="$2" dir="$3"
records="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tools/content" && pwd)/records.sh"
rm -rf "$dir" && mkdir -p "$dir"
cp -r "$source" "$dir/content"
content="$dir/content"
fail() { echo "correction_survives_rebuild: $*" >&2; exit 1; }

sed -i '0,/banana x1/s//bananna x1/' "$content/stories/schedules/story1.txt"
if bash "$records" "$content" "$tool" >"$dir/first.log" 2>&1; then fail "a misspelt food should fail the check"; fi
grep -q '"inCorrectString": "bananna", "correctString": ""' "$content/records/FindVocals.json" ||
  { cat "$dir/first.log"; fail "the misspelling is not reported in records/FindVocals.json"; }

# The author types the correction and applies it.
sed -i 's/"inCorrectString": "bananna", "correctString": ""/"inCorrectString": "bananna", "correctString": "banana"/' \
  "$content/records/FindVocals.json"
"$tool" --content "$content" correct >"$dir/correct.log" || { cat "$dir/correct.log"; fail "correct failed"; }
grep -q "wrote stories/schedules/story1.txt" "$dir/correct.log" || { cat "$dir/correct.log"; fail "the schedule text was not corrected"; }

bash "$records" "$content" "$tool" >"$dir/rebuild.log" 2>&1 || { cat "$dir/rebuild.log"; fail "the rebuild still finds problems"; }
! grep -q bananna "$content/records/schedules/story1.json" "$content/stories/schedules/story1.txt" ||
  fail "the rebuild brought the misspelling back"
cmp -s "$source/records/schedules/story1.json" "$content/records/schedules/story1.json" ||
  fail "the corrected schedule record differs from the shipped one"
cmp -s "$source/stories/schedules/story1.txt" "$content/stories/schedules/story1.txt" ||
  fail "the corrected schedule text differs from the shipped one"
echo "correction survives the rebuild"
