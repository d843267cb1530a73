#!/bin/sh
# Holds new code to the shared mechanisms: files from outside are read
# through src/shell/data_file.h (or BufferedFile, which uses it), and JSON
# leaves vantor-cli through src/cli/json_output.h; a test that skips for
# want of the generated data tree does so through tests/support/data_tree.h,
# which fails instead when the tree is required. Prints the offending lines.
#   check_sources.sh SOURCE_DIR readers|json|skips
src="$1/src"
case "$2" in
  readers)
    found=$(grep -rn --include=*.cpp --include=*.h -e 'std::ifstream' -e 'fopen([^)]*"r' "$src" |
            grep -v -e 'src/shell/data_file' -e 'src/shell/buffered_file')
    hint="read it through shell::OpenDataFile / ReadDataFile / BufferedFile" ;;
  json)
    found=$(grep -rn --include=*.cpp -e '[.]dump(' "$src/cli" | grep -v 'src/cli/json_output.cpp')
    hint="write it with cli::PrintJson / JsonText" ;;
  skips)
    found=$(grep -rn --include=*.cpp --include=*.h -i -e 'GTEST_SKIP.*generated' -e 'GTEST_SKIP.*data tree' \
              "$1/tests" | grep -v 'tests/support/data_tree.h')
    hint="skip with VANTOR_NEEDS_DATA_FILE or VANTOR_SKIP_WITHOUT_DATA (tests/support/data_tree.h)" ;;
  *) echo "usage: $0 SOURCE_DIR readers|json|skips" >&2; exit 2 ;;
esac
if [ -n "$found" ]; then
  echo "$found"
  echo "$hint"
  exit 1
fi
