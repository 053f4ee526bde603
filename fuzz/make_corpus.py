#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

    python3 fuzz/make_corpus.py BUILD

BUILD is a build folder with valdane-sim and the data folders (build/Data/01, 02). The seeds are
real files where the game has them (a save written by valdane-sim, pictures and pack records of
the built data, the picture catalogue) and small hand-made files for the formats the content
does not use yet (16- and 32-bit bitfield and palette pictures, sounds). Run it again when a
format changes, and commit the result: `make fuzz` starts from these files.
"""
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RECORD = 520  # a pack directory record: name[256], pack[256], offset, length


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def pack_records(folder):
    """The records of folder/index.dat, in file order, with their raw bytes."""
    with open(os.path.join(folder, "index.dat"), "rb") as f:
        index = f.read()
    records = []
    for at in range(0, len(index) - RECORD + 1, RECORD):
        raw = index[at:at + RECORD]
        name = raw[:256].split(b"\0")[0].decode("latin-1")
        pack = raw[256:512].split(b"\0")[0].decode("latin-1")
        offset, length = struct.unpack("<ii", raw[512:520])
        records.append((name, pack, offset, length, raw))
    return records


def pack_entry(folder, records, name):
    for n, pack, offset, length, _ in records:
        if n.lower() == name.lower():
            with open(os.path.join(folder, pack + ".dat"), "rb") as f:
                f.seek(offset)
                return f.read(length)
    raise SystemExit(f"make_corpus: no entry {name} in {folder}")


def bmp(width, height, bits, pixels, masks=None, palette=b"", file_header=True, core=False):
    """A bitmap of rows (bottom-up when height > 0) already padded to four bytes."""
    if core:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        compression = 3 if masks else 0
        colours = len(palette) // 4
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                           2835, 2835, colours, 0)
        if masks:
            info += struct.pack("<III", *masks)
    body = info + palette + pixels
    if not file_header:
        return body
    offset = 14 + len(info) + len(palette)
    return struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, offset) + body


def rows(width, height, pixel):
    out = b""
    for y in range(height):
        row = b"".join(pixel(x, y) for x in range(width))
        row += b"\0" * (-len(row) % 4)
        out += row
    return out


def bitmaps():
    w, h = 7, 5  # odd sizes, so every row is padded
    return {
        "rgb565_bitfields.bmp": bmp(
            w, h, 16,
            rows(w, h, lambda x, y: struct.pack("<H", (x * 4 << 11) | (y * 12 << 5) | 31 - x)),
            masks=(0xF800, 0x07E0, 0x001F)),
        "rgb555.bmp": bmp(w, -h, 16,
                          rows(w, h, lambda x, y: struct.pack("<H", (x << 10) | (y << 5) | 7))),
        "xrgb_bitfields.bmp": bmp(
            w, h, 32, rows(w, h, lambda x, y: bytes([x * 30, y * 50, 200, 0])),
            masks=(0x00FF0000, 0x0000FF00, 0x000000FF)),
        "palette8.bmp": bmp(w, h, 8, rows(w, h, lambda x, y: bytes([(x + y) % 4])),
                            palette=bytes([0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0])),
        "palette4_dib.bmp": bmp(
            8, 2, 4, b"\x01\x23\x45\x67\x76\x54\x32\x10",
            palette=b"".join(bytes([i * 30, 255 - i * 30, i * 10, 0]) for i in range(8)),
            file_header=False),
        "mono_core.bmp": bmp(9, 3, 1, b"\xaa\x80\0\0\x55\0\0\0\xff\x80\0\0",
                             palette=b"\0\0\0\xff\xff\xff", core=True),
    }


def wav(channels, width, rate, frames, extra_chunk=False):
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(frames)
    data = buffer.getvalue()
    if extra_chunk:  # a LIST chunk of odd size (padded) between the format and the samples
        fmt_end = 12 + 8 + 16
        chunk = b"LIST" + struct.pack("<I", 5) + b"INFOx\0"
        data = data[:fmt_end] + chunk + data[fmt_end:]
        data = data[:4] + struct.pack("<I", len(data) - 8) + data[8:]
    return data


def saves(build, folder):
    """A campaign after its first year and a half, written and checked by valdane-sim."""
    with tempfile.TemporaryDirectory() as tmp:
        save = os.path.join(tmp, "save.dat")
        subprocess.run([os.path.join(build, "valdane-sim"), "--player", "9", "--months", "14",
                        "--rand-state", "11", "--clock", "fixed", "--check", "--save", save],
                       check=True, stdout=subprocess.DEVNULL)
        with open(save, "rb") as f:
            real = f.read()
    write(folder, "campaign_998_03.sav", real)
    # The target also reads every input as edits of its own real save: five bytes each, a
    # 24-bit position, an operation (0 set, 1 insert, 2 erase, 3 truncate) and a value.
    def edits(*items):
        return b"".join(struct.pack("<I", pos)[:3] + bytes([op, value]) for pos, op, value in items)

    def int32(pos, value):
        return [(pos + i, 0, b) for i, b in enumerate(struct.pack("<i", value))]

    header = 0
    write(folder, "edit_none", b"")
    write(folder, "edit_version", edits(*int32(header, 3)))
    write(folder, "edit_player_minus_one", edits(*int32(header + 8, -1)))
    write(folder, "edit_month_40", edits(*int32(header + 16, 40)))
    # Fields that change over a campaign (where the first-month save and this one differ).
    with tempfile.TemporaryDirectory() as tmp:
        first = os.path.join(tmp, "first.dat")
        subprocess.run([os.path.join(build, "valdane-sim"), "--player", "9", "--months", "0",
                        "--rand-state", "11", "--clock", "fixed", "--save", first],
                       check=True, stdout=subprocess.DEVNULL)
        with open(first, "rb") as f:
            start = f.read()
    live = [i & ~3 for i in range(min(len(start), len(real))) if start[i] != real[i]]
    live = sorted(set(live))
    picks = [live[len(live) * k // 8] for k in range(1, 8)]
    for n, (pos, value) in enumerate(zip(picks, [-1, 999, 100000, 2**31 - 1, 40, -1, 999])):
        write(folder, f"edit_live_{n}", edits(*int32(pos, value)))
    write(folder, "edit_truncate_half", edits((len(real) // 2, 3, 0)))
    write(folder, "edit_insert_and_erase", edits((100, 1, 7), (5000, 2, 0)))


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    build = sys.argv[1]
    corpus = os.path.join(HERE, "corpus")
    for target in ("save_file_fuzz", "present_loaders_fuzz", "script_file_fuzz", "staging_fuzz",
                   "settings_file_fuzz", "wav_sound_fuzz", "movie_probe_fuzz", "pack_reader_fuzz",
                   "tables_fuzz"):
        shutil.rmtree(os.path.join(corpus, target), ignore_errors=True)

    saves(build, os.path.join(corpus, "save_file_fuzz"))

    # present_loaders_fuzz: the first byte picks the reader (0 bitmap, 1 pack directory,
    # 2 sound, 3 catalogue).
    out = os.path.join(corpus, "present_loaders_fuzz")
    pictures = os.path.join(build, "Data", "01")
    records = pack_records(pictures)
    for name in ("btn\\down_btn_normal", "font\\0", "btn\\next_btn_push"):
        write(out, "bmp_" + name.replace("\\", "_"), b"\0" + pack_entry(pictures, records, name))
    for name, data in bitmaps().items():
        write(out, "bmp_" + name.removesuffix(".bmp"), b"\0" + data)

    end = records[-1][4]
    faces = [r[4] for r in records if r[0].lower().startswith("face\\")][:3]
    write(out, "index_faces", b"\1" + b"".join(faces) + end)
    write(out, "index_end_only", b"\1" + end)
    scripts = pack_records(os.path.join(build, "Data", "02"))
    write(out, "index_scripts", b"\1" + b"".join(r[4] for r in scripts[:4]) + scripts[-1][4])

    write(out, "wav_u8_mono", b"\2" + wav(1, 1, 11025, bytes(range(0, 256, 8))))
    write(out, "wav_s16_stereo", b"\2" + wav(2, 2, 22050, struct.pack("<8h", *range(-4, 4)) * 2))
    write(out, "wav_list_chunk", b"\2" + wav(1, 2, 22050, struct.pack("<6h", 0, 900, -900, 300,
                                                                       -300, 0), True))

    # The catalogue as the game reads it: Big5, CRLF lines, a header line first.
    with open(os.path.join(HERE, "..", "content", "tables", "catalogue.csv"),
              encoding="utf-8") as f:
        lines = f.read().splitlines()
    header, entries = lines[0], lines[1:]
    by_kind = {}
    for line in entries:
        by_kind.setdefault(line.split(",")[0], []).append(line)
    wanted = [e for e in entries if e.split(",")[1] in ("construction", "move17")]
    sample = wanted + [line for kind in sorted(by_kind) for line in by_kind[kind][:6]]
    table = "\r\n".join([header] + sample) + "\r\n"
    write(out, "catalogue_sample", b"\3" + table.encode("big5"))
    write(out, "catalogue_header_only", b"\3" + (header + "\r\n").encode("big5"))

    # script_file_fuzz: script entries of the built script packs, read from their offset to
    # the end of the entry.
    out = os.path.join(corpus, "script_file_fuzz")
    for name in ("engun\\001", "engun\\143", "op\\000", "etc\\enshutu"):
        write(out, name.replace("\\", "_"), pack_entry(os.path.join(build, "Data", "02"),
                                                       scripts, name))

    # staging_fuzz: the built staging description, and one with decorations, a mirrored and a
    # translucent object, a pattern line of several frames and a missing image.
    out = os.path.join(corpus, "staging_fuzz")
    write(out, "etc_enshutu", pack_entry(os.path.join(build, "Data", "02"), scripts,
                                         "etc\\enshutu"))
    lines = ["ScreenSize = 640, 480", "Options = 0, 0, 0", "Crossthatch = 0, 0, 0, 0",
             "Background = 1", "BackgroundFile = 0,none", "ImageNumber = 3",
             "ImageFile = 0,script\\window", "UnitSize = 600, 104", "ImageFile = 0,!missing",
             "UnitSize = 0, 0", "ImageFile = 0,sheet", "UnitSize = 16, 8", "ObjectNumber = 5"]
    for n, (size, image, options, pattern) in enumerate([
            ("72, 90", 2, "0, 0, 0, 1, 0", "1\nPattern, 0"),
            ("72, 90", 1, "0, 0, 0, 0, 1", "1\nPattern, 0"),
            ("600, 104", 0, "0, 0, 0, 0, 0", "1\nPattern, 0"),
            ("600, 104", 0, "0, 0, 0, 0, 0", "1\nPattern, 0"),
            ("16, 8", 2, "0, 0, 0, 1, 1", "4\nFrames, 3, 1, 999, -2")]):
        lines += ["ObjectName = Object%d" % n, "Size&Image = %s, %d" % (size, image),
                  "Transparent = 1, 0, 0", "Options = " + options, "Static = 0, 0, 0, 0"]
        lines += ("PatternNumber = " + pattern).split("\n")
        lines += ["Position = %d, 372, -30, 6" % (n * 100), "Speed = 0, 0, 0, 0"]
    records = b""
    for line in lines:
        data = bytes(b ^ 0x5A for b in line.encode("ascii"))
        records += struct.pack("<i", len(data)) + data
    write(out, "decorations", records)

    settings(os.path.join(corpus, "settings_file_fuzz"))
    sounds(build, os.path.join(corpus, "wav_sound_fuzz"))
    movies(build, os.path.join(corpus, "movie_probe_fuzz"))
    packs(build, os.path.join(corpus, "pack_reader_fuzz"))
    tables(os.path.join(corpus, "tables_fuzz"))


def settings(folder):
    """Settings files as the game writes them, and as a person might edit them."""
    written = ("[Valdane]\nBitmapPath=/home/player/valdane/Data/01/\n"
               "SoundPath=/home/player/valdane/Data/05/\nBgmPath=/home/player/valdane/Data/03/\n"
               "MovePath=/home/player/valdane/Data/04/\nScriptPath=/home/player/valdane/Data/02/\n"
               "HistroyPath=/home/player/.local/share/valdane/History/\nNum=2\nScaling=whole\n")
    write(folder, "written.ini", written.encode())
    write(folder, "edited_crlf.ini",
          ("; my settings\r\n[valdane]\r\n  Scaling = fit \r\nBitmapPath=\"/mnt/game data/01/\"\r\n"
           "\r\n[Other]\r\nNum=9\r\n").encode())
    write(folder, "two_sections.ini",
          b"Num=5\n[Valdane]\nNum=abc\n[Extra]\nx=1\n[VALDANE]\nMovePath='/m/'\n# end")
    write(folder, "empty.ini", b"")


def sounds(build, folder):
    """The game's own interface sound, and small files of the kinds the reader takes."""
    with open(os.path.join(build, "Data", "05", "02", "01.dat"), "rb") as f:
        real = f.read()
    if len(real) <= 16384:
        write(folder, "bank_02_01", real)
    # The last byte picks the bits, the rate and whether the sample loops.
    write(folder, "u8_mono_looped", wav(1, 1, 11025, bytes(range(0, 256, 8))) + b"\x40")
    write(folder, "s16_stereo", wav(2, 2, 22050, struct.pack("<8h", *range(-4, 4)) * 2) + b"\x01")
    write(folder, "s16_odd_length", wav(1, 2, 22050, struct.pack("<3h", 0, 900, -900)) + b"\x41")
    write(folder, "list_chunk", wav(1, 2, 22050, struct.pack("<6h", 0, 900, -900, 300, -300, 0),
                                    True))


