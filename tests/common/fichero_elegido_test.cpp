/*
 * Checks the rules for a file path or picture chosen by the user: length, characters, existence,
 * and size for pictures. The checking functions return the text of the refusal, and an empty text
 * means that the choice is accepted. Pictures go through the path rules first and only then
 * through their own limits.
 */
#include "common/fichero_elegido.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace common::fichero_elegido_test {
namespace {

// A temporary folder with one small real file, used where a row needs a path that exists.
class FicheroElegido : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    fichero_ = dir_.filePath("itv.pdf");
    QFile f(fichero_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
  }
  QTemporaryDir dir_;
  QString fichero_;
};

TEST_F(FicheroElegido, EveryRuleOfAPath) {
  const QString largo = QString(300, 'd');
  // Rows about length or characters switch off existe, so that only the rule they name can refuse
  // the path. The same folder is refused as a file and accepted with carpeta set.
  struct Caso {
    const char* que;
    QString ruta;
    TRutaElegida reglas;
    QString rechazo;
  } casos[] = {
      {"an existing file", fichero_, {.ancho = 250}, ""},
      {"over the field", "/" + largo, {.ancho = 250, .existe = false},
       "La ruta es demasiado larga: admite 250 caracteres."},
      {"a control character", "/docs/a\tb.pdf", {.existe = false}, "La ruta contiene caracteres de control."},
      {"beyond the code page", QString::fromUtf8("/docs/\xe6\x96\x87.pdf"), {.existe = false},
       "La ruta contiene caracteres que no se pueden guardar."},
      {"accents the code page stores", QString::fromUtf8("/docs/revisi\xc3\xb3n.pdf"), {.existe = false}, ""},
      {"a missing file", dir_.filePath("no.pdf"), {}, "No encuentro el fichero"},
      {"a folder for a file", dir_.path(), {}, "No encuentro el fichero"},
      {"a folder", dir_.path(), {.carpeta = true}, ""},
      {"nothing chosen", "", {}, "No encuentro el fichero"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(ComprobarRutaElegida(c.ruta, c.reglas), c.rechazo);
  }
}

TEST_F(FicheroElegido, APictureOverItsLimitsIsRefused) {
  const QString pequena = dir_.filePath("pequena.png"), ancha = dir_.filePath("ancha.png");
  // One bit per pixel keeps these files tiny, so the wide one, a single pixel over the limit, can
  // be refused only for its dimensions.
  ASSERT_TRUE(QImage(20, 10, QImage::Format_Mono).save(pequena));
  ASSERT_TRUE(QImage(kPixelesImagenMaximos + 1, 1, QImage::Format_Mono).save(ancha));
  EXPECT_EQ(ComprobarImagenElegida(pequena, {}), "");
  EXPECT_EQ(ComprobarImagenElegida(ancha, {}), "La imagen es demasiado grande");
  // Over 20 MB whatever it holds.
  const QString pesada = dir_.filePath("pesada.jpg");
  {
    QFile f(pesada);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Stretches an empty file to one byte over the limit. It holds no picture, so its size on disk
    // has to be enough to refuse it.
    ASSERT_TRUE(f.resize(kBytesImagenMaximos + 1));
  }
  EXPECT_EQ(ComprobarImagenElegida(pesada, {}), "La imagen es demasiado grande");
  // The path's own rules come first; a missing picture may be allowed.
  EXPECT_EQ(ComprobarImagenElegida(dir_.filePath("no.jpg"), {}), "No encuentro el fichero");
  // With nothing on disk to measure, the picture limits are passed over and the path is accepted.
  EXPECT_EQ(ComprobarImagenElegida(dir_.filePath("no.jpg"), {.existe = false}), "");
}

}  // namespace
}  // namespace common::fichero_elegido_test
