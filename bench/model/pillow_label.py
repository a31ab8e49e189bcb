"""The peer the photo benchmark compares with: Pillow turning a camera JPEG
into a 1-bit label 384 dots wide, with JPEG draft decoding (libjpeg's DCT
scaling) as Pillow's documentation recommends for thumbnails."""
import sys

from PIL import Image

src, out = sys.argv[1], sys.argv[2]
im = Image.open(src)
width = 384
height = max(1, round(im.height * width / im.width))
im.draft("L", (width, height))
im = im.convert("L").resize((width, height), Image.Resampling.BOX)
im.convert("1").save(out)  # Floyd-Steinberg dithering
