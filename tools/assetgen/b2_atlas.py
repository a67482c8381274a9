"""Packs skeleton pieces into one atlas page and writes the .atlas text (3.x or 4.x form).

Like the real packer: transparent borders are trimmed (orig/offset keep the original frame),
regions are placed on shelves with padding, and with `rotate_tall` tall pieces are stored turned
90 degrees counter-clockwise (rotate: true).
"""

import io

from PIL import Image

PAD = 2


class Region:
    def __init__(self, name, img):
        self.name = name
        self.orig = img.size
        box = img.getchannel("A").getbbox() or (0, 0, 1, 1)
        self.packed = img.crop(box)
        self.size = self.packed.size                       # unrotated packed size
        self.offset = (box[0], img.size[1] - box[3])       # from the left and bottom edges
        self.rotated = False
        self.xy = (0, 0)

    def stored_size(self):
        w, h = self.size
        return (h, w) if self.rotated else (w, h)


def _shelf_pack(regions, width):
    x = y = PAD
    shelf_h = 0
    for r in regions:
        w, h = r.stored_size()
        if x + w + PAD > width:
            x = PAD
            y += shelf_h + PAD
            shelf_h = 0
        r.xy = (x, y)
        x += w + PAD
        shelf_h = max(shelf_h, h)
    return y + shelf_h + PAD


def pack(images, rotate_tall=False):
    """Region list and page size (powers of two) for a dict name -> picture."""
    regions = [Region(n, images[n]) for n in sorted(images)]
    for r in regions:
        w, h = r.size
        r.rotated = rotate_tall and h > 1.6 * w
    regions.sort(key=lambda r: (-r.stored_size()[1], r.name))
    for width in (256, 512, 1024, 2048):
        height = _shelf_pack(regions, width)
        page_h = 1
        while page_h < height:
            page_h *= 2
        if page_h <= width:
            return regions, (width, page_h)
    raise ValueError("pieces do not fit a 2048 page")


def page_png(regions, size):
    page = Image.new("RGBA", size, (0, 0, 0, 0))
    for r in regions:
        # transpose(ROTATE_90) turns counter-clockwise, as the atlas format stores it.
        img = r.packed.transpose(Image.ROTATE_90) if r.rotated else r.packed
        page.paste(img, r.xy)
    buf = io.BytesIO()
    page.save(buf, format="PNG", optimize=True)
    return buf.getvalue()


def atlas_text(page_name, regions, size, form="3", lead_blank=False):
    by_name = sorted(regions, key=lambda r: r.name)
    if form == "4":
        lines = [page_name, f"\tsize: {size[0]}, {size[1]}", "\tfilter: Linear, Linear"]
        for r in by_name:
            lines.append(r.name)
            lines.append(f"\tbounds: {r.xy[0]}, {r.xy[1]}, {r.size[0]}, {r.size[1]}")
            if r.offset != (0, 0) or r.orig != r.size:
                lines.append(f"\toffsets: {r.offset[0]}, {r.offset[1]}, {r.orig[0]}, {r.orig[1]}")
            if r.rotated:
                lines.append("\trotate: 90")
    else:
        lines = ([""] if lead_blank else []) + [
            page_name, f"size: {size[0]},{size[1]}", "format: RGBA8888",
            "filter: Linear,Linear", "repeat: none"]
        for r in by_name:
            lines += [r.name,
                      f"  rotate: {'true' if r.rotated else 'false'}",
                      f"  xy: {r.xy[0]}, {r.xy[1]}",
                      f"  size: {r.size[0]}, {r.size[1]}",
                      f"  orig: {r.orig[0]}, {r.orig[1]}",
                      f"  offset: {r.offset[0]}, {r.offset[1]}",
                      "  index: -1"]
    return "\n".join(lines) + "\n"