def movies(build, folder):
    """The start of the smallest built movie (its header and first frames), and other files
    a movie folder might hold by mistake."""
    movie_folder = os.path.join(build, "Data", "04")
    smallest = min((os.path.join(movie_folder, n) for n in os.listdir(movie_folder)
                    if n.lower().endswith(".dat")), key=os.path.getsize)
    with open(smallest, "rb") as f:
        write(folder, "movie_start.nut", f.read(24576))
    write(folder, "sound.wav", wav(1, 1, 11025, bytes(range(0, 256, 2))))
    write(folder, "picture.bmp", bitmaps()["palette8.bmp"])
    write(folder, "empty", b"")


def packs(build, folder):
    """Small pack directories with their pack files, made of real entries of the built packs:
    the directory, "PACK", then the bytes of the pack file every record names."""
    pictures = os.path.join(build, "Data", "01")
    records = pack_records(pictures)
    end = records[-1][4]

    def record(name, pack, offset, length):
        return (name.encode("latin-1").ljust(256, b"\0") + pack.encode().ljust(256, b"\0") +
                struct.pack("<ii", offset, length))

    entries = [pack_entry(pictures, records, n) for n in ("btn\\down_btn_normal", "font\\0")]
    index = record("btn\\down_btn_normal", "0001", 0, len(entries[0]))
    index += record("font\\0", "0001", len(entries[0]), len(entries[1]))
    write(folder, "two_pictures", index + end + b"PACK" + entries[0] + entries[1])
    write(folder, "past_the_end", record("a", "0001", 4, 100) + end + b"PACK" + entries[0][:50])
    write(folder, "negative", record("a", "0001", -1, 8) + record("b", "0001", 2, -5) + end +
          b"PACK" + entries[1])
    scripts = os.path.join(build, "Data", "02")
    script = pack_entry(scripts, pack_records(scripts), "etc\\enshutu")[:600]
    write(folder, "script", record("etc\\enshutu", "0002", 0, len(script)) + end + b"PACK" +
          script)


