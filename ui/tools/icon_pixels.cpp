// Writes the program icon's pixels as C++ source, run while the program is
// built: the window icon is then made from pixels already in memory.
// Decoding a PNG at start-up, however small, makes Qt first look through
// every image-format plugin it has, which costs more than the decoding.
//   vantrel_icon_pixels OUTPUT.cpp ICON.png...

#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp ICON.png...\n", argv[0]);
    return 2;
  }
  QString source = QStringLiteral(
      "// Generated from the icon's PNGs when the program is built; not to be edited.\n"
      "#include \"ui/qt/program_icon_pixels.h\"\n\n"
      "namespace vantrel {\nnamespace {\n\n");
  QString table = QStringLiteral("const IconPixels kIcons[] = {\n");
  for (int i = 2; i < argc; ++i) {
    QImage image(QString::fromLocal8Bit(argv[i]));
    if (image.isNull()) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
      return 1;
    }
    // The form Qt's raster pixmaps keep, so none is converted at start-up.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QString name = QStringLiteral("kPixels%1").arg(image.width());
    source += QStringLiteral("const uint32_t %1[] = {").arg(name);
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        source += QStringLiteral("%1%2,").arg(
            (x % 8) == 0 ? QStringLiteral("\n   ") : QString(),
            QStringLiteral(" 0x%1").arg(line[x], 8, 16, QLatin1Char('0')));
    }
    source += QStringLiteral("\n};\n\n");
    table += QStringLiteral("    {%1, %2, %3},\n").arg(image.width()).arg(image.height()).arg(name);
  }
  source += table + QStringLiteral("};\n\n}  // namespace\n\n") +
            QStringLiteral(
                "std::span<const IconPixels> programIconPixels() {\n"
                "  return kIcons;\n}\n\n}  // namespace vantrel\n");
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(source.toUtf8()) < 0 ||
      !out.flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
