"""Packs a folder into a zip whose bytes follow from the files alone.

usage: reproducible_zip.py FOLDER ZIP YYYY-MM-DD

Every file under FOLDER becomes one entry, in byte order of the names, dated
YYYY-MM-DD 00:00:00, with no owner, no extra fields and the permissions of a
plain file, or of a program for .exe and .dll. What the build machine's clock,
time zone, user or file system record about the files does not reach the zip.
"""
import os
import sys
import zipfile


def main():
    folder, output, date = sys.argv[1:]
    year, month, day = (int(part) for part in date.split("-"))
    names = sorted(
        os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
        for root, _, files in os.walk(folder)
        for name in files)
    with zipfile.ZipFile(output, "w") as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, (year, month, day, 0, 0, 0))
            entry.create_system = 3  # Unix, so that unzip reads the permissions below
            program = name.endswith((".exe", ".dll"))
            entry.external_attr = (0o100755 if program else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)


if __name__ == "__main__":
    main()
