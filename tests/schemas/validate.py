"""Validates JSON files against a schema of schemas/: validate.py SCHEMA_DIR SCHEMA FILE...

Exits 1 when a file does not match, 77 when jsonschema is missing."""
import json
import pathlib
import sys

try:
    import jsonschema
except ImportError:
    print("SKIPPED: python3-jsonschema is not installed")
    sys.exit(77)

folder = pathlib.Path(sys.argv[1]).resolve()
schema = json.loads((folder / sys.argv[2]).read_text())
jsonschema.Draft202012Validator.check_schema(schema)
# The schemas refer to each other by file name.
resolver = jsonschema.RefResolver(base_uri=folder.as_uri() + "/", referrer=schema)
validator = jsonschema.Draft202012Validator(schema, resolver=resolver)
status = 0
for name in sys.argv[3:]:
    errors = sorted(validator.iter_errors(json.loads(pathlib.Path(name).read_text())), key=str)
    for error in errors:
        print(f"{name}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
    status |= bool(errors)
sys.exit(status)
