# Writes the seed corpus of the fuzz targets (fuzz/corpus/): small icons,
# icon headers, bitmaps, two libraries built with the mingw-w64 binutils and
# an NE file built byte by byte. Usage: python3 fuzz/make_corpus.py fuzz/corpus
# The seeds of the image decoders (PCX, PSD, MacPaint, MSP, GEM, WMF) were
# written by the program itself (glyphwork --convert smiley.ico to each
# format), the settings seed is the shipped initial-settings.ini. The
# orientation seeds are small photos PIL wrote with an orientation tag; the
# bitmap variant seeds are the BMP and Targa fixtures of the decoding tests.
import struct, zlib, os, subprocess, sys
out = sys.argv[1]
def d(name):
    p = os.path.join(out, name); os.makedirs(p, exist_ok=True); return p

def dib(w, h, bits, seed=1):
    pal = []
    if bits <= 8:
        n = 1 << bits
        pal = [((i*37+seed) & 255, (i*91) & 255, (i*13+seed*7) & 255) for i in range(n)]
    xs = ((w*bits+31)//32)*4; as_ = ((w+31)//32)*4
    hdr = struct.pack('<IiiHHIIiiII', 40, w, 2*h, 1, bits, 0, 0, 0, 0, 0, 0)
    table = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in pal)
    xor = bytes(((i*7+seed) & 255) for i in range(xs*h))
    andm = bytes((0xF0 if (i % 3) == 0 else 0) for i in range(as_*h))
    return hdr + table + xor + andm

def png(w, h):
    raw = b''.join(b'\x00' + bytes(v for x in range(w) for v in ((x*9+y*5) & 255, (x*3) & 255, (y*11) & 255, 255 if (x+y) % 4 else 0)) for y in range(h))
    def chunk(t, data): return struct.pack('>I', len(data)) + t + data + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')

def ico(images):
    head = struct.pack('<HHH', 0, 1, len(images)); entries = b''; data = b''
    off = 6 + 16*len(images)
    for im in images:
        if im.startswith(b'\x89PNG'):
            w, h = struct.unpack('>II', im[16:24]); bits = 32
        else:
            w, h2, _, bits = struct.unpack('<iiHH', im[4:16]); h = h2//2
        entries += struct.pack('<BBBBHHII', w & 255, h & 255, (1 << bits) if bits < 8 else 0, 0, 1, bits, len(im), off + len(data))
        data += im
    return head + entries + data

def bmp(bits):
    table = {4: 64, 8: 1024}.get(bits, 0)
    rows = ((32*bits+31)//32)*4*32
    off = 54 + table
    hdr = b'BM' + struct.pack('<IHHI', off+rows, 0, 0, off) + struct.pack('<IiiHHIIiiII', 40, 32, 32, 1, bits, 0, rows, 0, 0, 0, 0)
    return hdr + bytes((i*5+1) & 255 for i in range(table)) + bytes((i*3+7) & 255 for i in range(rows))

r = d('fuzz_icon_reader')
open(os.path.join(r, 'four_bit.ico'), 'wb').write(ico([dib(32, 32, 4)]))
open(os.path.join(r, 'two_sizes.ico'), 'wb').write(ico([dib(16, 16, 8), dib(32, 32, 24, 3)]))
open(os.path.join(r, 'alpha16.ico'), 'wb').write(ico([dib(16, 16, 32)]))
open(os.path.join(r, 'png16.ico'), 'wb').write(ico([png(16, 16)]))
open(os.path.join(r, 'mono_and_555.ico'), 'wb').write(ico([dib(32, 32, 1), dib(8, 8, 16)]))

hd = d('fuzz_icon_header')
def header(vals):
    b = bytearray(118)
    for off, fmt, v in vals: struct.pack_into(fmt, b, off, v)
    return bytes(b)
open(os.path.join(hd, 'single.ico'), 'wb').write(header([(6, 'B', 32), (7, 'B', 32), (36, '<h', 4)]))
open(os.path.join(hd, 'two.ico'), 'wb').write(header([(6, 'B', 48), (7, 'B', 48), (52, '<h', 8)]))
open(os.path.join(hd, 'six.ico'), 'wb').write(header([(6, 'B', 16), (7, 'B', 16), (22, 'B', 32), (23, 'B', 32), (38, 'B', 48), (39, 'B', 48), (116, '<h', 4)]))
open(os.path.join(hd, 'short.ico'), 'wb').write(header([(6, 'B', 32), (36, '<h', 24)])[:37])

b = d('fuzz_bmp_to_ico')
for bits in (4, 8, 16, 24):
    open(os.path.join(b, 'bits%d.bmp' % bits), 'wb').write(bmp(bits))

p = d('fuzz_program_icons')
import tempfile
tmp = tempfile.mkdtemp(); os.makedirs(tmp, exist_ok=True)
open(os.path.join(tmp, 'a.ico'), 'wb').write(ico([dib(32, 32, 4), dib(16, 16, 8)]))
open(os.path.join(tmp, 'b.ico'), 'wb').write(ico([png(16, 16)]))
open(os.path.join(tmp, 'r.rc'), 'w').write('APP ICON "a.ico"\n7 ICON "b.ico"\n')
for prefix, name in (('x86_64-w64-mingw32-', 'pe32plus.dll'), ('i686-w64-mingw32-', 'pe32.dll')):
    subprocess.check_call([prefix + 'windres', '--preprocessor=cpp', 'r.rc', '-O', 'coff', '-o', 'r.o'], cwd=tmp)
    subprocess.check_call([prefix + 'ld', '--dll', '-e', '0', '--file-alignment', '512', '--section-alignment', '4096', '-s', '-o', os.path.join(p, name), 'r.o'], cwd=tmp)

# NE: MZ, NE header at 0x40, resource table at 0x80 with one icon and one group.
icon = dib(32, 32, 4)
grp = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHIH', 32, 32, 16, 0, 1, 4, len(icon), 1)
table = 2 + 8 + 12 + 8 + 12 + 2
f = bytearray(0x80 + table + 1)
f[0:2] = b'MZ'; struct.pack_into('<I', f, 0x3c, 0x40); f[0x40:0x42] = b'NE'
struct.pack_into('<HH', f, 0x40 + 0x24, 0x40, 0x40 + table)
def align():
    while len(f) % 16: f.append(0)
at = 0x80; struct.pack_into('<H', f, at, 4); at += 2
for typ, data in ((0x8003, icon), (0x800e, grp)):
    struct.pack_into('<HHI', f, at, typ, 1, 0); at += 8
    align(); struct.pack_into('<HHHHHH', f, at, len(f) >> 4, (len(data)+15) >> 4, 0x30, 0x8001, 0, 0); at += 12
    f += data
align()
open(os.path.join(p, 'old16.exe'), 'wb').write(bytes(f))