def tables(folder):
    """The start of every table the program carries (its header and first rows, in Big5 with
    CRLF lines, as the program holds them), after the byte that picks the table."""
    with open(os.path.join(HERE, "..", "src", "data", "table_shapes.h"), encoding="utf-8") as f:
        shapes = f.read()
    files = dict(re.findall(r"CTableShape (kShape\w+)\{\.id = \d+,\s*\.file = \"([^\"]+)\"",
                            shapes))
    order = re.findall(r"&(kShape\w+)", shapes.split("kParamTables[] = {")[1].split("};")[0])
    for n, shape in enumerate(order):
        with open(os.path.join(HERE, "..", "content", "tables", files[shape]),
                  encoding="utf-8") as f:
            lines = f.read().splitlines()
        kept = []
        for line in lines:
            try:
                kept.append(line.replace("•", "‧").encode("big5"))
            except UnicodeEncodeError:
                continue
            if len(kept) == 13:
                break
        write(folder, files[shape].removesuffix(".csv"), bytes([n]) + b"\r\n".join(kept) + b"\r\n")
        # The program's own table with a few edits (set, insert, erase): the first byte's high
        # bit asks for them.
        edits = struct.pack("<I", 300 + 37 * n)[:3] + bytes([0, ord("9")])
        edits += struct.pack("<I", 900 + 11 * n)[:3] + bytes([1, ord(",")])
        edits += struct.pack("<I", 2000 + n)[:3] + bytes([2, 0])
        write(folder, files[shape].removesuffix(".csv") + "_edited", bytes([0x80 | n]) + edits)
        write(folder, files[shape].removesuffix(".csv") + "_as_carried", bytes([0x80 | n]))


if __name__ == "__main__":
    main()
