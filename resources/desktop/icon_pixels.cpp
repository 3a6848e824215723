// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: `icon_pixels OUT.cpp PNG...` writes the pictures of the program's icon, as
// Qt reads them, into a C++ source of plain pixel arrays. The windows take their icon
// from there, so that the program does not read and unpack PNG files (nor look through
// every image-format plug-in) before its first window can open. A picture with see-through
// pixels is kept premultiplied, the form a pixmap holds it in: the pixmap then takes the
// array as it stands instead of converting a copy of it.

#include <QImage>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_pixels OUT.cpp PNG...\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "// Written by icon_pixels from the icon's PNG files: do not edit.\n"
         "#include \"platform/icon_pictures.h\"\n\nnamespace {\n";
  std::string table = "}  // namespace\n\nconst IconPicture kIconPictures[] = {\n";
  for (int i = 2; i < argc; ++i) {
    QImage image(QString::fromLocal8Bit(argv[i]));
    if (image.isNull()) {
      std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[i]);
      return 1;
    }
    if (image.format() == QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::string name = "kPicture" + std::to_string(i - 2);
    out << "alignas(16) const unsigned char " << name << "[] = {";
    const auto* bits = image.constBits();
    for (qsizetype k = 0; k < image.sizeInBytes(); ++k) {
      if (k % 24 == 0) out << "\n";
      out << static_cast<unsigned>(bits[k]) << ",";
    }
    out << "};\n";
    table += "    {" + std::to_string(image.width()) + ", " + std::to_string(image.height()) + ", " +
             std::to_string(image.bytesPerLine()) + ", " + std::to_string(static_cast<int>(image.format())) + ", " +
             name + "},\n";
  }
  out << table << "};\nconst int kIconPictureCount = " << (argc - 2) << ";\n";
  out.close();
  return out ? 0 : 1;
}
