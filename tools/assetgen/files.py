"""Writing generated files."""

import os


def write_atomically(path, data):
    """Writes bytes to path through path + ".part" and a rename, so no half file is ever seen."""
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data)
    os.replace(part, path)
